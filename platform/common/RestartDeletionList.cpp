// The rules of the list of operations at restart: the system's path form and the choice of
// the deletions that a placed file takes back.
#include <string_view>

#include "platform/LocaleText.h"
#include "platform/RestartDeletions.h"

namespace platform {
namespace {

constexpr std::string_view NtPrefix = "\\??\\";
constexpr std::string_view NtUncPrefix = "\\??\\UNC\\";
constexpr std::string_view LongPathPrefix = "\\\\?\\";
constexpr std::string_view LongUncPrefix = "\\\\?\\UNC\\";

// C:\dir\file or \\server\share\file, whichever form it was given in.
std::string PlainPath(std::string_view path) {
    if (path.starts_with(NtUncPrefix)) return "\\\\" + std::string(path.substr(NtUncPrefix.size()));
    if (path.starts_with(LongUncPrefix)) return "\\\\" + std::string(path.substr(LongUncPrefix.size()));
    if (path.starts_with(NtPrefix)) return std::string(path.substr(NtPrefix.size()));
    if (path.starts_with(LongPathPrefix)) return std::string(path.substr(LongPathPrefix.size()));
    return std::string(path);
}

// The path itself, or a folder on its way.
bool IsPathOrItsFolder(const std::string& candidate, const std::string& path) {
    const std::string folder = UpperCaseText(PlainPath(candidate));
    const std::string upperPath = UpperCaseText(PlainPath(path));
    if (folder.empty()) return false;
    if (folder == upperPath) return true;
    return upperPath.size() > folder.size() && upperPath.starts_with(folder) && upperPath[folder.size()] == '\\';
}

}  // namespace

std::string PathOfOperation(const std::string& source) { return PlainPath(source); }

std::vector<std::string> WithoutDeletionsOf(const std::vector<std::string>& operations, const std::string& path) {
    std::vector<std::string> kept;
    std::size_t i = 0;
    for (; i + 1 < operations.size(); i += 2) {
        const std::string& source = operations[i];
        const std::string& target = operations[i + 1];
        if (target.empty() && IsPathOrItsFolder(source, path)) continue;
        kept.push_back(source);
        kept.push_back(target);
    }
    if (i < operations.size()) kept.push_back(operations[i]);  // a source without its target stays as it is
    return kept;
}

}  // namespace platform
