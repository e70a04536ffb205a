#pragma once

// The locale's texts by the classic information types, over the run time's locale service
// (rtl::CurrentLocale). There is one locale per process: every locale identifier answers it.

#include "platform/base/Types.h"

namespace win {

using LCID = DWORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
inline constexpr LCTYPE LOCALE_SDATE = 0x001D;
inline constexpr LCTYPE LOCALE_STIME = 0x001E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;
inline constexpr LCTYPE LOCALE_S1159 = 0x0028;
inline constexpr LCTYPE LOCALE_S2359 = 0x0029;
inline constexpr LCTYPE LOCALE_SDAYNAME1 = 0x002A; // Monday; ..7 is Sunday
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x0031;
inline constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x0038; // January; ..12
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x0044;
inline constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C; // "0" Monday .. "6" Sunday
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
inline constexpr LCTYPE LOCALE_SNAME = 0x005C;

inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;

// Copies the text with its terminator into data and answers the characters written (terminator
// included). With size 0 answers the size needed and writes nothing. 0 on failure: an unknown
// type (ERROR_INVALID_FLAGS), a buffer too small (ERROR_INSUFFICIENT_BUFFER) or a null buffer
// with a size (ERROR_INVALID_PARAMETER).
int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int size);

inline constexpr DWORD NORM_IGNORECASE = 0x00000001;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// Compares two UTF-8 texts in the order of the locale's collation (glibc's, for the locale in
// force), NORM_IGNORECASE without regard to case; other flags are accepted and change nothing.
// A length of -1 reads up to the terminator. Where the locale is the C locale, or collates two
// different texts as equal, letters compare alphabetically and then lower case before upper.
// Answers CSTR_*, or 0 with ERROR_INVALID_PARAMETER for a null text.
int CompareStringA(LCID locale, DWORD flags, const char* a, int lengthA, const char* b, int lengthB);

} // namespace win
