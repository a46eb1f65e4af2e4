// The exception classes of the ZIP component, each with its fixed message.
#pragma once

#include "platform/Exceptions.h"

class EBadZipFile : public Exception { using Exception::Exception; };             // "Not a valid zip file!"
// An archive in a form that the reader does not handle.
class EUnsupportedZip : public EBadZipFile { using EBadZipFile::EBadZipFile; };   // "ZIP64 archives are not supported"
class EIncompleteZip : public Exception { using Exception::Exception; };          // "Incomplete Zip File"
class EFatalUnzipError : public Exception { using Exception::Exception; };        // "Premature end of file reached"
class EBiggerThanUncompressed : public Exception { using Exception::Exception; }; // "File is larger than uncompressed size!"
class EUserCanceled : public Exception { using Exception::Exception; };
