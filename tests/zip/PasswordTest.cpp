// Encrypted entries: the right password, a wrong one with and without OnBadPassword, a new
// password that serves the following entries, and a wrong password whose check byte happens
// to match, which fails the CRC check and is retried with the right one. Wrong passwords are
// found by search in the fixture as built, so that no test depends on zip's random header.
#include "TestSupport.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipRecords.h"
#include "zip/decode/Crypt.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace ziptest;

namespace {

const std::string Secret = "secret-test";  // the password of make-fixtures.sh
const std::string Hello = "Hello, Morvane!\r\n";

class Encrypted : public ::testing::Test {
protected:
    void SetUp() override {
        unzip.SetDestDir(dest.Path());
        unzip.DoAll = true;
        unzip.RecreateDirs = true;
        unzip.OverwriteMode = Always;
        unzip.OnStartUnZip = [this](TVCLUnZip& sender, int index, const std::string&, bool&) {
            started.push_back(sender.FullName(index));
        };
        unzip.OnEndUnZip = [this](TVCLUnZip& sender, int index, const std::string&) {
            ended.push_back(sender.FullName(index));
        };
        unzip.OnSkippingFile = [this](TVCLUnZip&, TSkipReason reason, const std::string& name,
                                      int) {
            EXPECT_EQ(reason, skipPassword);
            skipped.push_back(name);
        };
    }
    int Run(const std::string& archive) {
        unzip.SetZipName(FixturePath(archive));
        return unzip.UnZip();
    }

    TempFolder dest;
    TVCLUnZip unzip;
    std::vector<std::string> started, ended, skipped;
};

const std::vector<std::string> BothEntries = {"hello.txt", "data\\numbers.txt"};

// zip draws the encryption header at random, so any wrong password passes an entry's check
// byte once in 256 builds of the fixture. The tests pick their wrong passwords by searching
// the fixture as built: which entries' check bytes does a password pass?
std::vector<bool> ChecksPassed(const std::string& archive, const std::string& password) {
    using namespace zipformat;
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    std::vector<bool> passed;
    size_t at = 0;
    while (at + LocalRecordSize <= archive.size() && GetU32(bytes + at) == LocalSignature) {
        const uint8_t* local = bytes + at;
        const uint16_t flags = GetU16(local + LocalBitFlag);
        const uint8_t check = (flags & FlagDataDescriptor) ? local[LocalDateTime + 1]
                                                           : local[LocalCRC32 + 3];
        const size_t data = at + LocalRecordSize + GetU16(local + LocalNameLength) +
                            GetU16(local + LocalExtraLength);
        uint8_t encryptionHeader[EncryptionHeaderSize];
        std::copy_n(bytes + data, EncryptionHeaderSize, encryptionHeader);
        decode::TraditionalCipher cipher;
        cipher.InitCipherKeys(password);
        cipher.DecryptBuffer(encryptionHeader, EncryptionHeaderSize);
        passed.push_back(encryptionHeader[EncryptionHeaderSize - 1] == check);
        // zip writes the sizes into the local header too; a data descriptor follows the data,
        // with or without its signature.
        at = data + GetU32(local + LocalCompressedSize);
        if (flags & FlagDataDescriptor) {
            const bool hasSignature =
                at + 4 <= archive.size() && GetU32(bytes + at) == DataDescriptorSignature;
            at += hasSignature ? DataDescriptorSize : DataDescriptorSize - 4;
        }
    }
    return passed;
}

// The first of "wrong0", "wrong1", ... whose check results are the wanted ones.
std::string WrongPasswordWhere(const std::string& archive,
                               bool (*wanted)(const std::vector<bool>&)) {
    for (int i = 0; i < 100000; ++i) {
        const std::string candidate = "wrong" + std::to_string(i);
        if (wanted(ChecksPassed(archive, candidate))) return candidate;
    }
    return {};
}

std::string EncryptedFixture() { return ReadFileBytes(FixturePath("encrypted.zip")); }

// A wrong password that no entry's check byte lets through.
std::string PasswordFailingEveryCheck() {
    return WrongPasswordWhere(EncryptedFixture(), [](const std::vector<bool>& passed) {
        return passed.size() == 2 && !passed[0] && !passed[1];
    });
}

// A wrong password that passes the check of the first entry.
std::string PasswordWithMatchingCheckByte() {
    return WrongPasswordWhere(EncryptedFixture(), [](const std::vector<bool>& passed) {
        return !passed.empty() && passed[0];
    });
}

TEST_F(Encrypted, RightPassword) {
    // encrypted-pipe.zip has data descriptors: its check byte is the time's, not the CRC's
    for (const char* archive : {"encrypted.zip", "encrypted-pipe.zip"}) {
        ended.clear();
        unzip.Password = Secret;
        EXPECT_EQ(Run(archive), 2) << archive;
        EXPECT_EQ(ended, BothEntries) << archive;
        EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), Hello) << archive;
        EXPECT_EQ(ReadFileBytes(dest / "data\\numbers.txt").size(), 108000u) << archive;
    }
}

TEST_F(Encrypted, WrongPasswordWithoutHandlerSkipsEveryEntry) {
    unzip.Password = PasswordFailingEveryCheck();
    ASSERT_FALSE(unzip.Password.empty());
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(skipped, BothEntries);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(IsFile(dest / "hello.txt"));
}

TEST_F(Encrypted, HandlerKeepingThePasswordSkips) {
    unzip.Password = PasswordFailingEveryCheck();
    ASSERT_FALSE(unzip.Password.empty());
    int asked = 0;
    unzip.OnBadPassword = [&](TVCLUnZip&, int, std::string&) { ++asked; };
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(skipped, BothEntries);
}

TEST_F(Encrypted, NewPasswordFromTheHandlerServesTheFollowingEntries) {
    const std::string wrong = PasswordFailingEveryCheck();
    ASSERT_FALSE(wrong.empty());
    unzip.Password = wrong;
    std::vector<int> askedFor;
    unzip.OnBadPassword = [&](TVCLUnZip&, int index, std::string& newPassword) {
        askedFor.push_back(index);
        EXPECT_EQ(newPassword, wrong);
        newPassword = Secret;
    };
    EXPECT_EQ(Run("encrypted.zip"), 2);
    EXPECT_EQ(askedFor, std::vector<int>{0});
    EXPECT_EQ(started, BothEntries);  // once each, after the check
    EXPECT_EQ(unzip.Password, Secret);
    EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), Hello);
}

TEST_F(Encrypted, MatchingCheckByteFailsTheCRCAndRetriesWithTheNewPassword) {
    const std::string lucky = PasswordWithMatchingCheckByte();
    ASSERT_FALSE(lucky.empty());
    unzip.Password = lucky;
    int asked = 0;
    unzip.OnBadPassword = [&](TVCLUnZip&, int index, std::string& newPassword) {
        ++asked;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(newPassword, lucky);
        newPassword = Secret;
    };
    EXPECT_EQ(Run("encrypted.zip"), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(started, (std::vector<std::string>{"hello.txt", "hello.txt", "data\\numbers.txt"}));
    EXPECT_EQ(ended, BothEntries);
    EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), Hello);
}

TEST_F(Encrypted, MatchingCheckByteWithoutNewPasswordSkipsAndDeletes) {
    const std::string lucky = PasswordWithMatchingCheckByte();
    ASSERT_FALSE(lucky.empty());
    unzip.Password = lucky;
    unzip.FilesList = {"hello.txt"};
    unzip.DoAll = false;
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(skipped, std::vector<std::string>{"hello.txt"});
    EXPECT_FALSE(IsFile(dest / "hello.txt"));
}

}  // namespace
