// mvpack -l: what each payload part of a distribution folder holds, read with the extraction
// component: one line per entry and a total line per part.
#include "Pack.h"

#include "PackErrors.h"
#include "platform/Files.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// Unpacks an MS-DOS date and time kept in 32 bits. The high half holds the years since 1980 in
// bits 9 to 15, the month in bits 5 to 8 and the day in bits 0 to 4. The low half holds the hours
// in bits 11 to 15 and the minutes in bits 5 to 10, and its seconds field is not shown. Fields are
// printed as stored, without range checks.
std::string DateTimeText(uint32_t dos) {
    const unsigned date = dos >> 16, time = dos & 0xFFFF;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", 1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F,
                  time >> 11, (time >> 5) & 0x3F);
    return text;
}

// mvpack writes these two; a part made by another tool may hold others.
std::string MethodName(uint16_t method) {
    if (method == zipformat::MethodDeflated) return "Deflate";
    if (method == zipformat::MethodStored) return "Stored";
    return "Method " + std::to_string(method);
}

// Takes its copy by value, so the entry's stored name is left as it is; backslash separators are
// shown as '/'.
std::string ShownName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Prints a header, then one line per entry in the order of SortedEntries, then a total line whose
// sums are kept in 64 bits.
void ListPart(const std::string& path, const std::string& name) {
    TVCLUnZip zip;
    zip.DoProcessMessages = false;
    zip.IncompleteZipMode = izAssumeBad;
    zip.SetZipName(path);
    zip.OpenZip();
    std::printf("%s:\n", name.c_str());
    std::printf("    Length  Compressed  Method   Date       Time   CRC-32    Name\n");
    uint64_t length = 0, compressed = 0;
    const TSortedZip& entries = *zip.SortedEntries();
    for (int i = 0; i < entries.Count(); ++i) {
        const TZipHeaderInfo& entry = entries.Item(i);
        std::printf("%10" PRIu64 "  %10" PRIu64 "  %-7s  %s  %08" PRIx32 "  %s\n", entry.UncompressedSize,
                    entry.CompressedSize, MethodName(entry.CompressionMethod).c_str(),
                    DateTimeText(entry.FileDateTime).c_str(), entry.CRC32, ShownName(entry.FullName()).c_str());
        length += entry.UncompressedSize;
        compressed += entry.CompressedSize;
    }
    std::printf("%10" PRIu64 "  %10" PRIu64 "  %d %s\n\n", length, compressed, entries.Count(),
                entries.Count() == 1 ? "entry" : "entries");
    zip.CloseZip();
}

}  // namespace

// Parts are read in order from 1 to BuildArchiveCount, so the parts before a missing or unreadable
// one are already printed when the error is raised. Any other Exception while reading becomes
// EBadInput naming the path.
int ListDistribution(const TPackOptions& options) {
    const int partCount = BuildArchiveCount();
    for (int part = 1; part <= partCount; ++part) {
        const std::string name = PartName(options, part);
        const std::string path = platform::PathInFolder(options.distFolder, name);
        if (!platform::FileExists(path)) throw EBadInput(path + ": no such payload part");
        try {
            ListPart(path, name);
        } catch (const EBadInput&) {
            // It already carries the path, so it is passed on unchanged rather than prefixed a
            // second time.
            throw;
        } catch (const Exception& e) {
            throw EBadInput(path + ": " + e.what());
        }
    }
    return ExitOk;
}
