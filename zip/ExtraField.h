// The extra field of a ZIP record: a run of blocks, each a 2-byte id, a 2-byte length and that
// many bytes of data (APPNOTE 4.5). The reader keeps a central record's extra field as it was
// stored; the blocks it understands are looked up here, by id. A block whose stated length
// runs past the end of the field ends the walk: what follows is not trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zipformat {

// Block ids of the extra field that the reader understands.
constexpr uint16_t ExtraZip64 = 0x0001;              // ZIP64 sizes, offset and disk number
constexpr uint16_t ExtraNtfsTimes = 0x000A;          // NTFS modification, access, creation
constexpr uint16_t ExtraExtendedTimestamp = 0x5455;  // "UT": Unix times in UTC
constexpr uint16_t ExtraUnicodePath = 0x7075;        // Info-ZIP's UTF-8 name with the name's CRC

}  // namespace zipformat

// The data of the first block with this id, or nothing when there is none.
std::optional<std::string_view> FindExtraBlock(std::string_view extraField, uint16_t id);
