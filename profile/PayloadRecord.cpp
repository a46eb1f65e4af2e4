// Writing and finding the payload record. The PE layout read here is the part of
// Microsoft's published PE/COFF format that tells where a program's image ends: the MS-DOS
// header's pointer to the PE signature, the COFF file header, the optional header's
// certificate-table directory entry, the section table, and the COFF symbol table that
// some linkers leave after the sections.
#include "profile/PayloadRecord.h"

#include <algorithm>

namespace {

// The record (PayloadRecord.h).
constexpr std::string_view RecordStartMagic = "MVRECORD";
constexpr std::string_view RecordEndMagic = "MVRECEND";
constexpr uint32_t RecordVersion = 1;
constexpr std::size_t RecordHeadSize = 16;  // start magic, version, part count
constexpr std::size_t PartFactsSize = 8 + platform::Sha256DigestSize;
constexpr std::size_t RecordTailSize = platform::Sha256DigestSize + 4 + 4 + 8;  // digest, length, reserved, end magic
constexpr std::size_t RecordAlignment = 8;
// More parts than any distribution has: a count beyond it is damage, not a size to trust.
constexpr uint32_t MostParts = 9999;

// The PE file (Microsoft's PE/COFF format).
constexpr uint16_t DosMagic = 0x5A4D;  // "MZ"
constexpr std::size_t DosPeOffsetField = 0x3C;
constexpr uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr std::size_t CoffHeaderSize = 20;
constexpr std::size_t CoffSectionCount = 2;
constexpr std::size_t CoffSymbolTable = 8;
constexpr std::size_t CoffSymbolCount = 12;
constexpr std::size_t CoffOptionalHeaderSize = 16;
constexpr std::size_t CoffSymbolSize = 18;
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
constexpr std::size_t Pe32DirectoryCountField = 92;
constexpr std::size_t Pe32PlusDirectoryCountField = 108;
constexpr uint32_t CertificateDirectoryIndex = 4;
constexpr std::size_t DirectoryEntrySize = 8;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::size_t SectionRawSize = 16;
constexpr std::size_t SectionRawPointer = 20;

constexpr const char* NotAProgramText = "the file is no Windows program";

uint64_t GetLittle(std::string_view bytes, std::size_t at, std::size_t width) {
    if (at > bytes.size() || width > bytes.size() - at) throw EDamagedRecord(NotAProgramText);
    uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}
uint16_t GetU16(std::string_view bytes, std::size_t at) { return static_cast<uint16_t>(GetLittle(bytes, at, 2)); }
uint32_t GetU32(std::string_view bytes, std::size_t at) { return static_cast<uint32_t>(GetLittle(bytes, at, 4)); }

void PutLittle(std::string& out, uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Where the image ends, and where the stretch that may hold the record ends: at the
// certificate table when the program is signed, else at the file's end.
struct TProgramLayout {
    uint64_t ImageEnd = 0;
    uint64_t StretchEnd = 0;
    std::size_t CertificateEntry = 0;  // the file offset of the certificate table's directory entry
    bool Signed = false;
};

TProgramLayout ProgramLayout(std::string_view program) {
    if (GetU16(program, 0) != DosMagic) throw EDamagedRecord(NotAProgramText);
    const std::size_t pe = GetU32(program, DosPeOffsetField);
    if (GetU32(program, pe) != PeSignature) throw EDamagedRecord(NotAProgramText);
    const std::size_t coff = pe + 4;
    const std::size_t optional = coff + CoffHeaderSize;
    const uint16_t magic = GetU16(program, optional);
    if (magic != Pe32Magic && magic != Pe32PlusMagic) throw EDamagedRecord(NotAProgramText);
    const std::size_t countField = magic == Pe32Magic ? Pe32DirectoryCountField : Pe32PlusDirectoryCountField;
    if (GetU32(program, optional + countField) <= CertificateDirectoryIndex) throw EDamagedRecord(NotAProgramText);

    TProgramLayout layout;
    layout.CertificateEntry = optional + countField + 4 + CertificateDirectoryIndex * DirectoryEntrySize;
    const uint32_t certificateOffset = GetU32(program, layout.CertificateEntry);
    const uint32_t certificateSize = GetU32(program, layout.CertificateEntry + 4);
    layout.Signed = certificateSize != 0;
    layout.StretchEnd = layout.Signed ? certificateOffset : program.size();

    const std::size_t sections = optional + GetU16(program, coff + CoffOptionalHeaderSize);
    for (uint16_t i = 0; i < GetU16(program, coff + CoffSectionCount); ++i) {
        const std::size_t header = sections + i * SectionHeaderSize;
        const uint32_t rawSize = GetU32(program, header + SectionRawSize);
        if (rawSize > 0)
            layout.ImageEnd = std::max<uint64_t>(layout.ImageEnd, uint64_t{GetU32(program, header + SectionRawPointer)} + rawSize);
    }
    // A COFF symbol table with its string table (whose first 4 bytes give its length).
    if (const uint32_t symbols = GetU32(program, coff + CoffSymbolTable); symbols != 0) {
        const uint64_t stringTable = uint64_t{symbols} + uint64_t{GetU32(program, coff + CoffSymbolCount)} * CoffSymbolSize;
        layout.ImageEnd = std::max(layout.ImageEnd, stringTable + GetU32(program, static_cast<std::size_t>(stringTable)));
    }
    if (layout.ImageEnd > layout.StretchEnd || layout.StretchEnd > program.size()) throw EDamagedRecord(NotAProgramText);
    return layout;
}

// The stretch without the zero bytes that a signing tool may add to align the certificate
// table to 8 bytes.
std::string_view WithoutAlignment(std::string_view stretch) {
    while (stretch.size() % RecordAlignment != 0 && !stretch.empty() && stretch.back() == '\0')
        stretch.remove_suffix(1);
    return stretch;
}

TPayloadRecord ParseRecord(std::string_view bytes) {
    const auto damaged = [](const char* what) { return EDamagedRecord(std::string("the record ") + what); };
    if (bytes.size() < RecordHeadSize + RecordTailSize || bytes.substr(0, RecordStartMagic.size()) != RecordStartMagic ||
        bytes.substr(bytes.size() - RecordEndMagic.size()) != RecordEndMagic)
        throw damaged("has lost its beginning or its end");
    const std::size_t tail = bytes.size() - RecordTailSize;
    if (GetU32(bytes, tail + platform::Sha256DigestSize) != bytes.size() ||
        GetU32(bytes, tail + platform::Sha256DigestSize + 4) != 0)
        throw damaged("gives another length than it has");
    if (GetU32(bytes, RecordStartMagic.size()) != RecordVersion) throw damaged("is of an unknown version");
    const uint32_t count = GetU32(bytes, RecordStartMagic.size() + 4);
    if (count == 0 || count > MostParts || RecordHeadSize + count * PartFactsSize != tail)
        throw damaged("gives another number of parts than it holds");
    if (platform::Sha256Of(bytes.substr(0, tail)) !=
        platform::Sha256Digest(*reinterpret_cast<const platform::Sha256Digest*>(bytes.data() + tail)))
        throw damaged("does not match its own digest");
    TPayloadRecord record;
    for (uint32_t part = 0; part < count; ++part) {
        const std::size_t at = RecordHeadSize + part * PartFactsSize;
        TPartFacts& facts = record.Parts.emplace_back();
        facts.Size = GetLittle(bytes, at, 8);
        std::copy_n(bytes.data() + at + 8, facts.Digest.size(), reinterpret_cast<char*>(facts.Digest.data()));
    }
    return record;
}

}  // namespace

std::string PayloadRecordBytes(const TPayloadRecord& record) {
    std::string bytes(RecordStartMagic);
    PutLittle(bytes, RecordVersion, 4);
    PutLittle(bytes, record.Parts.size(), 4);
    for (const TPartFacts& part : record.Parts) {
        PutLittle(bytes, part.Size, 8);
        bytes.append(reinterpret_cast<const char*>(part.Digest.data()), part.Digest.size());
    }
    const platform::Sha256Digest own = platform::Sha256Of(bytes);
    bytes.append(reinterpret_cast<const char*>(own.data()), own.size());
    PutLittle(bytes, bytes.size() + 4 + 4 + RecordEndMagic.size(), 4);
    PutLittle(bytes, 0, 4);
    bytes += RecordEndMagic;
    return bytes;
}

std::optional<TPayloadRecord> FindPayloadRecord(std::string_view program) {
    // The program of another system (the Linux build's tests) carries none.
    if (!program.starts_with("MZ")) return std::nullopt;
    const TProgramLayout layout = ProgramLayout(program);
    const std::string_view stretch =
        WithoutAlignment(program.substr(layout.ImageEnd, layout.StretchEnd - layout.ImageEnd));
    if (stretch.empty()) return std::nullopt;
    return ParseRecord(stretch);
}

std::string WithPayloadRecord(std::string_view program, const TPayloadRecord& record, bool& signatureDropped) {
    const TProgramLayout layout = ProgramLayout(program);
    std::string bytes(program.substr(0, layout.ImageEnd));
    signatureDropped = layout.Signed;
    if (layout.Signed) std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(layout.CertificateEntry), DirectoryEntrySize, '\0');
    return bytes + PayloadRecordBytes(record);
}
