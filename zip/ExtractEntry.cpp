// The extraction of one entry: where it goes (always inside DestDir, see SafePath), its
// local header, the password check, the existing-file rule, the output file (created only
// once OnStartUnZip has let the entry go ahead), the decoder of its method, the CRC check,
// and the file's time (the stored UTC time when there is one, see EntryTime) and attributes.
//
// An entry is reported written (OnEndUnZip) only when every byte reached the file, the last
// flush on closing included, and the CRC matched: a failed write raises and ends the run.
// Every other file entry is reported through an event that says why: nothing is passed
// over in silence, an entry with an empty name included.
#include "zip/VCLUnZip.h"

#include "platform/Files.h"
#include "platform/Ui.h"
#include "zip/EntryTime.h"
#include "zip/SafePath.h"
#include "zip/UnZipTexts.h"
#include "zip/ZipExceptions.h"
#include "zip/ZipRecords.h"

#include <optional>
#include <utility>

using namespace zipformat;

namespace {

std::string WithoutTrailingBackslash(std::string path) {
    if (path.size() > 1 && path.back() == '\\') path.pop_back();
    return path;
}

// Entries that are reported and passed over before anything is read or written.
std::optional<TSkipReason> RefusedEntry(const TZipHeaderInfo& entry) {
    if (entry.FullName().empty()) return skipEmptyName;
    if (entry.FileName().empty()) return std::nullopt;  // a folder entry
    if (!safepath::IsSafeFileName(entry.FileName())) return skipUnsafeName;
    if (entry.HasUnsupportedEncryption()) return skipUnsupportedEncryption;
    if (entry.DataProblem == TDataProblem::SizesUnknown) return skipSizesUnknown;
    if (entry.DataProblem == TDataProblem::CutShort) return skipCutShort;
    if (entry.DataProblem == TDataProblem::NoSuchPart) return skipNoSuchPart;
    if (entry.DataProblem == TDataProblem::Overlaps) return skipOverlapping;
    return std::nullopt;
}

// A symbolic link is written as a plain file holding the link's text: it takes a plain
// file's permissions, not the link's own (which has every bit set).
uint32_t AttributesOfWrittenFile(const TZipHeaderInfo& entry) {
    if (!entry.IsSymbolicLink()) return entry.ExternalAttributes;
    return (entry.ExternalAttributes & 0xFFFF) | ((UnixRegularFile | UnixPlainFilePermissions) << 16);
}

}  // namespace

void TVCLUnZip::ExtractEntry(int index) {
    retryEntry_ = false;
    if (!sortedEntries_->Item(index).FileName().empty()) CheckPartForOverlaps(sortedEntries_->Item(index));
    currentEntry_.Assign(sortedEntries_->Item(index));
    const TZipHeaderInfo& entry = currentEntry_;
    if (const std::optional<TSkipReason> refused = RefusedEntry(entry)) {
        SkipEntry(*refused, index);
        return;
    }
    const bool folderEntry = entry.FileName().empty();
    if (!folderEntry) SeekToEntryData();

    const std::string destPath =
        safepath::DestinationFolder(destDir_, rootDir_, entry.Directory(), RecreateDirs);
    std::string destFile = destPath + entry.FileName();
    const bool redirected = !folderEntry && !TestMode && RedirectOutput && RedirectOutput(index, destFile);
    if (RecreateDirs && !redirected && !entry.Directory().empty() && !TestMode && destPath != folderInPlace_) {
        if (platform::DirectoryExists(destPath) || platform::ForceDirectories(WithoutTrailingBackslash(destPath)))
            folderInPlace_ = destPath;
    }
    if (folderEntry) {
        ExtractFolderEntry(index, destPath);
        return;
    }

    if (entry.IsEncrypted() && !PasswordFits(index)) return;
    if (!HasDecoder(entry.CompressionMethod)) {
        SkipUnknownMethod(index);
        return;
    }
    if (!TestMode && !MayReplace(index, destFile)) return;
    bool skip = false;
    if (OnStartUnZip) OnStartUnZip(*this, index, destFile, skip);
    if (skip) return;
    std::unique_ptr<TS_BufferStream> output = CreateOutput(index, destFile);
    if (!output) return;
    const bool ranPastSize = DecodeToOutput(*output);
    CheckCRC(index, destFile, ranPastSize, std::move(output));
}

// Positions the archive at the entry's data, on the part that holds it. The local header
// is taken as it is; only its name and extra field lengths are used, to step over them.
void TVCLUnZip::SeekToEntryData() {
    const TZipHeaderInfo& entry = currentEntry_;
    SwitchToPartOf(entry);
    TStream& archive = *archiveStream_;
    if (entry.LocalHeaderOffset > static_cast<uint64_t>(INT64_MAX)) throw EFatalUnzipError(unziptext::PrematureEnd);
    archive.Seek(static_cast<int64_t>(entry.LocalHeaderOffset), soBeginning);
    uint8_t localHeader[LocalRecordSize];
    if (archive.Read(localHeader, LocalRecordSize) < LocalRecordSize)
        throw EFatalUnzipError(unziptext::PrematureEnd);
    archive.Seek(static_cast<int64_t>(GetU16(localHeader + LocalNameLength)) +
                     GetU16(localHeader + LocalExtraLength),
                 soCurrent);
}

// The part that holds the entry's local header becomes the open one. Only entries whose
// part exists come here (NoSuchPart is refused first), so the part number fits an int.
void TVCLUnZip::SwitchToPartOf(const TZipHeaderInfo& entry) {
    if (endCentral_.ThisDisk > 0 && entry.DiskNumberStart != static_cast<uint32_t>(currentDisk_))
        GetDisk(static_cast<int>(entry.DiskNumberStart) + 1);
}

// A folder that could not be made is reported only to an OnCreateError handler; without
// one the run goes on, and the files below it fail when they are created.
void TVCLUnZip::ExtractFolderEntry(int index, const std::string& destPath) {
    if (!RecreateDirs) return;
    if (OnCreateError && !TestMode && !platform::DirectoryExists(destPath)) {
        const std::string message = unziptext::CannotCreateFolderBefore +
                                    WithoutTrailingBackslash(destPath) +
                                    unziptext::CannotCreateFolderAfter;
        if (!GoOnAfterCreateError(index, destPath, message)) throw EFCreateError(message);
        return;
    }
    if (!OnStartUnZip) return;
    bool skip = false;  // a folder has nothing to skip
    OnStartUnZip(*this, index, destPath, skip);
}

// Tries the password (and those OnBadPassword offers) on the 12-byte encryption header.
// The check byte comes from the central record: the time's high byte for an entry with a
// data descriptor, else the CRC's high byte.
bool TVCLUnZip::PasswordFits(int index) {
    TZipHeaderInfo& entry = currentEntry_;
    const uint8_t checkByte = entry.HasDataDescriptor()
                                  ? static_cast<uint8_t>(entry.FileDateTime >> 8)
                                  : static_cast<uint8_t>(entry.CRC32 >> 24);
    decode::DecodeState& state = *decode_;
    for (;;) {
        const int64_t headerStart = archiveStream_->Position();
        state.Input = archiveStream_.get();
        state.CompressedSize = entry.CompressedSize;
        if (decode::CheckEncryptionHeader(state, Password) == checkByte) {
            entry.CompressedSize = state.CompressedSize;
            return true;
        }
        std::string newPassword = Password;
        if (OnBadPassword) OnBadPassword(*this, index, newPassword);
        if (!OnBadPassword || newPassword == Password) {
            SkipEntry(skipPassword, index);
            return false;
        }
        Password = newPassword;
        archiveStream_->Seek(headerStart, soBeginning);
    }
}

// No decoder for the method: the message box, and the entry is not extracted. No file is
// made for it, so a stored CRC of 0 cannot pass an empty file off as the entry.
void TVCLUnZip::SkipUnknownMethod(int index) {
    platform::ShowMessageBox(unziptext::UnknownMethod, unziptext::UnknownMethodCaption,
                             platform::MessageButtons::Ok, platform::MessageKind::Error);
    SkipEntry(skipUnknownMethod, index);
}

// The existing-file rule; the prompt handler may choose another destination name.
bool TVCLUnZip::MayReplace(int index, std::string& destFile) {
    if (OverwriteMode == Always || !platform::FileExists(destFile)) return true;
    bool overwrite = false;
    if (OverwriteMode == Prompt) {
        if (OnPromptForOverwrite) {
            OnPromptForOverwrite(*this, overwrite, index, destFile);
        } else {
            const std::string text = unziptext::ReplaceFileBefore + currentEntry_.FileName() +
                                     unziptext::ReplaceFileAfter;
            overwrite = platform::ShowMessageBox(text, unziptext::ReplaceFileCaption,
                                                 platform::MessageButtons::YesNo,
                                                 platform::MessageKind::Confirmation) ==
                        platform::mrYes;
        }
    }
    if (!overwrite) SkipEntry(skipExisting, index);
    return overwrite;
}

// The output of the entry. When it cannot be created, an OnCreateError handler may let the
// run go on without it (nullptr); otherwise the create error leaves the run.
std::unique_ptr<TS_BufferStream> TVCLUnZip::CreateOutput(int index, const std::string& destFile) {
    try {
        return CreateOutputStream(destFile);
    } catch (const EFCreateError& error) {
        if (!GoOnAfterCreateError(index, destFile, error.what())) throw;
        return nullptr;
    }
}

bool TVCLUnZip::GoOnAfterCreateError(int index, const std::string& path, const std::string& message) {
    bool goOn = false;
    if (OnCreateError) OnCreateError(*this, index, path, message, goOn);
    if (goOn) --extractedCount_;
    return goOn;
}

// Decodes the entry into the output and closes it; true when the data ran past the stated
// size. Any other failure raises and leaves the partial file as it is; the last pending
// bytes are written by Close, which raises when they do not reach the file.
bool TVCLUnZip::DecodeToOutput(TS_BufferStream& output) {
    const TZipHeaderInfo& entry = currentEntry_;
    decode_->ResetForEntry(archiveStream_.get(), &output, entry.CompressedSize,
                           entry.UncompressedSize, entry.IsEncrypted());
    bool ranPastSize = false;
    try {
        // Each decoder writes its last bytes when it reaches the end of the data; what is
        // still pending after a data error is never written.
        DecodeEntryData();
    } catch (const EBiggerThanUncompressed&) {
        // The data ends where the stated size ends; the CRC check decides.
        ranPastSize = true;
    }
    output.Close();
    return ranPastSize;
}

// One decoder per compression method.
void TVCLUnZip::DecodeEntryData() {
    switch (currentEntry_.CompressionMethod) {
        case MethodStored:
            decode::DecodeStored(*decode_);
            break;
        case MethodShrunk:
            decode::DecodeShrunk(*decode_);
            break;
        case MethodReducedFirst:
        case MethodReducedFirst + 1:
        case MethodReducedFirst + 2:
        case MethodReducedLast:
            decode::DecodeReduced(*decode_, currentEntry_.CompressionMethod - MethodReducedFirst + 1);
            break;
        case MethodImploded:
            decode::DecodeImploded(*decode_, currentEntry_.BitFlag);
            break;
        case MethodDeflated:
            decode::DecodeDeflated(*decode_);
            break;
        default:  // ExtractEntry passes only methods that have a decoder
            break;
    }
}

// The time and the attributes go through the stream that wrote the file, which spares
// opening it twice more; the time first, as a file made read-only by its attributes could
// not take it any more.
void TVCLUnZip::FinishFile(TS_BufferStream& output) {
    TFileStream* file = output.FileBeneath();
    if (TestMode || !file) return;
    SetEntryTime(*file, currentEntry_);
    if (RetainAttributes) file->SetAttributes(AttributesOfWrittenFile(currentEntry_));
}

// A matching CRC finishes the file through its output, closes it and reports it. A mismatch
// closes and deletes it (before any attribute could make it read-only): for an encrypted entry OnBadPassword may offer a
// password to try the entry again, otherwise the entry counts as not extracted. Data that
// ran past the stated size is reported as such, not as the CRC of what fitted.
void TVCLUnZip::CheckCRC(int index, const std::string& destFile, bool ranPastSize,
                         std::unique_ptr<TS_BufferStream> output) {
    const TZipHeaderInfo& entry = currentEntry_;
    const uint32_t calculated = ~decode_->RunningCRC;
    if (calculated == entry.CRC32) {
        FinishFile(*output);
        output.reset();
        if (OnEndUnZip) OnEndUnZip(*this, index, destFile);
        return;
    }
    output.reset();
    if (entry.IsEncrypted()) {
        std::string newPassword = Password;
        if (OnBadPassword) OnBadPassword(*this, index, newPassword);
        retryEntry_ = OnBadPassword && newPassword != Password;
        if (retryEntry_)
            Password = newPassword;
        else
            SkipEntry(skipPassword, index);
    } else if (ranPastSize) {
        SkipEntry(skipLargerThanStated, index);
    } else {
        if (OnBadCRC) OnBadCRC(*this, calculated, entry.CRC32, index);
        --extractedCount_;
    }
    if (!TestMode) platform::DeleteFile(destFile);
}

void TVCLUnZip::SkipEntry(TSkipReason reason, int index) {
    if (OnSkippingFile) OnSkippingFile(*this, reason, currentEntry_.FullName(), index);
    --extractedCount_;
}
