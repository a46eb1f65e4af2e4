// Reading and writing a file at once, through the file stream of each system.
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

std::string ReadWholeFile(const std::string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    const auto size = static_cast<int32_t>(bytes.size());
    if (size > 0 && file.Read(bytes.data(), size) != size) throw EReadError("Cannot read " + path);
    return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    TFileStream file(path, fmCreate);
    const auto size = static_cast<int32_t>(bytes.size());
    if (size > 0 && file.Write(bytes.data(), size) != size) throw EWriteError("Cannot write " + path);
}
