// The decoder runner of the decoder tests; see DecodeHarness.h.
#include "DecodeHarness.h"

#include "zip/ZipExceptions.h"

#include <random>

namespace decode_test {

DecodeOutcome RunDecoder(const EntrySpec& spec) {
    decode::DecodeState ownState;
    // A caller's state lets one test carry a state across several entries.
    decode::DecodeState& state = spec.state ? *spec.state : ownState;
    TMemoryStream input(spec.data);
    TMemoryStream defaultOutput;
    TStream* output = spec.output ? spec.output : &defaultOutput;
    DecodeOutcome outcome;

    state.Host = spec.host;
    state.Input = &input;
    state.CompressedSize = spec.compressedSize.value_or(static_cast<uint32_t>(spec.data.size()));
    // As the encryption-header tests show, this takes the 12 header bytes off CompressedSize, so
    // the reset sees only the data's size.
    if (spec.password) outcome.checkByte = decode::CheckEncryptionHeader(state, *spec.password);
    state.ResetForEntry(state.Input, output, state.CompressedSize, spec.uncompressedSize,
                        spec.password.has_value());
    try {
        spec.decoder(state);
    } catch (const EBiggerThanUncompressed&) {
        outcome.biggerThanUncompressed = true;
    }
    // When spec.output was given, this stays empty.
    outcome.output = defaultOutput.Data();
    // The running register holds the complement, so its complement is the entry's CRC.
    outcome.crc = ~state.RunningCRC;
    return outcome;
}

DecodeOutcome Inflate(const std::vector<uint8_t>& data, uint32_t uncompressedSize) {
    EntrySpec spec;
    spec.data = data;
    spec.uncompressedSize = uncompressedSize;
    return RunDecoder(spec);
}

std::vector<uint8_t> Encrypt(const std::string& password, uint8_t checkByte, const std::vector<uint8_t>& data) {
    decode::TraditionalCipher keys;
    keys.InitCipherKeys(password);
    // Eleven fixed filler bytes and the check byte make the 12-byte header, so the output is the
    // same on every run.
    std::vector<uint8_t> plain(11, 0x5A);
    plain.push_back(checkByte);
    plain.insert(plain.end(), data.begin(), data.end());
    std::vector<uint8_t> encrypted;
    for (uint8_t p : plain) {
        encrypted.push_back(p ^ keys.NextKeystreamByte());
        // Each byte is XORed with the keystream before the keys take in the plain byte; decryption
        // must keep this order.
        keys.UpdateCipherKeys(p);
    }
    return encrypted;
}

std::vector<uint8_t> TestBytes(size_t n, uint32_t seed, bool compressible) {
    static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta\n", "epsilon ", "zeta, ", "eta. "};
    // std::mt19937 gives the same sequence on every platform, so a seed always yields the same
    // bytes.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(n + 16);
    while (bytes.size() < n) {
        if (compressible) {
            // Whole words are appended and may overshoot n by up to seven bytes, which the resize
            // below cuts off.
            for (const char* c = words[random() % 7]; *c; ++c) bytes.push_back(static_cast<uint8_t>(*c));
        } else {
            bytes.push_back(static_cast<uint8_t>(random()));
        }
    }
    bytes.resize(n);
    return bytes;
}

}  // namespace decode_test
