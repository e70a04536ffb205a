#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// TDateTime: days since 30 December 1899 in the integer part, the time of day in the fraction.
// Before that day the integer part counts back and the fraction still runs forward: -1.25 is
// 29 December 1899, 06:00. Years 1 to 9999 of the Gregorian calendar.
namespace rtl {

using TDateTime = double;

bool IsLeapYear(int year) noexcept;
// 0 for a month outside 1..12.
int DaysInAMonth(int year, int month) noexcept;

bool TryEncodeDate(int year, int month, int day, TDateTime& date) noexcept;
// Raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) noexcept;
// Raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// Raise EConvertError for a value outside the years 1 to 9999 (or NaN).
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday, for any date in range (before 1900 too).
int DayOfWeek(TDateTime date);
// The same day of the month `months` later (or earlier), the day clamped to the month's length.
TDateTime IncMonth(TDateTime date, int months);

// The clock behind Now, Date and Time: local time as a TDateTime. Tests install their own.
using ClockSource = std::function<TDateTime()>;
void SetClock(ClockSource clock); // an empty source returns to the system clock
TDateTime Now();
TDateTime Date(); // today, midnight
TDateTime Time(); // the time of day only

class ScopedClock {
public:
    explicit ScopedClock(ClockSource clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    ClockSource previous_;
};

// Patterns: d dd ddd dddd (day, short/long name) ddddd dddddd (short/long date), m mm mmm mmmm
// (month; minutes right after h or hh), yy yyyy, h hh, n nn, s ss, z zzz, t tt (short/long time),
// c (short date and long time), am/pm a/p ampm (12-hour clock), / and : (the locale's separators),
// "..." and '...' literal. Letters in any case.
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string DateToStr(TDateTime date); // the locale's short date
std::string TimeToStr(TDateTime time); // the locale's long time
std::string DateTimeToStr(TDateTime value);

// Reads a date in the order of the locale's short date (day, month, year as numbers or month names,
// separated by any non-alphanumeric characters); a missing year is this year, two-digit years fall in
// 1950..2049. Raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& date);

} // namespace rtl
