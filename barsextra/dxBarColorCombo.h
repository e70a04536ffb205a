#pragma once

// The colour combo: picks one of sixteen named colours, optionally after an automatic colour, and
// opens the shared colour dialog for any other (a click without an OnClick handler, or the
// custom-colour button beside the field, which presets the dialog with the colour the user is
// editing). A colour outside the list leaves the item index at -1; the field then shows the
// custom colour text with a swatch of that colour.
//
// Two flags keep the setters' own index moves from overwriting the colour or reporting a change;
// they are restored on every exit, so a handler that raises leaves the combo listening to the
// user. The custom-colour button's click runs the dialog's loop, which may free the bar window
// and so the control: the control is reached through a weak link afterwards.
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace barsextra {

class TdxBarColorComboControl;

// The sixteen colours of the list, in list order.
vcl::TColor dxBarColorComboColor(int index);
inline constexpr int kdxBarColorCount = 16;

class TdxBarColorCombo : public bars::TdxBarCustomCombo {
    VCL_DECLARE_CLASS(TdxBarColorCombo, bars::TdxBarCustomCombo)
    friend class TdxBarColorComboControl;

    explicit TdxBarColorCombo(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarColorCombo>& p);

    vcl::TColor AutoColor() const { return autoColor_; }
    void SetAutoColor(vcl::TColor v);
    const std::string& AutoColorText() const { return autoColorText_; }
    void SetAutoColorText(const std::string& v);
    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor v);
    const std::string& CustomColorText() const { return customColorText_; }
    void SetCustomColorText(const std::string& v);
    bool ShowAutoColor() const { return showAutoColor_; }
    void SetShowAutoColor(bool v);
    bool ShowCustomColorButton() const { return showCustomColorButton_; }
    void SetShowCustomColorButton(bool v);

    // The colour at a list index: the automatic colour at 0 while it is shown, else the table's;
    // Color for an index outside the list.
    vcl::TColor GetColorByIndex(int index) const;
    // The list index of a colour: the automatic colour by exact value, the table by RGB (a system
    // colour as it stands now); -1 when none matches.
    int GetIndexOfColor(vcl::TColor color) const;
    // The colour the user sees: of the edited link's local index while a link is edited.
    vcl::TColor GetCurColor() const;
    void SetCurColor(vcl::TColor color);
    // Reads the colour names from the string table again, keeping the index.
    void RefreshColorNames();

    void Change() override;
    void DoClick() override;
    void DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;
    void MeasureItemWidth(int index, int& width) override;

    bool IsAutoColorTextStored() const;
    bool IsCustomColorTextStored() const;
    bool IsDropDownCountStored() const;

protected:
    virtual void CreateItemsList();

private:
    vcl::TColor autoColor_;
    std::string autoColorText_;
    vcl::TColor color_ = 0;
    std::string customColorText_;
    vcl::TColor colorAtPress_ = 0;
    bool clickedByButton_ = false;
    bool refreshingNames_ = false;
    bool settingColor_ = false;
    bool showAutoColor_ = false;
    bool showCustomColorButton_ = false;
};

class TdxBarColorComboControl : public bars::TdxBarComboControl {
public:
    using bars::TdxBarComboControl::TdxBarComboControl;

    TdxBarColorCombo* GetItem() const;
    // The custom-colour button in bar window coordinates, as last painted; empty without one.
    const win::RECT& ButtonRect() const { return buttonRect_; }

    bool DrawSelected() const override;
    void PressedChanged() override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;
    void WndProc(vcl::TMessage& message) override;

    static bars::TdxBarItemControlClass StaticControlClass();

private:
    // The press of the custom-colour button (a click on it or Ctrl+Enter).
    void PressCustomButton();

    win::RECT buttonRect_ {};
};

} // namespace barsextra
