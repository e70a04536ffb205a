#pragma once

#include <array>
#include <memory>
#include <string>

// The locale service: separators, date patterns and names that number and date texts use.
// The process's settings come from the user's environment (LC_ALL / LC_* / LANG through glibc);
// tests install their own with ScopedLocale.
namespace rtl {

struct LocaleInfo {
    std::string name = "C";
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    // Patterns in FormatDateTime's notation (d, dd, m, mm, yy, yyyy, h, hh, nn, ss, ampm).
    std::string shortDateFormat = "mm/dd/yy";
    std::string longDateFormat = "dddd, mmmm d, yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::array<std::string, 12> shortMonthNames { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
        "Sep", "Oct", "Nov", "Dec" };
    std::array<std::string, 12> longMonthNames { "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December" };
    // Index 0 is Sunday, as DayOfWeek - 1.
    std::array<std::string, 7> shortDayNames { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    std::array<std::string, 7> longDayNames { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
        "Friday", "Saturday" };
    // The locale's first day of the week, counted 0 = Monday to 6 = Sunday.
    int firstDayOfWeek = 6;
    // Right-to-left script (Arabic, Hebrew, Persian ...): mirrored layouts apply.
    bool rightToLeft = false;
};

// The locale in force. The reference stays valid until the locale is replaced.
std::shared_ptr<const LocaleInfo> CurrentLocale();

// Replaces the locale in force for the whole process.
void SetLocale(LocaleInfo info);

// Reads a locale from glibc by name ("" = the user's environment). Fields glibc cannot supply keep
// their defaults; an unknown name gives the defaults with that name.
LocaleInfo LocaleFromSystem(const std::string& name = "");

// Converts an strftime pattern ("%d.%m.%Y") to FormatDateTime's notation ("dd.mm.yyyy").
std::string DatePatternFromStrftime(const std::string& pattern);

// Installs a locale for the lifetime of the object and restores the previous one after.
class ScopedLocale {
public:
    explicit ScopedLocale(LocaleInfo info);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::shared_ptr<const LocaleInfo> previous_;
};

} // namespace rtl
