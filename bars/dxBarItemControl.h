#pragma once

// The visual instance of an item link on an existing bar window: it measures and paints the link
// and turns input into the item's click. Items and links keep no copy of what they show; they tell
// the controls of their links about each change through the notifications below, and a control
// repaints or lays its bar out again.
//
// The bar window drives a control: a mouse press calls ControlClick, the release over the same
// control ControlUnclick (the click itself); Enter and shortcuts call Click, which does both.
// Selecting a control with the mouse calls ControlActivate(false) (a sub-menu entry then opens its
// menu after a delay), leaving it ControlInactivate(false); keyboard selection and closing use the
// immediate form. A click may free the control, its bar window, its link and its item: callers
// test BarControlExists before touching the window again.
//
// User-interface thread only.

#include "bars/dxBarPainter.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/base/Types.h"

#include <string>

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
} // namespace vcl

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemLink;
class TdxBarManager;

class TdxBarItemControl : public rtl::TObject {
public:
    explicit TdxBarItemControl(TdxBarItemLink* link)
        : link_(link)
    {
    }
    ~TdxBarItemControl() override;

    TdxBarItemLink* ItemLink() const { return link_; }
    TdxBarItem* Item() const;
    TdxBarManager* GetBarManager() const;
    // The bar window that shows the link (the window of the link's collection), or null.
    TCustomdxBarControl* Parent() const;
    // The control's rectangle in its bar window's client coordinates, set by the bar's layout;
    // empty while the control has no row.
    const win::RECT& ItemRect() const { return itemRect_; }
    void SetItemRect(const win::RECT& r) { itemRect_ = r; }
    // The item's enabled state; false without a link.
    virtual bool Enabled() const;

    // The layout's marks on the control (written by the toolbar and personalised-menu layouts).
    win::RECT BeginGroupRect {};
    bool StartsNewLine = false;
    bool NonRecentRunStart = false;
    bool HasWindow = false;
    bool LastInRow = false;
    bool NonRecent = false;

    virtual std::string GetCaption() const;
    // The link's glyph (user glyph or item glyph), or null.
    virtual vcl::TBitmap* GetGlyph() const;
    virtual int GetImageIndex() const;
    // The manager's lists: large ones only for large icons that use them; a disabled control
    // takes the disabled list where one is assigned.
    virtual vcl::TCustomImageList* GetImages(bool large) const;
    virtual vcl::TCustomImageList* GetHotImages() const;
    virtual vcl::TCustomImageList* GetLargeImages() const;
    // Whether the image is drawn as it is (false: the painter greys it).
    virtual bool GetImageEnabled(TdxBarPaintType type) const;
    bool ImageExists() const;
    bool ImageIndexLinked() const;
    TdxBarPainterClass GetPainterClass() const;
    virtual int GetTextAreaOffset() const;
    virtual std::string GetHint() const;
    virtual rtl::TShortCut GetShortCut() const;
    // Menus show no hints for their entries.
    virtual bool HasHint() const;

    // Measuring and painting, asked by the bar window's layout and paint.
    virtual int Width(TdxBarPaintType type) const;
    virtual int Height(TdxBarPaintType type) const;
    virtual void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const;
    // The smallest size of a control that stretches over the rest of its toolbar row.
    virtual int GetMinWidth() const { return 1; }
    virtual int GetMinHeight() const { return 1; }
    // The item's alignment; iaLeft where the bar window does not let this control align
    // (a toolbar aligns only its last visible control, a menu none).
    TdxBarItemAlign GetAlign() const;
    // The sizes a toolbar lays out: a client-aligned control counts with its minimum along the
    // row, and the toolbar stretches it over what is left afterwards.
    int GetRealWidth() const;
    int GetRealHeight() const;

    // The click. Click runs ControlClick when the control is enabled and then, while the bar window
    // still holds the control, ControlUnclick.
    void Click(bool byMouse);
    virtual void ControlClick(bool byMouse);
    virtual void ControlUnclick(bool byMouse);
    virtual void ControlActivate(bool immediate);
    virtual void ControlInactivate(bool immediate);
    virtual bool CanClicked() const { return true; }
    // Whether a click closes every open menu before the item's handler runs.
    virtual bool IsDestroyOnClick() const { return true; }
    virtual bool IsExpandable() const { return false; }
    virtual bool NeedCaptureMouse() const { return false; }
    virtual bool WantsKey(int key) const;
    virtual void KeyDown(int key);
    virtual bool WantsDblClick() const;
    virtual void DblClick() { }
    // The bar window this control opened (a sub-menu), or null.
    virtual TCustomdxBarControl* GetOwnedBarControl() const { return nullptr; }
    // The windows this control opens cast shadows (the painter's choice for its bar window): a
    // menu it opens hangs joined to it, with the control's ScreenRect as its owner bounds.
    virtual bool HasShadow() const;
    // ItemRect on the screen; empty while the bar window has no handle.
    win::RECT ScreenRect() const;

    // Changes of the item or link shown.
    // The bar window's handle is about to go: a control hosting a window of its own lets go of it.
    virtual void BeforeDestroyParentHandle() { }
    // Whether the row shows in its menu: a control hosting a window hides it when scrolled away.
    virtual void RealVisibleChanging(bool /*visible*/) { }
    virtual void EnabledChanged();
    virtual void CaptionChanged();
    virtual void GlyphChanged();
    virtual void ShortCutChanged();
    virtual void VisibleChanged();
    virtual void AlignChanged();
    virtual void BeginGroupChanged();
    virtual void PressedChanged();
    // Button kinds.
    virtual void ButtonStyleChanged() { }
    virtual void DownChanged() { }
    virtual void DropDownEnabledChanged() { }
    virtual void PaintStyleChanged() { }
    // Edit kinds.
    virtual void WidthChanged() { }
    // Repaints the control; RepaintBar lays its whole bar window out again.
    virtual void Repaint();
    virtual void RepaintBar();

    // Whether keyboard navigation may stop on the control: always, except in customizing mode,
    // where only controls of the bar's own manager can be chosen.
    virtual bool CanSelect() const;
    // The user may rearrange or hide the control's link (offered in the quick customizing menu).
    virtual bool CanCustomize() const { return true; }
    virtual bool CanMouseSelect() const { return CanSelect(); }
    bool WantMouse() const { return CanSelect() || CanClicked(); }
    // The control is its bar window's selection and is enabled or was reached with the mouse.
    bool GetIsSelected() const;
    virtual bool DrawSelected() const { return GetIsSelected(); }

    // Set between ControlActivate and ControlInactivate.
    virtual bool IsActive() const { return active_; }
    bool Pressed() const { return pressed_; }
    void SetPressed(bool value);
    bool SelectedByMouse() const { return selectedByMouse_; }
    void SetSelectedByMouse(bool value) { selectedByMouse_ = value; }
    // A button's pressed look shows only where the bar window stays on screen after a click.
    bool CanVisuallyPressed() const;
    bool GetUnclickAfterDoing() const;
    // Enabled, the cursor over the control and the left button down (the physical button while
    // the mouse hook is closing menus).
    bool MousePressed() const;

private:
    TdxBarItemLink* link_;
    win::RECT itemRect_ {};
    bool active_ = false;
    bool pressed_ = false;
    bool selectedByMouse_ = false;
};

} // namespace bars
