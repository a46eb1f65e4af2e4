// The permissions that an archive's attribute value gives a file here: the Unix mode that
// archivers on Unix keep in its high half, or else the MS-DOS read-only bit taking the write
// permissions away (and its absence giving the owner write permission back), as setting them
// by path and through an open file both do.
#pragma once

#include <cstdint>

#include <sys/stat.h>

namespace platform::posix {

constexpr uint32_t DosReadOnly = 0x01;
constexpr mode_t PermissionBits = 0777;
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

inline mode_t UnixModeOf(uint32_t attributes) { return static_cast<mode_t>(attributes >> 16); }

// current: the file's mode now, which the MS-DOS bits only adjust.
inline mode_t PermissionsFor(uint32_t attributes, mode_t current) {
    const mode_t unixMode = UnixModeOf(attributes);
    if (unixMode != 0) return unixMode & PermissionBits;
    if (attributes & DosReadOnly) return current & PermissionBits & ~WriteBits;
    return (current & PermissionBits) | S_IWUSR;
}

}  // namespace platform::posix
