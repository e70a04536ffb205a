/*
 * Makes the paint box: a windowless control that sets its canvas up with its font and colour and
 * then leaves all drawing to the program's OnPaint handler.
 */
#include "platform/vcl/PaintBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TPaintBox)

TPaintBox::TPaintBox(TComponent* owner)
    : TGraphicControl(owner)
{
    // Starts at 105 by 105 pixels and takes its parent's colour.
    SetControlStyle(ControlStyle() + TControlStyle { csReplicatable });
    TControl::SetBounds(Left(), Top(), 105, 105);
    SetParentColor(true);
}

void TPaintBox::Publish(TPublisher<TPaintBox>& p)
{
    p.Event(
        "OnPaint", [](const TPaintBox& b) { return b.OnPaint; },
        [](TPaintBox& b, TNotifyEvent e) { b.OnPaint = e; });
}

void RegisterPaintBoxClasses()
{
    RegisterClasses({ TPaintBox::StaticClass() });
}

void TPaintBox::Paint()
{
    // Font and brush colour are set on every paint, so OnPaint always starts from them.
    Canvas()->SetFont(Font());
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint)
        OnPaint(this);
}

} // namespace vcl
