// The MS-DOS attributes that an extracted file may carry (read-only, hidden, system,
// archive), as setting them by path and through an open file both give them. Archives made
// on Unix store a mode in the high half of the same value, which means nothing here.
#pragma once

#include <cstdint>

#include <windows.h>

namespace platform::win32 {

constexpr DWORD SettableAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The attributes to set for an archive's value; none of them is FILE_ATTRIBUTE_NORMAL.
inline DWORD SettableAttributesOf(uint32_t attributes) {
    const DWORD settable = attributes & SettableAttributes;
    return settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace platform::win32
