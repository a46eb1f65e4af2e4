// Folder listing and removal on Windows through the W functions. A folder that is a reparse
// point (a junction or a symbolic link) leads elsewhere: it is reported as a link, so that
// removing a tree never reaches into the folder it points to.
#include "platform/FolderTree.h"

#include <windows.h>

#include "platform/win32/FileSearch.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

using win32::FileSearch;
using win32::WidePath;

bool IsDotEntry(const std::wstring& name) { return name == L"." || name == L".."; }

TFolderEntry EntryOf(const WIN32_FIND_DATAW& found) {
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    TFolderEntry entry;
    entry.Name = win32::WideToUtf8(found.cFileName);
    entry.IsFolder = folder && !link;
    entry.IsFolderLink = folder && link;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) == 0)
        entry.PlainFileSize = static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
    return entry;
}

}  // namespace

bool ReadFolder(const std::string& folder, std::vector<TFolderEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW found{};
    FileSearch search(WidePath(folder) + L"\\*.*", found);
    // Every folder lists "." at least, so finding nothing means it cannot be read.
    if (!search.Found()) return false;
    do {
        if (!IsDotEntry(found.cFileName)) entries.push_back(EntryOf(found));
    } while (search.Next(found));
    return true;
}

std::vector<TFolderEntry> ListFolder(const std::string& folder) {
    std::vector<TFolderEntry> entries;
    ReadFolder(folder, entries);
    return entries;
}

bool RemoveEmptyFolder(const std::string& folder) { return RemoveDirectoryW(WidePath(folder).c_str()) != 0; }

bool IsFolderLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    constexpr DWORD folderLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & folderLink) == folderLink;
}

}  // namespace platform
