/*
 * Answers locale texts and string comparisons from the process's current runtime locale, whatever
 * locale identifier a caller passes. GetLocaleInfoA maps an information type to one field of
 * rtl::LocaleInfo and copies that field with its terminator. CompareStringA converts both texts to
 * wide characters and collates them with a glibc locale made for the current locale's name, then
 * breaks ties with the runtime's own comparison. The glibc locales are cached by name for the life
 * of the process.
 */
#include "platform/base/LocaleInfo.h"

#include "platform/rtl/Locale.h"
#include "platform/base/Kernel.h"

#include "platform/rtl/Utf8.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace win {

namespace {

// glibc's collation for a locale name, made once per name and kept for the process; none for the
// C locale or a locale that is not installed.
struct Collations {
    std::mutex mutex;
    // A failed newlocale is stored too, as a null entry, so a locale that is not installed is not
    // looked up again; the destructor frees only the real ones.
    std::map<std::string, locale_t> made;
    Collations() = default;
    Collations(const Collations&) = delete;
    Collations& operator=(const Collations&) = delete;
    ~Collations()
    {
        for (auto& [name, loc] : made)
            if (loc != static_cast<locale_t>(nullptr))
                freelocale(loc);
    }
};

locale_t CollationOf(const std::string& name)
{
    static Collations collations;
    // These names get no glibc locale, so the caller falls back to the runtime comparison; this
    // check is made before the lock is taken.
    if (name.empty() || name == "C" || name == "POSIX")
        return static_cast<locale_t>(nullptr);
    std::lock_guard lock(collations.mutex);
    auto it = collations.made.find(name);
    if (it == collations.made.end())
        it = collations.made
                 .emplace(name, newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr)))
                 .first;
    return it->second;
}

std::wstring Wide(std::string_view text, bool fold)
{
    std::wstring out;
    for (size_t pos = 0; pos < text.size();) {
        // Decodes one UTF-8 character and advances pos; with folding, each character is lowered
        // before collation.
        const char32_t c = rtl::DecodeChar(text, pos);
        out.push_back(static_cast<wchar_t>(fold ? rtl::CharLower(c) : c));
    }
    return out;
}

std::optional<std::string> LocaleText(const rtl::LocaleInfo& l, LCTYPE type)
{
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
        // The number is answered as decimal text.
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
    // Counts bytes plus one for the terminator, so a one-character separator needs 2.
    const int needed = static_cast<int>(text->size()) + 1;
    // The size query is answered before the buffer is checked, so data may be null here.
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

int CompareStringA(LCID, DWORD flags, const char* a, int lengthA, const char* b, int lengthB)
{
    if (!a || !b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means the text runs to its terminator.
    const std::string_view ta(a, lengthA < 0 ? std::strlen(a) : static_cast<size_t>(lengthA));
    const std::string_view tb(b, lengthB < 0 ? std::strlen(b) : static_cast<size_t>(lengthB));
    const bool fold = (flags & NORM_IGNORECASE) != 0;
    int order = 0;
    // Only a real glibc collation is consulted. With none, or when it ranks the two texts equal,
    // order stays 0 and the runtime comparison decides.
    if (const locale_t collation = CollationOf(rtl::CurrentLocale()->name); collation != static_cast<locale_t>(nullptr))
        order = wcscoll_l(Wide(ta, fold).c_str(), Wide(tb, fold).c_str(), collation);
    if (order == 0)
        order = fold ? rtl::AnsiCompareText(ta, tb) : rtl::AnsiCompareStr(ta, tb);
    return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

} // namespace win
