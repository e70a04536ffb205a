#pragma once

// The control container: an item that puts a control of the form (an edit, a check box, a combo
// box) on a toolbar or in a menu. The item borrows the control: it re-parents it into a
// borderless place form that the item's control on a bar (TdxBarControlContainerControl) lays
// over its row, and hooks the control's WindowProc to hear of size changes made in code, which
// lay the bars out again. It gives the control back (its own WindowProc, no parent) when another
// control replaces it, when the item goes and when the control is freed. While the form is
// designed, and in the quick customizing window, a hatched place-holder stands in for it.
//
// A control goes to one container item of a manager only, and never the manager's form or a
// control that holds one of its bars (it would end up inside itself).
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WindowProcHook.h"

namespace barsextra {

class TdxBarControlContainerControl;

// The borderless window that holds the borrowed control on a bar window; it paints the bar's
// background behind the control.
class TPlaceForm : public vcl::TCustomForm {
    VCL_DECLARE_CLASS(TPlaceForm, vcl::TCustomForm)
    TPlaceForm();

    // The container control that placed the borrowed control last; null when none.
    TdxBarControlContainerControl* ContainerControl() const { return containerControl_; }
    void SetContainerControl(TdxBarControlContainerControl* control) { containerControl_ = control; }
    // Moves the form into the bar window `bar` (a child window of it); a null window takes the
    // form's window (and the borrowed control's) down.
    void PlaceIn(win::HWND bar);
    // Shown and hidden as a child window: neither takes the focus nor activates anything.
    void SetVisible(bool visible) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void WndProc(vcl::TMessage& message) override;

private:
    void EraseBackground(win::HDC dc);

    TdxBarControlContainerControl* containerControl_ = nullptr;
};

class TdxBarControlContainerItem : public bars::TdxBarItem {
    VCL_DECLARE_CLASS(TdxBarControlContainerItem, bars::TdxBarItem)
    explicit TdxBarControlContainerItem(vcl::TComponent* owner);
    ~TdxBarControlContainerItem() override;
    static void Publish(vcl::TPublisher<TdxBarControlContainerItem>& p);

    vcl::TControl* Control() const { return control_; }
    // Raises an Exception when another container item of the manager holds the control, or when
    // the control is the manager's form or holds one of its bar windows; nothing changes then.
    void SetControl(vcl::TControl* value);
    // Another container item of the same manager holds the control.
    bool IsControlAssigned(const vcl::TControl* control) const;
    TPlaceForm* Place() const { return place_.get(); }
    bool GetControlVisible() const;
    void SetControlVisible(bool value);
    // One of the item's controls is placing the borrowed control right now.
    bool GetInPlaceControl() const;
    int SavedWidth() const { return savedWidth_; }
    int SavedHeight() const { return savedHeight_; }

    bool CanClicked() const override { return false; }
    bool GetHidden() const override { return true; }
    bool NeedToBeHidden() const override { return true; }
    bool HasAccel(bars::TdxBarItemLink* link) const override;
    void HideControl(bars::TdxBarItemControl* control) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void SetName(const std::string& name) override;

private:
    void SaveControlSize();
    void ControlWndProc(vcl::TMessage& message);
    void HookControl();
    // Refuses what SetControl may not take.
    void CheckControl(vcl::TControl* value) const;

    vcl::TControl* control_ = nullptr;
    vcl::TOwned<TPlaceForm> place_;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
    vcl::TWindowProcHook hook_;
};

class TdxBarControlContainerControl : public bars::TdxBarItemControl {
public:
    using bars::TdxBarItemControl::TdxBarItemControl;
    ~TdxBarControlContainerControl() override;

    TdxBarControlContainerItem* GetItem() const;
    vcl::TControl* GetControl() const;
    TPlaceForm* GetPlace() const;
    // The borrowed control shows itself on this bar (not in the quick window, not in design).
    bool ShowsControl() const;
    // The place form sits in this control's bar window.
    bool IsShowingControl() const;
    bool Placing() const { return placing_; }
    bool Placed() const { return placed_; }
    // Lays the place form over the row and the borrowed control into it.
    void PlaceControl();

    int Width(bars::TdxBarPaintType type) const override;
    int Height(bars::TdxBarPaintType type) const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;
    void BeforeDestroyParentHandle() override;
    // A row scrolled out of its menu takes the borrowed control out of sight with it.
    void RealVisibleChanging(bool visible) override;

    bool CanClicked() const override { return InQuickControl(); }
    bool IsDestroyOnClick() const override { return InQuickControl(); }
    bool NeedCaptureMouse() const override { return InQuickControl(); }
    bool CanSelect() const override;

    static bars::TdxBarItemControlClass StaticControlClass();

private:
    bool InQuickControl() const;
    bool Designing() const;
    void PaintPlaceHolder(win::HDC dc, win::RECT r, bars::TdxBarPaintType type) const;
    void PaintInQuickControl(win::HDC dc, const win::RECT& r, bool selected) const;

    bool placing_ = false;
    bool placed_ = false;
};

} // namespace barsextra
