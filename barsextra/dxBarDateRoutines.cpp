/*
 * Date helpers for the bar date controls: month stepping with year carry, leap-aware month lengths
 * and day clamping, whole-day extraction and range checks, and conversion between dates and text.
 * The month functions change the caller's year and month in place through references. TextToDate
 * parses through the platform's variant conversion and gives NullDate on failure. DateToText
 * formats with the locale's short date, widened to four-digit years when needed so the text reads
 * back as the same date, or else falls back to the platform's date formatting.
 */
#include "barsextra/dxBarDateRoutines.h"

#include "platform/rtl/Arith.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locale.h"
#include "platform/win/DateFormat.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace barsextra {

namespace {

// Index 0 is what DaysPerMonth returns for a month outside 1..12; February holds 28 and
// DaysPerMonth adds the leap day.
constexpr int kDateDaysPerMonth[13] = { 1, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

bool DateIsReadable(TDateTime date)
{
    // Non-finite values are rejected before DateOf and the range check touch them.
    return std::isfinite(date) && IsDayInRange(DateOf(date));
}

// The locale's short date with every one- or two-digit year widened to four digits, or the empty
// text when its year is whole already. A two-digit year read back lands in the 1950-2049 window,
// so a date outside it would move on every re-read of the combo's text.
std::string ShortDateWithCentury()
{
    const std::string& pattern = rtl::CurrentLocale()->shortDateFormat;
    std::string out;
    bool widened = false;
    char quote = 0;
    // Quoted text is copied unchanged, so a y inside quotes is not taken as a year; the index
    // moves by hand because a run of y letters is consumed at once.
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == 'y' || c == 'Y') {
            size_t run = 1;
            while (i + run < pattern.size() && (pattern[i + run] == 'y' || pattern[i + run] == 'Y'))
                ++run;
            // For example, "d.M.yy" becomes "d.M.yyyy" and counts as widened, while "dd/MM/yyyy"
            // keeps its run of four and the function returns empty text.
            widened = widened || run <= 2;
            out += run <= 2 ? "yyyy" : pattern.substr(i, run);
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return widened ? out : std::string();
}

} // namespace

void DecMonth(int& year, int& month)
{
    if (month == 1) {
        --year;
        month = 12;
    } else {
        --month;
    }
}

void IncMonth(int& year, int& month)
{
    if (month == 12) {
        ++year;
        month = 1;
    } else {
        ++month;
    }
}

void ChangeMonth(int& year, int& month, int delta)
{
    // Division and remainder truncate toward zero, so a negative delta can leave m below 1 and
    // borrow a year: February 2020 with delta -14 gives year 2019, then m 0, then December 2018.
    year += delta / 12;
    int m = month + delta % 12;
    if (m < 1) {
        --year;
        m += 12;
    } else if (m > 12) {
        ++year;
        m -= 12;
    }
    month = m;
}

bool StepMonthInRange(int& year, int& month, int delta)
{
    // Works on copies, so the caller's year and month stay as they were when the step would leave
    // years 1 to 9999.
    int y = year, m = month;
    ChangeMonth(y, m, delta);
    if (y < 1 || y > 9999)
        return false;
    year = y;
    month = m;
    return true;
}

int GetDatePart(int selector, TDateTime date)
{
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(date, y, m, d);
    // Selector 1 is the year, 2 the month, 3 the day; any other gives -1.
    switch (selector) {
    case 1:
        return y;
    case 2:
        return m;
    case 3:
        return d;
    default:
        return -1;
    }
}

bool IsLeapYear(int year)
{
    // The Gregorian rule: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysPerMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return kDateDaysPerMonth[0];
    return kDateDaysPerMonth[month] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int CheckDay(int year, int month, int day)
{
    // For example, day 31 in April gives 30, and day 0 gives 1.
    return std::clamp(day, 1, DaysPerMonth(year, month));
}

int64_t DateOf(TDateTime date)
{
    // The small addition keeps a value that floating-point error left just below a whole day on
    // that day.
    return rtl::Trunc(date + 1e-11);
}

bool IsDayInRange(int64_t day)
{
    return day >= kdxBarMinDay && day <= kdxBarMaxDay;
}

TDateTime FirstDayOfMonth(TDateTime date)
{
    // Steps back day-of-month minus one days, so the 17th goes back 16 days; the result carries no
    // time of day.
    return static_cast<TDateTime>(DateOf(date) - (GetDatePart(3, date) - 1));
}

TDateTime TextToDate(const std::string& text)
{
    win::VARIANT v;
    v.vt = win::VT_BSTR;
    v.bstrVal = text;
    // Periods are passed to the conversion as spaces.
    std::replace(v.bstrVal.begin(), v.bstrVal.end(), '.', ' ');
    if (win::VariantChangeType(&v, &v, 0, win::VT_DATE) != win::S_OK)
        return NullDate;
    return v.date;
}

std::string DateToText(TDateTime date)
{
    if (date == NullDate || !DateIsReadable(date))
        return {};
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    rtl::DecodeDate(date, y, m, d);
    rtl::DecodeTime(date, h, n, s, ms);
    win::SYSTEMTIME st;
    st.wYear = static_cast<win::WORD>(y);
    st.wMonth = static_cast<win::WORD>(m);
    st.wDay = static_cast<win::WORD>(d);
    // The platform's weekday holds before 1899 too, where counting from day 1 does not.
    st.wDayOfWeek = static_cast<win::WORD>(rtl::DayOfWeek(date) - 1);
    st.wHour = static_cast<win::WORD>(h);
    st.wMinute = static_cast<win::WORD>(n);
    st.wSecond = static_cast<win::WORD>(s);
    st.wMilliseconds = static_cast<win::WORD>(ms);
    // A widened pattern goes through the library's formatting; the SYSTEMTIME above serves only
    // the platform call below.
    if (const std::string wide = ShortDateWithCentury(); !wide.empty())
        return rtl::FormatDateTime(wide, date);
    std::vector<char> buffer(100);
    int written = win::GetDateFormatA(0, 0, &st, nullptr, buffer.data(), static_cast<int>(buffer.size()));
    if (written == 0 && win::GetLastError() == win::ERROR_INSUFFICIENT_BUFFER) {
        // A locale whose short date is longer than the usual buffer still gets its text: an
        // empty one would read back as no date.
        const int needed = win::GetDateFormatA(0, 0, &st, nullptr, nullptr, 0);
        if (needed > 0) {
            buffer.resize(static_cast<size_t>(needed));
            written = win::GetDateFormatA(0, 0, &st, nullptr, buffer.data(), needed);
        }
    }
    // When every platform call fails, the text is empty.
    return written > 0 ? std::string(buffer.data()) : std::string();
}

} // namespace barsextra
