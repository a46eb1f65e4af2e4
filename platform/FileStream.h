// An unbuffered file stream on an operating-system file, opened by name and mode. Paths are
// UTF-8 with backslashes as separators; the platform converts them for the system.
#pragma once

#include "platform/FileTimes.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Open modes, as the classic file stream knows them.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFFFF;  // create, replacing an existing file

class TFileStream : public TStream {
public:
    // Raises EFOpenError (or EFCreateError for fmCreate) naming the file when it fails.
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // The file's last-write time as an MS-DOS date/time (date in the high half), local time.
    uint32_t DosFileTime();
    // What an extraction gives a file it has written, through the stream that wrote it rather
    // than by opening the file again: its modification time, as a UTC moment or as an MS-DOS
    // date/time read in local time the way FileSetDate reads it, and the attributes the way
    // FileSetAttr gives them (Files.h). Every byte must have been written first; the time
    // goes before the attributes. False when the system refuses.
    bool SetModificationTime(const platform::UtcFileTime& time);
    bool SetDosModificationTime(uint32_t dosDateTime);
    bool SetAttributes(uint32_t attributes);
    const std::string& FileName() const { return name_; }

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string name_;
};

// A whole file read through TFileStream, which others may read meanwhile. Raises EFOpenError,
// or EReadError when fewer bytes arrive than the file holds.
std::string ReadWholeFile(const std::string& path);
// Creates the file, or replaces its content, with bytes. Raises EFCreateError, or
// EWriteError when not every byte was written.
void WriteWholeFile(const std::string& path, std::string_view bytes);
