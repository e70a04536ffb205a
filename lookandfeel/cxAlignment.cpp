/*
 * Holds a horizontal and a vertical alignment with their defaults and marks which of them were
 * set; the setters, Assign and Reset fire OnChanged only when a value actually changes, and the
 * stored checks decide by the marks or by the difference from the default, as the constructor's
 * useAssignedValues chose.
 */
#include "lookandfeel/cxAlignment.h"

#include "platform/classes/ClassFactory.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxAlignment)

TcxAlignment::TcxAlignment(vcl::TPersistent* owner, bool useAssignedValues, vcl::TAlignment defaultHorz,
    TcxAlignmentVert defaultVert)
    : defaultHorz_(defaultHorz)
    , defaultVert_(defaultVert)
    , horz_(defaultHorz)
    , owner_(owner)
    , useAssignedValues_(useAssignedValues)
    , vert_(defaultVert)
{
}

void TcxAlignment::Publish(vcl::TPublisher<TcxAlignment>& p)
{
    p.Property("Horz", &TcxAlignment::Horz, &TcxAlignment::SetHorz).Stored(&TcxAlignment::IsHorzStored);
    p.Property("Vert", &TcxAlignment::Vert, &TcxAlignment::SetVert).Stored(&TcxAlignment::IsVertStored);
}

void TcxAlignment::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TcxAlignment*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Marks are copied even when neither value differs, so whether a value is stored can change
    // without OnChanged firing.
    const bool changed = horz_ != other->horz_ || vert_ != other->vert_;
    horz_ = other->horz_;
    vert_ = other->vert_;
    isHorzAssigned_ = other->isHorzAssigned_;
    isVertAssigned_ = other->isVertAssigned_;
    if (changed)
        DoChanged();
}

void TcxAlignment::Reset()
{
    const bool changed = horz_ != defaultHorz_ || vert_ != defaultVert_;
    isHorzAssigned_ = isVertAssigned_ = false;
    horz_ = defaultHorz_;
    vert_ = defaultVert_;
    if (changed)
        DoChanged();
}

void TcxAlignment::SetHorz(vcl::TAlignment value)
{
    // The mark is set before the equality check: setting the current value, such as the default,
    // still makes it stored when assigned values decide.
    isHorzAssigned_ = true;
    if (horz_ == value)
        return;
    horz_ = value;
    DoChanged();
}

void TcxAlignment::SetVert(TcxAlignmentVert value)
{
    isVertAssigned_ = true;
    if (vert_ == value)
        return;
    vert_ = value;
    DoChanged();
}

bool TcxAlignment::IsHorzStored() const
{
    // With useAssignedValues false, a value equal to its default is not stored even after being
    // set.
    return useAssignedValues_ ? isHorzAssigned_ : horz_ != defaultHorz_;
}

bool TcxAlignment::IsVertStored() const
{
    return useAssignedValues_ ? isVertAssigned_ : vert_ != defaultVert_;
}

void TcxAlignment::DoChanged()
{
    if (OnChanged)
        OnChanged(this);
}

} // namespace lookandfeel
