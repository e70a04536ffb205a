/*
 * Converts between SYSTEMTIME, variant dates (rtl::TDateTime day numbers with the time as a
 * fraction) and text in the current locale. GetDateFormatA turns a classic date picture into
 * FormatDateTime's notation with PictureToPattern, formats it, and returns it through CopyOut's
 * buffer rules. VariantChangeType handles a small set of conversions to and from VT_DATE. Text is
 * read by ReadDateTime, which cuts off a trailing time for ReadTime and passes the rest to
 * rtl::TryStrToDate.
 */
#include "platform/win/DateFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locale.h"
#include "platform/base/Kernel.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace win {

namespace {

// A picture of the classic notation in FormatDateTime's: M is the month, and everything that
// is not a date letter is quoted so that it is copied as it stands.
std::string PictureToPattern(std::string_view picture)
{
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // 'abc' becomes "abc", two quotes in a row ('') become a quoted apostrophe, and a quote
        // with no partner takes the rest of the picture as text.
        if (c == '\'') {
            const size_t end = picture.find('\'', i + 1);
            const std::string_view text
                = picture.substr(i + 1, (end == std::string_view::npos ? picture.size() : end) - i - 1);
            out += '"';
            out += text.empty() && end == i + 1 ? std::string_view("'") : text;
            out += '"';
            i = end == std::string_view::npos ? picture.size() : end + 1;
            continue;
        }
        // Runs of the same character are handled as a unit, so "dd/MM/yyyy" becomes
        // dd"/"mm"/"yyyy.
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == 'd' || c == 'M' || c == 'y') {
            const char letter = c == 'M' ? 'm' : c;
            size_t n = run;
            if (c == 'y')
                n = run <= 2 ? 2 : 4; // y and yy: two digits; yyy and more: the whole year
            else if (n > 4)
                n = 4;
            out.append(n, letter);
        } else if (c == '"') {
            // A double quote cannot be copied inside double quotes, so it is wrapped in single
            // quotes instead.
            out += "'\"'";
        } else {
            // Every other character, including time letters, is quoted and so copied as it stands.
            out += '"';
            out.append(run, c);
            out += '"';
        }
        i += run;
    }
    return out;
}

int CopyOut(const std::string& text, char* data, int size)
{
    // The count includes the terminator: "abc" needs 4.
    const int needed = static_cast<int>(text.size()) + 1;
    // A size of zero only asks for the needed count and writes nothing.
    if (size == 0)
        return needed;
    if (!data || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A buffer that is too small is left untouched.
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

// h:mm[:ss] with an optional AM/PM after it; nullopt when the text is something else.
std::optional<double> ReadTime(std::string_view text)
{
    const auto loc = rtl::CurrentLocale();
    int fields[3] = { 0, 0, 0 };
    int count = 0;
    size_t i = 0;
    // Reads up to three fields of at most three digits each, separated by ':' or the locale's time
    // separator.
    while (i < text.size() && count < 3) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        int value = 0, digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 3)
            value = value * 10 + (text[i++] - '0'), ++digits;
        fields[count++] = value;
        if (i < text.size() && (text[i] == ':' || text.substr(i, loc->timeSeparator.size()) == loc->timeSeparator))
            i += text[i] == ':' ? 1 : loc->timeSeparator.size();
        else
            break;
    }
    // An hour and a minute are required; a bare "14" fails.
    if (count < 2)
        return std::nullopt;
    // Whatever follows the numbers is trimmed and may only be an AM/PM marker.
    std::string rest(text.substr(i));
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.erase(rest.begin());
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
    int hour = fields[0];
    auto same = [](const std::string& a, const std::string& b) {
        return !a.empty() && a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (!rest.empty()) {
        const bool pm = same(rest, loc->timePMString) || same(rest, "PM");
        const bool am = same(rest, loc->timeAMString) || same(rest, "AM");
        // A marker requires an hour from 1 to 12, so "13:00 PM" fails.
        if ((!pm && !am) || hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM maps to 0, 12 PM stays 12, and 3 PM becomes 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    rtl::TDateTime t = 0;
    // Out-of-range fields such as 25:00 or 10:75 fail here.
    if (!rtl::TryEncodeTime(hour, fields[1], fields[2], 0, t))
        return std::nullopt;
    return t;
}

// The locale's date, optionally followed by a time.
std::optional<double> ReadDateTime(std::string_view text)
{
    // The time starts at the number in front of the first time separator.
    size_t colon = text.find(':');
    const auto loc = rtl::CurrentLocale();
    // The locale's separator is looked for only when the text has no ':'.
    if (colon == std::string_view::npos && loc->timeSeparator != ":" && !loc->timeSeparator.empty())
        colon = text.find(loc->timeSeparator);
    std::string_view datePart = text;
    double time = 0;
    if (colon != std::string_view::npos) {
        // Backs up over the digits before the separator, so in "x 14:05" the time starts at "14"
        // and the date part is "x ".
        size_t start = colon;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
            --start;
        const auto t = ReadTime(text.substr(start));
        if (!t)
            return std::nullopt;
        time = *t;
        datePart = text.substr(0, start);
    }
    rtl::TDateTime date = 0;
    if (!rtl::TryStrToDate(datePart, date))
        return std::nullopt;
    // Without a time, time stays 0 and the date is returned as parsed.
    return date < 0 ? date - time : date + time;
}

} // namespace

int SystemTimeToVariantTime(const SYSTEMTIME* st, double* variantTime)
{
    if (!st || !variantTime)
        return FALSE;
    // Date and time are encoded separately and then joined; day -1 at 06:00 (0.25) gives -1.25,
    // not -0.75.
    rtl::TDateTime date = 0, time = 0;
    if (st->wYear < 1 || st->wYear > 9999 || !rtl::TryEncodeDate(st->wYear, st->wMonth, st->wDay, date)
        || !rtl::TryEncodeTime(st->wHour, st->wMinute, st->wSecond, st->wMilliseconds, time))
        return FALSE;
    // Before 1899 the fraction still counts forward in the day: the sign belongs to the days.
    *variantTime = date < 0 ? date - time : date + time;
    return TRUE;
}

int VariantTimeToSystemTime(double variantTime, SYSTEMTIME* st)
{
    // Null output, NaN, infinities and values outside the accepted span all fail without writing.
    if (!st || !std::isfinite(variantTime) || variantTime < -693594.0 || variantTime >= 2958466.0)
        return FALSE;
    int y, m, d, h, n, s, ms;
    rtl::DecodeDate(variantTime, y, m, d);
    rtl::DecodeTime(variantTime, h, n, s, ms);
    *st = SYSTEMTIME { static_cast<WORD>(y), static_cast<WORD>(m), static_cast<WORD>(rtl::DayOfWeek(variantTime) - 1),
        static_cast<WORD>(d), static_cast<WORD>(h), static_cast<WORD>(n), static_cast<WORD>(s), static_cast<WORD>(ms) };
    return TRUE;
}

int GetDateFormatA(LCID, DWORD flags, const SYSTEMTIME* date, const char* format, char* data, int size)
{
    // Asking for both the short and the long date at once is rejected.
    if ((flags & DATE_SHORTDATE) && (flags & DATE_LONGDATE)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    rtl::TDateTime value = 0;
    if (date) {
        // Only the year, month and day are used; the time fields are ignored, and a null date
        // means today.
        if (date->wYear < 1 || date->wYear > 9999 || !rtl::TryEncodeDate(date->wYear, date->wMonth, date->wDay, value)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    } else {
        value = rtl::Date();
    }
    const auto loc = rtl::CurrentLocale();
    // An explicit picture wins; otherwise the locale's long format is used with DATE_LONGDATE, and
    // its short format in every other case. The LCID is ignored.
    const std::string pattern = format ? PictureToPattern(format)
        : (flags & DATE_LONGDATE)      ? loc->longDateFormat
                                       : loc->shortDateFormat;
    return CopyOut(rtl::FormatDateTime(pattern, value), data, size);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, uint16_t, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    VARIANT out;
    out.vt = vt;
    // Same type: the whole variant is copied unchanged.
    if (source->vt == vt) {
        out = *source;
    } else if (vt == VT_DATE && source->vt == VT_BSTR) {
        const auto d = ReadDateTime(source->bstrVal);
        if (!d)
            return DISP_E_TYPEMISMATCH;
        out.date = *d;
    } else if (vt == VT_DATE && (source->vt == VT_R8 || source->vt == VT_I4)) {
        // Numbers are taken directly as day values, so 1.5 is day 1 at noon.
        out.date = source->vt == VT_R8 ? source->dblVal : source->lVal;
    } else if (vt == VT_BSTR && source->vt == VT_DATE) {
        SYSTEMTIME st;
        if (!VariantTimeToSystemTime(source->date, &st))
            return DISP_E_TYPEMISMATCH;
        out.bstrVal = rtl::DateToStr(source->date);
        // The time is added only when hour, minute or second is set; milliseconds alone do not add
        // it.
        if (st.wHour || st.wMinute || st.wSecond)
            out.bstrVal += " " + rtl::TimeToStr(source->date);
    } else if (vt == VT_R8 && source->vt == VT_DATE) {
        out.dblVal = source->date;
    } else if (vt > VT_BSTR) {
        return DISP_E_BADVARTYPE;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    *dest = std::move(out);
    return S_OK;
}

} // namespace win
