#include "platform/win/ThemeRenderer.h"

#include "platform/win/HandleTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

namespace win {

namespace {

// The classes this style knows, as the painters name them.
constexpr const char* kClasses[] = { "Button", "Clock", "ComboBox", "Edit", "ExplorerBar", "Header",
    "ListBox", "ListView", "Menu", "Page", "Progress", "Rebar", "ScrollBar", "Spin", "StartPanel", "Status",
    "Tab", "TaskBand", "TaskBar", "ToolBar", "ToolTip", "TrackBar", "TrayNotify", "TreeView", "Window" };

bool SameName(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void CopyText(const char* text, char* out, int chars)
{
    if (!out || chars <= 0)
        return;
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(chars - 1));
    std::memcpy(out, text, n);
    out[n] = 0;
}

struct OpenClass {
    std::string name; // as the style spells it
};

class ThemeRenderer final : public ThemeService {
public:
    HTHEME OpenThemeData(HWND, const char* classList) override
    {
        std::stringstream names(classList ? classList : "");
        for (std::string name; std::getline(names, name, ';');)
            for (const char* cls : kClasses)
                if (SameName(name, cls))
                    return HTHEME(open_.Add(std::make_unique<OpenClass>(OpenClass { cls })));
        return {};
    }
    HRESULT CloseThemeData(HTHEME theme) override { return open_.Remove(theme.raw()) ? S_OK : E_HANDLE; }
    BOOL IsThemeActive() override { return TRUE; }
    BOOL IsAppThemed() override { return TRUE; }
    HRESULT GetCurrentThemeName(char* fileName, int fileChars, char* colorName, int colorChars,
        char* sizeName, int sizeChars) override
    {
        CopyText("C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", fileName, fileChars);
        CopyText("NormalColor", colorName, colorChars);
        CopyText("NormalSize", sizeName, sizeChars);
        return S_OK;
    }

private:
    HandleTable<OpenClass> open_;
};

} // namespace

std::unique_ptr<ThemeService> CreateThemeRenderer()
{
    return std::make_unique<ThemeRenderer>();
}

} // namespace win
