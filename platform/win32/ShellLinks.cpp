// Shell shortcuts on Win32: the shell link object through its wide interfaces, saved and
// loaded through IPersistFile. COM is initialised on every call and never uninitialised, so
// a caller needs no set-up of its own; the interfaces are released by a small holder.
// Paths in the system folder are written as the shell names that folder: a 32-bit process
// under WOW64 and the 64-bit shell that opens its shortcuts see different folders under the
// name C:\Windows\system32.
#include "platform/ShellLinks.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include "platform/Shell.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

using win32::Utf8ToWide;
using win32::WideToUtf8;

// Room for the texts read back from a shortcut, terminator included.
constexpr int kLinkTextCapacity = 1024;

// Holds one COM interface and releases it when it goes out of scope.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface& operator*() const { return *pointer_; }
    // Where a creating call stores the interface; the holder must be empty.
    void** Receive() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// A shell link object with the two interfaces the setup program uses.
struct ShellLinkObject {
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> file;
};

bool OpenShellLinkObject(ShellLinkObject& object) {
    CoInitialize(nullptr);  // already initialised on this thread is fine too
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                object.link.Receive()))) {
        return false;
    }
    return SUCCEEDED(object.link->QueryInterface(IID_IPersistFile, object.file.Receive()));
}

bool SetLinkTexts(IShellLinkW& link, const std::string& target, const std::string& arguments,
                  const std::string& workDir) {
    return SUCCEEDED(link.SetPath(Utf8ToWide(InShellSystemFolder(target)).c_str())) &&
           SUCCEEDED(link.SetArguments(Utf8ToWide(arguments).c_str())) &&
           SUCCEEDED(link.SetWorkingDirectory(Utf8ToWide(InShellSystemFolder(workDir)).c_str()));
}

}  // namespace

bool CreateShellLink(const std::string& target, const std::string& arguments, const std::string& workDir,
                     const std::string& linkPath) {
    ShellLinkObject object;
    if (!OpenShellLinkObject(object)) return false;
    if (!SetLinkTexts(*object.link, target, arguments, workDir)) return false;
    const std::wstring path = Utf8ToWide(linkPath);
    if (path.empty() || path.size() >= ShellLinkPathLimit) return false;
    return SUCCEEDED(object.file->Save(path.c_str(), TRUE));
}

std::optional<TShellLinkInfo> ReadShellLink(const std::string& linkPath) {
    ShellLinkObject object;
    if (!OpenShellLinkObject(object)) return std::nullopt;
    if (FAILED(object.file->Load(Utf8ToWide(linkPath).c_str(), STGM_READ))) return std::nullopt;
    wchar_t target[kLinkTextCapacity] = {};
    wchar_t arguments[kLinkTextCapacity] = {};
    wchar_t workDir[kLinkTextCapacity] = {};
    if (FAILED(object.link->GetPath(target, kLinkTextCapacity, nullptr, SLGP_RAWPATH)) ||
        FAILED(object.link->GetArguments(arguments, kLinkTextCapacity)) ||
        FAILED(object.link->GetWorkingDirectory(workDir, kLinkTextCapacity))) {
        return std::nullopt;
    }
    return TShellLinkInfo{WideToUtf8(target), WideToUtf8(arguments), WideToUtf8(workDir)};
}

}  // namespace platform
