// CRC-32 and the traditional cipher: the standard table and check value, the eight-byte
// path against the byte-wise one, key set-up, decryption in pieces, and archives encrypted
// by the zip tool as the independent reference.
#include "DecodeHarness.h"

#include "tests/support/ArchiveEntries.h"
#include "tests/support/Crc32.h"
#include "tests/support/TestFiles.h"
#include "zip/ZipRecords.h"
#include "zip/decode/CrcCarryless.h"
#include "zip/decode/Crypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace decode_test;
using namespace testsupport;
using namespace zipformat;

TEST(Crc32, TableIsTheStandardOne) {
    EXPECT_EQ(decode::CRCTable[0], 0u);
    EXPECT_EQ(decode::CRCTable[1], 0x77073096u);
    EXPECT_EQ(decode::CRCTable[128], 0xEDB88320u);
    EXPECT_EQ(decode::CRCTable[255], 0x2D02EF8Du);
}

TEST(Crc32, CheckValueAndEmptyInput) {
    const std::string check = "123456789";
    std::vector<uint8_t> bytes(check.begin(), check.end());
    EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
    EXPECT_EQ(decode::AddToCRC(0x12345678, bytes.data(), 0), 0x12345678u);
}

// Every length and alignment around the eight-byte steps and the 64-byte folds gives the
// byte-wise register, on both paths (the carry-less one where the processor has it).
TEST(Crc32, FastPathsEqualByteWise) {
    std::vector<uint8_t> bytes = TestBytes(1200, 7, false);
    for (size_t offset = 0; offset < 16; offset += 3)
        for (size_t n = 0; n + offset <= bytes.size(); n += 1 + n / 24) {
            uint32_t byteWise = 0x9ABCDEF0;
            for (size_t i = 0; i < n; ++i) byteWise = decode::UpdateCRC32(bytes[offset + i], byteWise);
            const uint8_t* data = bytes.data() + offset;
            ASSERT_EQ(decode::AddToCRCSliced(0x9ABCDEF0, data, n), byteWise) << "offset " << offset << " length " << n;
            ASSERT_EQ(decode::AddToCRC(0x9ABCDEF0, data, n), byteWise) << "offset " << offset << " length " << n;
            if (decode::HaveCarrylessMultiply() && n >= decode::CarrylessMinimumLength) {
                ASSERT_EQ(decode::AddToCRCCarryless(0x9ABCDEF0, data, n), byteWise) << "length " << n;
            }
        }
}

TEST(TraditionalCipher, EmptyPasswordLeavesTheInitialKeys) {
    decode::TraditionalCipher keys;
    keys.Key0 = keys.Key1 = keys.Key2 = 1;
    keys.InitCipherKeys("");
    EXPECT_EQ(keys.Key0, 0x12345678u);
    EXPECT_EQ(keys.Key1, 0x23456789u);
    EXPECT_EQ(keys.Key2, 0x34567890u);
}

TEST(TraditionalCipher, PasswordBytesAreUsedAsStored) {
    decode::TraditionalCipher ascii, high;
    ascii.InitCipherKeys("pass");
    high.InitCipherKeys("p\xE4ss");
    EXPECT_NE(ascii.Key0, high.Key0);
    decode::TraditionalCipher again;
    again.InitCipherKeys("p\xE4ss");
    EXPECT_EQ(again.Key2, high.Key2);
}

TEST(TraditionalCipher, DecryptingInPiecesEqualsOneCall) {
    std::vector<uint8_t> cipherText = Encrypt("secret", 0x42, TestBytes(40, 3, false));
    decode::TraditionalCipher whole;
    whole.InitCipherKeys("secret");
    std::vector<uint8_t> expected = cipherText;
    whole.DecryptBuffer(expected.data(), expected.size());
    for (size_t split = 0; split <= cipherText.size(); ++split) {
        decode::TraditionalCipher pieces;
        pieces.InitCipherKeys("secret");
        std::vector<uint8_t> text = cipherText;
        pieces.DecryptBuffer(text.data(), split);
        pieces.DecryptBuffer(text.data() + split, text.size() - split);
        ASSERT_EQ(text, expected) << "split at " << split;
        EXPECT_EQ(pieces.Key2, whole.Key2);
    }
}

TEST(TraditionalCipher, DecryptUndoesEncrypt) {
    std::vector<uint8_t> plain = TestBytes(1000, 5, true);
    std::vector<uint8_t> text = Encrypt("pw", 0x99, plain);
    decode::TraditionalCipher keys;
    keys.InitCipherKeys("pw");
    keys.DecryptBuffer(text.data(), text.size());
    EXPECT_EQ(text[11], 0x99);
    EXPECT_EQ(std::vector<uint8_t>(text.begin() + 12, text.end()), plain);
}

// Entries encrypted by the zip tool (the fixtures encrypted.zip, a stored and a deflated
// entry, and encrypted-pipe.zip, written with data descriptors; password "secret-test"):
// the check byte is the high byte of the CRC, or of the time with a data descriptor, and
// the entries decrypt and decode to their CRC.
TEST(TraditionalCipher, ZipToolEntriesDecryptAndPassTheirCrc) {
    int stored = 0, deflated = 0;
    for (const char* archive : {"encrypted.zip", "encrypted-pipe.zip"}) {
        for (const ArchiveEntry& entry : ReadArchiveEntries(FixturePath(archive))) {
            SCOPED_TRACE(std::string(archive) + " " + entry.name);
            ASSERT_TRUE(entry.flags & FlagEncrypted);
            EntrySpec spec;
            spec.decoder = entry.method == MethodStored ? decode::DecodeStored : decode::DecodeDeflated;
            spec.data = entry.data;
            spec.uncompressedSize = entry.uncompressedSize;
            spec.password = "secret-test";
            DecodeOutcome outcome = RunDecoder(spec);
            uint8_t expectedCheck = (entry.flags & FlagDataDescriptor) ? entry.dosTime >> 8 : entry.crc >> 24;
            EXPECT_EQ(outcome.checkByte, expectedCheck);
            EXPECT_EQ(outcome.output.size(), entry.uncompressedSize);
            EXPECT_EQ(outcome.crc, entry.crc);
            stored += entry.method == MethodStored;
            deflated += entry.method == MethodDeflated;
        }
    }
    EXPECT_GT(stored, 0);
    EXPECT_GT(deflated, 0);
}

}  // namespace
