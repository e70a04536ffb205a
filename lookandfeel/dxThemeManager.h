#pragma once

// One open theme handle per kind of themed object, opened on demand and kept until the theme
// changes or the unit shuts down, whether visual styles can be used at all, and the listeners
// that hear of a changed theme.
//
// Callers: the painters, the Office 11 colours, the look-and-feel's painter choice and the toolbar
// framework, on the user-interface thread (the change receiver is a hidden window of the thread
// that ran dxThemeManagerInitialize). Handles stay owned by the cache: callers never close them
// and ask again at every paint.

#include "lookandfeel/dxUxTheme.h"
#include "platform/classes/Set.h"

#include <functional>
#include <string>

namespace lookandfeel {

enum TdxThemedObjectType {
    totButton,
    totClock,
    totComboBox,
    totEdit,
    totExplorerBar,
    totHeader,
    totListBox,
    totListView,
    totMenu,
    totPage,
    totProgress,
    totRebar,
    totScrollBar,
    totSpin,
    totStartPanel,
    totStatus,
    totTab,
    totTaskBand,
    totTaskBar,
    totToolBar,
    totToolTip,
    totTrackBar,
    totTrayNotify,
    totTreeview,
    totWindow,
};
inline constexpr int kThemedObjectTypeCount = totWindow + 1;
using TdxThemedObjectTypes = vcl::TSet<TdxThemedObjectType>;

// The class list OpenTheme uses for a type when the caller gives none and none is cached.
const char* DefaultThemeClassName(TdxThemedObjectType type);

// Start-up initialises the visual-styles binding (dxUxTheme.h) too; both are counted.
void dxThemeManagerInitialize();
void dxThemeManagerFinalize();

// 0 when visual styles are not available. classList null: the cached class list, else the type's
// default. A list other than the cached one (compared without case) closes the cached handle first.
HTHEME OpenTheme(TdxThemedObjectType type, const char* classList = nullptr);
// 1 without visual styles, 0 when nothing is open, else the library's answer.
HRESULT CloseTheme(TdxThemedObjectType type);
// Closes every cached handle; the class lists stay, so the next OpenTheme reopens with them.
void CloseAllThemes();
// The class list the type was last opened with ("" when none).
std::string CachedThemeClassList(TdxThemedObjectType type);

bool AreVisualStylesAvailable(TdxThemedObjectType type);
// True for the empty set when themes are active and the library is loaded.
bool AreVisualStylesAvailable(TdxThemedObjectTypes types = {});
// The current theme file is one of the two standard ones (folder and letter case ignored).
bool IsStandardTheme();

// While it lives, OnThemeChanged runs after every theme change, once the cached handles are
// closed and the themes-active flag is read again. Notificators hear in creation order.
class TdxThemeChangedNotificator {
public:
    TdxThemeChangedNotificator();
    ~TdxThemeChangedNotificator();
    TdxThemeChangedNotificator(const TdxThemeChangedNotificator&) = delete;
    TdxThemeChangedNotificator& operator=(const TdxThemeChangedNotificator&) = delete;

    std::function<void()> OnThemeChanged;
};

} // namespace lookandfeel
