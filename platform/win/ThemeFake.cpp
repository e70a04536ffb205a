/*
 * Implements the scripted visual-styles service. The Set calls fill tables keyed by upper-cased
 * class name, part and state. OpenThemeData hands out numbered handles for classes scripted to
 * open, and each query resolves its handle back to that class before reading the tables. Every
 * service call, including a failing one, appends a log entry first, so tests can count calls as
 * well as check answers. A handle stays in the open table until CloseThemeData erases it;
 * ChangeTheme only flips the active flag and closes nothing.
 */
#include "platform/win/ThemeFake.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/TextBuffer.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace win {

namespace {

// Every stored and queried name goes through here, which is what makes class names compare without
// case. The lambda takes unsigned char because std::toupper is undefined for negative char values.
std::string Upper(std::string s)
{
    std::transform(
        s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

void ThemeFake::SetOpens(const std::string& className, bool opens)
{
    // Marking a class twice keeps one entry; clearing a class that never opened does nothing.
    if (opens)
        opens_.insert(Upper(className));
    else
        opens_.erase(Upper(className));
}

void ThemeFake::SetPartSize(const std::string& className, int part, int state, SIZE size)
{
    // A later call for the same key replaces the earlier size; state -1 makes the entry the
    // fallback for every state of that part.
    sizes_[{ Upper(className), part, state }] = size;
}

void ThemeFake::SetContentMargins(const std::string& className, int part, int state, MARGINS margins)
{
    margins_[{ Upper(className), part, state }] = margins;
}

void ThemeFake::SetColor(const std::string& className, int part, int state, int prop, COLORREF color)
{
    // Colours carry the property id in their key, so they sit in a four-part table that Lookup
    // cannot search; GetThemeColor repeats the fallback by hand.
    colors_[{ Upper(className), part, state, prop }] = color;
}

void ThemeFake::SetTransparent(const std::string& className, int part, int state, bool transparent)
{
    transparent_[{ Upper(className), part, state }] = transparent;
}

std::vector<ThemeFake::Call> ThemeFake::CallsOf(const std::string& function) const
{
    std::vector<Call> calls;
    // Returns copies in log order; an unknown function name gives an empty vector.
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(calls),
        [&](const Call& c) { return c.function == function; });
    return calls;
}

void ThemeFake::ChangeTheme(bool nowActive)
{
    // The flag is set before the broadcast, so windows that query the service while handling
    // WM_THEMECHANGED already see the new state.
    active = nowActive;
    SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

template<class T>
const T* ThemeFake::Lookup(const std::map<Key, T>& table, const std::string& cls, int part, int state) const
{
    // Exact state first, then the state -1 entry: with only (BUTTON, 1, -1) set, a query for state
    // 3 returns that entry.
    auto it = table.find({ cls, part, state });
    if (it == table.end())
        it = table.find({ cls, part, -1 });
    return it == table.end() ? nullptr : &it->second;
}

const std::string* ThemeFake::ClassOf(HTHEME theme) const
{
    // Only handles still in the open table resolve; a closed or never-issued handle gives null,
    // which each query taking a handle turns into a failure.
    const auto it = open_.find(theme.raw());
    return it == open_.end() ? nullptr : &it->second;
}

void ThemeFake::Record(
    const std::string& function, HTHEME theme, int part, int state, const RECT* rect, int prop)
{
    // For an unknown handle the entry keeps an empty className, and a null rect leaves rect unset.
    Call call { function, {}, part, state, {}, prop };
    if (const std::string* cls = ClassOf(theme))
        call.className = *cls;
    if (rect)
        call.rect = *rect;
    log_.push_back(std::move(call));
}

HTHEME ThemeFake::OpenThemeData(HWND, const char* classList)
{
    // The log keeps the whole class list as given, while later calls record the one class their
    // handle resolved to.
    const std::string list = classList ? classList : "";
    log_.push_back({ "OpenThemeData", list, 0, 0, {}, 0 });
    // With styles off or the application unthemed nothing opens, and no handle number is used up.
    if (!active || !appThemed)
        return {};
    std::stringstream names(list);
    // The list is split at ';' without trimming, so "Button; Edit" tries " EDIT" as its second
    // name. The first name scripted to open wins.
    for (std::string name; std::getline(names, name, ';');) {
        if (opens_.count(Upper(name))) {
            // Handle numbers only grow and are never reused, so a closed handle used again stays
            // unknown.
            const uintptr_t handle = ++nextHandle_;
            open_[handle] = Upper(name);
            ++openedTotal_;
            return HTHEME(handle);
        }
    }
    return {};
}

HRESULT ThemeFake::CloseThemeData(HTHEME theme)
{
    // Recorded before the erase so the entry still carries the class name; closing the same handle
    // a second time finds nothing and answers E_HANDLE.
    Record("CloseThemeData", theme, 0, 0, nullptr);
    return open_.erase(theme.raw()) ? S_OK : E_HANDLE;
}

HRESULT ThemeFake::DrawThemeBackground(HTHEME theme, HDC, int part, int state, const RECT* rect, const RECT*)
{
    Record("DrawThemeBackground", theme, part, state, rect);
    // The call is logged even when it fails for an unknown handle or a null rectangle.
    return ClassOf(theme) && rect ? S_OK : E_INVALIDARG;
}

HRESULT ThemeFake::DrawThemeText(
    HTHEME theme, HDC, int part, int state, const char*, int, DWORD, DWORD, const RECT* rect)
{
    Record("DrawThemeText", theme, part, state, rect);
    return ClassOf(theme) && rect ? S_OK : E_INVALIDARG;
}

HRESULT ThemeFake::GetCurrentThemeName(
    char* file, int fileChars, char* color, int colorChars, char* size, int sizeChars)
{
    log_.push_back({ "GetCurrentThemeName", {}, 0, 0, {}, 0 });
    // With styles inactive the buffers are left as they were.
    if (!active)
        return E_PROP_ID_UNSUPPORTED;
    // Each name is cut to its own buffer and terminated; a null buffer or a count of zero skips
    // that name.
    CopyToBuffer(fileName, file, fileChars);
    CopyToBuffer(colorName, color, colorChars);
    CopyToBuffer(sizeName, size, sizeChars);
    return S_OK;
}

HRESULT ThemeFake::GetThemeBackgroundContentRect(
    HTHEME theme, HDC, int part, int state, const RECT* bounds, RECT* content)
{
    Record("GetThemeBackgroundContentRect", theme, part, state, bounds);
    const std::string* cls = ClassOf(theme);
    if (!cls || !bounds || !content)
        return E_INVALIDARG;
    const MARGINS* m = Lookup(margins_, *cls, part, state);
    *content = *bounds;
    // Without margins the content equals the bounds. Margins of 3 left and right and 2 top and
    // bottom turn bounds {0, 0, 100, 20} into {3, 2, 97, 18}.
    if (m)
        *content = { bounds->left + m->cxLeftWidth, bounds->top + m->cyTopHeight,
            bounds->right - m->cxRightWidth, bounds->bottom - m->cyBottomHeight };
    return S_OK;
}

HRESULT ThemeFake::GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color)
{
    Record("GetThemeColor", theme, part, state, nullptr, prop);
    const std::string* cls = ClassOf(theme);
    if (!cls || !color)
        return E_INVALIDARG;
    // Same fallback as Lookup. With no entry the answer is E_PROP_ID_UNSUPPORTED and *color is not
    // written.
    auto it = colors_.find({ *cls, part, state, prop });
    if (it == colors_.end())
        it = colors_.find({ *cls, part, -1, prop });
    if (it == colors_.end())
        return E_PROP_ID_UNSUPPORTED;
    *color = it->second;
    return S_OK;
}

HRESULT ThemeFake::GetThemePartSize(
    HTHEME theme, HDC, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size)
{
    // The size kind goes into the log's prop field.
    Record("GetThemePartSize", theme, part, state, rect, kind);
    const std::string* cls = ClassOf(theme);
    if (!cls || !size)
        return E_INVALIDARG;
    const SIZE* s = Lookup(sizes_, *cls, part, state);
    if (!s)
        return E_PROP_ID_UNSUPPORTED;
    *size = *s;
    return S_OK;
}

BOOL ThemeFake::IsAppThemed()
{
    log_.push_back({ "IsAppThemed", {}, 0, 0, {}, 0 });
    // Both flags must be set.
    return appThemed && active;
}

BOOL ThemeFake::IsThemeActive()
{
    log_.push_back({ "IsThemeActive", {}, 0, 0, {}, 0 });
    return active;
}

BOOL ThemeFake::IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state)
{
    Record("IsThemeBackgroundPartiallyTransparent", theme, part, state, nullptr);
    const std::string* cls = ClassOf(theme);
    if (!cls)
        return FALSE;
    const bool* t = Lookup(transparent_, *cls, part, state);
    // An unscripted part counts as opaque, as does an unknown handle.
    return t && *t;
}

} // namespace win
