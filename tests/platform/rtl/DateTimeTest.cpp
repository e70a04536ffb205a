/*
 * Tests the date and time routines on serial day numbers, where 0 is 30 Dec 1899, whole days count
 * away from it and the fraction is the time of day. A table of known dates checks encoding,
 * decoding and day of week. Later tests cover invalid input, month arithmetic, the replaceable
 * clock, formatting and parsing, all under the fixture's default locale unless a test installs its
 * own.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DateTime : public ::testing::Test {
protected:
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
};

TEST_F(DateTime, EncodeAndDecodeAcrossTheCalendar)
{
    const struct {
        int y, m, d;
        double serial;
        int dayOfWeek; // 1 = Sunday
    } cases[] = {
        { 1899, 12, 30, 0, 7 },
        { 1899, 12, 29, -1, 6 },
        { 1900, 1, 1, 2, 2 },
        { 1900, 3, 1, 61, 5 }, // 1900 is no leap year
        { 1815, 6, 18, -30876, 1 },
        { 1776, 7, 4, -45103, 5 },
        { 2000, 2, 29, 36585, 3 },
        { 2026, 12, 12, 46368, 7 },
        { 1, 1, 1, -693593, 2 },
        { 9999, 12, 31, 2958465, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const rtl::TDateTime d = rtl::EncodeDate(c.y, c.m, c.d);
        EXPECT_EQ(d, c.serial);
        int y = 0, m = 0, day = 0;
        // Adds three quarters of a day away from zero, so the date must come from the whole-day
        // part alone: -1 becomes -1.75, which must still decode to 29 Dec 1899 and not to the day
        // before.
        rtl::DecodeDate(d < 0 ? d - 0.75 : d + 0.75, y, m, day);
        // Packs each date into one number so a failure shows the whole date; 1899-12-30 becomes
        // 18991230.
        EXPECT_EQ(y * 10000 + m * 100 + day, c.y * 10000 + c.m * 100 + c.d);
        EXPECT_EQ(rtl::DayOfWeek(d), c.dayOfWeek);
        EXPECT_EQ(rtl::DayOfWeek(d < 0 ? d - 0.5 : d + 0.5), c.dayOfWeek);
    }
    // Before the epoch the fraction still counts forward: -1.25 is 29 Dec 1899, 06:00.
    int h = 0, n = 0, s = 0, ms = 0;
    rtl::DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    rtl::DecodeTime(rtl::EncodeTime(23, 59, 59, 999), h, n, s, ms);
    // The same packing for a time: 23:59:59.999 gives 235959999, so the last millisecond must
    // survive the round trip.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
    rtl::DecodeTime(0.99999999999, h, n, s, ms); // a hair below midnight stays on its day
    EXPECT_EQ(h, 23);
}

TEST_F(DateTime, BadDatesAndTimesRaiseConvertErrors)
{
    // Feb 29 is refused in 2023 and in 1900, and years 0 and 10000 fall outside 1 to 9999; months
    // 0 and 13, day 0 and 31 Apr are out of range too.
    const struct {
        int y, m, d;
    } badDates[] = { { 2023, 2, 29 }, { 1900, 2, 29 }, { 2024, 13, 1 }, { 2024, 0, 1 }, { 2024, 4, 31 },
        { 0, 1, 1 }, { 10000, 1, 1 }, { 2024, 1, 0 } };
    for (const auto& c : badDates) {
        try {
            rtl::EncodeDate(c.y, c.m, c.d);
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_THROW(rtl::EncodeTime(24, 0, 0, 0), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(0, 60, 0, 0), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(0, 0, 0, 1000), rtl::EConvertError);
    int y = 0, m = 0, d = 0;
    // 1e10 lies far past 2958465, the serial of 31 Dec 9999, and NaN is no day at all.
    EXPECT_THROW(rtl::DecodeDate(1e10, y, m, d), rtl::EConvertError);
    EXPECT_THROW(rtl::DecodeDate(std::nan(""), y, m, d), rtl::EConvertError);
    EXPECT_THROW(rtl::DayOfWeek(-1e7), rtl::EConvertError);
}

TEST_F(DateTime, IncMonthClampsTheDay)
{
    // One month after 31 Jan lands on the last day of February, which is 29 in the leap year 2024;
    // 13 months before 31 Mar 2024 is Feb 2023, clamped to 28; the third check shows that the time
    // of day is carried over.
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 1, 31), 1), rtl::EncodeDate(2024, 2, 29));
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 3, 31), -13), rtl::EncodeDate(2023, 2, 28));
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 12, 15) + 0.5, 1), rtl::EncodeDate(2025, 1, 15) + 0.5);
}

TEST_F(DateTime, TheClockIsInjectable)
{
    const rtl::TDateTime fixed = rtl::EncodeDate(2026, 12, 12) + rtl::EncodeTime(8, 5, 0, 0);
    {
        // While the ScopedClock lives, Now, Date and Time all read the injected function; Date
        // keeps only the whole day and Time only the fraction.
        rtl::ScopedClock clock([&] { return fixed; });
        EXPECT_EQ(rtl::Now(), fixed);
        EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2026, 12, 12));
        EXPECT_NEAR(rtl::Time(), rtl::EncodeTime(8, 5, 0, 0), 1e-9);
    }
    EXPECT_GT(rtl::Now(), rtl::EncodeDate(2020, 1, 1)); // the system clock again
}

TEST_F(DateTime, FormatDateTimePatterns)
{
    // The cases show that the length of a run of d, m or y picks the form, that am/pm markers
    // switch to a 12-hour hour and keep their case, that ddddd and t expand to the locale's short
    // forms and that c joins short date and long time.
    const rtl::TDateTime t = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 7, 9, 45);
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        { "ddd ", "Tue " },
        { "dddd d mmmm yyyy", "Tuesday 5 March 2024" },
        { "dd/mm/yy", "05/03/24" },
        { "mmm m", "Mar 3" },
        { "hh:nn:ss.zzz", "14:07:09.045" },
        { "h:mm", "14:07" }, // m right after h is the minute
        { "h:mm am/pm", "2:07 pm" },
        { "hh:nn AM/PM", "02:07 PM" },
        { "hh AMPM", "02 PM" },
        { "H:N:S A/P", "2:7:9 P" },
        { "ddddd", "03/05/24" },
        { "t", "14:07" },
        { "c", "03/05/24 14:07:09" },
        { "'day' d \"of\" m", "day 5 of 3" },
        { "yyyy-mm-dd", "2024-03-05" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::FormatDateTime(c.format, t), c.text) << c.format;
    EXPECT_EQ(rtl::FormatDateTime("c", rtl::EncodeDate(2024, 3, 5)), "03/05/24");
    EXPECT_EQ(rtl::FormatDateTime("ddd d mmm yyyy", -45103), "Thu 4 Jul 1776");

    rtl::LocaleInfo german;
    // The date separator replaces each '/' of the short date pattern; name arrays are zero-based
    // from Sunday and January, so Tuesday reads Di and entry 2 of the month names is March.
    german.dateSeparator.assign(1, '.');
    german.shortDateFormat = "dd/mm/yyyy";
    german.shortDayNames = { "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa" };
    german.longMonthNames[2] = "März";
    rtl::ScopedLocale scoped(german);
    EXPECT_EQ(rtl::DateToStr(t), "05.03.2024");
    EXPECT_EQ(rtl::FormatDateTime("ddd d mmmm", t), "Di 5 März");
}

TEST_F(DateTime, StrToDateReadsTheLocaleOrder)
{
    // Fixing the clock at 12 Dec 2026 supplies the year when the text leaves it out, as in 3/5.
    rtl::ScopedClock clock([] { return rtl::EncodeDate(2026, 12, 12); });
    // Under the default month-first order, blanks work as separators as well as '/', two-digit
    // years widen (24 to 2024, 99 to 1999) and a month may be given by name.
    EXPECT_EQ(rtl::StrToDate("3/5/2024"), rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(rtl::StrToDate("3/5/24"), rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(rtl::StrToDate("12 31 99"), rtl::EncodeDate(1999, 12, 31));
    EXPECT_EQ(rtl::StrToDate("3/5"), rtl::EncodeDate(2026, 3, 5));
    EXPECT_EQ(rtl::StrToDate("March 5 2024"), rtl::EncodeDate(2024, 3, 5));
    rtl::LocaleInfo dmy;
    dmy.shortDateFormat = "dd.mm.yyyy";
    rtl::ScopedLocale scoped(dmy);
    // With a day-first short date pattern the same digits read as 5 March.
    EXPECT_EQ(rtl::StrToDate("05 03 2024"), rtl::EncodeDate(2024, 3, 5));
    for (const char* bad : { "", "5", "31.2.2024", "x.y.z", "1.2.3.4", "5.3.20245", "Someday 5 3 2024" }) {
        try {
            rtl::StrToDate(bad);
            ADD_FAILURE() << bad;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), rtl::Format("'%s' is not a valid date", { bad }));
        }
    }
}

} // namespace
