#pragma once

// Dates as the classic calls see them: SYSTEMTIME, dates written in the locale's formats
// (GetDateFormatA) and the small VARIANT that converts between text and dates
// (VariantChangeType). Over the run time's locale service (rtl::CurrentLocale) and its date
// routines; every locale identifier answers the process's locale. Any thread.

#include "platform/base/LocaleInfo.h"
#include "platform/base/Types.h"
#include "platform/win/UxTheme.h" // HRESULT

#include <string>

namespace win {

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0; // 1..12
    WORD wDayOfWeek = 0; // 0 Sunday .. 6 Saturday; ignored on input
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

inline constexpr DWORD DATE_SHORTDATE = 0x00000001;
inline constexpr DWORD DATE_LONGDATE = 0x00000002;

// Writes the date (the current date for a null one) by `format` (a picture of d dd ddd dddd,
// M MM MMM MMMM, y yy yyyy and 'quoted' text; other characters are copied), or, without one, by
// the locale's short date (long date with DATE_LONGDATE). Answers as GetLocaleInfoA does; 0 with
// ERROR_INVALID_PARAMETER for a date that does not exist, ERROR_INSUFFICIENT_BUFFER for a short
// buffer, ERROR_INVALID_FLAGS for both date flags.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* format, char* data, int size);

// Days since 30 December 1899 with the time of day as the fraction (a VT_DATE), and back.
// FALSE for a date out of 1..9999 or fields out of range.
int SystemTimeToVariantTime(const SYSTEMTIME* time, double* variantTime);
int VariantTimeToSystemTime(double variantTime, SYSTEMTIME* time);

using VARTYPE = uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;

inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);

// The variant the date routines need: a number, a date or a text (UTF-8).
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    int32_t lVal = 0;
    double dblVal = 0; // VT_R8
    double date = 0; // VT_DATE
    std::string bstrVal; // VT_BSTR
};

// Converts source into dest (they may be one variant) as type vt. Text to VT_DATE reads the
// locale's order of day, month and year, month names, two-digit years (1950..2049) and an
// optional time (h:mm[:ss] with the locale's AM/PM); a VT_DATE becomes the locale's short date,
// followed by the long time when it has one. DISP_E_TYPEMISMATCH for text that is no date and
// for conversions this variant does not make; dest is then unchanged.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, uint16_t flags, VARTYPE vt);

} // namespace win
