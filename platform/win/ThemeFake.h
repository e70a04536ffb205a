#pragma once

// A scripted visual-styles service for tests: the test says what is active, which classes
// open, what sizes, content rectangles, colours and transparency the parts have, reads back
// a log of the calls, and announces theme changes to the windows.

#include "platform/win/ThemeService.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace win {

class ThemeFake final : public ThemeService {
public:
    struct Call {
        std::string function;
        std::string className; // of the theme handle ("" when the handle is unknown)
        int part = 0;
        int state = 0;
        std::optional<RECT> rect;
        int prop = 0;
    };

    // Script. Class names are compared without case; sizes, content insets, colours and
    // transparency are looked up for (class, part, state), then (class, part, any state: -1).
    bool active = true;
    bool appThemed = true;
    std::string fileName = "C:\\Themes\\Standard\\Standard.msstyles";
    std::string colorName = "NormalColor";
    std::string sizeName = "NormalSize";
    void SetOpens(const std::string& className, bool opens = true);
    void SetPartSize(const std::string& className, int part, int state, SIZE size);
    // Content = bounds shrunk by the margins.
    void SetContentMargins(const std::string& className, int part, int state, MARGINS margins);
    void SetColor(const std::string& className, int part, int state, int prop, COLORREF color);
    void SetTransparent(const std::string& className, int part, int state, bool transparent = true);

    // Observation.
    const std::vector<Call>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Calls of one function.
    std::vector<Call> CallsOf(const std::string& function) const;
    int OpenCount() const { return static_cast<int>(open_.size()); }
    int OpenedTotal() const { return openedTotal_; }

    // Switches the script to another theme and sends WM_THEMECHANGED to every top-level window
    // (the window system's broadcast); handles opened before stay valid until closed.
    void ChangeTheme(bool nowActive);

    HRESULT CloseThemeData(HTHEME theme) override;
    HRESULT DrawThemeBackground(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) override;
    HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
        DWORD flags2, const RECT* rect) override;
    HRESULT GetCurrentThemeName(char* fileName, int fileChars, char* colorName, int colorChars,
        char* sizeName, int sizeChars) override;
    HRESULT GetThemeBackgroundContentRect(
        HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content) override;
    HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color) override;
    HRESULT GetThemePartSize(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) override;
    BOOL IsAppThemed() override;
    BOOL IsThemeActive() override;
    BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) override;
    HTHEME OpenThemeData(HWND window, const char* classList) override;

private:
    using Key = std::tuple<std::string, int, int>;
    template<class T>
    const T* Lookup(const std::map<Key, T>& table, const std::string& cls, int part, int state) const;
    const std::string* ClassOf(HTHEME theme) const;
    void Record(
        const std::string& function, HTHEME theme, int part, int state, const RECT* rect, int prop = 0);

    std::set<std::string> opens_;
    std::map<Key, SIZE> sizes_;
    std::map<Key, MARGINS> margins_;
    std::map<std::tuple<std::string, int, int, int>, COLORREF> colors_;
    std::map<Key, bool> transparent_;
    std::map<uintptr_t, std::string> open_;
    uintptr_t nextHandle_ = 0x7E00;
    int openedTotal_ = 0;
    std::vector<Call> log_;
};

} // namespace win
