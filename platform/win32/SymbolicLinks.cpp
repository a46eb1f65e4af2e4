// Symbolic links on Windows (see SymbolicLinks.h): a link is a reparse point; none is made.
#include "platform/SymbolicLinks.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ReplaceWithSymbolicLink(const std::string&, const std::string&) { return false; }

}  // namespace platform
