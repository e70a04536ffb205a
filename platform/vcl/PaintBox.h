#pragma once

#include "platform/vcl/CustomControl.h"

// Paint boxes: an area of the parent that the program paints in OnPaint on the box's canvas.
namespace vcl {

class TPaintBox : public TGraphicControl {
    VCL_DECLARE_CLASS(TPaintBox, TGraphicControl)

    explicit TPaintBox(TComponent* owner);
    static void Publish(TPublisher<TPaintBox>& p);

    TNotifyEvent OnPaint;

protected:
    // The canvas carries the box's font and colour when OnPaint starts.
    void Paint() override;
};

void RegisterPaintBoxClasses();

} // namespace vcl
