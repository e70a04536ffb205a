#pragma once

// TcxCustomizeListBox, a list box whose rows carry objects that the user drags out of it (to a
// toolbar, a grid header, another list). A left press on a row with an object arms the drag;
// leaving the drag-detect area around the press, or reaching another row, selects that row and
// starts the drag. While a drag is armed the list's own selection tracking is bypassed, so the
// selection does not run after the mouse.
//
// User-interface thread only: created, driven and freed by its form like any framework list box.

#include "platform/vcl/ListBox.h"

namespace lookandfeel {

class TcxCustomizeListBox : public vcl::TListBox {
    VCL_DECLARE_CLASS(TcxCustomizeListBox, vcl::TListBox)

    explicit TcxCustomizeListBox(vcl::TComponent* owner);

    // The object of the selected row (nullptr when none is selected).
    rtl::TObject* GetItemObject() const;
    // Selects the row carrying `value` (none when no row does) and fires Click.
    void SetItemObject(rtl::TObject* value);
    // The row a drag may start from, -1 while no drag is armed.
    int DragAndDropItemIndex() const noexcept { return dragAndDropItemIndex_; }

    void WndProc(vcl::TMessage& message) override;

protected:
    // Starts the drag of the selected row; a multi-select list keeps only that row selected.
    virtual void BeginDragAndDrop();
    void CreateParams(vcl::TCreateParams& params) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    void ResetDragAndDropItemIndex() noexcept { dragAndDropItemIndex_ = -1; }

    int dragAndDropItemIndex_ = -1;
    win::POINT mouseDownPos_ { 0, 0 };
};

} // namespace lookandfeel
