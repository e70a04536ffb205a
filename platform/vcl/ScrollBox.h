#pragma once

#include "platform/vcl/Panel.h"
#include "platform/vcl/WinControl.h"

// Scrolling containers: a window whose children may lie beyond its client area, reached through
// the window's own scroll bars. The ranges follow the children (AutoScroll); moving a bar moves
// the children.
namespace vcl {

class TScrollingWinControl;

enum TScrollBarKind { sbHorizontal, sbVertical };

// One of the two scroll bars of a scrolling control: its range (the extent of the content), the
// position (how far the content is scrolled) and the step of a line.
class TControlScrollBar : public TPersistent {
    VCL_DECLARE_CLASS(TControlScrollBar, TPersistent)

    TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);
    static void Publish(TPublisher<TControlScrollBar>& p);
    void Assign(const rtl::TPersistent* source) override;

    TScrollBarKind Kind() const noexcept { return kind_; }
    int Increment() const noexcept { return increment_; }
    void SetIncrement(int value);
    // Free room kept beyond the content.
    int Margin() const noexcept { return margin_; }
    void SetMargin(int value);
    int Position() const noexcept { return position_; }
    // Clamped to 0 .. ScrollPos range; scrolls the children by the difference.
    void SetPosition(int value);
    int Range() const noexcept { return range_; }
    // A fixed range: the control stops computing it from its children (AutoScroll off).
    void SetRange(int value);
    // On: dragging the thumb scrolls at once; off: only when the thumb is let go.
    bool Tracking() const noexcept { return tracking_; }
    void SetTracking(bool value) { tracking_ = value; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool value);
    // True while the window shows this bar.
    bool IsScrollBarVisible() const;
    // The largest position: the range less the client size.
    int ScrollPos() const noexcept { return calcRange_; }

    // Answers a WM_HSCROLL / WM_VSCROLL of this bar.
    void ScrollMessage(win::WORD code, int thumbPos);

private:
    friend class TScrollingWinControl;
    // The client extent along the bar: with controlSB the other bar as the window has it now;
    // otherwise as if it were shown (assumeSB) or hidden.
    int ControlSize(bool controlSB, bool assumeSB) const;
    bool NeedsScrollBarVisible() const;
    void CalcAutoRange();
    void DoSetRange(int value);
    void Update(bool controlSB, bool assumeSB);
    int BarCode() const;

    TScrollingWinControl* control_;
    TScrollBarKind kind_;
    int increment_ = 8;
    int margin_ = 0;
    int position_ = 0;
    int range_ = 0;
    int calcRange_ = 0;
    bool tracking_ = false;
    bool visible_ = true;
};

class TScrollingWinControl : public TWinControl {
    VCL_DECLARE_CLASS(TScrollingWinControl, TWinControl)

    explicit TScrollingWinControl(TComponent* owner);
    ~TScrollingWinControl() override;
    static void Publish(TPublisher<TScrollingWinControl>& p);

    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    void SetHorzScrollBar(const TControlScrollBar* bar) { horz_->Assign(bar); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    void SetVertScrollBar(const TControlScrollBar* bar) { vert_->Assign(bar); }
    // On: the ranges follow the children's extent.
    bool AutoScroll() const noexcept { return autoScroll_; }
    void SetAutoScroll(bool value);

    // Holds back the computation of the ranges while many children are placed; the last
    // EndScrollRangeUpdate computes them once.
    void BeginScrollRangeUpdate() { ++autoRangeCount_; }
    void EndScrollRangeUpdate();
    // Scrolls the least that shows the whole control (and the bars' margins around it).
    void ScrollInView(TControl* control);

    // The wheel: OnMouseWheel, then OnMouseWheelDown / OnMouseWheelUp; when none of them
    // handles it, the vertical bar moves by the system's wheel lines times its Increment.
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;

    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void AdjustClientRect(win::RECT& rect) const override;
    void AlignControls(TControl* control, win::RECT& rect) override;
    void CalcAutoRange();
    void UpdateScrollBars();
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, win::POINT mousePos);

private:
    friend class TControlScrollBar;
    TOwned<TControlScrollBar> horz_;
    TOwned<TControlScrollBar> vert_;
    bool autoScroll_ = true;
    int autoRangeCount_ = 0;
    bool updatingScrollBars_ = false;
    int wheelRemainder_ = 0;
};

class TScrollBox : public TScrollingWinControl {
    VCL_DECLARE_CLASS(TScrollBox, TScrollingWinControl)

    explicit TScrollBox(TComponent* owner);
    static void Publish(TPublisher<TScrollBox>& p);

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    TBorderStyle borderStyle_ = bsSingle;
};

void RegisterScrollBoxClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TScrollBarKind, "sbHorizontal", "sbVertical")
