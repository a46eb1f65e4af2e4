// The payload parts as files: each is cut from the spool (the planned entries' local records
// copied in order, then the central directory and the end record) and read back with the
// extraction component in test mode under the password before it may replace anything.
#pragma once

#include "PayloadSpool.h"

#include <cstdint>
#include <string>
#include <vector>

// The size the part will have, with its central directory and end record.
uint64_t PartSize(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part);

// Writes the part to path from the spool. Raises EWriteFailed.
void WritePart(const std::string& spoolPath, const std::vector<TSpooledEntry>& entries,
               const std::vector<std::size_t>& part, const std::string& path);

// Reads the part at path back with the extraction component in test mode, one component on
// each of threads threads sharing the entries: every entry must be there under its name, and
// every file must decrypt under the password and match its CRC. Raises EWriteFailed with
// what did not verify; displayName names the part.
void VerifyPart(const std::string& path, const std::string& displayName, const std::vector<TSpooledEntry>& entries,
                const std::vector<std::size_t>& part, const std::string& password, unsigned threads);
