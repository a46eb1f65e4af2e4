// Stored names to text (see EntryName.h).
#include "zip/EntryName.h"

#include "platform/Text.h"
#include "zip/ExtraField.h"
#include "zip/ZipRecords.h"
#include "zip/decode/Crypt.h"

#include <algorithm>
#include <optional>

using namespace zipformat;

namespace {

// The Unicode Path field: a version byte (1), the CRC-32 of the stored name, the UTF-8 name.
constexpr uint8_t UnicodePathVersion = 1;
// The version byte and the four CRC bytes come before the name, so a block no longer than this
// holds no name and is ignored.
constexpr size_t UnicodePathHeaderSize = 5;

// The register starts at all ones and the result is inverted, the usual CRC-32 finish. It runs
// over the raw stored bytes, before any conversion, because the field's CRC covers those bytes.
uint32_t Crc32Of(std::string_view bytes) {
    return ~decode::AddToCRC(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Gives nothing, and so lets the other rules decide, when the block is missing, has another
// version or holds invalid UTF-8. It also gives nothing when its CRC differs from the stored
// name's, as when the name was changed after the field was written.
std::optional<std::string> UnicodePathName(const std::string& raw, std::string_view extraField) {
    const std::optional<std::string_view> block = FindExtraBlock(extraField, ExtraUnicodePath);
    if (!block || block->size() <= UnicodePathHeaderSize) return std::nullopt;
    const auto* data = reinterpret_cast<const uint8_t*>(block->data());
    const std::string_view name = block->substr(UnicodePathHeaderSize);
    if (data[0] != UnicodePathVersion || GetU32(data + 1) != Crc32Of(raw) || !IsValidUtf8(name))
        return std::nullopt;
    return std::string(name);
}

bool WritesUtf8Names(uint16_t versionMadeBy) {
    // The host is the high byte: for example 0x031E gives host 0x03.
    const auto host = static_cast<uint8_t>(versionMadeBy >> 8);
    return host == HostUnix || host == HostMacOs;
}

// The number of continuation bytes after a lead byte and the least code point it may encode;
// 0 continuations for a byte that cannot lead.
struct LeadByte {
    int continuations;
    uint32_t least;
    // The payload bits of the lead byte, which the continuation bytes extend six bits at a time.
    uint32_t bits;
};

LeadByte ReadLead(uint8_t byte) {
    // 0xC0 and 0xC1 could only encode code points below 0x80, so they never lead. Bytes above 0xF4
    // would start beyond U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0) return {2, 0x800, byte & 0x0Fu};
    if (byte >= 0xF0 && byte <= 0xF4) return {3, 0x10000, byte & 0x07u};
    return {0, 0, 0};
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<uint8_t>(text[at++]);
        if (byte < 0x80) continue;
        const LeadByte lead = ReadLead(byte);
        // Checks that enough bytes remain before reading the continuations: a lone 0xE2 as the
        // last byte fails here.
        if (lead.continuations == 0 || text.size() - at < static_cast<size_t>(lead.continuations)) return false;
        uint32_t codePoint = lead.bits;
        for (int i = 0; i < lead.continuations; ++i) {
            const auto next = static_cast<uint8_t>(text[at++]);
            if ((next & 0xC0) != 0x80) return false;
            // For E2 82 AC, the code point starts at 0x2, becomes 0x2<<6|0x02 = 0x82, then
            // 0x82<<6|0x2C = 0x20AC.
            codePoint = codePoint << 6 | (next & 0x3Fu);
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        // The least value catches the overlong forms that the lead byte alone allows: E0 80 80
        // decodes to 0, below 0x800.
        if (codePoint < lead.least || codePoint > 0x10FFFF || surrogate) return false;
    }
    return true;
}

std::string StoredNameToText(const std::string& raw, uint16_t bitFlag, uint16_t versionMadeBy,
                             std::string_view extraField) {
    std::string text;
    if (std::optional<std::string> unicode = UnicodePathName(raw, extraField))
        text = std::move(*unicode);
    else if ((bitFlag & FlagUtf8Names) != 0 || (WritesUtf8Names(versionMadeBy) && IsValidUtf8(raw)))
        text = raw;
    else
        text = platform::OemToUtf8(raw);
    // The replacement runs whichever rule produced the text, so every name comes out with the same
    // separator.
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}
