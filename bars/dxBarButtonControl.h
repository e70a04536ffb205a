#pragma once

// The control of a button item on a bar window. In a menu a click closes the menu chain first and
// then runs the item's click, so that the click handler may show a dialog or free the item with
// no menu left on screen; a button whose item keeps the menus open (CloseSubMenuOnClick off)
// shows itself pressed while its handler runs. A check button toggles its Down state once per
// click, before the handler runs.

#include "bars/ItemRegistry.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"

namespace bars {

class TdxBarButton;
class TdxBarSubMenuControl;

class TdxBarButtonControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;

    TdxBarButton* Button() const;
    // The button's drop-down menu is open.
    bool DroppedDown() const { return droppedDown_; }
    // Set by the bar window while it handles a left press on the control.
    bool ClickedByMouse() const { return clickedByMouse_; }
    void SetClickedByMouse(bool v) { clickedByMouse_ = v; }

    // In a menu: the caption (without its accelerator mark) between the glyph and arrow columns,
    // plus the shortcut's text when the item has one; the painter adjusts both measures.
    int Width(TdxBarPaintType type) const override;
    int Height(TdxBarPaintType type) const override;
    // A menu row: a Lowered button's sunken frame, the painter's entry, the shortcut's text
    // right-aligned before the arrow column, and a drop-down button's arrow part. On a toolbar:
    // glyph and background in the pressed and down looks, the caption after the glyph (down an
    // upright bar that turns its items), and the arrow part.
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;
    // The link's paint style; on a toolbar a button without image shows its caption.
    TdxBarPaintStyle GetPaintStyle() const;
    virtual void PreparePaintStyleOnBar(TdxBarPaintStyle& style) const;
    // The painter draws flat text and the drop-down menu is open on screen.
    bool GetDroppedDownFlat() const;
    // The caption takes the selected text colour (`pressed`: the pressed look).
    bool IsFlatTextSelected(bool pressed) const;

    // The press: on the arrow part of a drop-down button it opens the drop-down menu.
    void ControlClick(bool byMouse) override;
    void ControlUnclick(bool byMouse) override;
    // A drop-down button closes its open menu when it stops being active.
    void ControlInactivate(bool immediate) override;
    // Up and Down on a toolbar, Right in a menu open a drop-down button's menu.
    bool WantsKey(int key) const override;
    void KeyDown(int key) override;
    TCustomdxBarControl* GetOwnedBarControl() const override;

    // The drop-down part: the menu's window while it is open, the arrow's width (a kind with a
    // larger arrow gives its own), whether the cursor is over the arrow and whether it is pressed
    // there.
    TdxBarSubMenuControl* GetDropDownMenuControl() const;
    virtual int ArrowWidth() const;
    bool MouseOverArrow() const;
    bool ArrowPressed() const;
    // Opens the item's drop-down menu beside (in a menu) or below (on a toolbar) the control.
    virtual void DoDropDown(bool byMouse);
    // The drop-down menu closed.
    virtual void DoCloseUp();
    bool IsDestroyOnClick() const override;
    bool NeedCaptureMouse() const override { return !droppedDown_; }
    bool DrawSelected() const override;
    void DownChanged() override { Repaint(); }
    void DropDownEnabledChanged() override { Repaint(); }
    void ButtonStyleChanged() override { RepaintBar(); }
    void PaintStyleChanged() override { RepaintBar(); }

    static TdxBarItemControlClass StaticControlClass();

private:
    // What a Lowered button's sunken frame adds to each measure.
    int LoweredSize() const;
    // On a toolbar: it stands upright and turns its items.
    bool OnRotatingToolbar() const;
    int ToolbarDefaultWidth() const;
    int ToolbarDefaultHeight() const;
    int CaptionTextWidth() const;
    void PaintOnToolbar(win::HDC dc, const win::RECT& r, TdxBarPaintType type) const;
    // The drop-down part in the rightmost ArrowWidth pixels of r.
    void DrawArrow(win::HDC dc, const win::RECT& r, TdxBarPaintType type, bool selected) const;

    bool droppedDown_ = false;
    bool clickedByMouse_ = false;
};

} // namespace bars
