// The check of the payload against the record that mvpack wrote into setup.exe
// (profile/PayloadRecord.h): the record must be whole, name as many parts as the program
// reads, no further part may lie beside them, and each part must have the recorded size and
// SHA-256 digest. A setup.exe without a record checks nothing, as before there was one.
//
// A part is hashed while the extraction component reads it, not in a pass of its own: the
// component's archive stream reports each read from the file (TReadObserver), and the bytes
// that continue the stretch hashed so far go into the digest at once. The component reads a
// part almost in order: first the end record and the central directory at the file's end,
// then every entry from the first byte on. So nearly all of a part is hashed from the reads
// that extract it, and what the component read out of order (the directory) is read again
// from the file at the part's end, a few kilobytes. For that to be honest, the check holds
// the part open against writes from before the component opens it until its digest is
// compared: nobody can change the bytes between the component's reads and the check's.
//
// Where the machine has a core to spare, the reading thread only copies the bytes and they
// are hashed on that core (engine/BackgroundSha256.h), so the check adds little to the time
// of the extraction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/BackgroundSha256.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "profile/PayloadRecord.h"
#include "profile/Profile.h"
#include "zip/BufferStream.h"

// The payload or the record does not match: the message is the one the user sees.
class EPayloadChanged : public Exception { using Exception::Exception; };

// The record that the program file carries, or none. Raises EPayloadChanged when it is
// damaged or cannot be read, or when the system offers no SHA-256 to check it with.
std::optional<TPayloadRecord> ReadProgramRecord(const std::string& programPath);

// The record names as many parts as the program reads, and no part after the last lies
// beside them. Raises EPayloadChanged.
void CheckPartCount(const TPayloadRecord& record, const TProductProfile& profile);

class TPartDigest : public TReadObserver {
public:
    // Opens the part (held against writes while this lives) and compares its size. Raises
    // EPayloadChanged when it is missing or has another size. partName: as the user knows it.
    TPartDigest(const std::string& path, std::string partName, const TPartFacts& expected);

    void BytesRead(int64_t position, const uint8_t* bytes, int32_t count) override;

    // Hashes what the component did not read in order, from the held file, and compares the
    // digest. Raises EPayloadChanged when it differs. Gives how many bytes were read for the
    // check itself.
    int64_t Finish();

private:
    TFileStream file_;
    std::string partName_;
    TPartFacts expected_;
    TBackgroundSha256 hash_;
    int64_t hashedUpTo_ = 0;  // the part's bytes before this offset are added to the digest
};
