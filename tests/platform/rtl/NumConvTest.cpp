/*
 * Tests numeric text conversions: StrToInt and StrToFloat with their default-returning forms,
 * IntToStr, IntToHex, FloatToStr, FormatFloat pictures and the printf-like Format, which follow
 * the current locale's separators, and the Attribute conversions, which keep '.' even under a
 * comma locale. Each rejected text raises EConvertError with a message that quotes the input or
 * pattern.
 */
#include "platform/rtl/NumConv.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a locale that swaps the roles of ',' and '.' relative to the default.
rtl::LocaleInfo CommaLocale()
{
    rtl::LocaleInfo l;
    l.decimalSeparator.assign(1, ',');
    l.thousandSeparator.assign(1, '.');
    return l;
}

class NumConv : public ::testing::Test {
protected:
    // Pins the default locale for each test so the separators are known.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
};

TEST_F(NumConv, StrToIntFollowsTheFrameworkRules)
{
    // Leading blanks and a sign are accepted, and '$' or 0x marks hex; hex may use all 32 bits and
    // wraps into the negative range, so $FFFFFFFF is -1 and $80000000 the smallest int32.
    const struct {
        const char* text;
        int32_t value;
    } good[] = {
        { "0", 0 },
        { "42", 42 },
        { "-42", -42 },
        { "+7", 7 },
        { "  12", 12 },
        { "007", 7 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "$FF", 255 },
        { "$ff", 255 },
        { "0x1A", 26 },
        { "-$10", -16 },
        { "$FFFFFFFF", -1 },
        { "$80000000", -2147483647 - 1 },
    };
    for (const auto& c : good)
        EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;

    // Trailing blanks, fractions, exponents, group separators and decimal values beyond the int32
    // range are refused, as is a 33-bit hex value, and StrToIntDef returns its default for each of
    // them.
    for (const char* bad : { "", " ", "-", "+", "$", "0x", "12 ", "1.5", "1e3", "abc", "12a", "2147483648",
             "-2147483649", "$1FFFFFFFF", "--1", "1,000", "\xC2\xB2" }) {
        try {
            rtl::StrToInt(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), rtl::Format("'%s' is not a valid integer value", { bad }));
        }
        EXPECT_EQ(rtl::StrToIntDef(bad, -99), -99) << bad;
    }
    EXPECT_EQ(rtl::StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_THROW(rtl::StrToInt64("9223372036854775808"), rtl::EConvertError);
}

TEST_F(NumConv, IntegerTexts)
{
    EXPECT_EQ(rtl::IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(rtl::IntToStr(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(rtl::IntToHex(255, 4), "00FF");
    // A negative value shows as its full 32-bit pattern, wider than the 2 digits asked for.
    EXPECT_EQ(rtl::IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(rtl::IntToHex(0, 0), "0");
}

TEST_F(NumConv, FloatToStrUsesFifteenDigitsAndTheLocaleSeparator)
{
    // Up to 15 significant digits are kept, so 1/3 stops after 15 threes and 0.1 + 0.2 rounds to
    // 0.3; exponent form takes over from 1e15, which needs 16 digits, and below 0.0001, with
    // trailing zeros dropped.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 1, "1" },
        { -1.5, "-1.5" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.333333333333333" },
        { 0.1 + 0.2, "0.3" },
        { 123456789012345.0, "123456789012345" },
        { 1e15, "1E15" },
        { 1.5e20, "1.5E20" },
        { 0.0001, "0.0001" },
        { 0.00001, "1E-5" },
        { -2.5e-7, "-2.5E-7" },
        { 2.675, "2.675" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::FloatToStr(c.value), c.text) << c.value;
    rtl::ScopedLocale comma(CommaLocale());
    EXPECT_EQ(rtl::FloatToStr(-1.25), "-1,25");
}

TEST_F(NumConv, StrToFloatReadsTheLocaleSeparatorAndRefusesTheRest)
{
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(" -2.25e2 "), -225);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("5."), 5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(".5"), 0.5);
    // Underflow to zero is accepted, while 1e999, too large for a double, is refused.
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("1E-400"), 0);
    for (const char* bad :
        { "", ".", "1,5", "1.5.1", "e5", "1e", "1e+", "inf", "nan", "0x10", "1.5x", "1e999", "- 1" }) {
        try {
            rtl::StrToFloat(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), rtl::Format("'%s' is not a valid floating point value", { bad }));
        }
    }
    rtl::ScopedLocale comma(CommaLocale());
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("1,5"), 1.5);
    // Under the comma locale '.' no longer counts as a decimal separator.
    EXPECT_THROW(rtl::StrToFloat("1.5"), rtl::EConvertError);
    EXPECT_EQ(rtl::StrToFloatDef("x", 7), 7);
}

TEST_F(NumConv, FormatFloatPictures)
{
    // '0' is a required digit and '#' an optional one, so # shows nothing for zero; a ',' in the
    // integer part turns on grouping by three, integer digits beyond the picture still show, and
    // E+ prints a plus sign where E- prints only a minus. Up to three ';' sections give the
    // positive, negative and zero forms; the negative form supplies its own sign, and an empty one
    // falls back to the first form with a minus.
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        { "0.00", 0, "0.00" },
        { "0.00", 12.5, "12.50" },
        { "0.00", -3.14159, "-3.14" },
        { "0.00", 0.125, "0.13" }, // halves round away from zero
        { "0.00", -0.125, "-0.13" },
        { "0.00", 1.005, "1.00" }, // 1.005 is stored just below the half
        { "0.00", -0.001, "0.00" }, // no minus on a value that shows as zero
        { "0", 2.5, "3" },
        { "#", 0, "" },
        { "#.##", 1.5, "1.5" },
        { "0.0#", 1, "1.0" },
        { "#,##0.00", 1234567.891, "1,234,567.89" },
        { "#,##0", 999, "999" },
        { "000", 7, "007" },
        { "00", 12345, "12345" },
        { ".00", 0.5, ".50" },
        { "0.00E+00", 1234.5, "1.23E+03" },
        { "0.0E-0", 0.00012, "1.2E-4" },
        { "0.00 'm/s'", 2.5, "2.50 m/s" },
        { "0.00;(0.00);zero", -2, "(2.00)" },
        { "0.00;(0.00);\"zero\"", 0, "zero" },
        { "0.00;;", -2, "-2.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    rtl::ScopedLocale comma(CommaLocale());
    // The picture's grouping and decimal marks print as the locale's separators, so thousands get
    // '.' and decimals ','.
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

TEST_F(NumConv, FormatFillsThePatternsOfTheProgram)
{
    EXPECT_EQ(rtl::Format("COM%d", { 0 }), "COM0");
    EXPECT_EQ(rtl::Format("%0.2f", { 2.5 }), "2.50");
    EXPECT_EQ(rtl::Format("%0.2f", { 0.125 }), "0.13");
    EXPECT_EQ(rtl::Format("%0.2f", { -0.001 }), "0.00");
    EXPECT_EQ(rtl::Format("%04d", { 7 }), "0007");
    // The width counts the sign, so -7 padded to 4 is -007, and a value wider than the width is
    // not cut.
    EXPECT_EQ(rtl::Format("%04d", { -7 }), "-007");
    EXPECT_EQ(rtl::Format("%04d", { 12345 }), "12345");
    EXPECT_EQ(rtl::Format("%d.%d.%d.%d", { 1, 0, 12, 345 }), "1.0.12.345");
    EXPECT_EQ(rtl::Format("'%s' is here", { std::string("x y") }), "'x y' is here");
    // Hex conversions print a negative int as its 32-bit pattern.
    EXPECT_EQ(rtl::Format("%x %X %08X", { 255, 255, -1 }), "ff FF FFFFFFFF");
    // A precision on %s cuts the string to that many characters.
    EXPECT_EQ(rtl::Format("[%5s|%-5s|%.2s]", { "ab", "ab", "abc" }), "[   ab|ab   |ab]");
    EXPECT_EQ(rtl::Format("[%6.1f|%-6.1f|%+d]", { 3.14159, 3.14159, 5 }), "[   3.1|3.1   |+5]");
    // %e and %g give the same digits and exponent forms as C printf.
    EXPECT_EQ(rtl::Format("%e %g %g %g", { 1234.5, 0.0001, 1e-5, 123456789.0 }),
        "1.234500e+03 0.0001 1e-05 1.23457e+08");
    EXPECT_EQ(rtl::Format("100%%", {}), "100%");
    EXPECT_EQ(rtl::Format("%u", { 4294967295u }), "4294967295");
    EXPECT_EQ(rtl::Format("%c", { 'A' }), "A");
    rtl::ScopedLocale comma(CommaLocale());
    EXPECT_EQ(rtl::Format("%0.2f", { 2.5 }), "2,50");
}

TEST_F(NumConv, FormatRefusesMissingOrMismatchedArguments)
{
    // Each pattern fails in one way: a missing argument, one of the wrong type, a lone trailing
    // '%' or an unknown conversion.
    const struct {
        const char* pattern;
        std::initializer_list<rtl::FormatArg> args;
    } cases[] = {
        { "%d", {} },
        { "%d", { 1.5 } },
        { "%s", { 5 } },
        { "%f", { 5 } },
        { "%d %d", { 5 } },
        { "50%", {} },
        { "%q", { 1 } },
    };
    for (const auto& c : cases) {
        try {
            rtl::Format(c.pattern, c.args);
            ADD_FAILURE() << c.pattern;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(
                e.Message(), rtl::Format("Format '%s' invalid or incompatible with argument", { c.pattern }));
        }
    }
}

TEST_F(NumConv, AttributeConversionsIgnoreTheLocale)
{
    rtl::ScopedLocale comma(CommaLocale());
    // Integer attributes ignore surrounding blanks and accept '$' hex, under the comma locale too.
    EXPECT_EQ(rtl::AttributeToInt(" -12 "), -12);
    EXPECT_EQ(rtl::AttributeToInt("$10"), 16);
    EXPECT_FLOAT_EQ(rtl::AttributeToSingle("0.1"), 0.1f);
    EXPECT_FLOAT_EQ(rtl::AttributeToSingle("-2.5e-1"), -0.25f);
    EXPECT_FLOAT_EQ(rtl::AttributeToSingle("3"), 3.0f);
    // Underflow to zero is accepted, whereas 1e39 beyond the single range is refused below.
    EXPECT_FLOAT_EQ(rtl::AttributeToSingle("1e-50"), 0.0f);
    // Booleans accept true in any case with blanks around it, and also 1 and -1.
    for (const char* t : { "true", "TRUE", "True", " tRuE ", "1", "-1" })
        EXPECT_TRUE(rtl::AttributeToBool(t)) << t;
    for (const char* t : { "false", "FALSE", "0" })
        EXPECT_FALSE(rtl::AttributeToBool(t)) << t;

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        { "1,5", "'1,5' is not a valid floating point value" },
        { "", "'' is not a valid floating point value" },
        { "nan", "'nan' is not a valid floating point value" },
        { "1e39", "'1e39' is not a valid floating point value" },
    };
    for (const auto& c : bad) {
        try {
            rtl::AttributeToSingle(c.text);
            ADD_FAILURE() << c.text;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_THROW(rtl::AttributeToInt("1.0"), rtl::EConvertError);
    EXPECT_THROW(rtl::AttributeToBool("yes"), rtl::EConvertError);
    EXPECT_THROW(rtl::AttributeToBool(""), rtl::EConvertError);

    // AttributeFromSingle writes enough digits for each float to read back equal, yet 0.5 stays as
    // short as 0.5.
    for (float f : { 0.1f, 1.0f, -2.5e-7f, 3.4e38f, 0.51f })
        EXPECT_EQ(rtl::AttributeToSingle(rtl::AttributeFromSingle(f)), f) << f;
    EXPECT_EQ(rtl::AttributeFromSingle(0.5f), "0.5");
    EXPECT_EQ(rtl::AttributeFromBool(true), "true");
}

} // namespace
