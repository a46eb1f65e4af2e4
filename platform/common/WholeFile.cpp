// Reading and writing a file at once, through the file stream of each system. One read or
// write of the stream takes less than 2 GiB, which is also more than a 32-bit program can
// hold: a larger file or text is refused, never cut short or filled up with zeros.
#include <cstdint>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"

namespace {

constexpr int64_t WholeFileLimit = std::numeric_limits<int32_t>::max();

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    const int64_t fileSize = file.Size();
    if (fileSize > WholeFileLimit) throw EReadError("Cannot read " + path + ": the file is too large");
    std::string bytes(static_cast<std::size_t>(fileSize), '\0');
    const auto size = static_cast<int32_t>(bytes.size());
    if (size > 0 && file.Read(bytes.data(), size) != size) throw EReadError("Cannot read " + path);
    return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    if (static_cast<uint64_t>(bytes.size()) > static_cast<uint64_t>(WholeFileLimit))
        throw EWriteError("Cannot write " + path + ": the text is too large");
    TFileStream file(path, fmCreate);
    const auto size = static_cast<int32_t>(bytes.size());
    if (size > 0 && file.Write(bytes.data(), size) != size) throw EWriteError("Cannot write " + path);
}
