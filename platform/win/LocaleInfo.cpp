/*
 * Answers GetLocaleInfoA from the process's current locale, whatever LCID is passed. LocaleText
 * maps an LCTYPE to a string or to nothing, and GetLocaleInfoA applies the size-query and buffer
 * rules to it.
 */
#include "platform/win/LocaleInfo.h"

#include "platform/rtl/Locale.h"
#include "platform/win/Kernel.h"

#include <cstring>
#include <optional>
#include <string>

namespace win {

namespace {

std::optional<std::string> LocaleText(const rtl::LocaleInfo& l, LCTYPE type)
{
    // LOCALE_SDAYNAME1 is taken as Monday, so it reads index 1 and LOCALE_SDAYNAME7 wraps to (6 +
    // 1) % 7 = 0, the table's Sunday.
    if (type >= LOCALE_SDAYNAME1 && type < LOCALE_SDAYNAME1 + 7)
        return l.longDayNames[(type - LOCALE_SDAYNAME1 + 1) % 7]; // the table starts on Sunday
    if (type >= LOCALE_SABBREVDAYNAME1 && type < LOCALE_SABBREVDAYNAME1 + 7)
        return l.shortDayNames[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7];
    if (type >= LOCALE_SMONTHNAME1 && type < LOCALE_SMONTHNAME1 + 12)
        return l.longMonthNames[type - LOCALE_SMONTHNAME1];
    if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12)
        return l.shortMonthNames[type - LOCALE_SABBREVMONTHNAME1];
    switch (type) {
    case LOCALE_SDECIMAL:
        return l.decimalSeparator;
    case LOCALE_STHOUSAND:
        return l.thousandSeparator;
    case LOCALE_SDATE:
        return l.dateSeparator;
    case LOCALE_STIME:
        return l.timeSeparator;
    case LOCALE_SSHORTDATE:
        return l.shortDateFormat;
    case LOCALE_SLONGDATE:
        return l.longDateFormat;
    case LOCALE_STIMEFORMAT:
        return l.longTimeFormat;
    case LOCALE_S1159:
        return l.timeAMString;
    case LOCALE_S2359:
        return l.timePMString;
    case LOCALE_IFIRSTDAYOFWEEK:
        // The first day of the week is returned as decimal digits.
        return std::to_string(l.firstDayOfWeek);
    case LOCALE_SNAME:
        return l.name;
    default:
        return std::nullopt;
    }
}

} // namespace

int GetLocaleInfoA(LCID, LCTYPE type, char* data, int size)
{
    const auto locale = rtl::CurrentLocale();
    const std::optional<std::string> text = LocaleText(*locale, type);
    if (!text) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // The count includes the terminating NUL, so "." needs 2. A size of 0 returns this count even
    // when data is null. A buffer that is too small gets nothing written and causes
    // ERROR_INSUFFICIENT_BUFFER.
    const int needed = static_cast<int>(text->size()) + 1;
    if (size == 0)
        return needed;
    if (!data || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, text->c_str(), static_cast<size_t>(needed));
    return needed;
}

} // namespace win
