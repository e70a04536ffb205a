#pragma once

#include "platform/vcl/Edit.h"

// The edit field a data grid lays over its current cell while a value is typed. Keys that move
// between cells, Escape and Enter go to the grid; everything else is typed.
namespace vcl {

class TCustomDBGrid;

class TInplaceEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TInplaceEdit, TCustomEdit)

    TInplaceEdit(TComponent* owner, TCustomDBGrid& grid);

    void Dispatch(TMessage& message) override;

protected:
    void Change() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    TCustomDBGrid& grid_;
};

} // namespace vcl
