// The setup program's questions to the system on POSIX, where the portable engine runs in
// the tests: the program's own path and the temporary folder are real; there is no Windows
// system folder, no shell folders and nothing that an uninstaller must never remove.
#include "platform/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/posix/PosixPath.h"

namespace platform {

std::string ProgramFilePath() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? posix::ToPortablePath(std::string(path.data(), static_cast<std::size_t>(length)))
                      : std::string();
}

std::string SystemDirectory() { return std::string(); }

std::string ShellSystemDirectory() { return std::string(); }

std::string InShellSystemFolder(const std::string& path) { return path; }

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return posix::ToPortablePath(folder && *folder ? folder : "/tmp");
}

std::string FullPathName(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(posix::ToSystemPath(path), error);
    return error ? path : posix::ToPortablePath(full.string());
}

std::string ShellFolderPath(ShellFolder) { return std::string(); }

std::vector<std::string> FoldersNeverRemoved() { return {}; }

std::optional<TLocalFileTime> FileLastWriteTime(const std::string& path) {
    struct stat info {};
    if (stat(posix::ToSystemPath(path).c_str(), &info) != 0) return std::nullopt;
    std::tm local{};
    if (!localtime_r(&info.st_mtime, &local)) return std::nullopt;
    return TLocalFileTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
