#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Format: printf-style patterns with checked arguments ("COM%d", "%0.2f", "%04d", "'%s'", "%X").
// Directives: %[flags][width][.precision]type with flags "-+ 0#", width and precision as digits or
// "*" (taken from an integer argument), types d i u x X o c s f F e E g G and "%%".
// Floating-point texts use the locale's decimal separator and round half away from zero.
// A directive without a matching argument raises EConvertError
// ("Format '%s' invalid or incompatible with argument").
namespace rtl {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Text, Char };

    template<std::signed_integral T>
    FormatArg(T v) // NOLINT(google-explicit-constructor)
        : kind_(std::same_as<T, char> ? Kind::Char : Kind::Signed)
        , i_(v)
    {
    }
    template<std::unsigned_integral T>
    FormatArg(T v) // NOLINT(google-explicit-constructor)
        : kind_(std::same_as<T, bool> ? Kind::Signed : Kind::Unsigned)
        , u_(v)
    {
        if (std::same_as<T, bool>)
            i_ = v ? 1 : 0;
    }
    FormatArg(char v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Char)
        , i_(static_cast<unsigned char>(v))
    {
    }
    FormatArg(double v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Float)
        , f_(v)
    {
    }
    FormatArg(float v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Float)
        , f_(v)
    {
    }
    FormatArg(std::string_view v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Text)
        , s_(v)
    {
    }
    FormatArg(const std::string& v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Text)
        , s_(v)
    {
    }
    FormatArg(const char* v) // NOLINT(google-explicit-constructor)
        : kind_(Kind::Text)
        , s_(v ? v : "")
    {
    }

    Kind kind() const noexcept { return kind_; }
    int64_t asSigned() const noexcept { return kind_ == Kind::Unsigned ? static_cast<int64_t>(u_) : i_; }
    uint64_t asUnsigned() const noexcept { return kind_ == Kind::Unsigned ? u_ : static_cast<uint64_t>(i_); }
    double asFloat() const noexcept { return f_; }
    std::string_view asText() const noexcept { return s_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double f_ = 0;
    std::string_view s_;
};

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

} // namespace rtl
