// The crafted archives of CraftedArchives.h, written record by record from the ZIP
// application note's layouts.
#include "CraftedArchives.h"
#include "LittleEndianBytes.h"

#include "zip/decode/Crypt.h"

#include <cstdio>

namespace crafted {
namespace {

constexpr uint16_t Stored = 0;
constexpr uint16_t Deflated = 8;
constexpr uint16_t FlagDescriptor = 0x0008;
constexpr uint16_t Placeholder16 = 0xFFFF;
constexpr uint32_t Placeholder32 = 0xFFFFFFFF;
constexpr int LocalHeaderSize = 30;

using testzip::Put16;
using testzip::Put32;
using testzip::Put64;

uint32_t Crc(const std::string& data) {
    return ~decode::AddToCRC(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

// One entry as its records give it. The sizes and the part number are written as they are
// here; a ZIP64 entry writes placeholders and puts the values in its extra fields.
struct Entry {
    std::string name;
    std::string data;          // as stored in the archive (compressed, if the method says so)
    std::string content;       // what the data decodes to
    uint16_t method = Stored;
    uint16_t flags = 0;
    uint64_t statedSize = 0;   // the uncompressed size written
    uint64_t offset = 0;       // of the local header, as the central record gives it
    uint32_t part = 0;         // the part the local header is on
    bool zip64 = false;
    std::string localExtra;    // written after any ZIP64 field of the local header
};

Entry StoredEntry(const std::string& name, const std::string& content) {
    Entry e;
    e.name = name;
    e.data = content;
    e.content = content;
    e.statedSize = content.size();
    return e;
}

std::string Zip64Field(const std::vector<uint64_t>& values, bool withPart, uint32_t part) {
    std::string field;
    Put16(field, 0x0001);
    Put16(field, static_cast<uint32_t>(values.size() * 8 + (withPart ? 4 : 0)));
    for (uint64_t value : values) Put64(field, value);
    if (withPart) Put32(field, part);
    return field;
}

// The local header with its name and extra field, without the data. A descriptor entry
// leaves CRC and sizes zero.
std::string LocalHeader(const Entry& e) {
    const bool descriptor = (e.flags & FlagDescriptor) != 0;
    const uint64_t compressed = descriptor ? 0 : e.data.size();
    const uint64_t uncompressed = descriptor ? 0 : e.statedSize;
    const std::string extra = (e.zip64 ? Zip64Field({uncompressed, compressed}, false, 0) : "") + e.localExtra;
    std::string out;
    Put32(out, 0x04034b50);
    Put16(out, e.zip64 ? 45 : 20);
    Put16(out, e.flags);
    Put16(out, e.method);
    Put32(out, 0x52410000);  // 2021-02-01 00:00
    Put32(out, descriptor ? 0 : Crc(e.content));
    Put32(out, e.zip64 ? Placeholder32 : static_cast<uint32_t>(compressed));
    Put32(out, e.zip64 ? Placeholder32 : static_cast<uint32_t>(uncompressed));
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, static_cast<uint32_t>(extra.size()));
    return out + e.name + extra;
}

// A data descriptor: with or without its signature, with 4-byte or 8-byte sizes.
std::string Descriptor(const Entry& e, bool withSignature, bool wide) {
    std::string out;
    if (withSignature) Put32(out, 0x08074b50);
    Put32(out, Crc(e.content));
    if (wide) {
        Put64(out, e.data.size());
        Put64(out, e.statedSize);
    } else {
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put32(out, static_cast<uint32_t>(e.statedSize));
    }
    return out;
}

std::string CentralRecord(const Entry& e) {
    const std::string extra =
        e.zip64 ? Zip64Field({e.statedSize, e.data.size(), e.offset}, true, e.part) : std::string();
    std::string out;
    Put32(out, 0x02014b50);
    Put16(out, 20);
    Put16(out, e.zip64 ? 45 : 20);
    Put16(out, e.flags);
    Put16(out, e.method);
    Put32(out, 0x52410000);
    Put32(out, Crc(e.content));
    Put32(out, e.zip64 ? Placeholder32 : static_cast<uint32_t>(e.data.size()));
    Put32(out, e.zip64 ? Placeholder32 : static_cast<uint32_t>(e.statedSize));
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, static_cast<uint32_t>(extra.size()));
    Put16(out, 0);
    Put16(out, e.zip64 ? Placeholder16 : e.part);
    Put16(out, 0);
    Put32(out, 0x20);
    Put32(out, e.zip64 ? Placeholder32 : static_cast<uint32_t>(e.offset));
    return out + e.name + extra;
}

// The end records after a central directory of count records, size bytes at offset: the
// plain end record, or with zip64 a ZIP64 end record and locator in front of an end record
// of placeholders.
struct EndFields {
    uint32_t thisPart = 0;
    uint32_t directoryPart = 0;
    bool zip64 = false;
    std::string comment;
};

std::string EndRecords(uint64_t count, uint64_t size, uint64_t offset, uint64_t position, const EndFields& f) {
    std::string out;
    if (f.zip64) {
        Put32(out, 0x06064b50);
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, f.thisPart);
        Put32(out, f.directoryPart);
        Put64(out, count);
        Put64(out, count);
        Put64(out, size);
        Put64(out, offset);
        Put32(out, 0x07064b50);
        Put32(out, f.thisPart);
        Put64(out, position);
        Put32(out, f.thisPart + 1);
    }
    Put32(out, 0x06054b50);
    Put16(out, f.zip64 ? Placeholder16 : f.thisPart);
    Put16(out, f.zip64 ? Placeholder16 : f.directoryPart);
    Put16(out, f.zip64 ? Placeholder16 : static_cast<uint32_t>(count));
    Put16(out, f.zip64 ? Placeholder16 : static_cast<uint32_t>(count));
    Put32(out, f.zip64 ? Placeholder32 : static_cast<uint32_t>(size));
    Put32(out, f.zip64 ? Placeholder32 : static_cast<uint32_t>(offset));
    Put16(out, static_cast<uint32_t>(f.comment.size()));
    return out + f.comment;
}

// Entries written one after the other (each with its local header, data and, for flag bit 3,
// a descriptor with signature and the sizes the ZIP64 field leads to expect), then the
// central directory of all of them, then the end records.
std::string PlainArchive(std::vector<Entry> entries, const EndFields& end = {}) {
    std::string out;
    for (Entry& e : entries) {
        e.offset = out.size();
        out += LocalHeader(e) + e.data;
        if (e.flags & FlagDescriptor) out += Descriptor(e, true, e.zip64);
    }
    std::string central;
    for (const Entry& e : entries) central += CentralRecord(e);
    const uint64_t offset = out.size();
    out += central;
    return out + EndRecords(entries.size(), central.size(), offset, out.size(), end);
}

// The central directory and end record that describe entries whose local headers are already
// in out (each entry's offset set).
std::string WithDirectory(std::string out, const std::vector<Entry>& entries) {
    std::string central;
    for (const Entry& e : entries) central += CentralRecord(e);
    const uint64_t offset = out.size();
    out += central;
    return out + EndRecords(entries.size(), central.size(), offset, out.size(), {});
}

std::string TextOf(size_t length, const std::string& line) {
    std::string text;
    while (text.size() < length) text += line;
    text.resize(length);
    return text;
}

// Fifty local headers nested in each other's extra fields: each header's extra field holds
// the next header, extra field and all, so that every one of them ends where the last one
// does, and all fifty entries point at the one stored stream after it.
std::string NestedOverlap() {
    constexpr int Count = 50;
    std::vector<Entry> entries;
    for (int i = 0; i < Count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "bomb%02d.txt", i + 1);
        entries.push_back(StoredEntry(name, EntryData()));
    }
    std::string nested;
    for (int i = Count - 1; i >= 0; --i) {
        entries[i].localExtra = nested;
        nested = LocalHeader(entries[i]);
    }
    uint64_t offset = 0;
    for (Entry& e : entries) {
        e.offset = offset;
        offset += LocalHeaderSize + e.name.size();
    }
    return WithDirectory(nested + EntryData(), entries);
}

// outer.bin stores bytes that hold inner.txt's local header and data; inner.txt's central
// record points there. after.txt follows outer.bin and shares nothing.
std::string RangeOverlap() {
    Entry inner = StoredEntry("inner.txt", EntryData().substr(0, 100));
    const std::string filler(20, '-');
    Entry outer = StoredEntry("outer.bin", filler + LocalHeader(inner) + inner.data + filler);
    outer.offset = 0;
    inner.offset = LocalHeaderSize + outer.name.size() + filler.size();
    Entry after = StoredEntry("after.txt", "after the overlap\n");
    std::string out = LocalHeader(outer) + outer.data;
    after.offset = out.size();
    out += LocalHeader(after) + after.data;
    return WithDirectory(out, {outer, inner, after});
}

std::string WithComment(size_t length, bool zip64) {
    EndFields end;
    end.zip64 = zip64;
    end.comment = TextOf(length, "an archive comment of the longest kind. ");
    return PlainArchive({StoredEntry("a.txt", EntryData())}, end);
}

// One ZIP64 entry "a.txt" on part thisPart (the part the end records say is this file),
// and the directory on directoryPart.
std::string Zip64Parts(uint32_t thisPart, uint32_t directoryPart, uint32_t entryPart) {
    Entry e = StoredEntry("a.txt", EntryData());
    e.zip64 = true;
    e.part = entryPart;
    EndFields end;
    end.zip64 = true;
    end.thisPart = thisPart;
    end.directoryPart = directoryPart;
    return PlainArchive({e}, end);
}

// The last part of a two-part set whose directory is here: here.txt on this part, and a
// record that places nowhere.txt on part 0x7FFFFFFF.
std::string EntryOnMissingPart() {
    Entry here = StoredEntry("here.txt", EntryData());
    here.zip64 = true;
    here.part = 1;
    Entry nowhere = StoredEntry("nowhere.txt", EntryData());
    nowhere.zip64 = true;
    nowhere.part = 0x7FFFFFFF;
    std::string out = LocalHeader(here) + here.data;
    here.offset = 0;
    nowhere.offset = 0;
    std::string central = CentralRecord(here) + CentralRecord(nowhere);
    const uint64_t offset = out.size();
    out += central;
    EndFields end;
    end.zip64 = true;
    end.thisPart = 1;
    end.directoryPart = 1;
    return out + EndRecords(2, central.size(), offset, out.size(), end);
}

// content as one stored Deflate block (RFC 1951, 3.2.4).
std::string DeflateStoredBlock(const std::string& content) {
    std::string out(1, '\x01');  // the last block, not compressed
    Put16(out, static_cast<uint32_t>(content.size()));
    Put16(out, static_cast<uint32_t>(~content.size() & 0xFFFF));
    return out + content;
}

std::string LargerThanStated(uint16_t method) {
    Entry e = StoredEntry("long.txt", EntryData());
    e.method = method;
    if (method == Deflated) e.data = DeflateStoredBlock(e.content);
    e.statedSize = 100;
    return PlainArchive({e});
}

// Local entries only, with data descriptors: with signature and 4-byte sizes, without
// signature (the next local header follows), and ZIP64 with signature and 8-byte sizes.
std::string DescriptorsWithoutDirectory() {
    Entry first = StoredEntry("first.txt", EntryData());
    Entry second = StoredEntry("second.txt", EntryData().substr(0, 500));
    Entry third = StoredEntry("third.txt", EntryData().substr(0, 300));
    for (Entry* e : {&first, &second, &third}) e->flags = FlagDescriptor;
    third.zip64 = true;
    return LocalHeader(first) + first.data + Descriptor(first, true, false) + LocalHeader(second) + second.data +
           Descriptor(second, false, false) + LocalHeader(third) + third.data + Descriptor(third, true, true);
}

std::string WithPrefix() {
    const std::string archive =
        PlainArchive({StoredEntry("a.txt", EntryData()), StoredEntry("b.txt", "second entry\n")});
    return TextOf(1000, "bytes in front of the archive, as a self-extractor has. ") + archive;
}

std::string SmallZip64() {
    Entry a = StoredEntry("a.txt", EntryData());
    Entry b = StoredEntry("b.txt", "second entry\n");
    a.zip64 = true;
    b.zip64 = true;
    EndFields end;
    end.zip64 = true;
    return PlainArchive({a, b}, end);
}

}  // namespace

std::string EntryData() { return TextOf(1000, "crafted entry data, line after line.\n"); }

std::string DescriptorlessArchive(int entries, int entrySize) {
    std::string out;
    uint32_t noise = 12345;
    for (int i = 0; i < entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "part%05d.bin", i + 1);
        std::string data(static_cast<size_t>(entrySize), '\0');
        for (char& c : data) {
            noise = noise * 69069 + 1;
            c = static_cast<char>(noise >> 24);
        }
        Entry e = StoredEntry(name, data);
        e.flags = FlagDescriptor;
        out += LocalHeader(e) + data;
    }
    return out;
}

std::vector<CraftedArchive> CraftedArchives() {
    return {
        {"overlap-nested.zip", "50 local headers nested in each other's extra fields over one stream",
         NestedOverlap()},
        {"overlap-range.zip", "a local header inside another entry's data, and one entry apart", RangeOverlap()},
        {"comment-65507.zip", "an archive comment of 65,507 bytes", WithComment(65507, false)},
        {"comment-65535.zip", "an archive comment of 65,535 bytes", WithComment(65535, false)},
        {"zip64-comment-65487.zip", "ZIP64 end records and a comment of 65,487 bytes", WithComment(65487, true)},
        {"zip64-comment-65535.zip", "ZIP64 end records and a comment of 65,535 bytes", WithComment(65535, true)},
        {"zip64-last-part-ffffffff.zip", "ZIP64: the last part is number 0xFFFFFFFF",
         Zip64Parts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)},
        {"zip64-last-part-7fffffff.zip", "ZIP64: the last part is number 0x7FFFFFFF",
         Zip64Parts(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF)},
        {"zip64-last-part-7ffffffd.zip", "ZIP64: the last part is number 0x7FFFFFFD, the highest possible",
         Zip64Parts(0x7FFFFFFD, 0x7FFFFFFD, 0x7FFFFFFD)},
        {"zip64-directory-part-ffffffff.zip", "ZIP64: the directory on part 0xFFFFFFFF of two",
         Zip64Parts(1, 0xFFFFFFFF, 1)},
        {"zip64-entry-part-ffffffff.zip", "ZIP64: one archive, its entry's part number 0xFFFFFFFF",
         Zip64Parts(0, 0, 0xFFFFFFFF)},
        {"zip64-entry-part-missing.zip", "ZIP64: the last of two parts, an entry on part 0x7FFFFFFF",
         EntryOnMissingPart()},
        {"larger-than-stated-stored.zip", "stored data of 1,000 bytes stating 100", LargerThanStated(Stored)},
        {"larger-than-stated-deflated.zip", "Deflate data of 1,000 bytes stating 100", LargerThanStated(Deflated)},
        {"descriptors-no-directory.zip", "three entries with data descriptors, no directory",
         DescriptorsWithoutDirectory()},
        {"descriptors-missing.zip", "three entries that announce data descriptors and have none",
         DescriptorlessArchive(3, 1000)},
        {"prefixed.zip", "1,000 bytes in front of the archive", WithPrefix()},
        {"zip64-small.zip", "two ZIP64 entries and ZIP64 end records", SmallZip64()},
    };
}

}  // namespace crafted
