// Walking the blocks of an extra field (see ExtraField.h).
#include "zip/ExtraField.h"

#include "zip/ZipRecords.h"

namespace {

constexpr size_t BlockHeaderSize = 4;  // id and length, two bytes each

}  // namespace

std::optional<std::string_view> FindExtraBlock(std::string_view extraField, uint16_t id) {
    size_t at = 0;
    while (extraField.size() - at >= BlockHeaderSize) {
        const auto* header = reinterpret_cast<const uint8_t*>(extraField.data() + at);
        const uint16_t blockId = zipformat::GetU16(header);
        const size_t length = zipformat::GetU16(header + 2);
        at += BlockHeaderSize;
        if (length > extraField.size() - at) return std::nullopt;
        if (blockId == id) return extraField.substr(at, length);
        at += length;
    }
    return std::nullopt;
}
