// The modification time of an entry as the extraction sets it. Besides the MS-DOS time (local
// time, two-second steps) archivers store the time in UTC in the extra field: the NTFS times
// (0x000A: 100 ns steps since 1601) or Info-ZIP's extended timestamp (0x5455 "UT": seconds
// since 1970). When the central record carries one, that moment is the entry's time; else
// the MS-DOS time read as local time.
#pragma once

#include "platform/FileStream.h"
#include "platform/FileTimes.h"
#include "zip/ZipHeaderInfo.h"

#include <optional>
#include <string>
#include <string_view>

// The UTC modification time in an extra field: the NTFS times first (the finer steps), then
// the extended timestamp; nothing when neither holds a modification time.
std::optional<platform::UtcFileTime> StoredUtcTime(std::string_view extraField);

// Gives the file (or the folder) at path the entry's modification time. A file with only an
// MS-DOS time takes it through FileSetDate, as the design has it.
bool SetEntryTime(const std::string& path, const TZipHeaderInfo& entry, bool isFolder);
// The same for a file that the extraction still holds open, every byte written.
bool SetEntryTime(TFileStream& file, const TZipHeaderInfo& entry);

// The entry's time in local calendar fields, as the extraction will set it.
platform::LocalClock EntryLocalClock(const TZipHeaderInfo& entry);
