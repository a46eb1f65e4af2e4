// The rules of the list of operations at restart: how its bytes are read, the system's path
// form, and the choice of the deletions that a placed file takes back. The strings stay
// UTF-16 from reading to writing; only a source that is compared with a path of ours is
// turned into UTF-8, and only for the comparison.
#include <cstdint>
#include <string_view>

#include "platform/LocaleText.h"
#include "platform/RestartDeletions.h"

namespace platform {
namespace {

constexpr std::string_view NtPrefix = "\\??\\";
constexpr std::string_view NtUncPrefix = "\\??\\UNC\\";
constexpr std::string_view LongPathPrefix = "\\\\?\\";
constexpr std::string_view LongUncPrefix = "\\\\?\\UNC\\";

constexpr std::size_t BytesPerUnit = 2;
constexpr char16_t HighSurrogateFirst = 0xD800;
constexpr char16_t LowSurrogateFirst = 0xDC00;
constexpr char16_t SurrogateLast = 0xDFFF;

// The data's whole UTF-16LE units; an odd last byte is none.
std::u16string UnitsOf(std::string_view data) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += BytesPerUnit) {
        const auto low = static_cast<unsigned char>(data[i]);
        const auto high = static_cast<unsigned char>(data[i + 1]);
        units += static_cast<char16_t>(low | (high << 8));
    }
    return units;
}

// Where the string that starts at `from` ends: at its zero unit, or at the data's end.
std::size_t StringEnd(const std::u16string& units, std::size_t from) {
    const std::size_t zero = units.find(u'\0', from);
    return zero == std::u16string::npos ? units.size() : zero;
}

void AppendUnits(std::string& bytes, std::u16string_view units) {
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes += '\0';  // the closing zero unit
    bytes += '\0';
}

void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-8 of valid UTF-16 only: an unpaired surrogate gives nothing.
std::optional<std::string> StrictUtf8(std::u16string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < HighSurrogateFirst || unit > SurrogateLast) {
            AppendUtf8(text, unit);
            continue;
        }
        const bool paired = unit < LowSurrogateFirst && i + 1 < units.size() && units[i + 1] >= LowSurrogateFirst &&
                            units[i + 1] <= SurrogateLast;
        if (!paired) return std::nullopt;
        AppendUtf8(text, 0x10000 + ((static_cast<std::uint32_t>(unit - HighSurrogateFirst) << 10) |
                                    static_cast<std::uint32_t>(units[i + 1] - LowSurrogateFirst)));
        ++i;
    }
    return text;
}

// C:\dir\file or \\server\share\file, whichever form it was given in.
std::string PlainPath(std::string_view path) {
    if (path.starts_with(NtUncPrefix)) return "\\\\" + std::string(path.substr(NtUncPrefix.size()));
    if (path.starts_with(LongUncPrefix)) return "\\\\" + std::string(path.substr(LongUncPrefix.size()));
    if (path.starts_with(NtPrefix)) return std::string(path.substr(NtPrefix.size()));
    if (path.starts_with(LongPathPrefix)) return std::string(path.substr(LongPathPrefix.size()));
    return std::string(path);
}

// The path itself, or a folder on its way.
bool IsPathOrItsFolder(const std::string& folderPath, const std::string& path) {
    const std::string folder = UpperCaseText(folderPath);
    const std::string upperPath = UpperCaseText(PlainPath(path));
    if (folder.empty()) return false;
    if (folder == upperPath) return true;
    return upperPath.size() > folder.size() && upperPath.starts_with(folder) && upperPath[folder.size()] == '\\';
}

bool IsDeletionOf(const TPendingOperation& operation, const std::string& path) {
    if (!operation.Target.empty()) return false;
    const std::optional<std::string> source = PathOfOperation(operation.Source);
    return source && IsPathOrItsFolder(*source, path);
}

}  // namespace

std::vector<TPendingOperation> ReadPendingOperations(std::string_view data) {
    const std::u16string units = UnitsOf(data);
    std::vector<TPendingOperation> operations;
    std::size_t at = 0;
    while (at < units.size()) {
        const std::size_t sourceEnd = StringEnd(units, at);
        if (sourceEnd == at) break;                        // the closing empty string
        const std::size_t targetStart = sourceEnd + 1;
        if (targetStart >= units.size()) break;            // a lone source: no target string follows
        const std::size_t targetEnd = StringEnd(units, targetStart);
        operations.push_back({units.substr(at, sourceEnd - at), units.substr(targetStart, targetEnd - targetStart)});
        at = targetEnd + 1;
    }
    return operations;
}

std::string PendingOperationsBytes(const std::vector<TPendingOperation>& operations) {
    if (operations.empty()) return std::string();
    std::string bytes;
    for (const TPendingOperation& operation : operations) {
        AppendUnits(bytes, operation.Source);
        AppendUnits(bytes, operation.Target);
    }
    AppendUnits(bytes, u"");
    return bytes;
}

std::optional<std::string> PathOfOperation(std::u16string_view source) {
    const std::optional<std::string> text = StrictUtf8(source);
    if (!text) return std::nullopt;
    return PlainPath(*text);
}

std::optional<std::string> WithoutDeletionsOf(std::string_view data, const std::string& path) {
    std::vector<TPendingOperation> operations = ReadPendingOperations(data);
    const std::size_t before = operations.size();
    std::erase_if(operations, [&](const TPendingOperation& operation) { return IsDeletionOf(operation, path); });
    if (operations.size() == before) return std::nullopt;
    return PendingOperationsBytes(operations);
}

}  // namespace platform
