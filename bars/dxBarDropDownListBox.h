#pragma once

// The drop-down list of a string combo: an owner-drawn list box without a parent window
// (a topmost tool window that saves the bits below it), framed by the painter, drawn as focused
// although the edit field keeps the focus. The row under the pointer follows it; a release
// chooses the row, closes the menus and sets the combo's ItemIndex. When the list opens on a
// press, it holds the capture for that press until the pointer reaches it.
//
// The combo creates it, gives it a parent window while it is dropped down (its window exists only
// then) and draws and measures its rows. User-interface thread only.

#include "platform/vcl/ListBox.h"

namespace bars {

class TdxBarCustomCombo;

class TdxBarDropDownListBox : public vcl::TCustomListBox {
    VCL_DECLARE_CLASS(TdxBarDropDownListBox, vcl::TCustomListBox)
    explicit TdxBarDropDownListBox(vcl::TComponent* owner);

    TdxBarCustomCombo* Combo() const { return combo_; }
    void SetCombo(TdxBarCustomCombo* combo) { combo_ = combo; }
    // The list holds the capture for the press that opened it.
    bool TrackingPress() const { return trackingPress_; }
    void SetTrackingPress(bool v) { trackingPress_ = v; }

    // Makes the window under the bar window `parent` (it detaches itself at once); Detach
    // destroys the window again.
    void Attach(win::HWND parent);
    void Detach();

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void Click() override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;

private:
    void ButtonUp(vcl::TMessage& message);

    TdxBarCustomCombo* combo_ = nullptr;
    bool trackingPress_ = false;
};

} // namespace bars
