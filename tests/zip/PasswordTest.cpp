// Encrypted entries: the right password, a wrong one with and without OnBadPassword, a new
// password that serves the following entries, and a wrong password whose check byte happens
// to match (found by search), which fails the CRC check and is retried with the right one.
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
    unzip.Password = "not it";
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(skipped, BothEntries);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(IsFile(dest / "hello.txt"));
}

TEST_F(Encrypted, HandlerKeepingThePasswordSkips) {
    int asked = 0;
    unzip.OnBadPassword = [&](TVCLUnZip&, int, std::string&) { ++asked; };
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(skipped, BothEntries);
}

TEST_F(Encrypted, NewPasswordFromTheHandlerServesTheFollowingEntries) {
    std::vector<int> askedFor;
    unzip.OnBadPassword = [&](TVCLUnZip&, int index, std::string& newPassword) {
        askedFor.push_back(index);
        EXPECT_EQ(newPassword, "");
        newPassword = Secret;
    };
    EXPECT_EQ(Run("encrypted.zip"), 2);
    EXPECT_EQ(askedFor, std::vector<int>{0});
    EXPECT_EQ(started, BothEntries);  // once each, after the check
    EXPECT_EQ(unzip.Password, Secret);
    EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), Hello);
}

// A password other than the right one that passes the check of the first entry.
std::string PasswordWithMatchingCheckByte(const std::string& archive) {
    using namespace zipformat;
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    const uint16_t flags = GetU16(bytes + LocalBitFlag);
    const uint8_t check = (flags & FlagDataDescriptor) ? bytes[LocalDateTime + 1]
                                                       : bytes[LocalCRC32 + 3];
    const size_t header = LocalRecordSize + GetU16(bytes + LocalNameLength) +
                          GetU16(bytes + LocalExtraLength);
    for (int i = 0; i < 100000; ++i) {
        const std::string candidate = "wrong" + std::to_string(i);
        decode::TraditionalCipher cipher;
        cipher.InitCipherKeys(candidate);
        uint8_t encryptionHeader[EncryptionHeaderSize];
        std::copy_n(bytes + header, EncryptionHeaderSize, encryptionHeader);
        cipher.DecryptBuffer(encryptionHeader, EncryptionHeaderSize);
        if (encryptionHeader[EncryptionHeaderSize - 1] == check) return candidate;
    }
    return {};
}

TEST_F(Encrypted, MatchingCheckByteFailsTheCRCAndRetriesWithTheNewPassword) {
    const std::string lucky = PasswordWithMatchingCheckByte(ReadFileBytes(FixturePath("encrypted.zip")));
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
    const std::string lucky = PasswordWithMatchingCheckByte(ReadFileBytes(FixturePath("encrypted.zip")));
    ASSERT_FALSE(lucky.empty());
    unzip.Password = lucky;
    unzip.FilesList = {"hello.txt"};
    unzip.DoAll = false;
    EXPECT_EQ(Run("encrypted.zip"), 0);
    EXPECT_EQ(skipped, std::vector<std::string>{"hello.txt"});
    EXPECT_FALSE(IsFile(dest / "hello.txt"));
}

}  // namespace
