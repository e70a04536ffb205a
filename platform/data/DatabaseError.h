#pragma once

#include "platform/rtl/Exceptions.h"

#include <string>

// Failures of data access: a data set used in a state that does not allow the operation, a value
// that does not fit its field, or an error reported by the database engine (with its own text).
namespace vcl {

class EDatabaseError : public rtl::Exception {
public:
    using Exception::Exception;
};

// An error of the SQLite engine: its message as it stands, and its extended result code.
class ESqliteError : public EDatabaseError {
public:
    ESqliteError(std::string message, int errorCode)
        : EDatabaseError(std::move(message))
        , errorCode_(errorCode)
    {
    }
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// The framework's data-access texts; "%s" is filled in with Format.
namespace dbmsg {
inline constexpr const char* NotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* DataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* DataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* DataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* FieldNotFound = "Field '%s' not found";
inline constexpr const char* FieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* DataSourceChange = "DataSource cannot be changed";
inline constexpr const char* InvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* InvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline constexpr const char* InvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* FieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* NoTableName = "Missing TableName or SQL property";
inline constexpr const char* NoDatabaseName = "Missing DatabaseName property";
} // namespace dbmsg

} // namespace vcl
