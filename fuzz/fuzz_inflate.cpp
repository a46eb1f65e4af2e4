// Fuzzes Inflate (method 8): whatever the bytes, decoding must end without a crash or a
// hang and without writing more than the entry's stated size. The input is a local header
// with its data, as in the seed archives, or parameter bytes and data (LegacyFuzzEntry.h).
// The 32-bit build's variant (a 32-bit bit buffer) decodes the same input in a work area of
// its own, which has seen the same inputs: it must write the same bytes, with the same CRC.
#include "LegacyFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    legacyfuzz::FuzzEntry entry = legacyfuzz::ParseInput(data, size);
    static decode::DecodeState nativeState, narrowState;
    const legacyfuzz::Outcome native = legacyfuzz::Run(entry, nativeState, decode::DecodeDeflated);
    const legacyfuzz::Outcome narrow = legacyfuzz::Run(entry, narrowState, decode::DecodeDeflatedWith32BitBuffer);
    if (native.written != narrow.written || native.crc != narrow.crc) __builtin_trap();
    return 0;
}
