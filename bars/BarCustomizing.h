#pragma once

// While the user customizes the bars, item controls show their items but do not act on them.
//
// The customizing dialog and its sub-menu editor belong to a library built on this one; it plugs
// them in through dxBarCustomizingServices at start-up. Without them customizing mode still works
// (drag and drop on the bars), with no dialog. User-interface thread only.

#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "platform/win/Messages.h"

#include <functional>

namespace bars {

class TdxBar;
class TdxBarGroup;
class TdxBarItem;

// The control's bar window is customizing (false for a control without a manager); the
// framework's own popups never are.
inline bool Customizing(const TdxBarItemControl* control)
{
    if (const TCustomdxBarControl* bar = control->Parent())
        return bar->GetIsCustomizing();
    TdxBarManager* manager = control->GetBarManager();
    return manager && manager->GetIsCustomizing();
}

struct TdxBarCustomizingServices {
    // Shows (true) or closes (false) the customizing dialog for the manager.
    std::function<void(TdxBarManager* manager, bool show)> ShowDialog;
    // The dialog's form while it exists, else null.
    std::function<vcl::TCustomForm*()> DialogForm;
    // The sub-menu editor's window while it exists, else 0.
    std::function<win::HWND()> SubMenuEditorWindow;
    // The dialog follows the form it customizes (moved, shown, hidden).
    std::function<void(const win::WINDOWPOS& pos)> FollowForm;
    // Dragging a command of the dialog: the category of the dialog's list under the screen point
    // (-1 over the list but off any category), or -2 off the list; and the category the list is
    // to show selected.
    std::function<int(win::POINT screen)> CategoryAt;
    std::function<void(int category)> SelectCategory;
    // The dialog's command list is made again (an item changed in design mode).
    std::function<void(TdxBarManager* manager)> UpdateCommands;
    // A bar is about to be deleted from the customizing popup: the dialog forgets its entry.
    std::function<void(TdxBar* bar)> BarDeleted;
    // The dialog follows a bar's caption, visibility and closability, the manager's options and
    // its style.
    std::function<void(TdxBar* bar)> BarChanged;
    std::function<void(TdxBarManager* manager)> OptionsChanged;
    std::function<void(TdxBarManager* manager)> StyleChanged;
    // The manager's help button setting or picture changed.
    std::function<void(TdxBarManager* manager)> HelpButtonChanged;
    // An item moved to another category, was renamed, or is being destroyed (already out of its
    // manager's item list); a group was renamed.
    std::function<void(TdxBarItem* item)> ItemCategoryChanged;
    std::function<void(TdxBarItem* item)> ItemRenamed;
    std::function<void(TdxBarManager* manager, TdxBarItem* item)> ItemDestroyed;
    std::function<void(TdxBarGroup* group)> GroupRenamed;
    // The customizing popup made a new command: the dialog's list of its category follows.
    std::function<void(TdxBarItem* item)> CommandAdded;
};
TdxBarCustomizingServices& dxBarCustomizingServices();

// Tells the customizing dialog, if one is plugged in.
void dxBarCustomizingBarChanged(TdxBar* bar);
void dxBarCustomizingOptionsChanged(TdxBarManager* manager);
void dxBarCustomizingStyleChanged(TdxBarManager* manager);
void dxBarCustomizingHelpButtonChanged(TdxBarManager* manager);
void dxBarCustomizingItemCategoryChanged(TdxBarItem* item);
void dxBarCustomizingItemRenamed(TdxBarItem* item);
void dxBarCustomizingItemDestroyed(TdxBarManager* manager, TdxBarItem* item);
void dxBarCustomizingGroupRenamed(TdxBarGroup* group);

// Whether the user may rearrange the bar window's entries: a toolbar whose bar allows it, a menu,
// or any bar window while the form is designed.
bool dxBarCanCustomizing(const TCustomdxBarControl* bar);

// Where a drag stands on a bar window: the item control under the pointer (null: none), whether
// the pointer is in the gap of the group separator before it, in the first half of it along the
// bar, and whether the bar runs vertically (vertical toolbars and menus).
struct TdxBarDragPosition {
    TdxBarItemControl* control = nullptr;
    bool inBeginGroupZone = false;
    bool firstHalf = false;
    bool vertical = false;
};
TdxBarDragPosition dxBarItemAtPosEx(TCustomdxBarControl* bar, win::POINT client);

// Whether dropping at the position changes anything for the dragged link (null: a new link is
// dropped); with Ctrl every position over an item control copies.
bool dxBarIsRealDragMove(const TdxBarItemLink* dragged, bool ctrl, const TdxBarItemControl* target,
    bool inBeginGroupZone, bool firstHalf);

// Shows or closes the customizing dialog through the services (nothing without them).
void dxBarCustomizing(TdxBarManager* manager, bool show);

} // namespace bars
