/*
 * TcxRect and TcxSize keep a rectangle and a size for a persistent owner and report each change
 * through their OnChange event. Every way of writing a value (by index, by vertex, by width or
 * height, Assign, or the streamed properties set up in Publish) builds a whole new value and
 * passes it to SetRect or SetSize. Those store it and call DoChange only when it differs from the
 * current one. TcxSize also clamps both parts to zero or more before that comparison.
 */
#include "lookandfeel/cxGeometryClasses.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"

#include <algorithm>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxRect)
VCL_IMPLEMENT_CLASS(TcxSize)

TcxRect::TcxRect(vcl::TPersistent* owner)
    : owner_(owner)
{
}

void TcxRect::Publish(vcl::TPublisher<TcxRect>& p)
{
    // The names are in index order, so the property named Left reads and writes index 0, matching
    // GetValue and SetValue.
    static constexpr const char* names[] = { "Left", "Top", "Right", "Bottom" };
    for (int i = 0; i < 4; ++i)
        p.Property(
            names[i], [i](const TcxRect& r) { return r.GetValue(i); },
            [i](TcxRect& r, int value) { r.SetValue(i, value); });
    p.Event(
        "OnChange", [](const TcxRect& r) { return r.OnChange; },
        [](TcxRect& r, rtl::TNotifyEvent e) { r.OnChange = std::move(e); });
}

void TcxRect::Assign(const rtl::TPersistent* source)
{
    if (auto* other = dynamic_cast<const TcxRect*>(source))
        SetRect(other->rect_);
}

void TcxRect::SetValue(int index, int value)
{
    // The edit works on a copy and then goes through SetRect, so each call raises at most one
    // OnChange, and none when the value already holds.
    TRect r = rect_;
    switch (index) {
    case 0:
        r.left = value;
        break;
    case 1:
        r.top = value;
        break;
    case 2:
        r.right = value;
        break;
    default:
        r.bottom = value;
        break;
    }
    SetRect(r);
}

TPoint TcxRect::GetVertex(int index) const
{
    switch (index) {
    case 0:
        return { rect_.left, rect_.top };
    case 1:
        return { rect_.right, rect_.top };
    case 2:
        return { rect_.left, rect_.bottom };
    default:
        return { rect_.right, rect_.bottom };
    }
}

void TcxRect::SetVertex(int index, const TPoint& p)
{
    // Both coordinates of the corner change in one SetRect call, so moving a corner raises a
    // single OnChange, not one for each edge.
    TRect r = rect_;
    switch (index) {
    case 0:
        r.left = p.x;
        r.top = p.y;
        break;
    case 1:
        r.right = p.x;
        r.top = p.y;
        break;
    case 2:
        r.left = p.x;
        r.bottom = p.y;
        break;
    default:
        r.right = p.x;
        r.bottom = p.y;
        break;
    }
    SetRect(r);
}

void TcxRect::SetRect(const TRect& r)
{
    // Setting an equal rectangle, for example Left to its current value, returns here without
    // calling DoChange.
    if (r == rect_)
        return;
    rect_ = r;
    DoChange();
}

void TcxRect::DoChange()
{
    if (OnChange)
        OnChange(this);
}

TcxSize::TcxSize(vcl::TPersistent* owner)
    : owner_(owner)
{
}

void TcxSize::Publish(vcl::TPublisher<TcxSize>& p)
{
    // Height uses index 0 and Width uses index 1, the same mapping as GetValue.
    p.Property(
         "Height", [](const TcxSize& s) { return s.GetValue(0); },
         [](TcxSize& s, int value) { s.SetValue(0, value); })
        .Stored([](const TcxSize& s) { return s.IsSizeStored(0); });
    p.Property(
         "Width", [](const TcxSize& s) { return s.GetValue(1); },
         [](TcxSize& s, int value) { s.SetValue(1, value); })
        .Stored([](const TcxSize& s) { return s.IsSizeStored(1); });
}

void TcxSize::Assign(const rtl::TPersistent* source)
{
    if (auto* other = dynamic_cast<const TcxSize*>(source))
        SetSize(other->GetSize());
    else
        inherited::Assign(source);
}

void TcxSize::DoChange()
{
    if (OnChange)
        OnChange(this);
}

int TcxSize::GetValue(int index) const
{
    return index == 0 ? size_.cy : size_.cx;
}

bool TcxSize::IsSizeStored(int index) const
{
    // A part that is 0 is not written to the stream.
    return GetValue(index) != 0;
}

void TcxSize::SetValue(int index, int value)
{
    // The change goes through SetSize, so a negative value is clamped and an unchanged result
    // raises no OnChange.
    TSize s = GetSize();
    (index == 0 ? s.cy : s.cx) = value;
    SetSize(s);
}

void TcxSize::SetSize(const TSize& value)
{
    // For example {-5, 10} becomes {0, 10}; because the comparison follows the clamp, setting a
    // width of -5 when the width is already 0 changes nothing and raises no OnChange.
    const TSize clamped { std::max(0, value.cx), std::max(0, value.cy) };
    if (clamped == size_)
        return;
    size_ = clamped;
    DoChange();
}

void cxGeometryInitialize()
{
    vcl::RegisterClass(TcxRect::StaticClass());
}

void cxGeometryFinalize()
{
    vcl::UnRegisterClass(TcxRect::StaticClass());
}

} // namespace lookandfeel
