// What a packer reads of a file or folder before it stores it in an archive: its kind, its
// size, its modification time as MS-DOS stamps it and its MS-DOS attribute bits. Paths are
// UTF-8 with backslashes; nothing here raises.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FileKind { Missing, File, Folder, Other };

// MS-DOS attribute bits as archives store them in the low byte of the external attributes.
constexpr uint8_t DosReadOnly = 0x01;
constexpr uint8_t DosHidden = 0x02;
constexpr uint8_t DosSystem = 0x04;
constexpr uint8_t DosFolder = 0x10;

struct TFileFacts {
    FileKind Kind = FileKind::Missing;  // Other: a device, a pipe, a socket
    uint64_t Size = 0;                  // of a file
    uint32_t DosDateTime = 0;           // last write, local time, date in the high half
    uint8_t DosAttributes = 0;          // read-only (POSIX: no owner write bit), hidden, system, folder
};

// Follows links: a link to a file reports the file.
TFileFacts FileFactsOf(const std::string& path);
// Whether both paths name the same existing file or folder (through links and other
// spellings as well).
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace platform
