#pragma once

#include "platform/dbctrls/DBLookupControl.h"
#include "platform/vcl/Edit.h" // TBorderStyle

// A list of the lookup rows with the chosen one highlighted. A click or the arrow, page, Home and
// End keys choose a row; the window's vertical scroll bar scrolls the rows.
namespace vcl {

class TDBLookupListBox : public TDBLookupControl {
    VCL_DECLARE_CLASS(TDBLookupListBox, TDBLookupControl)

    explicit TDBLookupListBox(TComponent* owner);
    static void Publish(TPublisher<TDBLookupListBox>& p);

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    int ItemHeight();
    // The rows the client area shows whole (at least one).
    int RowCount();
    int TopIndex() const noexcept { return top_; }
    void SetTopIndex(int index);
    // The row under a client point, -1 below the last.
    int ItemAtPos(int y);

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyValueChanged() override;
    void ListChanged() override;
    void Resize() override;

private:
    void Choose(int index);
    void MakeVisible(int index);
    void UpdateScrollBar();

    TBorderStyle borderStyle_ = bsSingle;
    int top_ = 0;
};

void RegisterDBLookupListBoxClasses();

} // namespace vcl
