// Shell shortcuts (.lnk files): the installation run creates one per shortcut of the
// product, and the tests and the demo read them back. Paths are UTF-8 with backslashes.
// Windows only: on other systems both calls fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Link paths of this many characters or more are refused (the save is never tried): the
// setup program has always converted them into a name buffer of that size.
inline constexpr std::size_t ShellLinkPathLimit = 200;

// Writes a shortcut to target with its arguments and working folder, replacing a file of
// that name. Nothing else is set (no description, icon, hot key or show command). True only
// when every step succeeded. A target or working folder in the system folder is written
// with the name the shell resolves to that folder (ShellSystemDirectory in Shell.h), so
// that under WOW64 the shortcut starts the 32-bit program this process placed or found.
bool CreateShellLink(const std::string& target, const std::string& arguments, const std::string& workDir,
                     const std::string& linkPath);

struct TShellLinkInfo {
    std::string Target;
    std::string Arguments;
    std::string WorkDir;
};
// What a shortcut file points to, as stored; absent when it cannot be loaded.
std::optional<TShellLinkInfo> ReadShellLink(const std::string& linkPath);

}  // namespace platform
