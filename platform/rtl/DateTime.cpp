/*
 * Converts between calendar fields, TDateTime numbers and text. A date is a day count from the
 * Unix epoch (DaysFromCivil, CivilFromDays) shifted by kUnixDelta, and a time is milliseconds over
 * a day. Now, Date and Time read one process-wide clock slot guarded by a mutex. SetClock or
 * ScopedClock replace that slot, and the system's local time is used when it is empty.
 * FormatDateTime walks its pattern token by token, recursing into the locale's own patterns, and
 * TryStrToDate splits text into numbers and month names and assigns them in the locale's
 * short-date order.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/Utf8.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// A TDateTime fraction times this gives the time of day in milliseconds.
constexpr int64_t kMsPerDay = 86400000;
// 30 December 1899 counted from 1 January 1970.
constexpr int64_t kUnixDelta = -25569;
// The first and last whole days of the supported range (1 January 0001 and 31 December 9999).
constexpr int64_t kMinDay = -693593;
constexpr int64_t kMaxDay = 2958465;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Starting the year in March puts the leap day last, so the day of the year needs no leap
    // test. January and February count as months 10 and 11 of the previous year.
    y -= m <= 2;
    // Eras of 400 years (146097 days each) repeat exactly; subtracting 399 floors the division for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Check: for 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and
    // 4*146097+135080-719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: splits a day count into an era, a year of the era and a March-based
// day of the year. It then maps the March-based months back to 1..12, moving January and February
// into the following year.
void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Gives the integer part as a day number, raising the "not a valid date" message for NaN or
// anything outside years 1..9999. Truncation toward zero matches the rule that -1.25 lies on day
// -1.
int64_t WholeDays(TDateTime value)
{
    const double whole = std::trunc(value);
    if (std::isnan(value) || whole < static_cast<double>(kMinDay) || whole > static_cast<double>(kMaxDay))
        throw EConvertError(Format(msg::InvalidDate, { FloatToStr(value) }));
    return static_cast<int64_t>(whole);
}

// Function-local statics are created on first use, so calls made from other static initializers
// find them ready.
std::mutex& ClockMutex()
{
    static std::mutex m;
    return m;
}
ClockSource& ClockSlot()
{
    static ClockSource c;
    return c;
}

// Local wall-clock time to the millisecond. A leap second (tm_sec 60) is held at 59, and a part
// that fails to encode stays 0.
TDateTime SystemNow()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm {};
    const time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &tm);
    TDateTime date = 0;
    TDateTime time = 0;
    TryEncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, date);
    TryEncodeTime(
        tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000), time);
    return date + time;
}

} // namespace

bool IsLeapYear(int year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) noexcept
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Every field is validated, the day against its own month, before converting; the origin day's
// count is -25569, which gives 0.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) noexcept
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    date = static_cast<double>(DaysFromCivil(year, month, day) - kUnixDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError(msg::DateEncodeError);
    return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) noexcept
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // Example: 18:00:00.000 is 64800000 ms, and dividing by kMsPerDay gives 0.75.
    time = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime t = 0;
    if (!TryEncodeTime(hour, min, sec, msec, t))
        throw EConvertError(msg::TimeEncodeError);
    return t;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
    CivilFromDays(WholeDays(date) + kUnixDelta, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec)
{
    if (!std::isfinite(time))
        throw EConvertError(Format(msg::InvalidTime, { FloatToStr(time) }));
    // Only the size of the fraction counts, so -1.25 and 1.25 both give 06:00. Rounding to whole
    // milliseconds can reach a full day, which the next check caps.
    int64_t ms = std::llround(std::fabs(time - std::trunc(time)) * kMsPerDay);
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1; // a hair below midnight stays on its own day
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime date)
{
    // 1 January 1970 was a Thursday; counting from it with a floored remainder stays right on
    // either side of 1899.
    const int64_t days = WholeDays(date) + kUnixDelta;
    // C++ % keeps the dividend's sign, so adding 7 and taking % again floors it. Day -1 gives 3,
    // which returns 4 (Wednesday).
    const int64_t fromSunday = ((days + 4) % 7 + 7) % 7;
    return static_cast<int>(fromSunday) + 1;
}

TDateTime IncMonth(TDateTime date, int months)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Months are counted from year 0 so one division splits them: January 31 of 2024 plus 1 gives
    // month 2, and the day clamps to 29. A total before year 1 or after 9999 makes EncodeDate
    // raise.
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    const int nd = std::min(d, DaysInAMonth(ny, nm));
    // The time of day is re-added using the date's sign convention: before day 0 it is subtracted,
    // so the fraction still runs forward.
    const double timeOfDay = std::fabs(date - std::trunc(date));
    const TDateTime day = EncodeDate(ny, nm, nd);
    return day < 0 ? day - timeOfDay : day + timeOfDay;
}

void SetClock(ClockSource clock)
{
    std::lock_guard lock(ClockMutex());
    ClockSlot() = std::move(clock);
}

// The source is copied under the lock and called outside it, so a clock that itself calls Now or
// SetClock does not deadlock on the non-recursive mutex.
TDateTime Now()
{
    ClockSource clock;
    {
        std::lock_guard lock(ClockMutex());
        clock = ClockSlot();
    }
    return clock ? clock() : SystemNow();
}

TDateTime Date()
{
    // trunc keeps the integer part, which is the day on either side of day 0.
    return std::trunc(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::trunc(now);
}

// Stores the old source for the destructor to put back. Nested scopes must end in reverse order of
// creation for each one to restore the source that was active before it.
ScopedClock::ScopedClock(ClockSource clock)
{
    std::lock_guard lock(ClockMutex());
    previous_ = std::exchange(ClockSlot(), std::move(clock));
}

ScopedClock::~ScopedClock()
{
    std::lock_guard lock(ClockMutex());
    ClockSlot() = std::move(previous_);
}

// --- FormatDateTime ---

namespace {

std::string Two(int v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view word)
{
    // The remaining length is checked first, so a word longer than what is left never matches.
    return s.size() - pos >= word.size() && SameText(s.substr(pos, word.size()), word);
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Whether an am/pm marker appears outside quotes anywhere in the pattern.
bool HasAmPm(std::string_view f)
{
    // A quote opens a literal that only the same quote character closes; an unclosed quote hides
    // the rest of the pattern.
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (quote) {
            if (f[i] == quote)
                quote = 0;
            continue;
        }
        if (f[i] == '"' || f[i] == '\'') {
            quote = f[i];
            continue;
        }
        if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p")
            || StartsWithNoCase(f, i, "ampm"))
            return true;
    }
    return false;
}

// Recurses with depth+1 into the locale's patterns for ddddd, dddddd, t, tt and c, so at most two
// nested levels are expanded.
void Append(std::string& out, std::string_view format, TDateTime value, const LocaleInfo& loc, int depth)
{
    if (depth > 2)
        return; // locale patterns that name each other cannot loop
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // Both decodes run first, so a value outside years 1..9999 raises even when the pattern shows
    // only a time.
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    const bool twelve = HasAmPm(format);
    // Set by h or hh and cleared by every other letter token, while literal characters leave it
    // alone: in "hh:mm" the ':' keeps it set, so mm prints minutes.
    bool afterHour = false;
    size_t i = 0;
    auto run = [&](char c) { // length of a run of one letter, case-insensitive
        size_t n = 0;
        while (i + n < format.size() && Lower(format[i + n]) == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lc = Lower(c);
        if (c == '"' || c == '\'') {
            // Text between quotes is copied unchanged; with no closing quote the rest of the
            // pattern is copied and the loop ends.
            const size_t end = format.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // These checks run before the letter switch, so the m in am/pm is not read as a month.
        if (StartsWithNoCase(format, i, "am/pm")) {
            // The marker's own case decides the text's: "AM/PM" gives "PM", "am/pm" gives "pm".
            const bool upper = format[i] == 'A';
            out += hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (StartsWithNoCase(format, i, "a/p")) {
            const bool upper = format[i] == 'A';
            out += hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        if (StartsWithNoCase(format, i, "ampm")) {
            out += hour < 12 ? loc.timeAMString : loc.timePMString;
            i += 4;
            continue;
        }
        switch (lc) {
        case 'd': {
            const size_t n = run('d');
            i += n;
            // The run length picks the field. d and dd give the day number; ddd and dddd give a
            // day name, where DayOfWeek 1 (Sunday) indexes element 0. Five d's give the short date
            // and six or more the long date.
            if (n == 1)
                out += std::to_string(day);
            else if (n == 2)
                out += Two(day);
            else if (n == 3)
                out += loc.shortDayNames[static_cast<size_t>(DayOfWeek(value) - 1)];
            else if (n == 4)
                out += loc.longDayNames[static_cast<size_t>(DayOfWeek(value) - 1)];
            else if (n == 5)
                Append(out, loc.shortDateFormat, value, loc, depth + 1);
            else
                Append(out, loc.longDateFormat, value, loc, depth + 1);
            afterHour = false;
            continue;
        }
        case 'm': {
            const size_t n = run('m');
            i += n;
            // After an hour, m and mm print minutes; mmm and longer still print month names.
            if (afterHour && n <= 2) {
                out += n == 1 ? std::to_string(minute) : Two(minute);
            } else if (n == 1) {
                out += std::to_string(month);
            } else if (n == 2) {
                out += Two(month);
            } else if (n == 3) {
                out += loc.shortMonthNames[static_cast<size_t>(month - 1)];
            } else {
                out += loc.longMonthNames[static_cast<size_t>(month - 1)];
            }
            afterHour = false;
            continue;
        }
        case 'y': {
            const size_t n = run('y');
            i += n;
            // yy gives the year modulo 100 in two digits (2024 gives "24"); three or more y's give
            // at least four digits.
            if (n <= 2)
                out += Two(year % 100);
            else {
                std::string y = std::to_string(year);
                while (y.size() < 4)
                    y.insert(y.begin(), '0');
                out += y;
            }
            afterHour = false;
            continue;
        }
        case 'h': {
            const size_t n = run('h');
            i += n;
            int h = hour;
            // With any am/pm marker in the pattern, hours 0 and 12 print as 12, and 13..23 as
            // 1..11.
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? std::to_string(h) : Two(h);
            afterHour = true;
            continue;
        }
        case 'n': {
            const size_t n = run('n');
            i += n;
            out += n == 1 ? std::to_string(minute) : Two(minute);
            afterHour = false;
            continue;
        }
        case 's': {
            const size_t n = run('s');
            i += n;
            out += n == 1 ? std::to_string(second) : Two(second);
            afterHour = false;
            continue;
        }
        case 'z': {
            const size_t n = run('z');
            i += n;
            // z gives milliseconds unpadded; zz and longer pad to three digits, so 5 gives "005".
            if (n == 1) {
                out += std::to_string(msec);
            } else {
                std::string z = std::to_string(msec);
                while (z.size() < 3)
                    z.insert(z.begin(), '0');
                out += z;
            }
            afterHour = false;
            continue;
        }
        case 't': {
            const size_t n = run('t');
            i += n;
            Append(out, n == 1 ? loc.shortTimeFormat : loc.longTimeFormat, value, loc, depth + 1);
            afterHour = false;
            continue;
        }
        case 'c': {
            ++i;
            Append(out, loc.shortDateFormat, value, loc, depth + 1);
            // The time is added only when the value has a fraction, so a bare date prints just the
            // short date.
            if (value != std::trunc(value)) {
                out += ' ';
                Append(out, loc.longTimeFormat, value, loc, depth + 1);
            }
            afterHour = false;
            continue;
        }
        default:
            break;
        }
        // Any other character, unrecognised letters included, is copied as it stands, except the
        // two separators.
        if (c == '/')
            out += loc.dateSeparator;
        else if (c == ':')
            out += loc.timeSeparator;
        else
            out += c;
        ++i;
    }
}

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    const auto loc = CurrentLocale();
    std::string out;
    // An empty pattern means c: the short date, plus the long time when there is a time of day.
    if (format.empty())
        format = "c";
    Append(out, format, value, *loc, 0);
    return out;
}

std::string DateToStr(TDateTime date)
{
    return FormatDateTime("ddddd", date);
}

std::string TimeToStr(TDateTime time)
{
    return FormatDateTime("tt", time);
}

std::string DateTimeToStr(TDateTime value)
{
    return FormatDateTime("c", value);
}

bool TryStrToDate(std::string_view text, TDateTime& date)
{
    const auto loc = CurrentLocale();
    // The order of day, month and year in the short date pattern.
    std::string order;
    for (char c : loc->shortDateFormat) {
        const char l = Lower(c);
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order += l;
    }
    // Each letter's first appearance counts: "dd/mm/yyyy" gives "dmy". A pattern lacking any of
    // the three falls back to month, day, year.
    if (order.size() != 3)
        order = "mdy";

    struct Part {
        int number = -1;
        int month = 0; // from a month name
        size_t digits = 0;
    };
    std::vector<Part> parts;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9') {
            Part p;
            p.number = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Every digit is counted, but only the first six go into the number, so a long run
                // cannot overflow int.
                if (p.digits < 6)
                    p.number = p.number * 10 + (text[i] - '0');
                ++p.digits;
                ++i;
            }
            parts.push_back(p);
        } else if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            size_t start = i;
            while (i < text.size()
                && (static_cast<unsigned char>(text[i]) >= 0x80
                    || ((text[i] | 0x20) >= 'a' && (text[i] | 0x20) <= 'z')))
                ++i;
            const std::string_view word = text.substr(start, i - start);
            Part p;
            for (int m = 0; m < 12 && p.month == 0; ++m)
                if (AnsiSameText(word, loc->longMonthNames[static_cast<size_t>(m)])
                    || AnsiSameText(word, loc->shortMonthNames[static_cast<size_t>(m)]))
                    p.month = m + 1;
            if (p.month == 0) {
                // A day name may stand in front; anything else is no date.
                bool dayName = false;
                for (int d = 0; d < 7; ++d)
                    dayName = dayName || AnsiSameText(word, loc->longDayNames[static_cast<size_t>(d)])
                        || AnsiSameText(word, loc->shortDayNames[static_cast<size_t>(d)]);
                if (!dayName)
                    return false;
                // A day name is dropped without adding a part, so "Monday 5 March" reads like "5
                // March".
                continue;
            }
            parts.push_back(p);
        } else {
            ++i;
        }
    }
    // Only two or three fields are accepted; with two, the year comes from the clock below.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int year = -1, month = -1, day = -1;
    size_t yearDigits = 0;
    std::string fieldOrder = order;
    if (parts.size() == 2)
        fieldOrder.erase(fieldOrder.find('y'), 1);
    // A month given by name fixes the month; the numbers fill the other fields in order.
    size_t namedAt = parts.size();
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k].month)
            namedAt = k;
    // Example with order "dmy": "5 March 24" has month 3 by name and rest "dy", so 5 is the day
    // and 24 the year, giving 2024-03-05. A second month name fails.
    if (namedAt != parts.size()) {
        month = parts[namedAt].month;
        std::string rest = fieldOrder;
        rest.erase(rest.find('m'), 1);
        size_t r = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            if (k == namedAt)
                continue;
            if (parts[k].month)
                return false;
            if (rest[r++] == 'd') {
                day = parts[k].number;
            } else {
                year = parts[k].number;
                yearDigits = parts[k].digits;
            }
        }
    } else {
        // Without a month name, each number takes the next field of the order, and a field of more
        // than four digits fails. With "mdy", "12/31/99" gives month 12, day 31, year 99.
        for (size_t k = 0; k < parts.size(); ++k) {
            const char f = fieldOrder[k];
            if (parts[k].digits > 4)
                return false;
            if (f == 'y') {
                year = parts[k].number;
                yearDigits = parts[k].digits;
            } else {
                (f == 'd' ? day : month) = parts[k].number;
            }
        }
    }
    if (year < 0) {
        int y = 0, m = 0, d = 0;
        // Date() goes through the installed clock, so a test clock also decides the missing year.
        DecodeDate(Date(), y, m, d);
        year = y;
    } else if (yearDigits <= 2) {
        // Only one- and two-digit years are widened: 49 becomes 2049 and 50 becomes 1950; three or
        // four digits stand as written.
        year += year < 50 ? 2000 : 1900;
    }
    // The final range check happens here, so 31 February or month 13 fails.
    return TryEncodeDate(year, month, day, date);
}

TDateTime StrToDate(std::string_view text)
{
    TDateTime d = 0;
    if (!TryStrToDate(text, d))
        throw EConvertError(Format(msg::InvalidDate, { text }));
    return d;
}

} // namespace rtl
