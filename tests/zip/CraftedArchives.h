// Archives that no zip tool writes, built byte by byte: entries that overlap (local headers
// nested in each other's extra fields over one stream, a local header inside another entry's
// data), end records behind comments of the boundary lengths, ZIP64 part numbers at the
// limits, data larger than the size it declares, and the small damaged shapes that the
// directory rebuild reads (data descriptors without a directory, descriptors announced and
// missing, bytes in front of an archive). The component's tests, mvunzip's test (through
// craft_zips) and the fuzzers' seed corpus all take them from here; no test framework is
// needed to build them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crafted {

struct CraftedArchive {
    std::string name;   // a file name: "overlap-nested.zip"
    std::string what;   // what is odd about it, in a few words
    std::string bytes;
};

// The whole table, in a fixed order.
std::vector<CraftedArchive> CraftedArchives();

// entries local entries of entrySize stored bytes each that announce data descriptors (flag
// bit 3, zero sizes in the local header) but have none, and no directory: the directory
// rebuild's slowest case.
std::string DescriptorlessArchive(int entries, int entrySize);

// The 1,000 bytes that every crafted entry holds, but for the comments' archives.
std::string EntryData();

}  // namespace crafted
