// The file helpers of TestFiles.h.
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

// Joins with one backslash, so the relative part must use the component's backslash spelling too;
// the base folder comes from a macro set at build time.
std::string TestDataPath(const std::string& relative) {
    return std::string(MORVANE_TESTDATA) + "\\" + relative;
}

std::string FixturePath(const std::string& relative) {
    return std::string(MORVANE_FIXTURES) + "\\" + relative;
}

// Copies the bytes unchanged into a UTF-8 path, so non-ASCII names survive, and turns every
// backslash into a slash, which the standard library reads as a separator on Windows and on POSIX
// alike.
fs::path Native(const std::string& path) {
    std::u8string slashed(path.begin(), path.end());
    std::replace(slashed.begin(), slashed.end(), u8'\\', u8'/');
    return fs::path(slashed);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(Native(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadFileByteVector(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Truncates earlier content; the stream state is checked only after the write, so a failed open
// and a failed write both raise the same error.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(Native(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool IsFile(const std::string& path) { return fs::is_regular_file(Native(path)); }
bool IsFolder(const std::string& path) { return fs::is_directory(Native(path)); }

}  // namespace testsupport
