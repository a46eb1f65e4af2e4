// The first stage of packing: every entry of the payload, packed and encrypted, written in
// path order as local header and data into one spool file. The parts are cut from the spool
// afterwards, when every entry's packed size is known and the parts can be balanced.
#pragma once

#include "PayloadTree.h"
#include "zipwrite/EntryRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TSpooledEntry {
    zipwrite::TEntryRecord Record;  // LocalHeaderOffset is set per part later
    uint64_t SpoolOffset = 0;       // where its local header starts in the spool
    uint64_t RecordSize = 0;        // local header and data
    bool IsFolder = false;
};

// Called after each entry with the entry and the payload bytes done so far.
using SpoolProgress = std::function<void(const TPayloadItem& item, const TSpooledEntry& entry, uint64_t bytesDone)>;

// Raises EBadInput when a file cannot be packed and EWriteFailed when the spool cannot be
// written; the caller removes the spool in either case.
std::vector<TSpooledEntry> SpoolPayload(const std::vector<TPayloadItem>& items, const std::string& password,
                                        const std::string& spoolPath, unsigned threads,
                                        const SpoolProgress& progress);

// Writes all bytes or raises EWriteFailed naming the file (a full disk, most often).
class TStream;
void WriteAll(TStream& stream, const void* data, uint64_t count, const std::string& fileName);
