// Resources of the program's own executable file, found by type and name.
#include "platform/Resource.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

std::span<const uint8_t> FindProgramResource(const std::string& type, const std::string& name) {
    const HMODULE program = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(program, win32::Utf8ToWide(name).c_str(),
                                      win32::Utf8ToWide(type).c_str());
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(program, found);
    if (loaded == nullptr) return {};
    const void* data = LockResource(loaded);  // stays valid while the program runs
    if (data == nullptr) return {};
    return {static_cast<const uint8_t*>(data), SizeofResource(program, found)};
}

}  // namespace platform
