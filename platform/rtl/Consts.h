/*
 * Constant C strings for the errors raised by the conversion, list, stream, settings-file and
 * settings-store code. Callers pass one argument per placeholder, so changing a text's
 * placeholders means changing every caller that raises it.
 */
#pragma once

// The run time's message texts. Callers and users see these exactly as they stand, so they keep the
// class framework's wording; "%s" and "%d" are filled in with Format.
namespace rtl::msg {

inline constexpr const char* InvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* InvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* InvalidBoolean = "'%s' is not a valid boolean value";
// Filled with the input text in StrToDate, and with FloatToStr of the number when a date value is
// out of range.
inline constexpr const char* InvalidDate = "'%s' is not a valid date";
inline constexpr const char* InvalidTime = "'%s' is not a valid time";
inline constexpr const char* InvalidFormat = "Format '%s' invalid or incompatible with argument";
// No placeholder: EncodeDate and EncodeTime raise these two texts as they stand.
inline constexpr const char* DateEncodeError = "Invalid argument to date encode";
inline constexpr const char* TimeEncodeError = "Invalid argument to time encode";
inline constexpr const char* InvalidOp = "Invalid floating point operation";
inline constexpr const char* AssignError = "Cannot assign a %s to a %s";

// ThrowListIndexError fills %d with the bad index: index 5 gives "List index out of bounds (5)".
inline constexpr const char* ListIndexError = "List index out of bounds (%d)";
inline constexpr const char* ListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* ListCountError = "List count out of bounds (%d)";
inline constexpr const char* DuplicateString = "String list does not allow duplicates";
inline constexpr const char* SortedListError = "Operation not allowed on sorted list";

// Two placeholders: the file name, then a second text after the sentence.
inline constexpr const char* FCreateError = "Cannot create file \"%s\". %s";
inline constexpr const char* FOpenError = "Cannot open file \"%s\". %s";
// TReader raises this when a declared length or size runs past the bytes left in the stream.
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* MemoryStreamError = "Out of memory while expanding memory stream";
// Raised by TReader for an unexpected or unknown value tag.
inline constexpr const char* InvalidPropertyValue = "Invalid property value";

inline constexpr const char* IniFileWriteError = "Unable to write to %s";

inline constexpr const char* RegCreateFailed = "Failed to create key %s";
inline constexpr const char* RegSetDataFailed = "Failed to set data for '%s'";
inline constexpr const char* RegGetDataFailed = "Failed to get data for '%s'";
inline constexpr const char* InvalidRegType = "Invalid data type for '%s'";
inline constexpr const char* RegStoreWriteFailed = "Cannot write the settings store \"%s\". %s";

} // namespace rtl::msg
