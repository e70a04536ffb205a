#pragma once

#include "platform/vcl/Edit.h"

#include <string>

// Edit fields with an input mask.
namespace vcl {

class TCustomMaskEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)

    explicit TCustomMaskEdit(TComponent* owner);
    static void Publish(TPublisher<TCustomMaskEdit>& p);

    const std::string& EditMask() const noexcept { return editMask_; }
    void SetEditMask(const std::string& mask);

private:
    std::string editMask_;
};

class TMaskEdit : public TCustomMaskEdit {
    VCL_DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
    using TCustomMaskEdit::TCustomMaskEdit;
};

} // namespace vcl
