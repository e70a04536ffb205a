#pragma once

#include "platform/rtl/Exceptions.h"

#include <string>

namespace io {

// A misuse of an XML document: a missing node, an empty node reference, a second document element.
class EXMLDocError : public rtl::Exception {
public:
    using Exception::Exception;
};

// Text that is not well-formed XML (or not in an encoding we can read). The position is 1-based and
// counts characters, not bytes, so that it matches what an editor shows.
class EDOMParseError : public EXMLDocError {
public:
    EDOMParseError(std::string source, std::string reason, int line, int column)
        : EXMLDocError(FormatMessage(source, reason, line, column))
        , source_(std::move(source))
        , reason_(std::move(reason))
        , line_(line)
        , column_(column)
    {
    }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Reason() const noexcept { return reason_; }
    int Line() const noexcept { return line_; }
    int Column() const noexcept { return column_; }

    // The same error, told about the file it came from.
    EDOMParseError WithSource(std::string source) const
    {
        return EDOMParseError(std::move(source), reason_, line_, column_);
    }

private:
    static std::string FormatMessage(
        const std::string& source, const std::string& reason, int line, int column)
    {
        return "Error in XML document \"" + source + "\" at line " + std::to_string(line) + ", column "
            + std::to_string(column) + ": " + reason;
    }

    std::string source_;
    std::string reason_;
    int line_;
    int column_;
};

} // namespace io
