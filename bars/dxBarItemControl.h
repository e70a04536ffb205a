#pragma once

// The visual instance of an item link on an existing bar window: it measures and paints the link
// and turns input into the item's click. Items and links keep no copy of what they show; they tell
// the controls of their links about each change through the notifications below, and a control
// repaints or lays its bar out again.

#include "bars/dxBarPainter.h"
#include "platform/rtl/Object.h"
#include "platform/win/Types.h"

namespace vcl {
class TCanvas;
}

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemLink;


class TdxBarItemControl : public rtl::TObject {
public:
    explicit TdxBarItemControl(TdxBarItemLink* link)
        : link_(link)
    {
    }
    ~TdxBarItemControl() override;

    TdxBarItemLink* ItemLink() const { return link_; }
    TdxBarItem* Item() const;
    // The bar window that shows the link (the window of the link's collection), or null.
    TCustomdxBarControl* Parent() const;
    // The control's rectangle in its bar window's client coordinates, set by the bar's layout;
    // empty while the control has no row.
    const win::RECT& ItemRect() const { return itemRect_; }
    void SetItemRect(const win::RECT& r) { itemRect_ = r; }
    // The item can be clicked now (the item is enabled).
    virtual bool Enabled() const;

    // Measuring and painting, asked by the bar window's layout and paint.
    virtual int Width(TdxBarPaintType type) const;
    virtual int Height(TdxBarPaintType type) const;
    virtual void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const;
    // The bar window chose the control (mouse release or Enter). May close the bar window and so
    // free the control: callers touch neither afterwards.
    virtual void ControlClick(bool byMouse);

    // Changes of the item or link shown.
    virtual void EnabledChanged() { }
    virtual void CaptionChanged() { }
    virtual void GlyphChanged() { }
    virtual void ShortCutChanged() { }
    virtual void VisibleChanged() { }
    virtual void AlignChanged() { }
    virtual void BeginGroupChanged() { }
    // Button kinds.
    virtual void ButtonStyleChanged() { }
    virtual void DownChanged() { }
    virtual void DropDownEnabledChanged() { }
    virtual void PaintStyleChanged() { }
    // Edit kinds.
    virtual void WidthChanged() { }
    // Repaints the control; RepaintBar lays its whole bar window out again.
    virtual void Repaint() { }
    virtual void RepaintBar() { }
    // Whether the control is the selected control of an active bar window (such a control is
    // repainted by its window, not by item updates).
    virtual bool IsSelectedInActiveBar() const { return false; }
    // Whether keyboard navigation may stop on the control.
    virtual bool CanSelect() const { return true; }
    // The control is active: activated and not yet deactivated.
    virtual bool IsActive() const { return false; }

private:
    TdxBarItemLink* link_;
    win::RECT itemRect_ {};
};

} // namespace bars
