// Walks a folder with the standard library and reads attributes through the platform.
#include "tests/support/TreeSnapshot.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/FileFacts.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Gives each file's bytes a short 64-bit fingerprint for its snapshot line; each byte is XORed in
// before the multiply, so the same bytes in another order hash differently.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Builds map keys with backslashes on every system; the generic form first makes all separators
// slashes, so only those need swapping.
std::string Portable(const fs::path& relative) {
    std::string text;
    for (const char8_t c : relative.generic_u8string()) text += c == u8'/' ? '\\' : static_cast<char>(c);
    return text;
}

}  // namespace

TreeState SnapshotTree(const std::string& folder, WithTimes times) {
    TreeState state;
    std::error_code error;
    const fs::path root = Native(folder);
    // A missing folder and an empty one both give an empty map, so comparing them reports no
    // difference.
    if (!fs::is_directory(root, error)) return state;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        const std::string relative = Portable(fs::relative(entry.path(), root));
        const std::string path = folder + "\\" + relative;
        // Folders get only a marker; files are read whole through the backslash path, so an
        // unreadable file raises from ReadFileBytes and ends the snapshot.
        if (entry.is_directory()) {
            state[relative] = "folder";
            continue;
        }
        const std::string bytes = ReadFileBytes(path);
        const platform::TFileFacts facts = platform::FileFactsOf(path);
        std::string description = "file " + std::to_string(bytes.size()) + " " + std::to_string(Fnv1a(bytes)) +
                                  " attributes " + std::to_string(facts.DosAttributes);
        // With WithTimes::No a rewrite with the same bytes and attributes compares equal; with Yes
        // it shows as changed.
        if (times == WithTimes::Yes)
            description += " time " + std::to_string(fs::last_write_time(entry.path(), error).time_since_epoch().count());
        state[relative] = description;
    }
    return state;
}

// Two passes over sorted maps: paths of before that vanished or changed, then paths found only in
// after, each pass in path order.
std::string TreeDifferences(const TreeState& before, const TreeState& after) {
    std::string differences;
    for (const auto& [path, description] : before) {
        const auto now = after.find(path);
        if (now == after.end()) differences += "only before: " + path + "\n";
        else if (now->second != description) differences += "changed: " + path + " (" + description + " -> " + now->second + ")\n";
    }
    for (const auto& [path, description] : after)
        if (!before.count(path)) differences += "only after: " + path + "\n";
    return differences;
}

}  // namespace testsupport
