// The payload parts as files: each is cut from the spool (each planned entry's local header,
// then its stored bytes, in order; then the central directory and the end records) and read
// back with the extraction component in test mode under the password before it may replace
// anything.
#pragma once

#include "PayloadSpool.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the records of a part go.
struct TPartLayout {
    std::vector<uint64_t> LocalHeaderOffsets;  // of each planned entry
    uint64_t CentralOffset = 0;
    uint64_t CentralSize = 0;
    uint64_t Size = 0;  // of the whole part, end records included
};
TPartLayout LayOutPart(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part);
// The size the part will have, with its central directory and end records.
uint64_t PartSize(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part);

// Writes the part to path from the spool, encrypting under the password what the spool holds
// unencrypted. Raises EWriteFailed, or EBadInput when a file stored from the payload folder
// changed since it was packed.
void WritePart(const std::string& spoolPath, const std::vector<TSpooledEntry>& entries,
               const std::vector<std::size_t>& part, const std::string& password, const std::string& path);

// Reads the part at path back with the extraction component in test mode, one component on
// each of threads threads sharing the entries: every entry must be there under its name, and
// every file must decrypt under the password and match its CRC. Raises EWriteFailed with
// what did not verify; displayName names the part.
void VerifyPart(const std::string& path, const std::string& displayName, const std::vector<TSpooledEntry>& entries,
                const std::vector<std::size_t>& part, const std::string& password, unsigned threads);
