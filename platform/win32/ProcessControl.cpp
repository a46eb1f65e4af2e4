// Environment and the hard end of the process on Windows.
#include "platform/ProcessControl.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

std::string EnvironmentValue(const std::string& name) {
    const std::wstring wideName = win32::Utf8ToWide(name);
    // With no buffer the call gives the size the value needs, terminator included; 0 means the
    // variable is missing or could not be read, and both give empty text.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::string();
    // The buffer starts as zeros, so the text stays terminated even if the second call writes
    // less.
    std::vector<wchar_t> value(size, L'\0');
    GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    return win32::WideToUtf8(value.data());
}

void SetEnvironmentValue(const std::string& name, const std::string& value) {
    const std::wstring wideValue = win32::Utf8ToWide(value);
    // An empty value is passed as null, which deletes the variable, so a later EnvironmentValue
    // gives empty text for it as well.
    SetEnvironmentVariableW(win32::Utf8ToWide(name).c_str(), value.empty() ? nullptr : wideValue.c_str());
}

void KillThisProcess() {
    constexpr UINT KilledExitCode = 9;
    // Ending the current process this way runs no exit handlers, and the exit code is 9.
    TerminateProcess(GetCurrentProcess(), KilledExitCode);
    // Keeps the function from ever returning, even if the termination call failed.
    std::abort();  // not reached
}

}  // namespace platform
