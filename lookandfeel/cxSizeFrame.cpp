/*
 * Shows a sizing outline as a window whose region is a band of the frame width cut from a stored
 * shape, filled with the two-colour pattern brush set up in the constructor. DrawSizeFrame stores
 * the shape and moves the window, and SetBounds then rebuilds the band and hands the window a copy
 * of it.
 */
#include "lookandfeel/cxSizeFrame.h"

#include "platform/gdi/Region.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Window.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxSizeFrame)

TcxSizeFrame::TcxSizeFrame(int frameWidth)
    : frameWidth_(frameWidth)
    , shape_(std::make_unique<TcxRegion>())
    , frameRegion_(std::make_unique<TcxRegion>())
{
    SetAlphaBlend(false);
    vcl::TForm::Canvas()->Brush()->SetBitmap(vcl::AllocPatternBitmap(vcl::clBlack, vcl::clWhite));
}

TcxSizeFrame::~TcxSizeFrame() = default;

void TcxSizeFrame::Paint()
{
    vcl::TForm::Canvas()->FillRect(ClientRect());
}

void TcxSizeFrame::DrawSizeFrame(const win::RECT& rect)
{
    // The window region is relative to the window, so the rectangle's shape starts at 0,0 and
    // keeps only the size.
    shape_ = std::make_unique<TcxRegion>(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void TcxSizeFrame::DrawSizeFrame(const win::RECT& rect, const TcxRegion* region)
{
    auto copy = std::make_unique<TcxRegion>();
    // With no region given, the shape stays a freshly made region rather than the rectangle.
    if (region)
        copy->Combine(const_cast<TcxRegion*>(region), roSet, false);
    shape_ = std::move(copy);
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void TcxSizeFrame::SetBounds(int left, int top, int width, int height)
{
    TcxCustomDragImage::SetBounds(left, top, width, height);
    // With frame width 3, a window 6 pixels wide fails this test, so no band is built from an
    // outline too small to leave a core.
    if (HandleAllocated() && Width() > 2 * frameWidth_ && Height() > 2 * frameWidth_) {
        InitializeFrameRegion();
        SetWindowRegion();
    }
}

void TcxSizeFrame::InitializeFrameRegion()
{
    const int w = frameWidth_;
    auto frame = std::make_unique<TcxRegion>();
    frame->Combine(shape_.get(), roSet, false);
    // The core: what lies at least w inside the outline, each step cut by the last core moved.
    TcxRegion core;
    core.Combine(frame.get(), roSet, false);
    const win::POINT steps[] = { { w, 0 }, { 0, w }, { -w, 0 }, { 0, -w } };
    // Rectangle 0,0..100,50 with w 3: the steps leave x 3..100, then y 3..50, then x 3..97, then y
    // 3..47, and subtracting that core leaves a 3-pixel band.
    for (const win::POINT& step : steps) {
        auto moved = std::make_unique<TcxRegion>();
        moved->Combine(&core, roSet, false);
        moved->Offset(step.x, step.y);
        core.Combine(std::move(moved), roIntersect);
    }
    frame->Combine(&core, roSubtract, false);
    frameRegion_ = std::move(frame);
}

void TcxSizeFrame::SetWindowRegion()
{
    TcxRegion copy;
    copy.Combine(frameRegion_.get(), roSet, false);
    TcxRegion current;
    const bool hasRegion = win::GetWindowRgn(Handle(), current.Handle()) != win::ERROR;
    if (hasRegion && copy.IsEqual(&current))
        return; // both freed here: the window keeps the region it owns
    // The window owns the copy from here on.
    win::SetWindowRgn(Handle(), copy.ReleaseHandle(), win::TRUE);
}

} // namespace lookandfeel
