#pragma once

#include "platform/vcl/CustomControl.h"

// Group boxes: an etched frame with a caption in its top edge around a group of controls.
namespace vcl {

class TCustomGroupBox : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomGroupBox, TCustomControl)

    explicit TCustomGroupBox(TComponent* owner);
    void Dispatch(TMessage& message) override;

protected:
    void AdjustClientRect(win::RECT& rect) const override;
    void Paint() override;

private:
    int CaptionHeight() const;
};

class TGroupBox : public TCustomGroupBox {
    VCL_DECLARE_CLASS(TGroupBox, TCustomGroupBox)
    using TCustomGroupBox::TCustomGroupBox;
};

void RegisterGroupBoxClasses();

} // namespace vcl
