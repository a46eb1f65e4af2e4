// The digest of a payload part built from the component's own reads: the part's SHA-256
// whichever order the component reads in, with at most the bytes it read out of order (the
// directory at the end) read again; and a change to those bytes is caught like any other.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/PartDigests.h"
#include "platform/Sha256.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "zip/VCLUnZip.h"

namespace {

constexpr std::size_t EndRecordSize = 22;  // without a comment
constexpr std::size_t EndRecordDirectoryOffset = 16;

uint32_t DirectoryOffset(const std::string& part) {
    const std::string end = part.substr(part.size() - EndRecordSize);
    uint32_t offset = 0;
    for (int i = 3; i >= 0; --i) offset = offset << 8 | static_cast<uint8_t>(end[EndRecordDirectoryOffset + i]);
    return offset;
}

// Extracts every entry of the part (testing only, nothing written) while digest watches.
void ExtractWatched(const std::string& path, TPartDigest& digest) {
    TVCLUnZip unzip;
    unzip.DoAll = true;
    unzip.TestMode = true;
    unzip.ArchiveReadObserver = &digest;
    unzip.SetZipName(path);
    unzip.UnZip();
    unzip.ArchiveReadObserver = nullptr;
}

class PartDigestTest : public ::testing::Test {
protected:
    std::string Part() const { return dist_.Path() + "\\setup.dat"; }
    testsupport::TempFolder dist_;
    // 758 KB of entries of several methods, the directory at its end.
    const std::string bytes_ = testsupport::ReadFileBytes(testsupport::TestDataPath("modern\\PKZ204EX.ZIP"));
    const TPartFacts facts_{bytes_.size(), platform::Sha256Of(bytes_)};
};

TEST_F(PartDigestTest, ThePartsDigestFromTheComponentsReadsWithOnlyTheDirectoryReadAgain) {
    testsupport::WriteFileBytes(Part(), bytes_);
    TPartDigest digest(Part(), "setup.dat", facts_);
    ExtractWatched(Part(), digest);
    // At most the directory, which the component read first (none when its reads in order
    // ran on to the file's end).
    EXPECT_LE(digest.Finish(), static_cast<int64_t>(bytes_.size() - DirectoryOffset(bytes_)));
}

TEST_F(PartDigestTest, AChangedNameInTheDirectoryIsCaught) {
    std::string changed = bytes_;
    const std::size_t name = changed.find("TEST.TXT", DirectoryOffset(changed));
    ASSERT_NE(name, std::string::npos);
    changed[name] = 'X';
    testsupport::WriteFileBytes(Part(), changed);
    TPartDigest digest(Part(), "setup.dat", facts_);
    try {
        ExtractWatched(Part(), digest);
    } catch (const std::exception&) {
        // The component may refuse the entry; the digest still decides.
    }
    EXPECT_THROW(digest.Finish(), EPayloadChanged);
}

TEST_F(PartDigestTest, APartOfAnotherSizeIsRefusedBeforeItIsRead) {
    testsupport::WriteFileBytes(Part(), bytes_ + "x");
    EXPECT_THROW(TPartDigest(Part(), "setup.dat", facts_), EPayloadChanged);
}

}  // namespace
