/*
 * Checks locale queries, string collation and opening files through the shell against the runtime
 * locale, which ScopedLocale sets for one scope. Locale texts are returned with their terminator
 * counted, and a null buffer with size 0 asks for that count. Shell opens go through a replaceable
 * spawner that receives the argument vector, so the tests capture what would be started without
 * starting anything.
 */
#include "platform/rtl/Locale.h"
#include "platform/base/Kernel.h"
#include "platform/base/LocaleInfo.h"
#include "platform/base/Shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

TEST(LocaleInfo, AnswersTheLocaleTextsWithTheirTerminator)
{
    rtl::LocaleInfo info;
    info.decimalSeparator = ",";
    // Day name 0 is Sunday, while LOCALE_SDAYNAME1 is Monday, so LOCALE_SDAYNAME1 + 6 reads
    // Sunday.
    info.longDayNames[1] = "Montag";
    info.longDayNames[0] = "Sonntag";
    info.shortMonthNames[11] = "Dez";
    info.firstDayOfWeek = 0;
    rtl::ScopedLocale scoped(info);
    struct Case {
        LCTYPE type;
        const char* text;
    } cases[] = {
        { LOCALE_SDECIMAL, "," },
        { LOCALE_SDAYNAME1, "Montag" },
        { LOCALE_SDAYNAME1 + 6, "Sonntag" },
        { LOCALE_SABBREVMONTHNAME1 + 11, "Dez" },
        { LOCALE_IFIRSTDAYOFWEEK, "0" },
    };
    for (const auto& c : cases) {
        char buffer[32];
        const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, c.type, buffer, sizeof buffer);
        // The count includes the terminator: "," gives 2.
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)) + 1);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, c.type, nullptr, 0), n);
    }
}

TEST(LocaleInfo, RefusesUnknownTypesAndShortBuffers)
{
    char buffer[2] = { 'x', 'x' };
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // A 2-byte buffer cannot hold the month name; the call fails without writing.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer[0], 'x'); // nothing half-written
    // A null buffer is accepted only with size 0.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, nullptr, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The locale's order of texts: letters with accents among their base letters, lower case before
// upper, case ignored on request; counted lengths; the C locale still sorts alphabetically.
TEST(LocaleInfo, CompareStringFollowsTheLocalesCollation)
{
    struct Case {
        const char* a;
        // -1 means the string runs to its terminator; a positive length compares only that many
        // bytes.
        int lengthA;
        const char* b;
        DWORD flags;
        int expected;
    };
    auto run = [](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.a) + " / " + c.b);
            EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, c.flags, c.a, c.lengthA, c.b, -1), c.expected);
            // Swapped, the answer turns round.
            const int swapped = CompareStringA(LOCALE_USER_DEFAULT, c.flags, c.b, -1, c.a, c.lengthA);
            // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so swapping the
            // strings maps 1 to 3 and keeps 2.
            EXPECT_EQ(swapped, 4 - c.expected);
        }
    };
    const std::vector<Case> everywhere {
        { "apple", -1, "Zebra", 0, CSTR_LESS_THAN },
        { "apple", -1, "Apple", 0, CSTR_LESS_THAN },
        { "apple", -1, "APPLE", NORM_IGNORECASE, CSTR_EQUAL },
        { "abcX", 3, "abc", 0, CSTR_EQUAL },
        { "ab", -1, "abc", 0, CSTR_LESS_THAN },
        { "", -1, "a", 0, CSTR_LESS_THAN },
    };
    {
        rtl::ScopedLocale c(rtl::LocaleFromSystem("C"));
        run(everywhere);
    }
    {
        const rtl::LocaleInfo german = rtl::LocaleFromSystem("de_DE.UTF-8");
        // The test needs the de_DE.UTF-8 locale installed and stops here otherwise.
        ASSERT_EQ(german.decimalSeparator, ",") << "the de_DE.UTF-8 locale is not installed (scripts/setup)";
        rtl::ScopedLocale de(german);
        run(everywhere);
        run({ { "\xC3\xA4pfel", -1, "Birne", 0, CSTR_LESS_THAN }, // äpfel
            { "\xC3\x84PFEL", -1, "\xC3\xA4pfel", NORM_IGNORECASE, CSTR_EQUAL } });
    }
    // A null string fails with 0.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "a", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Shell, OpenPassesTheFileAsOneArgumentToTheOpener)
{
    std::vector<std::vector<std::string>> started;
    // Each start is recorded and reported as successful.
    SetShellSpawner([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    const char* hostile = "https://example.org/a b;rm -rf ~ $(x) `y` 'z'";
    EXPECT_GT(ShellExecuteA(HWND(), "OPEN", hostile, nullptr, nullptr, SW_SHOWMAXIMIZED).raw(), 32u);
    // A null verb acts as "open", matched without case, and empty parameter and directory strings
    // are accepted.
    EXPECT_GT(ShellExecuteA(HWND(), nullptr, "doc.pdf", "", "", SW_SHOWNORMAL).raw(), 32u);
    ASSERT_EQ(started.size(), 2u);
    // The target reaches the spawner as a single argument, with no splitting or shell
    // interpretation.
    EXPECT_EQ(started[0], (std::vector<std::string> { "xdg-open", hostile }));
    EXPECT_EQ(started[1], (std::vector<std::string> { "xdg-open", "doc.pdf" }));

    // Other verbs and any parameters are refused as having no association; an empty file name is
    // refused as not found.
    EXPECT_EQ(ShellExecuteA(HWND(), "print", "doc.pdf", nullptr, nullptr, 1).raw(), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecuteA(HWND(), "open", "doc.pdf", "-x", nullptr, 1).raw(), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecuteA(HWND(), "open", "", nullptr, nullptr, 1).raw(), SE_ERR_FNF);
    SetShellSpawner([](const std::vector<std::string>&) { return false; });
    // When the spawner fails the result is 32 or less, and nothing is recorded.
    EXPECT_LE(ShellExecuteA(HWND(), "open", "x", nullptr, nullptr, 1).raw(), 32u);
    EXPECT_EQ(started.size(), 2u);
    SetShellSpawner(nullptr);
}

} // namespace
