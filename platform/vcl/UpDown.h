#pragma once

#include "platform/vcl/WinControl.h"

#include <functional>

// TUpDown: the framework's face of the standard up-down control. Its position shows in the
// associated control's text; OnChanging may refuse a step, OnClick tells which arrow made it.
namespace vcl {

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };

using TUDClickEvent = std::function<void(rtl::TObject* sender, TUDBtnType button)>;
using TUDChangingEvent = std::function<void(rtl::TObject* sender, bool& allowChange)>;

class TUpDown : public TWinControl {
    VCL_DECLARE_CLASS(TUpDown, TWinControl)

    explicit TUpDown(TComponent* owner);
    static void Publish(TPublisher<TUpDown>& p);

    TWinControl* Associate() const noexcept { return associate_; }
    void SetAssociate(TWinControl* control);
    int Min() const noexcept { return min_; }
    void SetMin(int value);
    int Max() const noexcept { return max_; }
    void SetMax(int value);
    int Position() const;
    void SetPosition(int value);
    int Increment() const noexcept { return increment_; }
    void SetIncrement(int value);
    bool Wrap() const noexcept { return wrap_; }
    void SetWrap(bool value);
    bool ArrowKeys() const noexcept { return arrowKeys_; }
    void SetArrowKeys(bool value);
    bool Thousands() const noexcept { return thousands_; }
    void SetThousands(bool value);
    TUDAlignButton AlignButton() const noexcept { return alignButton_; }
    void SetAlignButton(TUDAlignButton value);
    TUDOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TUDOrientation value);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual bool CanChange();
    using TWinControl::Click;
    virtual void Click(TUDBtnType button);

private:
    void SetRange();
    // Tells the standard class its buddy, which it places itself against: the framework's bounds
    // of both follow their windows.
    void SetBuddy();
    TWinControl* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    bool arrowKeys_ = true;
    bool thousands_ = true;
    TUDAlignButton alignButton_ = udRight;
    TUDOrientation orientation_ = udVertical;
    int lastDelta_ = 0;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TUDAlignButton, "udLeft", "udRight")
VCL_ENUM_NAMES(vcl::TUDOrientation, "udHorizontal", "udVertical")
VCL_ENUM_NAMES(vcl::TUDBtnType, "btNext", "btPrev")
