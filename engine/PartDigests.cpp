// The payload check against setup.exe's record.
#include "engine/PartDigests.h"

#include <memory>
#include <utility>

#include "platform/Files.h"
#include "profile/MessageFormat.h"
#include "profile/PayloadNames.h"

namespace {

// Each %s is filled in order from FormatText's list: for a changed part, first the part's name,
// then one of the reasons below.
constexpr const char* PartChangedFormat = "The payload part \"%s\" was changed after the distribution was made: %s.";
constexpr const char* PartAddedFormat =
    "The file \"%s\" beside the setup program is no part of the distribution: it was added after the "
    "distribution was made.";
constexpr const char* RecordDamagedFormat =
    "The setup program's record of its payload is damaged (%s): the setup program was changed after the "
    "distribution was made.";
// CheckPartCount nests this text in RecordDamagedFormat: a record of 3 parts against a profile of
// 2 reads "... is damaged (it names 3 parts, while this setup program reads 2): ...".
constexpr const char* RecordCountFormat = "%s parts, while this setup program reads %s";
constexpr const char* CannotCheckFormat = "The payload cannot be checked: %s";

constexpr const char* MissingReason = "it is missing";
constexpr const char* SizeReason = "its size is not the recorded one";
constexpr const char* DigestReason = "its content does not match the recorded SHA-256 digest";

// The slice in which the rest of a part is read for its digest.
constexpr int32_t RestReadSize = 64 * 1024;

}  // namespace

// A damaged record, a missing SHA-256 and a stream error are each turned into EPayloadChanged, so
// the caller catches one type whose text is ready to show.
std::optional<TPayloadRecord> ReadProgramRecord(const std::string& programPath) {
    try {
        return FindPayloadRecord(ReadWholeFile(programPath));
    } catch (const EDamagedRecord& error) {
        throw EPayloadChanged(FormatText(RecordDamagedFormat, {error.what()}));
    } catch (const EHashUnavailable& error) {
        throw EPayloadChanged(FormatText(CannotCheckFormat, {error.what()}));
    } catch (const EStreamError& error) {
        throw EPayloadChanged(FormatText(CannotCheckFormat, {error.what()}));
    }
}

void CheckPartCount(const TPayloadRecord& record, const TProductProfile& profile) {
    if (record.Parts.size() != static_cast<std::size_t>(profile.ArchiveCount)) {
        const std::string counts = FormatText(
            RecordCountFormat, {std::to_string(record.Parts.size()), std::to_string(profile.ArchiveCount)});
        throw EPayloadChanged(FormatText(RecordDamagedFormat, {"it names " + counts}));
    }
    // The part numbered one past the last must not exist: with ArchiveCount 3, a file for part 4
    // beside the others means a part was added.
    const int next = profile.ArchiveCount + 1;
    if (platform::FileExists(PayloadPartPath(profile.SourceDir, profile.ArchiveName, next)))
        throw EPayloadChanged(FormatText(PartAddedFormat, {profile.ArchiveName + PartSuffix(next)}));
}

namespace {

// The part is opened here with deny-write sharing, before the component opens it, so its bytes
// cannot change while this stream lives; a part that cannot be opened is reported as missing.
TFileStream OpenPart(const std::string& path, const std::string& partName) {
    try {
        return TFileStream(path, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        throw EPayloadChanged(FormatText(PartChangedFormat, {partName, MissingReason}));
    }
}

}  // namespace

TPartDigest::TPartDigest(const std::string& path, std::string partName, const TPartFacts& expected)
    : file_(OpenPart(path, partName)), partName_(std::move(partName)), expected_(expected) {
    // The size is compared at once, so a part of another length fails before any of it is
    // extracted.
    if (static_cast<uint64_t>(file_.Size()) != expected_.Size)
        throw EPayloadChanged(FormatText(PartChangedFormat, {partName_, SizeReason}));
}

// A read that reaches past the stretch hashed so far continues it (its new bytes go to the
// worker); one that starts after it (the directory, read first) is hashed at the end instead,
// and one that lies wholly before it (a second look at bytes already hashed) adds nothing.
void TPartDigest::BytesRead(int64_t position, const uint8_t* bytes, int32_t count) {
    const int64_t end = position + count;
    // Example: with hashedUpTo_ at 100, a read of 50 bytes at 80 ends at 130, so the 30 bytes from
    // buffer offset 20 are added and hashedUpTo_ becomes 130; a read at 150, or one ending at or
    // before 100, returns at once.
    if (position > hashedUpTo_ || end <= hashedUpTo_) return;
    hash_.Add(bytes + (hashedUpTo_ - position), static_cast<std::size_t>(end - hashedUpTo_));
    hashedUpTo_ = end;
}

int64_t TPartDigest::Finish() {
    // Taken before the loop, this is the number of bytes this method reads itself: 10,000 for a
    // 1,000,000-byte part that was hashed up to 990,000.
    const int64_t readHere = static_cast<int64_t>(expected_.Size) - hashedUpTo_;
    file_.Seek(hashedUpTo_, soBeginning);
    const auto slice = std::make_unique<uint8_t[]>(RestReadSize);
    // Each slice is passed to BytesRead at the current end, so it always continues the stretch and
    // is added whole; the loop ends when Read gives 0.
    for (int32_t got; (got = file_.Read(slice.get(), RestReadSize)) > 0;) BytesRead(hashedUpTo_, slice.get(), got);
    // A stretch that does not reach exactly the recorded size is reported as a size mismatch.
    if (static_cast<uint64_t>(hashedUpTo_) != expected_.Size)
        throw EPayloadChanged(FormatText(PartChangedFormat, {partName_, SizeReason}));
    if (hash_.Finish() != expected_.Digest)
        throw EPayloadChanged(FormatText(PartChangedFormat, {partName_, DigestReason}));
    return readHere;
}
