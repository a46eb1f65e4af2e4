// TLFNFileStream and TFileStream on real files: opening and creating, the final write at
// destruction, the file time, and the errors for files that cannot be opened or created.
#include "ScratchFolder.h"

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "tests/support/TestFiles.h"
#include "zip/BufferStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using namespace testsupport;

class FileStreamTest : public ScratchFolderTest {
protected:
    std::string Contents(const std::string& name) const { return ReadFileBytes(PathOf(name)); }
    void Put(const std::string& name, const std::string& contents) const { WriteFileBytes(PathOf(name), contents); }
};

TEST_F(FileStreamTest, CreateReplacesTheFileAndDestructionWritesThePendingBytes) {
    Put("out.bin", std::string(20000, 'x'));
    const std::string text = "written through the buffer";
    {
        TLFNFileStream stream(PathOf("out.bin"), fmCreate);
        EXPECT_EQ(stream.Write(text.data(), static_cast<int32_t>(text.size())),
                  static_cast<int32_t>(text.size()));
    }
    EXPECT_EQ(Contents("out.bin"), text);
}

TEST_F(FileStreamTest, ReadsWhatIsThereAndReportsItsSize) {
    std::string data;
    for (int i = 0; i < 30000; ++i) data += static_cast<char>('a' + i % 26);
    Put("in.bin", data);
    for (const uint16_t mode : {fmOpenRead, uint16_t(fmOpenRead | fmShareDenyWrite)}) {
        TLFNFileStream stream(PathOf("in.bin"), mode);
        EXPECT_EQ(stream.Size(), 30000);
        std::string got(16000, '\0');
        EXPECT_EQ(stream.Read(got.data(), 16000), 16000);
        EXPECT_EQ(got, data.substr(0, 16000));
        EXPECT_EQ(stream.Seek(-10, soEnd), 29990);
        EXPECT_EQ(stream.Read(got.data(), 16000), 10);
    }
}

// A real archive read the way the archive reader reads it: its end record 22 bytes before
// the end, then the whole file in 16000-byte chunks.
TEST(RealArchiveStream, ReadsTheArchiveInChunksAndFindsItsEndRecord) {
    const std::string archive = TestDataPath("modern\\PKZ204EX.ZIP");
    const std::string expected = ReadFileBytes(archive);
    ASSERT_GT(expected.size(), 100000u);

    TLFNFileStream stream(archive, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(stream.Size(), static_cast<int64_t>(expected.size()));
    char signature[4] = {};
    EXPECT_EQ(stream.Seek(-22, soEnd), static_cast<int64_t>(expected.size()) - 22);
    EXPECT_EQ(stream.Read(signature, 4), 4);
    EXPECT_EQ(std::string(signature, 4), std::string("PK\x05\x06", 4));

    stream.SetPosition(0);
    std::string got;
    std::string chunk(16000, '\0');
    while (const int32_t n = stream.Read(chunk.data(), 16000)) got.append(chunk, 0, static_cast<size_t>(n));
    EXPECT_EQ(got, expected);
}

// A file past what one read takes (2 GiB, sparse here) is refused: neither handed back as
// zeros nor cut to the low 32 bits of its size, as a 32-bit build would.
TEST_F(FileStreamTest, AWholeFileTooLargeForOneReadIsRefused) {
    for (const int64_t size : {int64_t{0x80000000}, int64_t{0x100000005}}) {
        Put("large.bin", "");
        std::filesystem::resize_file(NativePath("large.bin"), static_cast<std::uintmax_t>(size));
        EXPECT_THROW(ReadWholeFile(PathOf("large.bin")), EReadError) << size;
    }
}

TEST_F(FileStreamTest, AMissingFileCannotBeOpened) {
    try {
        TLFNFileStream stream(PathOf("missing.zip"), fmOpenRead | fmShareDenyWrite);
        FAIL() << "opened";
    } catch (const EFOpenError& error) {
        EXPECT_NE(error.Message().find("missing.zip"), std::string::npos) << error.Message();
    }
}

TEST_F(FileStreamTest, AFolderIsNotAFileToOpen) {
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    EXPECT_THROW(TLFNFileStream(PathOf("folder"), fmOpenRead), EFOpenError);
}

TEST_F(FileStreamTest, AFileInAMissingFolderCannotBeCreated) {
    EXPECT_THROW(TLFNFileStream(PathOf("no\\such\\folder\\out.bin"), fmCreate), EFCreateError);
}

TEST_F(FileStreamTest, TheFileTimeIsTheOneSetAsDosTime) {
    Put("dated.txt", "x");
    // 2001-02-03 04:05:06 and 1999-12-31 23:59:58
    for (const uint32_t dosTime : {0x2A4320A3u, 0x279FBF7Du}) {
        ASSERT_TRUE(platform::FileSetDate(PathOf("dated.txt"), dosTime));
        TLFNFileStream stream(PathOf("dated.txt"), fmOpenRead);
        EXPECT_EQ(stream.DosFileTime(), dosTime);
    }
}

}  // namespace
