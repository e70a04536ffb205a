/*
 * A system locale is read through newlocale and nl_langinfo_l into a LocaleInfo, with its texts
 * converted to UTF-8 and its strftime patterns rewritten as FormatDateTime patterns. The current
 * LocaleInfo is a shared_ptr to const in a function-local static, guarded by a mutex.
 * CurrentLocale builds it from the system on first use, and SetLocale replaces it. A caller
 * holding an earlier shared_ptr keeps that snapshot alive and unchanged. ScopedLocale saves the
 * current locale and puts it back when it is destroyed.
 */
#include "platform/rtl/Locale.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

namespace rtl {

namespace {

std::mutex& LocaleMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const LocaleInfo>& LocaleSlot()
{
    static std::shared_ptr<const LocaleInfo> slot;
    return slot;
}

// Texts from a locale whose code set is not UTF-8 are converted; bytes iconv refuses are dropped.
class ToUtf8 {
public:
    // For UTF-8 or an empty code set no converter is opened. cd_ then stays at -1, which also
    // marks a failed iconv_open, and in both cases text passes through unchanged.
    explicit ToUtf8(const char* codeset)
    {
        const std::string cs = codeset ? codeset : "";
        if (cs != "UTF-8" && cs != "utf8" && !cs.empty())
            cd_ = iconv_open("UTF-8", cs.c_str());
    }
    ~ToUtf8()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    std::string operator()(const char* text) const
    {
        std::string in = text ? text : "";
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return in;
        // Each input character takes at least one byte and becomes at most four UTF-8 bytes, so
        // four bytes per input byte plus slack is always enough.
        std::string out(in.size() * 4 + 4, '\0');
        char* src = in.data();
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        // The conversion state is reset so that nothing from a previous call carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
                // An invalid or incomplete sequence loses one byte and conversion goes on. Any
                // other error stops the loop and keeps what was already converted.
                if (errno == EILSEQ || errno == EINVAL) {
                    ++src;
                    --srcLeft;
                    continue;
                }
                break;
            }
        }
        // The buffer is cut to the bytes actually written.
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

bool IsRightToLeftLanguage(const std::string& name)
{
    // The language is the part before '_', '.' or '@', so "he_IL.UTF-8" gives "he".
    const std::string lang = name.substr(0, name.find_first_of("_.@"));
    static const char* const rtl[] = { "ar", "he", "iw", "fa", "ur", "yi", "ps", "sd", "ug", "dv", "ckb" };
    for (const char* code : rtl)
        if (lang == code)
            return true;
    return false;
}

} // namespace

// Letters outside directives are wrapped in double quotes, and a double quote becomes a quoted
// single quote. For example, "%d.%m.%Y" gives "dd.mm.yyyy". A '%' at the very end is copied as a
// plain character.
std::string DatePatternFromStrftime(const std::string& pattern)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            // Letters that FormatDateTime would read as fields are quoted.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '"' || c == '\'') {
                out += '"';
                out += c == '"' ? '\'' : c;
                out += '"';
            } else {
                out += c;
            }
            continue;
        }
        char f = pattern[++i];
        // Flags and field widths of glibc's extensions carry no meaning here.
        while ((f == '-' || f == '_' || f == '0' || f == '^' || f == '#' || f == 'E' || f == 'O')
            && i + 1 < pattern.size())
            f = pattern[++i];
        // Both 12- and 24-hour hours map to "hh" or "h", and the AM/PM marker comes from "ampm".
        // Directives not listed add nothing to the output.
        switch (f) {
        case 'd':
            out += "dd";
            break;
        case 'e':
            out += "d";
            break;
        case 'm':
            out += "mm";
            break;
        case 'b':
        case 'h':
            out += "mmm";
            break;
        case 'B':
            out += "mmmm";
            break;
        case 'y':
            out += "yy";
            break;
        case 'Y':
        case 'G':
            out += "yyyy";
            break;
        case 'a':
            out += "ddd";
            break;
        case 'A':
            out += "dddd";
            break;
        case 'H':
            out += "hh";
            break;
        case 'k':
            out += "h";
            break;
        case 'I':
            out += "hh";
            break;
        case 'l':
            out += "h";
            break;
        case 'M':
            out += "nn";
            break;
        case 'S':
            out += "ss";
            break;
        case 'p':
        case 'P':
            out += "ampm";
            break;
        case 'D':
            out += "mm/dd/yy";
            break;
        case 'F':
            out += "yyyy-mm-dd";
            break;
        case 'T':
            out += "hh:nn:ss";
            break;
        case 'R':
            out += "hh:nn";
            break;
        case 'n':
            out += ' ';
            break;
        case 't':
            out += ' ';
            break;
        case '%':
            out += '%';
            break;
        default:
            break;
        }
    }
    return out;
}

LocaleInfo LocaleFromSystem(const std::string& name)
{
    LocaleInfo info;
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    // On failure the full set of categories is tried first, then only the three categories read
    // below.
    if (loc == static_cast<locale_t>(nullptr)) {
        // A partly configured environment still gives what the categories we use say.
        loc = newlocale(
            LC_NUMERIC_MASK | LC_TIME_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (loc == static_cast<locale_t>(nullptr)) {
            // Only the name is set here, and every other field keeps its LocaleInfo default.
            info.name = name.empty() ? "C" : name;
            return info;
        }
    }
    const ToUtf8 utf8(nl_langinfo_l(CODESET, loc));
    const char* resolved = nullptr;
#ifdef _NL_LOCALE_NAME
    resolved = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc);
#endif
    // Where the resolved name cannot be queried or is empty, the requested name is used, and an
    // empty request becomes "C".
    info.name = resolved && *resolved ? resolved : (name.empty() ? "C" : name);

    if (std::string sep = utf8(nl_langinfo_l(RADIXCHAR, loc)); !sep.empty())
        info.decimalSeparator = sep;
    // The C locale has no grouping character; keep the conventional partner of the decimal point so
    // that grouped number patterns still group.
    if (std::string sep = utf8(nl_langinfo_l(THOUSEP, loc)); !sep.empty())
        info.thousandSeparator = sep;
    else
        info.thousandSeparator.assign(1, info.decimalSeparator == "," ? '.' : ',');

    if (std::string d = utf8(nl_langinfo_l(D_FMT, loc)); !d.empty()) {
        info.shortDateFormat = DatePatternFromStrftime(d);
        // The separator is the first character between the fields of the short date.
        for (char c : d) {
            if (c != '%' && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) {
                info.dateSeparator = std::string(1, c);
                break;
            }
        }
    }
    if (std::string t = utf8(nl_langinfo_l(T_FMT, loc)); !t.empty()) {
        info.longTimeFormat = DatePatternFromStrftime(t);
        // The short time is the long one without its seconds.
        std::string shortTime = info.longTimeFormat;
        // Only the first ":ss" is removed, so "hh:nn:ss" becomes "hh:nn". A pattern without ":ss"
        // is used unchanged.
        if (const size_t sec = shortTime.find(":ss"); sec != std::string::npos)
            shortTime.erase(sec, 3);
        info.shortTimeFormat = shortTime;
    }
    info.timeAMString = utf8(nl_langinfo_l(AM_STR, loc));
    info.timePMString = utf8(nl_langinfo_l(PM_STR, loc));

    static const nl_item mon[]
        = { MON_1, MON_2, MON_3, MON_4, MON_5, MON_6, MON_7, MON_8, MON_9, MON_10, MON_11, MON_12 };
    static const nl_item abmon[] = { ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6, ABMON_7, ABMON_8,
        ABMON_9, ABMON_10, ABMON_11, ABMON_12 };
    static const nl_item day[] = { DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7 };
    static const nl_item abday[] = { ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7 };
    // An empty name from the locale keeps the default already in LocaleInfo.
    for (int i = 0; i < 12; ++i) {
        if (std::string s = utf8(nl_langinfo_l(mon[i], loc)); !s.empty())
            info.longMonthNames[i] = s;
        if (std::string s = utf8(nl_langinfo_l(abmon[i], loc)); !s.empty())
            info.shortMonthNames[i] = s;
    }
    for (int i = 0; i < 7; ++i) {
        if (std::string s = utf8(nl_langinfo_l(day[i], loc)); !s.empty())
            info.longDayNames[i] = s;
        if (std::string s = utf8(nl_langinfo_l(abday[i], loc)); !s.empty())
            info.shortDayNames[i] = s;
    }
#ifdef __GLIBC__
    // _NL_TIME_FIRST_WEEKDAY is an enumerator, not a macro: only the C library can be asked.
    // glibc counts 1 = Sunday (its day list starts on a Sunday); we count 0 = Monday .. 6 = Sunday.
    const int first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc)[0]);
    // Worked through: glibc's 1 (Sunday) gives (1 + 5) % 7 = 6, and 2 (Monday) gives 0.
    if (first >= 1 && first <= 7)
        info.firstDayOfWeek = (first + 5) % 7;
#endif
    info.rightToLeft = IsRightToLeftLanguage(info.name);
    // freelocale comes only after every nl_langinfo_l result has been copied into a std::string,
    // because those results belong to loc.
    freelocale(loc);
    return info;
}

std::shared_ptr<const LocaleInfo> CurrentLocale()
{
    std::lock_guard lock(LocaleMutex());
    auto& slot = LocaleSlot();
    // The system locale is built under the lock, so concurrent first callers get one shared
    // instance.
    if (!slot)
        slot = std::make_shared<const LocaleInfo>(LocaleFromSystem());
    return slot;
}

void SetLocale(LocaleInfo info)
{
    // The allocation happens before the lock is taken, keeping the lock held only for the swap.
    auto next = std::make_shared<const LocaleInfo>(std::move(info));
    std::lock_guard lock(LocaleMutex());
    LocaleSlot() = std::move(next);
}

ScopedLocale::ScopedLocale(LocaleInfo info)
    : previous_(CurrentLocale())
{
    SetLocale(std::move(info));
}

ScopedLocale::~ScopedLocale()
{
    std::lock_guard lock(LocaleMutex());
    // The saved locale comes back even if other code set a different one in the meantime, so
    // nested scopes must end in reverse order.
    LocaleSlot() = previous_;
}

} // namespace rtl
