#pragma once

// The quick customizing window that a toolbar's more-buttons mark opens: the toolbar's buttons
// that found no room on it, then "&Add or Remove Buttons", a sub-menu with one check entry per
// toolbar button (a click shows or hides the button and leaves the menu open), "&Reset Toolbar"
// and "&Customize...". The window is a borderless toolbar of a private bar that no stored layout
// sees; it exists exactly while its owner's mark is pressed.
//
// User-interface thread only. The owner toolbar window creates and frees it (SetMarkState); the
// mouse hook, the bar windows' selection and its own close timer close it through
// CloseQuickControl, which may run inside one of its own messages: the window then goes once
// that message has been handled.

#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarToolbarControl.h"
#include "platform/classes/Create.h"

namespace bars {

// The "&Add or Remove Buttons" entry.
class TdxBarQuickSubItem : public TdxBarSubItem {
    VCL_DECLARE_CLASS(TdxBarQuickSubItem, TdxBarSubItem)
    explicit TdxBarQuickSubItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarQuickSubItem>&) { }
};

// One item serves every check entry of the sub-menu; each entry's link holds the toolbar link it
// stands for (QuickCustTarget).
class TdxBarQuickCustItem : public TdxBarButton {
    VCL_DECLARE_CLASS(TdxBarQuickCustItem, TdxBarButton)
    explicit TdxBarQuickCustItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarQuickCustItem>&) { }
    void DoClick() override;
};

// "&Reset Toolbar" and "&Customize..." of the sub-menu: aligned with the check entries.
class TdxBarQuickCustExtButton : public TdxBarButton {
    VCL_DECLARE_CLASS(TdxBarQuickCustExtButton, TdxBarButton)
    explicit TdxBarQuickCustExtButton(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarQuickCustExtButton>&) { }
};

// The toolbar link a check entry of the sub-menu stands for, or null.
TdxBarItemLink* QuickCustTarget(const TdxBarItemLink* entry);

class TdxBarQuickCustItemControl : public TdxBarButtonControl {
public:
    using TdxBarButtonControl::TdxBarButtonControl;
    static TdxBarItemControlClass StaticControlClass();

    std::string GetCaption() const override;
    vcl::TBitmap* GetGlyph() const override;
    int GetImageIndex() const override;
    vcl::TCustomImageList* GetImages(bool large) const override;
    std::string GetHint() const override;
    rtl::TShortCut GetShortCut() const override;
    bool IsDestroyOnClick() const override { return false; }
    void ControlUnclick(bool byMouse) override;
    int Width(TdxBarPaintType type) const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;

protected:
    // The check cell shows the target visible.
    virtual bool Checked() const;
};

class TdxBarQuickCustExtButtonControl : public TdxBarQuickCustItemControl {
public:
    using TdxBarQuickCustItemControl::TdxBarQuickCustItemControl;
    static TdxBarItemControlClass StaticControlClass();

    std::string GetCaption() const override { return TdxBarButtonControl::GetCaption(); }
    vcl::TBitmap* GetGlyph() const override { return TdxBarButtonControl::GetGlyph(); }
    int GetImageIndex() const override { return TdxBarButtonControl::GetImageIndex(); }
    vcl::TCustomImageList* GetImages(bool large) const override { return TdxBarButtonControl::GetImages(large); }
    std::string GetHint() const override { return TdxBarButtonControl::GetHint(); }
    rtl::TShortCut GetShortCut() const override { return TdxBarButtonControl::GetShortCut(); }
    bool IsDestroyOnClick() const override { return TdxBarButtonControl::IsDestroyOnClick(); }
    void ControlUnclick(bool byMouse) override { TdxBarButtonControl::ControlUnclick(byMouse); }
    int GetTextAreaOffset() const override;

protected:
    bool Checked() const override { return false; }
};

class TdxBarQuickControl : public TdxBarControl {
    VCL_DECLARE_CLASS(TdxBarQuickControl, TdxBarControl)
    TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* ownerBar);
    ~TdxBarQuickControl() override;

    // Stops being the open quick window and goes (at once, or after the message it is handling).
    void Close();
    // Places the window at the mark (screen rectangle r) inside the work area and shows it.
    void PopupAtMark(const win::RECT& r);

    // The toolbar window whose mark opened it (null once that window is gone).
    TdxBarControl* OwnerBarControl() const;
    TdxBarQuickSubItem* QuickSubItem() const { return quickSubItem_.Get(); }
    TdxBarQuickCustItem* QuickCustItem() const { return quickCustItem_.get(); }
    TdxBar* PrivateBar() const { return privateBar_; }

    bool HideOnClick() const override { return true; }
    bool IsInternal() const override { return true; }
    // The owner window's, so that the window and the toolbar it serves belong together.
    vcl::TWinControl* GetOwnerControl() const override;
    vcl::TCustomForm* GetMainForm() const override;
    bool OffersClosing() const override { return false; }
    void HideAll() override;
    void Hide() override;
    win::HBRUSH GetToolbarBrush() const override;
    void Dispatch(vcl::TMessage& message) override;

private:
    TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* ownerBar, TdxBar* bar);
    void QuickSubItemPopup(rtl::TObject* sender);
    // A left press on the owner's mark that closes this window is not to open it again.
    void IgnorePressOnMark();

    TBarControlHandle owner_ {};
    TdxBar* privateBar_;
    vcl::TWeakLink<TdxBarQuickSubItem> quickSubItem_;
    vcl::TOwned<TdxBarQuickCustItem> quickCustItem_;
};

// The open quick customizing window, or null.
TdxBarQuickControl* ActiveQuickControl();
// Closes the open quick customizing window (its owner's mark goes back to none).
void CloseQuickControl();
// The 200 ms close timer: started when the selection moves to another bar window while the quick
// window is open but not active; it closes the window unless the selection came back to it.
void StartQuickControlTimer();
void KillQuickControlTimer();
bool QuickControlTimerRunning();
// The bar is the private bar of the open quick window (kept out of stored layouts).
bool IsQuickControlBar(const TdxBar* bar);

} // namespace bars
