// Message tables kept as resources of type "S_STRINGTABLE" in the program's own file. The
// buffered streams take their error texts from the table "S_STREAM". A table is loaded on
// its first lookup and stays loaded for the life of the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

inline constexpr char kStringTableResourceType[] = "S_STRINGTABLE";
inline constexpr char kStreamMessageTable[] = "S_STREAM";

// The numbers of the "S_STREAM" table.
enum StreamMessage : int16_t {
    smSeekError = 1,               // "Seek error"
    smInvalidSeekOrigin = 2,       // "Invalid seek origin (%d)"
    smPutbackOverflow = 3,         // "Putback overflow"
    smCannotFindResource = 4,      // "Cannot find resource"
    smCannotAccessResource = 5,    // "Cannot access resource"
    smSeekPastEndOfResource = 6,   // "Seek past end of resource stream"
    smCannotWriteToResource = 7,   // "Cannot write to a resource stream"
};

// One loaded table: records of a signed 16-bit number (little-endian), an 8-bit length n
// and n characters, closed by a zero number.
class TS_StringResource {
public:
    // Raises Exception "No such string resource: <name>" when the program has no such table.
    explicit TS_StringResource(const std::string& tableName);
    // The text of that number; empty when the table does not hold it.
    std::string Text(int16_t number) const;

private:
    std::span<const uint8_t> data_;
};

// The text of message `number` in table `tableName` (names compare without regard to case).
std::string LoadResourceString(const std::string& tableName, int16_t number);

// The text of a stream message with its one "%d" replaced by `value`.
std::string FormatResourceString(const std::string& tableName, int16_t number, int value);
