#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace rtl {

// The run time's exception root: one message text, shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : message_(std::move(message))
    {
    }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised to leave an operation quietly: the application's error box does not show it.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Arithmetic that has no answer: NaN, an infinity, or a value too large for the integer asked for.
class EInvalidOp : public Exception {
public:
    using Exception::Exception;
};

class EListError : public Exception {
public:
    using Exception::Exception;
};

// Every list's answer to an index outside it: EListError "List index out of bounds (N)".
[[noreturn]] void ThrowListIndexError(int64_t index);

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class EInvalidPointer : public Exception {
public:
    using Exception::Exception;
};

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFileStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

class EFCreateError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// An operating-system failure, carrying the Win32-style error code it maps to.
class EOSError : public Exception {
public:
    EOSError(std::string message, uint32_t errorCode)
        : Exception(std::move(message))
        , errorCode_(errorCode)
    {
    }
    uint32_t ErrorCode() const noexcept { return errorCode_; }

private:
    uint32_t errorCode_;
};

} // namespace rtl
