#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/classes/Set.h"
#include "platform/classes/WeakLink.h"

#include <functional>
#include <vector>

// TToolBar and TToolButton: a bar of buttons laid out in rows, drawn by the bar itself in the
// classic look. Each paint offers the bar and then each button to custom-draw handlers first;
// a handler that clears the default-draw flag draws that part itself.
namespace vcl {

class TCustomImageList;
class TChangeLink;
class TToolBar;
class TToolButton;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum TCustomDrawStateItem {
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate,
};
using TCustomDrawState = TSet<TCustomDrawStateItem>;
// What the default drawing of a button leaves out.
enum TTBCustomDrawFlag { tbNoEdges, tbHiliteHotTrack, tbNoOffset, tbNoMark, tbNoEtchedEffect };
using TTBCustomDrawFlags = TSet<TTBCustomDrawFlag>;

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };

using TTBCustomDrawEvent = std::function<void(TToolBar* sender, const win::RECT& rect, bool& defaultDraw)>;
using TTBCustomDrawBtnEvent
    = std::function<void(TToolBar* sender, TToolButton* button, TCustomDrawState state, bool& defaultDraw)>;
using TTBAdvancedCustomDrawEvent
    = std::function<void(TToolBar* sender, const win::RECT& rect, TCustomDrawStage stage, bool& defaultDraw)>;
using TTBAdvancedCustomDrawBtnEvent = std::function<void(TToolBar* sender, TToolButton* button,
    TCustomDrawState state, TCustomDrawStage stage, TTBCustomDrawFlags& flags, bool& defaultDraw)>;

// Registers TToolBar and TToolButton for form resources (the bar needs no standard class).
void RegisterToolBarClass();

class TToolButton : public TGraphicControl {
    VCL_DECLARE_CLASS(TToolButton, TGraphicControl)

    explicit TToolButton(TComponent* owner);
    static void Publish(TPublisher<TToolButton>& p);

    TToolBar* ToolBar() const;
    // The button's place among the bar's buttons, -1 when it is on no bar.
    int Index() const;

    TToolButtonStyle Style() const noexcept { return style_; }
    void SetStyle(TToolButtonStyle style);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int index);
    bool Down() const noexcept { return down_; }
    // Pressing a grouped check button down lets the others of its group up.
    void SetDown(bool down);
    bool Grouped() const noexcept { return grouped_; }
    void SetGrouped(bool value);
    bool AllowAllUp() const noexcept { return allowAllUp_; }
    void SetAllowAllUp(bool value) { allowAllUp_ = value; }
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    bool Wrap() const noexcept { return wrap_; }
    void SetWrap(bool value);
    bool Marked() const noexcept { return marked_; }
    void SetMarked(bool value);
    bool Indeterminate() const noexcept { return indeterminate_; }
    void SetIndeterminate(bool value);
    // A menu item whose sub-items drop down from the button (a menu bar's buttons); free-notified.
    TComponent* MenuItem() const noexcept { return menuItem_; }
    void SetMenuItem(TComponent* item);
    // The pop-up menu a drop-down button opens from its arrow; free-notified.
    TComponent* DropdownMenu() const noexcept { return dropdownMenu_; }
    void SetDropdownMenu(TComponent* menu);

    // Presses the button as a click would: check buttons change their state, then OnClick.
    void Click() override;
    void Notification(TComponent* component, TOperation operation) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(TMessage& message) override;

    // The bar draws its buttons; the button itself draws nothing.
    bool Pressed() const noexcept { return pressed_; }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void SetTextValue(const std::string& text) override;

private:
    friend class TToolBar;
    using TGraphicControl::Changed;
    void Changed(bool layout);

    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
    bool down_ = false;
    bool grouped_ = false;
    bool allowAllUp_ = false;
    bool autoSize_ = false;
    bool wrap_ = false;
    bool marked_ = false;
    bool indeterminate_ = false;
    bool pressed_ = false; // the left button went down on it and is still down
    bool mouseInside_ = false;
    TComponent* menuItem_ = nullptr;
    TComponent* dropdownMenu_ = nullptr;
};

class TToolBar : public TCustomControl {
    VCL_DECLARE_CLASS(TToolBar, TCustomControl)

    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;
    static void Publish(TPublisher<TToolBar>& p);
    void BeforeDestruction() override;

    int ButtonCount() const noexcept { return static_cast<int>(buttons_.size()); }
    TToolButton* Buttons(int index) const;

    int ButtonWidth() const noexcept { return buttonWidth_; }
    void SetButtonWidth(int value);
    int ButtonHeight() const noexcept { return buttonHeight_; }
    void SetButtonHeight(int value);
    int Indent() const noexcept { return indent_; }
    void SetIndent(int value);
    bool Flat() const noexcept { return flat_; }
    void SetFlat(bool value);
    bool List() const noexcept { return list_; }
    void SetList(bool value);
    bool ShowCaptions() const noexcept { return showCaptions_; }
    void SetShowCaptions(bool value);
    bool Wrapable() const noexcept { return wrapable_; }
    void SetWrapable(bool value);
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    TEdgeBorders EdgeBorders() const noexcept { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle EdgeInner() const noexcept { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle EdgeOuter() const noexcept { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle value);
    TCustomImageList* Images() const noexcept { return images_; }
    void SetImages(TCustomImageList* images);
    TCustomImageList* HotImages() const noexcept { return hotImages_; }
    void SetHotImages(TCustomImageList* images);
    TCustomImageList* DisabledImages() const noexcept { return disabledImages_; }
    void SetDisabledImages(TCustomImageList* images);

    // The button under the mouse while the bar is flat, or nullptr.
    TToolButton* HotButton() const { return hot_.Get(); }
    // The state a button is drawn in now.
    TCustomDrawState ButtonState(const TToolButton* button) const;

    TTBCustomDrawEvent OnCustomDraw;
    TTBCustomDrawBtnEvent OnCustomDrawButton;
    TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

    // Drops a button's menu down below it: the sub-items of its menu item, shown for the time in a
    // pop-up menu owned by the bar, or its drop-down menu. Answers whether a menu was shown; a
    // menu item without sub-items is clicked instead.
    virtual bool TrackMenu(TToolButton* button);

    void Notification(TComponent* component, TOperation operation) override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;
    // Places the buttons again (and sizes the bar with AutoSize).
    void UpdateButtons();

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void AdjustClientRect(win::RECT& rect) const override;
    void AlignControls(TControl* control, win::RECT& rect) override;
    bool CanResize(int& newWidth, int& newHeight) override;
    // The default drawing of a button on the bar's canvas.
    virtual void DrawButton(TToolButton* button, TCustomDrawState state, TTBCustomDrawFlags flags);

private:
    friend class TToolButton;
    void InsertButton(TToolButton* button);
    void RemoveButton(TToolButton* button);
    win::SIZE ButtonSize(TToolButton* button);
    win::SIZE TextSize(const std::string& text);
    int RowHeight();
    void SetHot(TToolButton* button);
    void PaintBackground(win::HDC dc);
    void ImagesChanged(TObject* sender);

    std::vector<TToolButton*> buttons_;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    int indent_ = 0;
    bool flat_ = false;
    bool list_ = false;
    bool showCaptions_ = false;
    bool wrapable_ = true;
    bool autoSize_ = false;
    bool transparent_ = false;
    bool updating_ = false;
    TEdgeBorders edgeBorders_ { ebTop };
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* hotImages_ = nullptr;
    TCustomImageList* disabledImages_ = nullptr;
    std::unique_ptr<TChangeLink> imageLink_;
    TWeakLink<TToolButton> hot_;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")
VCL_ENUM_NAMES(vcl::TEdgeBorder, "ebLeft", "ebTop", "ebRight", "ebBottom")
VCL_ENUM_NAMES(vcl::TEdgeStyle, "esNone", "esRaised", "esLowered")
