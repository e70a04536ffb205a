#pragma once

// The controls of combo items: an edit control with an arrow part at the field's right that opens
// the item's drop-down window (F4, Alt+Up or Alt+Down, a press on the arrow, or anywhere on a
// combo without editor). While the window is open the keys the item accepts go to it. The control
// of a string combo also keeps a local index of the string in its field, stepped by Up, Down and
// the wheel while the list is closed; Return or Tab makes it the item's ItemIndex.
//
// User-interface thread only.

#include "bars/dxBarWinControl.h"

namespace bars {

class TCustomdxBarCombo;
class TdxBarCustomCombo;

class TCustomdxBarComboControl : public TdxBarEditControl {
public:
    using TdxBarEditControl::TdxBarEditControl;
    ~TCustomdxBarComboControl() override;

    TCustomdxBarCombo* Combo() const;
    bool DroppedDown() const { return droppedDown_; }
    // Opens the item's drop-down window below the field (beside the row in a menu) or closes it;
    // nothing for a read-only item.
    virtual void SetDroppedDown(bool value);
    win::HWND GetDropDownWindow() const;
    // The arrow part in bar window coordinates, as last painted.
    const win::RECT& ArrowRect() const { return arrowRect_; }
    void SetArrowRect(const win::RECT& r) { arrowRect_ = r; }

    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;
    void ControlInactivate(bool immediate) override;
    void EnabledChanged() override;
    void WndProc(vcl::TMessage& message) override;

    static TdxBarItemControlClass StaticControlClass();

private:
    win::RECT arrowRect_ {};
    bool droppedDownAtPress_ = false;
    bool droppedDown_ = false;
};

class TdxBarComboControl : public TCustomdxBarComboControl {
public:
    using TCustomdxBarComboControl::TCustomdxBarComboControl;

    TdxBarCustomCombo* StringCombo() const;
    int LocalItemIndex() const { return localItemIndex_; }
    // The field shows the string at the index (the item's text for an index outside the strings).
    void SetLocalItemIndex(int index);
    // Only the index: the field keeps what was typed.
    void StoreLocalItemIndex(int index) { localItemIndex_ = index; }

    void SetFocused(bool value) override;
    void WndProc(vcl::TMessage& message) override;

    static TdxBarItemControlClass StaticControlClass();

private:
    int localItemIndex_ = -1;
};

} // namespace bars
