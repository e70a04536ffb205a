/*
 * Keeps one open theme handle per themed object type in a process-wide cache; OpenTheme opens them
 * on demand, and they are closed when the theme changes or the last finalize runs. Initialisation
 * is counted and also starts the visual-styles binding. It reads whether themes are active and
 * creates a hidden receiver window. On WM_THEMECHANGED that window closes every cached handle,
 * rereads the active flag and calls each registered notificator. The availability checks sit on
 * top of the cache, so asking about a type opens its handle.
 */
#include "lookandfeel/dxThemeManager.h"

#include "platform/rtl/Utf8.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/UtilWindow.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <vector>

namespace lookandfeel {

namespace {

// Indexed by TdxThemedObjectType, so the order must match the enum: totButton gives "Button",
// totWindow gives "Window".
constexpr std::array<const char*, kThemedObjectTypeCount> kDefaultClassNames
    = { "Button", "Clock", "ComboBox", "Edit", "ExplorerBar", "Header", "ListBox", "ListView", "Menu", "Page",
          "Progress", "Rebar", "ScrollBar", "Spin", "StartPanel", "Status", "Tab", "TaskBand", "TaskBar",
          "ToolBar", "ToolTip", "TrackBar", "TrayNotify", "TreeView", "Window" };

struct TdxThemeData {
    HTHEME handle;
    std::string classList;
};

// receiver and notificators exist only from a first initialise that found the theme library until
// the last finalize.
struct ThemeManagerState {
    int initCount = 0;
    bool themesActive = false;
    std::array<TdxThemeData, kThemedObjectTypeCount> cache;
    win::HWND receiver;
    std::unique_ptr<std::vector<TdxThemeChangedNotificator*>> notificators;
};

ThemeManagerState& TheThemeManager()
{
    static ThemeManagerState state;
    return state;
}

// Closing the cache first makes the next OpenTheme of any type open against the new theme; the
// default procedure's result is then replaced by 0.
void ThemeChanged(vcl::TMessage& message, win::HWND window)
{
    ThemeManagerState& s = TheThemeManager();
    CloseAllThemes();
    message.Result = win::DefWindowProc(window, message.Msg, message.WParam, message.LParam);
    s.themesActive = lookandfeel::IsThemeActive() != 0;
    message.Result = 0;
    if (!s.notificators)
        return;
    // A handler may free notificators (its own or others): walk a copy and skip the departed.
    const std::vector<TdxThemeChangedNotificator*> snapshot = *s.notificators;
    // A notificator removed while the loop runs is skipped by the lookup in the live list; one
    // added meanwhile is not called this time.
    for (TdxThemeChangedNotificator* n : snapshot) {
        if (!s.notificators
            || std::find(s.notificators->begin(), s.notificators->end(), n) == s.notificators->end())
            continue;
        if (n->OnThemeChanged)
            n->OnThemeChanged();
    }
}

void ReceiverProc(vcl::TMessage& message)
{
    const win::HWND window = TheThemeManager().receiver;
    if (message.Msg != win::WM_THEMECHANGED) {
        message.Result = win::DefWindowProc(window, message.Msg, message.WParam, message.LParam);
        return;
    }
    // No exception leaves the window procedure: it goes to the application's handler when an
    // application exists, and is dropped otherwise.
    try {
        ThemeChanged(message, window);
    } catch (...) {
        if (vcl::Application())
            vcl::Application()->HandleException(nullptr);
    }
}

} // namespace

const char* DefaultThemeClassName(TdxThemedObjectType type)
{
    return kDefaultClassNames[static_cast<size_t>(type)];
}

void dxThemeManagerInitialize()
{
    ThemeManagerState& s = TheThemeManager();
    // Only the first of nested calls does the work; later ones just count.
    if (s.initCount++ > 0)
        return;
    dxUxThemeInitialize();
    // Without the theme library no receiver or list is made, so notificators built afterwards
    // never register and hear nothing.
    if (!IsThemeLibraryLoaded())
        return;
    s.themesActive = lookandfeel::IsThemeActive() != 0;
    s.receiver = vcl::AllocateHWnd(&ReceiverProc);
    s.notificators = std::make_unique<std::vector<TdxThemeChangedNotificator*>>();
}

void dxThemeManagerFinalize()
{
    ThemeManagerState& s = TheThemeManager();
    // A call with the count at 0 does nothing; only the call that brings the count to 0 tears
    // down.
    if (s.initCount == 0 || --s.initCount > 0)
        return;
    if (IsThemeLibraryLoaded()) {
        s.themesActive = false;
        if (s.receiver)
            vcl::DeallocateHWnd(s.receiver);
        s.receiver = {};
        CloseAllThemes();
        s.notificators.reset();
    }
    // Unlike CloseAllThemes, this also forgets the class lists.
    for (TdxThemeData& d : s.cache)
        d = {};
    dxUxThemeFinalize();
}

HTHEME OpenTheme(TdxThemedObjectType type, const char* classList)
{
    // The empty set only checks the flag and the library, so this check never calls back into
    // OpenTheme.
    if (!AreVisualStylesAvailable(TdxThemedObjectTypes {}))
        return {};
    TdxThemeData& entry = TheThemeManager().cache[static_cast<size_t>(type)];
    if (entry.handle) {
        if (!classList)
            return entry.handle;
        if (rtl::UpperCase(classList) == rtl::UpperCase(entry.classList))
            return entry.handle;
        CloseTheme(type);
    }
    // The caller's list comes first, then the cached one, then the default. After a failed open
    // the cached list is empty, so a later call with null falls back to the default name.
    std::string list;
    if (classList)
        list = classList;
    else if (!entry.classList.empty())
        list = entry.classList;
    else
        list = DefaultThemeClassName(type);
    const HTHEME handle = lookandfeel::OpenThemeData(win::HWND {}, list.c_str());
    if (handle) {
        entry.handle = handle;
        entry.classList = list;
    } else {
        entry.classList.clear();
    }
    return handle;
}

// Also clears the class list, so a later OpenTheme without a list uses the type's default.
HRESULT CloseTheme(TdxThemedObjectType type)
{
    if (!AreVisualStylesAvailable(TdxThemedObjectTypes {}))
        return 1;
    TdxThemeData& entry = TheThemeManager().cache[static_cast<size_t>(type)];
    if (!entry.handle)
        return 0;
    const HRESULT result = lookandfeel::CloseThemeData(entry.handle);
    entry.handle = {};
    entry.classList.clear();
    return result;
}

void CloseAllThemes()
{
    for (TdxThemeData& entry : TheThemeManager().cache) {
        if (entry.handle)
            lookandfeel::CloseThemeData(entry.handle);
        entry.handle = {};
    }
}

std::string CachedThemeClassList(TdxThemedObjectType type)
{
    return TheThemeManager().cache[static_cast<size_t>(type)].classList;
}

// The answer has a side effect: a true result leaves the type's handle open in the cache.
bool AreVisualStylesAvailable(TdxThemedObjectType type)
{
    return TheThemeManager().themesActive && IsThemeLibraryLoaded() && OpenTheme(type);
}

bool AreVisualStylesAvailable(TdxThemedObjectTypes types)
{
    if (!TheThemeManager().themesActive || !IsThemeLibraryLoaded())
        return false;
    for (int t = 0; t < kThemedObjectTypeCount; ++t) {
        const auto type = static_cast<TdxThemedObjectType>(t);
        if (types.Contains(type) && !OpenTheme(type))
            return false;
    }
    return true;
}

bool IsStandardTheme()
{
    if (!AreVisualStylesAvailable(TdxThemedObjectTypes {}))
        return false;
    // Failure or visual styles being off answers false. A path ending in \Luna.msstyles is cut
    // after the last backslash or colon and upper-cased to LUNA.MSSTYLES.
    std::vector<char> fileName(1024, '\0');
    if (win::FAILED(lookandfeel::GetCurrentThemeName(fileName.data(), 1024, nullptr, 0, nullptr, 0)))
        return false;
    std::string name(fileName.data());
    const size_t cut = name.find_last_of("\\:");
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    name = rtl::UpperCase(name);
    return name == "LUNA.MSSTYLES" || name == "ROYALE.MSSTYLES";
}

// Registers this object only while the list exists; the list holds raw pointers, so the destructor
// must take it out.
TdxThemeChangedNotificator::TdxThemeChangedNotificator()
{
    ThemeManagerState& s = TheThemeManager();
    if (IsThemeLibraryLoaded() && s.notificators)
        s.notificators->push_back(this);
}

// Removes every entry for this object; a removal during a notification makes the loop skip it.
TdxThemeChangedNotificator::~TdxThemeChangedNotificator()
{
    ThemeManagerState& s = TheThemeManager();
    if (s.notificators)
        std::erase(*s.notificators, this);
}

} // namespace lookandfeel
