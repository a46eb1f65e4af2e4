// The exception classes of the platform layer: the base Exception with its message, and the
// stream, list and resource errors that the file streams and containers raise. The ZIP
// component's own classes (EBadZipFile and friends) derive from Exception in zip/ZipExceptions.h.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };    // file cannot be opened
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };  // file cannot be created
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };    // short or failed write
class EListError : public Exception { using Exception::Exception; };
class EOutOfResources : public Exception { using Exception::Exception; };
class EHashUnavailable : public Exception { using Exception::Exception; };  // no SHA-256 on this system
