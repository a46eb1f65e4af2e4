// The text of a stored entry name. Archivers of MS-DOS and Windows write names in the OEM
// code page unless they set flag bit 11 (UTF-8); Info-ZIP adds the UTF-8 form in the Unicode
// Path extra field (0x7075), tied by a CRC-32 to the exact stored name it stands for; Unix and
// macOS archivers write the name as the file system holds it, which is UTF-8 whenever it
// reads as such, also without bit 11.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The name as UTF-8 text with backslashes as separators. The Unicode Path field wins when it
// matches the stored name; then bit 11; then, from a Unix or macOS host (the high byte of
// "version made by"), a name that is valid UTF-8; anything else is read in the OEM code page.
// The defaults (an MS-DOS host, no extra field) give the rule of a local header.
std::string StoredNameToText(const std::string& raw, uint16_t bitFlag, uint16_t versionMadeBy = 0,
                             std::string_view extraField = {});

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
