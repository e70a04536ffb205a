#pragma once

// Calendar arithmetic on (year, month, day) and TDateTime values, and the two conversions between
// a date and its text in the user's locale, for the calendars and the date combo. Dates are days
// since 30 December 1899; NullDate stands for "no date". The calendars show years 1 to 9999:
// StepMonthInRange refuses a step out of them, so a held arrow or a scrolling list stops there.
//
// Pure functions; the text conversions read the process's locale. Any thread.

#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <string>

namespace barsextra {

using rtl::TDateTime;

inline constexpr TDateTime NullDate = -700000;
// 1 January 1 and 31 December 9999.
inline constexpr int64_t kdxBarMinDay = -693593;
inline constexpr int64_t kdxBarMaxDay = 2958465;

void DecMonth(int& year, int& month);
void IncMonth(int& year, int& month);
// Year moves by delta / 12 (truncating), the month by delta mod 12 with the carry into the year.
void ChangeMonth(int& year, int& month, int delta);
// As ChangeMonth, but only when the result lies in years 1 to 9999; false (and nothing changed)
// otherwise.
bool StepMonthInRange(int& year, int& month, int delta);
// 1 the year, 2 the month, 3 the day; -1 for any other selector.
int GetDatePart(int selector, TDateTime date);
bool IsLeapYear(int year);
int DaysPerMonth(int year, int month);
// The day clamped into the month.
int CheckDay(int year, int month, int day);
// The whole day number; a value a hair below midnight counts as the next day.
int64_t DateOf(TDateTime date);
// The day lies in years 1 to 9999.
bool IsDayInRange(int64_t day);
// The first day of the date's month.
TDateTime FirstDayOfMonth(TDateTime date);

// The text read as a date of the user's locale (dots count as blanks); NullDate when it is none.
TDateTime TextToDate(const std::string& text);
// The locale's short date; the empty text for NullDate and for a date outside years 1 to 9999.
std::string DateToText(TDateTime date);

} // namespace barsextra
