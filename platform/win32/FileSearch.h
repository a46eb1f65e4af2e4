// A FindFirstFileW search that closes itself: the first match is in the record given at
// construction, later ones come from Next.
#pragma once

#include <string>

#include <windows.h>

namespace platform::win32 {

class FileSearch {
public:
    FileSearch(const std::wstring& pattern, WIN32_FIND_DATAW& found)
        : handle_(FindFirstFileW(pattern.c_str(), &found)) {}
    ~FileSearch() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    bool Found() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAW& found) { return FindNextFileW(handle_, &found) != 0; }

private:
    HANDLE handle_;
};

}  // namespace platform::win32
