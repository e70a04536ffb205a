/*
 * Tests the conversion of strftime patterns to the library's own date patterns, the LocaleInfo
 * read from POSIX locales, and UTF-8 character stepping, case mapping and comparison. Checks for a
 * named locale run only when that locale is installed.
 */
#include "platform/rtl/Locale.h"
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

#include <locale.h>

namespace {

// Reports whether the system can build the named locale, freeing the handle again at once.
bool HasLocale(const char* name)
{
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr))
        return false;
    freelocale(l);
    return true;
}

TEST(Locale, StrftimePatternsBecomeDatePatterns)
{
    EXPECT_EQ(rtl::DatePatternFromStrftime("%m/%d/%y"), "mm/dd/yy");
    EXPECT_EQ(rtl::DatePatternFromStrftime("%d.%m.%Y"), "dd.mm.yyyy");
    EXPECT_EQ(rtl::DatePatternFromStrftime("%F"), "yyyy-mm-dd");
    EXPECT_EQ(rtl::DatePatternFromStrftime("%e %B %Y"), "d mmmm yyyy");
    // Minutes map to nn and %p to ampm.
    EXPECT_EQ(rtl::DatePatternFromStrftime("%I:%M:%S %p"), "hh:nn:ss ampm");
    EXPECT_EQ(rtl::DatePatternFromStrftime("%Y년 %m월"), "yyyy년 mm월");
    // Plain ASCII letters of the strftime text are quoted one by one, since a letter such as d
    // would otherwise act as a pattern letter; the non-ASCII text above passes as it is.
    EXPECT_EQ(rtl::DatePatternFromStrftime("%d de %B"), "dd \"d\"\"e\" mmmm");
}

TEST(Locale, TheCLocaleGivesTheConventionalDefaults)
{
    const rtl::LocaleInfo c = rtl::LocaleFromSystem("C");
    EXPECT_EQ(c.decimalSeparator, ".");
    EXPECT_EQ(c.thousandSeparator, ",");
    EXPECT_EQ(c.longMonthNames[0], "January");
    EXPECT_EQ(c.shortDayNames[0], "Sun");
    EXPECT_FALSE(c.rightToLeft);
    EXPECT_EQ(c.longTimeFormat, "hh:nn:ss");
    EXPECT_EQ(c.shortTimeFormat, "hh:nn");
    EXPECT_EQ(c.shortDateFormat, "mm/dd/yy");
    // firstDayOfWeek counts from 0 for Monday, so 6 is Sunday.
    EXPECT_EQ(c.firstDayOfWeek, 6);
    const rtl::LocaleInfo unknown = rtl::LocaleFromSystem("xx_NOWHERE.UTF-8");
    // An unknown locale name still yields '.' as the decimal separator.
    EXPECT_EQ(unknown.decimalSeparator, ".");
}

TEST(Locale, InstalledLocalesAreReadFromGlibc)
{
    if (HasLocale("de_DE.UTF-8")) {
        const rtl::LocaleInfo de = rtl::LocaleFromSystem("de_DE.UTF-8");
        EXPECT_EQ(de.decimalSeparator, ",");
        EXPECT_EQ(de.thousandSeparator, ".");
        EXPECT_EQ(de.longMonthNames[2], "März");
        EXPECT_EQ(de.firstDayOfWeek, 0); // Monday
        EXPECT_EQ(de.shortDateFormat, "dd.mm.yyyy");
    }
    if (HasLocale("he_IL.UTF-8")) {
        EXPECT_TRUE(rtl::LocaleFromSystem("he_IL.UTF-8").rightToLeft);
    }
    if (HasLocale("en_US.UTF-8")) {
        EXPECT_EQ(rtl::LocaleFromSystem("en_US.UTF-8").firstDayOfWeek, 6); // Sunday
    }
    // A missing de_DE locale marks the test as skipped; the other locales are checked quietly when
    // present.
    if (!HasLocale("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

TEST(Utf8, WalkingCharactersNeverLeavesTheText)
{
    const std::string s = "aé€😀\xFF"
                          "b"; // 1, 2, 3, 4 bytes, a stray byte, 1
    std::vector<size_t> forward;
    // CharNext steps over one whole UTF-8 sequence, and the stray byte counts as one character, so
    // positions 10 and 11 follow each other.
    for (size_t p = 0; p < s.size(); p = rtl::CharNext(s, p))
        forward.push_back(p);
    EXPECT_EQ(forward, (std::vector<size_t> { 0, 1, 3, 6, 10, 11 }));
    std::vector<size_t> backward;
    for (size_t p = s.size(); p > 0;) {
        p = rtl::CharPrev(s, p);
        backward.push_back(p);
    }
    EXPECT_EQ(backward, (std::vector<size_t> { 11, 10, 6, 3, 1, 0 }));
    // Both walks stop at the ends of the string instead of passing them.
    EXPECT_EQ(rtl::CharNext(s, s.size()), s.size());
    EXPECT_EQ(rtl::CharPrev(s, 0), 0u);
    const std::string cut = "a\xE2\x82"; // a truncated sequence counts byte by byte
    EXPECT_EQ(rtl::CharNext(cut, 1), 2u);
}

TEST(Utf8, CaseMappingAndComparison)
{
    EXPECT_EQ(rtl::CharLowerBuff("ÄÖÜ ΣΑΣ Ж ABC"), "äöü σασ ж abc");
    EXPECT_EQ(rtl::AnsiUpperCase("straße"), "STRAßE"); // one character in, one out
    EXPECT_EQ(rtl::UpperCase("äbc"), "äBC"); // ASCII only
    EXPECT_EQ(rtl::AnsiCompareText("ärger", "ÄRGER"), 0);
    EXPECT_LT(rtl::AnsiCompareText("apple", "Banana"), 0);
    // By byte, lower case a sorts after upper case B; AnsiCompareStr instead orders by letter
    // first and puts lower case before upper case for the same letter.
    EXPECT_GT(rtl::CompareStr("apple", "Banana"), 0); // by byte
    EXPECT_LT(rtl::AnsiCompareStr("a", "A"), 0); // lower case first
    EXPECT_LT(rtl::AnsiCompareStr("A", "b"), 0);
    EXPECT_TRUE(rtl::SameText("Devices.XML", "devices.xml"));
    EXPECT_FALSE(rtl::SameText("É", "é")); // SameText is ASCII only
    EXPECT_EQ(rtl::Trim(" \t x y \r\n"), "x y");
}

} // namespace
