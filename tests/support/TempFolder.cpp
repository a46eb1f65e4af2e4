// The temporary folder of TempFolder.h: a random name plus a counter, so that tests running
// at the same time in several processes never share one.
#include "tests/support/TempFolder.h"

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() /
                            ("morvane-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    fs::create_directories(folder);
    const std::u8string spelt = folder.generic_u8string();
    path_.assign(spelt.begin(), spelt.end());
    std::replace(path_.begin(), path_.end(), '/', '\\');
}

TempFolder::~TempFolder() {
    std::error_code error;
    const fs::path root = Native(path_);
    // Extracted files may be read-only: make everything writable so that it can go.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
}

}  // namespace testsupport
