#pragma once

#include "platform/vcl/WinControl.h"

// TProgressBar: the framework's face of the standard progress bar. The values live in the window
// while it exists and in the object otherwise, so that a bar keeps them across a recreated window.
namespace vcl {

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
    VCL_DECLARE_CLASS(TProgressBar, TWinControl)

    explicit TProgressBar(TComponent* owner);
    static void Publish(TPublisher<TProgressBar>& p);

    int Min() const noexcept { return min_; }
    int Max() const noexcept { return max_; }
    void SetMin(int value);
    void SetMax(int value);
    // Raises EInvalidOperation when max is below min (outside loading, where the order of
    // the stored values decides nothing).
    void SetRange(int min, int max);
    int Position() const;
    void SetPosition(int value);
    int Step() const noexcept { return step_; }
    void SetStep(int value);
    bool Smooth() const noexcept { return smooth_; }
    void SetSmooth(bool value);
    TProgressBarOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TProgressBarOrientation value);

    // Advances by Step; past Max the bar starts over from Min.
    void StepIt();
    // Advances by delta, stopping at the range's ends.
    void StepBy(int delta);

    void Loaded() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
    bool smooth_ = false;
    TProgressBarOrientation orientation_ = pbHorizontal;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TProgressBarOrientation, "pbHorizontal", "pbVertical")
