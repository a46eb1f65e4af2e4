// Printing shortcuts for the demo, through the platform's shell-link reader: each shortcut
// file's path, then what it holds, indented.
#include "ShortcutReport.h"

#include <cstdio>
#include <optional>

#include "platform/ShellLinks.h"

namespace {

void PrintField(const char* label, const std::string& value) {
    std::printf("  %-16s%s\n", label, value.empty() ? "(none)" : value.c_str());
}

}  // namespace

int PrintShortcuts(const std::vector<std::string>& linkPaths) {
    int result = 0;
    for (const std::string& path : linkPaths) {
        std::printf("%s\n", path.c_str());
        const std::optional<platform::TShellLinkInfo> link = platform::ReadShellLink(path);
        if (!link) {
            std::printf("  (cannot be read)\n");
            result = 1;
            continue;
        }
        PrintField("target:", link->Target);
        PrintField("arguments:", link->Arguments);
        PrintField("working folder:", link->WorkDir);
    }
    std::fflush(stdout);
    return result;
}
