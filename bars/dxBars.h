#pragma once

// The toolbars of one bar manager (its published Bars), the four dock sites along the form's
// edges, and the drag of a toolbar between dock sites and floating: the search for the docking
// style under the pointer, the move of a toolbar window to a point (with the delayed docking of a
// floating toolbar) and the modal drag loop.
//
// User-interface thread only. The drag loop pumps the thread's messages; at most one runs. The
// delayed-docking timer is a thread timer of the process: it reaches its manager and the dragged
// window through weak links and does nothing when no drag runs.

#include "bars/BarGlobals.h"
#include "bars/dxBarManager.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Create.h"
#include "platform/base/Types.h"

#include <array>
#include <string>

namespace bars {

class TdxBar;
class TdxBarControl;
class TdxDockControl;

class TdxBars : public vcl::TCollection {
    VCL_DECLARE_CLASS(TdxBars, vcl::TCollection)

    explicit TdxBars(TdxBarManager* manager);
    ~TdxBars() override;
    vcl::TPersistent* GetOwner() const override;

    TdxBarManager* BarManager() const { return barManager_; }
    TdxBar* Items(int index) const;
    void SetItems(int index, TdxBar* bar);
    TdxBar* Add();
    int IndexOf(const TdxBar* bar) const;

    // The form's side dock site of a docked style; null for dsNone and once the site is gone.
    TdxDockControl* GetDockControl(TdxBarDockingStyle style) const;
    // The manager forgets a side site that is being freed.
    void ForgetDockControl(TdxDockControl* dock);
    int DockZoneSize() const { return 23; }

    // Puts a toolbar window into a dock site at a screen point (DockControl, or the side site of
    // the style), and takes it out again.
    void RegInDock(TdxBarDockingStyle style, TdxDockControl* dockControl, TdxBarControl* barControl, win::POINT p);
    void UnregFromDock(TdxBarDockingStyle style, TdxDockControl* dockControl, TdxBarControl* barControl);

    // The base name followed by the first number from 1 up that no bar has.
    std::string GetUniqueToolbarName(const std::string& baseName) const;
    // The docking style (dsNone for none) and dock site under a screen point.
    TdxBarDockingStyle GetDockingStyleAtPos(TdxBar* bar, win::POINT p, TdxDockControl*& dockControl) const;
    // Moves a toolbar window to a screen point, docking, undocking or floating it.
    void ChangeBarControlPos(TdxBarControl* barControl, win::POINT p);
    // The drag loop: runs until the left button is released, Esc is pressed, the capture is lost,
    // the queue ends or the bar is hidden.
    void Moving(TdxBarControl* barControl);

    // Drag state read by the toolbar windows and dock sites.
    bool IsMoving() const { return moving_; }
    TdxBarControl* MovingBarControl() const;
    void SetMovingBarControl(TdxBarControl* control);
    TdxBarDockingStyle StartingDockingStyle() const { return startingDockingStyle_; }
    win::POINT GrabOffset() const { return grabOffset_; }
    win::POINT CursorOffset() const { return cursorOffset_; }
    bool DockingByTimer() const { return dockingByTimer_; }
    // Set by the manager's Loaded while it applies the bars' loaded values.
    bool Loading() const { return loading_; }
    void SetLoading(bool v) { loading_ = v; }

    // The delayed-docking timer fired: the waiting manager's dragged bar moves to the cursor.
    static void DockingTimerFired();
    // The process's delayed-docking timer, 0 when none runs.
    static win::UINT_PTR DockingTimer();

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    bool SideMatches(TdxBar* bar, TdxBarDockingStyle side, win::POINT p, TdxDockControl*& dockControl) const;
    void EndMoving();

    TdxBarManager* barManager_;
    std::array<TdxDockControl*, 5> dockControls_ {};
    bool dockingByTimer_ = false;
    bool loading_ = false;
    bool moving_ = false;
    TBarControlHandle movingBarControl_ = 0;
    TdxBarDockingStyle startingDockingStyle_ = dsNone;
    win::POINT grabOffset_ {};
    win::POINT cursorOffset_ {};
};

} // namespace bars
