// The record of the payload that mvpack writes into the distribution's setup.exe and that
// setup.exe checks its payload parts against: the size and the SHA-256 digest of every part.
// It stands at the end of the program file, after the PE image and before a certificate
// table, so that an Authenticode signature added afterwards covers it (the signature's
// digest takes in everything but the checksum, the certificate table's directory entry and
// the table itself). Whoever changes a part must then change the record, and whoever
// changes the record breaks the signature.
//
// The record's layout (integers little-endian; its length is a multiple of 8, so that a
// signing tool needs no padding before the certificate table):
//
//   offset        size  field
//   0             8     "MVRECORD"
//   8             4     format version, 1
//   12            4     part count n
//   16            40n   per part: its size in bytes (8), its SHA-256 digest (32)
//   16+40n        32    SHA-256 of the bytes before it
//   48+40n        4     the record's length, 64+40n
//   52+40n        4     reserved, 0
//   56+40n        8     "MVRECEND"
//
// Whatever lies between the image and the certificate table (or the file's end) is the
// record: an empty stretch is a program without one, and anything that is not exactly one
// whole record is a damaged record, never "no record".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Sha256.h"

// The record cannot be read, or the program file is not one that can carry it.
class EDamagedRecord : public Exception { using Exception::Exception; };

struct TPartFacts {
    uint64_t Size = 0;
    platform::Sha256Digest Digest{};
    bool operator==(const TPartFacts&) const = default;
};

struct TPayloadRecord {
    std::vector<TPartFacts> Parts;  // part 1 first
    bool operator==(const TPayloadRecord&) const = default;
};

// The record as it is written into the program.
std::string PayloadRecordBytes(const TPayloadRecord& record);

// The record that the program file carries, or none; a file that is no Windows program at
// all (no MS-DOS header) carries none. Raises EDamagedRecord when the PE headers cannot be
// read or what stands after the image is not one whole, intact record.
std::optional<TPayloadRecord> FindPayloadRecord(std::string_view program);

// The program with record in place of whatever followed its image: an earlier record and a
// signature are dropped (the signature's directory entry is cleared), since a signature over
// the old record no longer fits. signatureDropped says whether there was one. Raises
// EDamagedRecord when the file is no PE program.
std::string WithPayloadRecord(std::string_view program, const TPayloadRecord& record, bool& signatureDropped);
