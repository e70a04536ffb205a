#pragma once

// A horizontal and vertical alignment as a published property with defaults, remembering which
// values were assigned. User-interface thread only.

#include "lookandfeel/cxTextRoutines.h" // TcxAlignmentVert, with the text flags it maps to
#include "platform/vcl/Control.h"
#include "platform/classes/Persistent.h"

namespace vcl {
template<class T> class TPublisher;
}

namespace lookandfeel {

class TcxAlignment : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxAlignment, vcl::TPersistent)

    explicit TcxAlignment(vcl::TPersistent* owner = nullptr, bool useAssignedValues = false,
        vcl::TAlignment defaultHorz = vcl::taLeftJustify, TcxAlignmentVert defaultVert = vaTop);
    static void Publish(vcl::TPublisher<TcxAlignment>& p);

    // Copies both values and both assigned marks.
    void Assign(const rtl::TPersistent* source) override;
    // Forgets the assigned values and goes back to the defaults.
    void Reset();

    vcl::TAlignment Horz() const noexcept { return horz_; }
    void SetHorz(vcl::TAlignment value);
    TcxAlignmentVert Vert() const noexcept { return vert_; }
    void SetVert(TcxAlignmentVert value);
    bool IsHorzStored() const;
    bool IsVertStored() const;

    vcl::TPersistent* GetOwner() const override { return owner_; }
    rtl::TNotifyEvent OnChanged;

private:
    void DoChanged();

    vcl::TAlignment defaultHorz_;
    TcxAlignmentVert defaultVert_;
    vcl::TAlignment horz_;
    bool isHorzAssigned_ = false;
    bool isVertAssigned_ = false;
    vcl::TPersistent* owner_;
    bool useAssignedValues_;
    TcxAlignmentVert vert_;
};

} // namespace lookandfeel

VCL_ENUM_NAMES(lookandfeel::TcxAlignmentVert, "vaTop", "vaBottom", "vaCenter")
