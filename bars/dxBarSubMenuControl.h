#pragma once

// The window of every drop-down menu: a borderless topmost popup that lays its links out in one
// column, kept on the screen, selects with the mouse and the arrow keys and chooses with a mouse
// release or Enter. Closing frees the window; the notifications tell its creator (a popup menu)
// when it has shown and when it has closed.
//
// User-interface thread only. A menu closed from inside one of its own window messages (a click
// on an entry) is freed once that message has been handled.

#include "bars/BarPainterSites.h"
#include "bars/dxBarControl.h"
#include "platform/vcl/Events.h"

#include <optional>

namespace bars {

class TdxBarSubMenuControl : public TCustomdxBarControl, public TdxBarSubMenuPainterSite {
    VCL_DECLARE_CLASS(TdxBarSubMenuControl, TCustomdxBarControl)
    explicit TdxBarSubMenuControl(TdxBarItemLinks* links);
    ~TdxBarSubMenuControl() override;

    // Width (height) of the element the menu opened beside; both 0 for a menu opened at a point.
    int OwnerWidth() const { return ownerWidth_; }
    int OwnerHeight() const { return ownerHeight_; }
    void SetOwnerSize(int width, int height)
    {
        ownerWidth_ = width;
        ownerHeight_ = height;
    }
    virtual bool GetIsContextMenu() const;
    win::HWND OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(win::HWND wnd) { ownerWindow_ = wnd; }
    // The screen rectangle of the element the menu drops from, when it drops from one.
    const std::optional<win::RECT>& OwnerBounds() const { return ownerBounds_; }
    void SetOwnerBounds(const win::RECT& r) { ownerBounds_ = r; }
    bool Animate() const { return animate_; }
    void SetAnimate(bool v) { animate_ = v; }

    // The painter's frame width and the height of a group separator.
    int BorderSize() const;
    int BeginGroupSize() const;

    // Lays the entries out, places the window at (Left, Top) moved onto the screen, and shows
    // it without taking the activation.
    void Show();
    void Hide() override;
    bool HideOnClick() const override { return true; }
    bool DoKeyDown(win::WPARAM key) override;
    // The text size as the painter grows it for menus.
    void CalcDrawingConsts() override;

    vcl::TNotifyEvent OnPopup, OnCloseUp;

    // What the painter asks of the menu (BarPainterSites.h): its shown rows.
    TdxBarItemControl* VisibleControl(int index) const override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void WndProc(vcl::TMessage& message) override;
    void CalcControlsPositions() override;
    void Paint() override;

private:
    void FreeWhenIdle();

    int ownerWidth_ = 0;
    int ownerHeight_ = 0;
    win::HWND ownerWindow_;
    bool animate_ = true;
    bool hiding_ = false;
    int dispatchDepth_ = 0;
    bool freePending_ = false;
    win::SIZE contentSize_ {};
    std::optional<win::RECT> ownerBounds_;
};

} // namespace bars
