// The first stage of packing: the data of every entry of the payload, packed as it is read,
// written in path order into one spool file. The parts are cut from the spool afterwards,
// when every entry's packed size is known and the parts can be balanced; their local headers
// are written then, with the sizes.
#pragma once

#include "PayloadTree.h"
#include "zipwrite/EntryRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where an entry's stored bytes come from when its part is written.
enum class TEntryData {
    None,        // a folder
    Sealed,      // the spool holds them encrypted, encryption header first
    Deflated,    // the spool holds the Deflate stream, encrypted while the part is written
    SourceFile,  // a large file that Deflate does not shrink: stored from the file, encrypted
};

struct TSpooledEntry {
    zipwrite::TEntryRecord Record;  // LocalHeaderOffset is set per part later
    TEntryData Data = TEntryData::None;
    std::string SourcePath;         // the file, for TEntryData::SourceFile
    uint64_t SpoolOffset = 0;       // where its bytes start in the spool
    uint64_t RecordSize = 0;        // local header and stored bytes
    bool IsFolder = false;
};

// Called as the payload's bytes are packed: after each piece of a file, with entry null,
// and after each entry, with the payload bytes done so far.
using SpoolProgress = std::function<void(const TPayloadItem& item, const TSpooledEntry* entry, uint64_t bytesDone)>;

// Raises EBadInput when a file cannot be packed and EWriteFailed when the spool cannot be
// written; the caller removes the spool in either case.
std::vector<TSpooledEntry> SpoolPayload(const std::vector<TPayloadItem>& items, const std::string& password,
                                        const std::string& spoolPath, unsigned threads,
                                        const SpoolProgress& progress);

// Writes all bytes or raises EWriteFailed naming the file (a full disk, most often).
class TStream;
void WriteAll(TStream& stream, const void* data, uint64_t count, const std::string& fileName);
