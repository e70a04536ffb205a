/*
 * Checks the win layer's date code: GetDateFormatA pictures, short and long dates and its error
 * codes, conversion between SYSTEMTIME and the double variant time, and VariantChangeType between
 * dates and text. The expected strings depend on the locale, so each formatting or parsing test
 * first installs one with rtl::ScopedLocale. The round-trip test reads real C-library locales and
 * records a failure, rather than skipping, when one is absent.
 */
#include "platform/win/DateFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locale.h"
#include "platform/base/Kernel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace win;

// Asks the C library to build the named locale and frees it at once. Only whether newlocale
// succeeded is kept, so an absent locale gives false and nothing stays allocated.
bool Installed(const char* name)
{
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l)
        freelocale(l);
    return l != nullptr;
}

// Formats into a fixed 128-byte buffer. On failure it returns the last error number in angle
// brackets, so the error cases below compare against "<" + std::to_string(code) + ">".
std::string DateText(const SYSTEMTIME& st, const char* picture = nullptr, DWORD flags = 0)
{
    char buffer[128] = {};
    const int n = GetDateFormatA(LOCALE_USER_DEFAULT, flags, &st, picture, buffer, sizeof buffer);
    return n ? std::string(buffer) : "<" + std::to_string(GetLastError()) + ">";
}

TEST(DateFormat, PicturesShortAndLongDatesAndErrors)
{
    // A default LocaleInfo fixes the month and day names and the default pictures the expectations
    // below are written for, whatever the process locale is.
    rtl::ScopedLocale c(rtl::LocaleInfo {});
    // Aggregate order is year, month, day of week, day. That makes 7 March 2026 with wDayOfWeek
    // left 0, yet the long date expects Saturday, so the weekday must come from the date itself.
    const SYSTEMTIME st { 2026, 3, 0, 7 };
    EXPECT_EQ(DateText(st), "03/07/26");
    EXPECT_EQ(DateText(st, nullptr, DATE_LONGDATE), "Saturday, March 7, 2026");
    struct Case {
        const char* picture;
        const char* text;
    } cases[] = {
        { "d.M.yyyy", "7.3.2026" },
        { "dd/MM/yy", "07/03/26" },
        { "ddd d MMM yyyy", "Sat 7 Mar 2026" },
        { "dddd', den 'd. MMMM", "Saturday, den 7. March" },
        { "d. M. yyyy", "7. 3. 2026" },
        { "'it''s' y", "its 26" },
    };
    // Streaming the picture into a failed expectation names the case that broke.
    for (const Case& k : cases)
        EXPECT_EQ(DateText(st, k.picture), k.text) << k.picture;

    // Size 0 asks; a short buffer, a day that does not exist and both flags fail.
    EXPECT_EQ(GetDateFormatA(0, 0, &st, "d.M.yyyy", nullptr, 0), 9);
    char small[4];
    // Four bytes cannot hold those 9, so the call returns 0 and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetDateFormatA(0, 0, &st, "d.M.yyyy", small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // 29 February in the non-leap 2026, month 13, and year 0 must each be rejected as parameters.
    for (SYSTEMTIME bad : { SYSTEMTIME { 2026, 2, 0, 29 }, SYSTEMTIME { 2026, 13, 0, 1 }, SYSTEMTIME { 0, 1, 0, 1 } }) {
        EXPECT_EQ(DateText(bad), "<" + std::to_string(ERROR_INVALID_PARAMETER) + ">");
    }
    // Asking for the short and the long date at once is a flags error, not a parameter error.
    EXPECT_EQ(DateText(st, nullptr, DATE_SHORTDATE | DATE_LONGDATE), "<" + std::to_string(ERROR_INVALID_FLAGS) + ">");
}

TEST(DateFormat, SystemTimesAndVariantTimes)
{
    double v = 0;
    // Fields are year, month, day of week, day, hour and so on: 06:00 on 1 January 1800. That
    // falls before the 1899 origin of variant time, so the value is negative.
    const SYSTEMTIME st { 1800, 1, 0, 1, 6, 0, 0, 0 };
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &v));
    SYSTEMTIME back;
    ASSERT_TRUE(VariantTimeToSystemTime(v, &back));
    EXPECT_EQ(back.wYear, 1800);
    EXPECT_EQ(back.wMonth, 1);
    EXPECT_EQ(back.wDay, 1);
    EXPECT_EQ(back.wHour, 6);
    // wDayOfWeek is filled in on the way back even though the input left it 0.
    EXPECT_EQ(back.wDayOfWeek, 3) << "1 January 1800 is a Wednesday";
    const SYSTEMTIME bad { 2026, 4, 0, 31 };
    // 31 April does not exist, so the conversion reports failure.
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &v));
    // A billion days lies far beyond 31 December 9999, so the reverse conversion fails too.
    EXPECT_FALSE(VariantTimeToSystemTime(1e9, &back));
}

// Wraps s in a VT_BSTR variant for VariantChangeType.
VARIANT Text(const std::string& s)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = s;
    return v;
}

// Text to date to text in the locales the platform reads from the C library: every 97th day of
// the years 1 to 9999 comes back the same.
TEST(DateFormat, VariantDatesRoundTripInInstalledLocales)
{
    // A missing locale counts as a failure, so a machine without these locales cannot pass
    // silently.
    for (const char* name : { "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8" }) {
        if (!Installed(name)) {
            ADD_FAILURE() << name << " is not installed (scripts/setup generates it)";
            continue;
        }
        rtl::ScopedLocale locale(rtl::LocaleFromSystem(name));
        // Each locale walks every 97th day from 1 January 1 to 31 December 9999 in variant-time
        // days.
        const double first = rtl::EncodeDate(1, 1, 1), last = rtl::EncodeDate(9999, 12, 31);
        int failures = 0;
        // The failure cap keeps one broken locale from flooding the log with thousands of lines.
        for (double d = first; d <= last && failures < 5; d += 97) {
            VARIANT date;
            date.vt = VT_DATE;
            date.date = d;
            VARIANT text;
            // Formatting a valid date must never fail; ASSERT_EQ ends the whole test if it does.
            ASSERT_EQ(VariantChangeType(&text, &date, 0, VT_BSTR), S_OK);
            VARIANT again;
            // A parse error and a parse that lands on a different day are both counted, and the
            // text that failed is logged.
            if (VariantChangeType(&again, &text, 0, VT_DATE) != S_OK || again.date != d) {
                ADD_FAILURE() << name << ": " << text.bstrVal;
                ++failures;
            }
        }
    }
}

TEST(DateFormat, TextBecomesADateWithAnOptionalTime)
{
    rtl::LocaleInfo de;
    // The picture puts blanks after the separators. The cases below show that text with or without
    // those blanks parses.
    de.shortDateFormat = "d. m. yyyy"; // a short date that holds blanks
    de.dateSeparator = ".";
    // Index 2 is March, so the month-name arrays are zero-based.
    de.longMonthNames[2] = "März";
    de.shortMonthNames[2] = "Mär";
    rtl::ScopedLocale locale(de);
    struct Case {
        const char* text;
        int y, m, d, h, n, s;
    } cases[] = {
        { "7. 3. 2026", 2026, 3, 7, 0, 0, 0 },
        { "7.3.26", 2026, 3, 7, 0, 0, 0 },
        { "7. März 1999", 1999, 3, 7, 0, 0, 0 },
        { "31.12.49", 2049, 12, 31, 0, 0, 0 },
        { "1.1.50", 1950, 1, 1, 0, 0, 0 },
        { "7.3.2026 14:05", 2026, 3, 7, 14, 5, 0 },
        { "7.3.2026 2:05:09 PM", 2026, 3, 7, 14, 5, 9 },
    };
    // The two-digit-year cases pin the window: 49 becomes 2049 and 50 becomes 1950. "2:05:09 PM"
    // becomes 14:05:09.
    for (const Case& k : cases) {
        VARIANT v = Text(k.text);
        // The conversion runs in place, with source and destination the same variant.
        ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_DATE), S_OK) << k.text;
        EXPECT_EQ(v.vt, VT_DATE);
        SYSTEMTIME st;
        ASSERT_TRUE(VariantTimeToSystemTime(v.date, &st));
        EXPECT_EQ((std::vector<int> { st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond }),
            (std::vector<int> { k.y, k.m, k.d, k.h, k.n, k.s }))
            << k.text;
    }
    // The bad inputs are empty text, a word, 30 February, hour 25 and an unknown AM/PM marker.
    // Each must fail with DISP_E_TYPEMISMATCH and leave the variant untouched.
    for (const char* bad : { "", "soon", "30.2.2026", "7.3.2026 25:00", "7.3.2026 1:00 XM" }) {
        VARIANT v = Text(bad);
        EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_DATE), DISP_E_TYPEMISMATCH) << bad;
        EXPECT_EQ(v.vt, VT_BSTR) << "left as it was";
    }
}

} // namespace
