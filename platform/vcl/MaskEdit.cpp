#include "platform/vcl/MaskEdit.h"

#include "platform/vcl/ClassFactory.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomMaskEdit)
VCL_IMPLEMENT_CLASS(TMaskEdit)

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner)
    : TCustomEdit(owner)
{
}

void TCustomMaskEdit::Publish(TPublisher<TCustomMaskEdit>& p)
{
    p.Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
}

void TCustomMaskEdit::SetEditMask(const std::string& mask)
{
    editMask_ = mask;
}

} // namespace vcl
