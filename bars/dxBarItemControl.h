#pragma once

// The visual instance of an item link on an existing bar window: it measures and paints the link
// and turns input into the item's click. Items and links keep no copy of what they show; they tell
// the controls of their links about each change through the notifications below, and a control
// repaints or lays its bar out again.

#include "platform/rtl/Object.h"

namespace bars {

class TdxBarItemLink;

class TdxBarItemControl : public rtl::TObject {
public:
    explicit TdxBarItemControl(TdxBarItemLink* link)
        : link_(link)
    {
    }
    ~TdxBarItemControl() override;

    TdxBarItemLink* ItemLink() const { return link_; }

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
};

} // namespace bars
