// The listing: size, compressed size, method, date and time (those the extraction sets, in
// local time), CRC-32 and stored path of every entry in archive order, then the totals.
#include "Listing.h"

#include "zip/EntryTime.h"
#include "zip/VCLUnZip.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

// Methods 2 to 5 show as Reduce1 to Reduce4 (method 3 gives "Reduce2"); 7, 9 and every other
// number fall to "Unk:" with the number, so method 7 shows as "Unk:7".
std::string MethodName(uint16_t method) {
    switch (method) {
        case 0: return "Stored";
        case 1: return "Shrunk";
        case 2: case 3: case 4: case 5: return "Reduce" + std::to_string(method - 1);
        case 6: return "Implode";
        case 8: return "Deflate";
        default: return "Unk:" + std::to_string(method);
    }
}

// Works on a copy: every backslash of the stored path as the component holds it becomes a slash,
// so "docs\a.txt" shows as "docs/a.txt".
std::string DisplayPath(const std::string& storedPath) {
    std::string path = storedPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

// The time the extraction will give the entry, in local time.
std::string FormatEntryTime(const TZipHeaderInfo& entry) {
    // The same clock the extraction uses to set the file's time, so the listing matches what
    // extracted files get.
    const platform::LocalClock clock = EntryLocalClock(entry);
    char text[32];
    // The 32 bytes hold the 16 characters of "YYYY-MM-DD HH:MM" with room to spare; snprintf cuts
    // off anything longer instead of running past the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", clock.Year, clock.Month, clock.Day,
                  clock.Hour, clock.Minute);
    return text;
}

}  // namespace

int ListArchive(TVCLUnZip& zip, const ToolOptions&) {
    // The directory is read here; an exception from the component leaves before CloseZip at the
    // end.
    zip.OpenZip();
    std::printf("    Length  Compressed  Method   Date       Time   CRC-32    Name\n");
    std::printf("----------  ----------  -------  ---------- -----  --------  ----\n");
    uint64_t totalLength = 0, totalCompressed = 0;
    const TSortedZip& entries = *zip.SortedEntries();
    // Entries come in the component's sorted order, and the same indexes serve the extraction's
    // events.
    for (int i = 0; i < entries.Count(); ++i) {
        const TZipHeaderInfo& entry = entries.Item(i);
        std::printf("%10" PRIu64 "  %10" PRIu64 "  %-7s  %s  %08" PRIx32 "  %s\n",
                    entry.UncompressedSize, entry.CompressedSize,
                    MethodName(entry.CompressionMethod).c_str(),
                    FormatEntryTime(entry).c_str(), entry.CRC32,
                    DisplayPath(entry.FullName()).c_str());
        // The totals are 64-bit, so ZIP64 sizes add up without wrapping.
        totalLength += entry.UncompressedSize;
        totalCompressed += entry.CompressedSize;
    }
    std::printf("----------  ----------                                     -------\n");
    // The count column says "entry" only for exactly one, e.g. "1 entry" but "0 entries".
    std::printf("%10" PRIu64 "  %10" PRIu64 "                                     %d %s\n",
                totalLength, totalCompressed, entries.Count(), entries.Count() == 1 ? "entry" : "entries");
    zip.CloseZip();
    return ExitOk;
}
