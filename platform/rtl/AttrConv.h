#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions of definition-file and settings-file attribute texts. They do not depend on the
// user's locale: a file written on one machine reads the same on every other. Blanks around the
// text are ignored; a text that does not convert raises EConvertError with the framework's message.
namespace rtl {

// Decimal (optional sign) or "$"/"0x" hexadecimal, 32-bit.
int32_t AttributeToInt(std::string_view text);
// "true" or "false" in any case; an integer counts as true when it is not 0.
bool AttributeToBool(std::string_view text);
// A single-precision number with "." as its decimal point and an optional exponent.
float AttributeToSingle(std::string_view text);

// The texts written back: decimal, "true"/"false", and the shortest "."-text that reads back as the
// same single-precision value.
std::string AttributeFromInt(int64_t value);
std::string AttributeFromBool(bool value);
std::string AttributeFromSingle(float value);

} // namespace rtl
