/*
 * Implements a bar combo item whose rows are an optional automatic colour followed by a fixed
 * table of sixteen colours. Its chosen colour, color_, is kept separately from the list's item
 * index. The setters move the index themselves under settingColor_, so Change takes the colour
 * from the index only when the user picks a row. TdxBarColorComboControl paints the combo on a bar
 * and, when enabled, a custom-colour button beside it. That button is hit-tested against
 * buttonRect_, which Paint stores, and its press goes to the item's DoClick, which opens the
 * shared colour dialog.
 */
#include "barsextra/dxBarColorCombo.h"

#include "barsextra/dxBarExtItems.h"
#include "barsextra/dxBarExtPictures.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <utility>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarColorCombo)

namespace {

constexpr vcl::TColor kColorComboAutoColor = static_cast<vcl::TColor>(0x80000008); // COLOR_WINDOWTEXT
// DrawItem omits the swatch for a custom colour that is negative and above this value.
constexpr uint32_t kColorComboLastSysColor = 0x80000018u;
constexpr vcl::TColor kColorComboBtnShadow = static_cast<vcl::TColor>(0x80000010);
// Reserved to the left of each row's text for the swatch, and added to every measured row width.
constexpr int kColorComboSwatchWidth = 30;

// Entry i pairs with name i in kColorComboNames; list indices are shifted by one while the
// automatic colour is shown.
constexpr vcl::TColor kColorComboColors[kdxBarColorCount] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

const rtl::TResStringRec* const kColorComboNames[kdxBarColorCount] = {
    &dxSBAR_COLOR_STR_0, &dxSBAR_COLOR_STR_1, &dxSBAR_COLOR_STR_2, &dxSBAR_COLOR_STR_3,
    &dxSBAR_COLOR_STR_4, &dxSBAR_COLOR_STR_5, &dxSBAR_COLOR_STR_6, &dxSBAR_COLOR_STR_7,
    &dxSBAR_COLOR_STR_8, &dxSBAR_COLOR_STR_9, &dxSBAR_COLOR_STR_10, &dxSBAR_COLOR_STR_11,
    &dxSBAR_COLOR_STR_12, &dxSBAR_COLOR_STR_13, &dxSBAR_COLOR_STR_14, &dxSBAR_COLOR_STR_15,
};

// Raises one of the combo's flags for a scope and restores it on every exit, a raising change
// handler included.
class ColorComboFlag {
public:
    // Saves the previous value and restores it, not false, so nested guards on the same flag leave
    // the outer one raised.
    explicit ColorComboFlag(bool& flag)
        : flag_(flag)
        , old_(std::exchange(flag, true))
    {
    }
    ~ColorComboFlag() { flag_ = old_; }
    ColorComboFlag(const ColorComboFlag&) = delete;
    ColorComboFlag& operator=(const ColorComboFlag&) = delete;

private:
    bool& flag_;
    bool old_;
};

// The control's window is created as soon as it is constructed.
TdxBarItemControl* CreateColorComboControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarColorComboControl(link);
    control->CreateWindowHandle();
    return control;
}

const TdxBarItemControlClassInfo kColorComboControl { "TdxBarColorComboControl", &CreateColorComboControl };

bool IsSystemColor(vcl::TColor color)
{
    // A colour with the top bit set is a system colour; GetIndexOfColor passes its low byte to
    // GetSysColor.
    return (static_cast<uint32_t>(color) & 0x80000000u) != 0;
}

} // namespace

vcl::TColor dxBarColorComboColor(int index)
{
    // Any index outside 0–15 gives clNone, e.g. 16 or -1.
    return index >= 0 && index < kdxBarColorCount ? kColorComboColors[index] : vcl::clNone;
}

// ---------------------------------------------------------------- TdxBarColorCombo

TdxBarColorCombo::TdxBarColorCombo(vcl::TComponent* owner)
    : TdxBarCustomCombo(owner)
    , autoColor_(kColorComboAutoColor)
    , autoColorText_(dxBarStr(dxSBAR_COLORAUTOTEXT))
    , customColorText_(dxBarStr(dxSBAR_COLORCUSTOMTEXT))
{
    // Sixteen rows matches the count IsDropDownCountStored takes as default while the automatic
    // colour is hidden.
    SetDropDownCount(kdxBarColorCount);
    RegisterExtItemPictures();
    Glyph()->LoadFromResourceName(win::HINSTANCE(), "DXBARCOLORCOMBO");
    CreateItemsList();
    SetItemIndex(0);
    SetShowEditor(false);
}

void TdxBarColorCombo::Publish(vcl::TPublisher<TdxBarColorCombo>& p)
{
    using C = TdxBarColorCombo;
    p.Property("AutoColor", &C::AutoColor, &C::SetAutoColor)
        .Default(kColorComboAutoColor)
        .Idents(vcl::ColorIdents());
    p.Property("AutoColorText", &C::AutoColorText, &C::SetAutoColorText)
        .Stored([](const C& c) { return c.IsAutoColorTextStored(); });
    p.Property("Color", &C::Color, &C::SetColor).Default(0).Idents(vcl::ColorIdents());
    p.Property("CustomColorText", &C::CustomColorText, &C::SetCustomColorText)
        .Stored([](const C& c) { return c.IsCustomColorTextStored(); });
    p.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount)
        .Stored([](const C& c) { return c.IsDropDownCountStored(); });
    p.Property("ShowAutoColor", &C::ShowAutoColor, &C::SetShowAutoColor).Default(false);
    p.Property("ShowCustomColorButton", &C::ShowCustomColorButton, &C::SetShowCustomColorButton).Default(false);
    p.Property("ShowEditor", &C::ShowEditor, &C::SetShowEditor).Default(false);
    // Text is never written to the stream: the row texts come from the string table and the shown
    // row follows Color.
    p.Property("Text", &C::Text, [](C& c, const std::string& v) { c.SetText(v); }).Stored([](const C&) {
        return false;
    });
}

bool TdxBarColorCombo::IsAutoColorTextStored() const
{
    // Stored only when it differs from the string table's current default, so an untouched text
    // follows the table.
    return autoColorText_ != dxBarStr(dxSBAR_COLORAUTOTEXT);
}

bool TdxBarColorCombo::IsCustomColorTextStored() const
{
    return customColorText_ != dxBarStr(dxSBAR_COLORCUSTOMTEXT);
}

bool TdxBarColorCombo::IsDropDownCountStored() const
{
    // The default count is 16, or 17 with the automatic row; any other count is stored.
    return DropDownCount() != kdxBarColorCount + (showAutoColor_ ? 1 : 0);
}

void TdxBarColorCombo::CreateItemsList()
{
    rtl::TStringList* items = Items();
    items->BeginUpdate();
    rtl::ScopeExit endUpdate([&] { items->EndUpdate(); });
    items->Clear();
    // The automatic row comes first, which is what shifts every table index by one in
    // GetColorByIndex and GetIndexOfColor.
    if (showAutoColor_)
        items->Add(autoColorText_);
    for (const rtl::TResStringRec* name : kColorComboNames)
        items->Add(dxBarStr(*name));
}

vcl::TColor TdxBarColorCombo::GetColorByIndex(int index) const
{
    // With the automatic colour shown, index 0 gives autoColor_ and index 5 gives table entry 4,
    // while -1 or 17 gives color_ itself.
    const int shift = showAutoColor_ ? 1 : 0;
    if (index < 0 || index >= kdxBarColorCount + shift)
        return color_;
    if (showAutoColor_ && index == 0)
        return autoColor_;
    return kColorComboColors[index - shift];
}

int TdxBarColorCombo::GetIndexOfColor(vcl::TColor color) const
{
    // The automatic colour matches by exact value and before the table, so an automatic colour
    // equal to a table colour selects row 0.
    if (showAutoColor_ && color == autoColor_)
        return 0;
    const uint32_t rgb = IsSystemColor(color) ? win::GetSysColor(color & 0xFF) : static_cast<uint32_t>(color);
    // Only the low 24 bits are compared. If table entry 3 matches, the result is 3, or 4 with the
    // automatic row shown.
    for (int i = 0; i < kdxBarColorCount; ++i)
        if ((static_cast<uint32_t>(kColorComboColors[i]) & 0xFFFFFFu) == (rgb & 0xFFFFFFu))
            return i + (showAutoColor_ ? 1 : 0);
    return -1;
}

vcl::TColor TdxBarColorCombo::GetCurColor() const
{
    return GetColorByIndex(GetCurItemIndex());
}

void TdxBarColorCombo::SetCurColor(vcl::TColor color)
{
    // No index move when the colour the user sees is already equal, so no change is reported for
    // it.
    if (color != GetCurColor())
        SetCurItemIndex(GetIndexOfColor(color));
}

void TdxBarColorCombo::SetAutoColor(vcl::TColor v)
{
    if (v == autoColor_)
        return;
    autoColor_ = v;
    if (showAutoColor_) {
        // A new automatic colour can change which row color_ matches. The flag keeps the resulting
        // Change from replacing color_ with the row's colour.
        ColorComboFlag setting(settingColor_);
        SetItemIndex(GetIndexOfColor(color_));
    }
    Update();
}

void TdxBarColorCombo::SetAutoColorText(const std::string& v)
{
    if (v == autoColorText_)
        return;
    autoColorText_ = v;
    if (showAutoColor_) {
        // Row 0 holds the automatic text only while it is shown; otherwise the text is just kept
        // for later.
        Items()->Put(0, v);
        Update();
    }
}

void TdxBarColorCombo::SetColor(vcl::TColor v)
{
    if (v == color_)
        return;
    // color_ is set before the index moves, and the flag stops Change from overwriting it, so a
    // colour outside the list survives SetItemIndex(-1).
    color_ = v;
    ColorComboFlag setting(settingColor_);
    const int index = GetIndexOfColor(v);
    if (index == ItemIndex()) {
        // The index stays (a colour outside the list): the change is reported here.
        Update();
        Change();
    } else {
        SetItemIndex(index);
    }
}

void TdxBarColorCombo::SetCustomColorText(const std::string& v)
{
    if (v == customColorText_)
        return;
    customColorText_ = v;
    Update();
}

void TdxBarColorCombo::SetShowAutoColor(bool v)
{
    if (v == showAutoColor_)
        return;
    const bool old = showAutoColor_;
    showAutoColor_ = v;
    {
        ColorComboFlag setting(settingColor_);
        if (v)
            Items()->Insert(0, autoColorText_);
        else
            Items()->Delete(0);
        // The count follows the toggle only if it had the old default: a count of 16 becomes 17
        // when the automatic row is shown, while a count the user set, e.g. 10, stays.
        if (DropDownCount() == kdxBarColorCount + (old ? 1 : 0))
            SetDropDownCount(kdxBarColorCount + (v ? 1 : 0));
        // The insertion or deletion shifts every row, so the index is recomputed from color_.
        SetItemIndex(GetIndexOfColor(color_));
    }
    Update();
}

void TdxBarColorCombo::SetShowCustomColorButton(bool v)
{
    if (v == showCustomColorButton_)
        return;
    showCustomColorButton_ = v;
    Update();
}

void TdxBarColorCombo::RefreshColorNames()
{
    const int index = ItemIndex();
    {
        // Rebuilding clears the list, which moves the index. The flag keeps those moves, and the
        // restoring SetItemIndex, from being reported to handlers.
        ColorComboFlag refreshing(refreshingNames_);
        CreateItemsList();
        SetItemIndex(index);
    }
    Update();
}

void TdxBarColorCombo::Change()
{
    if (!settingColor_)
        color_ = GetColorByIndex(ItemIndex());
    if (!refreshingNames_)
        TdxBarCustomCombo::Change();
}

void TdxBarColorCombo::DoClick()
{
    // Handlers and the dialog may free the item, so every member access after them checks the weak
    // link.
    const vcl::TWeakLink<TdxBarColorCombo> self(this);
    // The flag comes down on every exit, so a later plain click presets the dialog with color_
    // again.
    rtl::ScopeExit clearClickedByButton([&] {
        if (self)
            clickedByButton_ = false;
    });
    TdxBarCustomCombo::DoClick();
    if (self && !OnClick && !ReadOnly()) {
        // Nothing opens when no colour dialog is available.
        if (vcl::TColorDialog* dialog = dxBarColorDialog()) {
            // From the button, the dialog starts at the colour captured at the press, which may be
            // a link's local colour, not color_.
            dialog->SetColor(clickedByButton_ ? colorAtPress_ : color_);
            // The dialog's loop may free the item.
            if (dialog->Execute() && self)
                SetColor(dialog->Color());
        }
    }
}

void TdxBarColorCombo::DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state)
{
    if (OnDrawItem) {
        // A user draw handler replaces all of the drawing below.
        TdxBarCustomCombo::DrawItem(index, rect, state);
        return;
    }
    vcl::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    const vcl::TColor brushColor = canvas->Brush()->Color();
    const std::string text = index == -1 ? customColorText_ : ItemText(index);
    // Neither an RGB value nor a system colour: no swatch.
    const bool swatch = !(index == -1 && color_ < 0 && static_cast<uint32_t>(color_) > kColorComboLastSysColor);
    win::RECT textRect = rect;
    if (swatch)
        textRect.left += kColorComboSwatchWidth;
    // Only the text part is filled here; the swatch area is covered by the frames and fill below.
    canvas->FillRect(textRect);
    // The text is centred vertically, e.g. in a row 0–20 with text height 14 it starts at y 3.
    canvas->TextOut(textRect.left + 1, (rect.top + rect.bottom - canvas->TextHeight(text)) / 2, text);
    if (swatch) {
        // The swatch is an outer frame in the current brush colour, then an inner frame in the
        // shadow colour, then the colour itself, each one pixel further in.
        win::RECT box { rect.left, rect.top, textRect.left, rect.bottom };
        canvas->FrameRect(box);
        win::InflateRect(&box, -1, -1);
        canvas->Brush()->SetColor(kColorComboBtnShadow);
        canvas->FrameRect(box);
        win::InflateRect(&box, -1, -1);
        canvas->Brush()->SetColor(GetColorByIndex(index));
        canvas->FillRect(box);
    }
    // The canvas brush is set back so later drawing of the combo uses its own colour.
    canvas->Brush()->SetColor(brushColor);
    if (state.Contains(vcl::odFocused))
        canvas->DrawFocusRect(rect);
}

void TdxBarColorCombo::MeasureItem(int index, int& height)
{
    if (OnMeasureItem) {
        TdxBarCustomCombo::MeasureItem(index, height);
        return;
    }
    // A digit's height plus four pixels, e.g. 14 for a text height of 10.
    height = GetCanvas()->TextHeight("0") + 4;
}

void TdxBarColorCombo::MeasureItemWidth(int index, int& width)
{
    TdxBarCustomCombo::MeasureItemWidth(index, width);
    width += kColorComboSwatchWidth;
}

// ---------------------------------------------------------------- TdxBarColorComboControl

TdxBarItemControlClass TdxBarColorComboControl::StaticControlClass()
{
    return &kColorComboControl;
}

TdxBarColorCombo* TdxBarColorComboControl::GetItem() const
{
    return dynamic_cast<TdxBarColorCombo*>(Item());
}

bool TdxBarColorComboControl::DrawSelected() const
{
    // While the custom button is pressed, the combo also draws as selected.
    return TdxBarComboControl::DrawSelected() || Pressed();
}

void TdxBarColorComboControl::PressedChanged()
{
    Repaint();
    // Pressing the custom button closes an open drop-down list.
    if (Pressed())
        SetDroppedDown(false);
}

void TdxBarColorComboControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    auto* self = const_cast<TdxBarColorComboControl*>(this);
    // Cleared on every paint, so a press can only hit a button that this paint actually drew.
    self->buttonRect_ = {};
    TdxBarColorCombo* item = GetItem();
    if (!item || !item->ShowCustomColorButton()) {
        TdxBarComboControl::Paint(canvas, r, type, selected);
        return;
    }
    // The button width is rounded to a multiple of seven plus four: a height of 22 gives 18 / 7 =
    // 2, so 2 * 7 + 4 = 18.
    int w = (r.bottom - r.top - 4) / 7 * 7 + 4;
    win::RECT combo = r;
    // The button is drawn only when it takes less than half the width; otherwise the combo keeps
    // the whole rect.
    if (w < (r.right - r.left) / 2)
        combo.right -= w;
    else
        w = 0;
    TdxBarComboControl::Paint(canvas, combo, type, selected);
    if (w <= 0)
        return;
    const win::RECT button { combo.right, r.top, combo.right + w, r.bottom };
    // The painter fills buttonRect_ with the area it drew, in the bar window's coordinates.
    GetPainterClass()->ColorComboDrawCustomButton(
        self, canvas->Handle(), button, self->buttonRect_, DrawSelected(), Pressed());
}

void TdxBarColorComboControl::WndProc(vcl::TMessage& m)
{
    const bool press = m.Msg == win::WM_LBUTTONDOWN;
    // GetKeyState is negative while Ctrl is held down.
    const bool ctrlEnter = m.Msg == win::WM_KEYDOWN && m.WParam == static_cast<win::WPARAM>(win::VK_RETURN)
        && win::GetKeyState(win::VK_CONTROL) < 0;
    if (!press && !ctrlEnter) {
        TdxBarComboControl::WndProc(m);
        return;
    }
    if (press) {
        TCustomdxBarControl* bar = Parent();
        if (!bar || !bar->HandleAllocated() || !Handle() || win::IsRectEmpty(&buttonRect_)) {
            TdxBarComboControl::WndProc(m);
            return;
        }
        win::RECT button = buttonRect_;
        // buttonRect_ is in bar coordinates, while the click is in this control's window; mapping
        // two points converts the whole rect.
        win::MapWindowPoints(bar->WindowHandle(), Handle(), reinterpret_cast<win::POINT*>(&button), 2);
        const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
        if (!win::PtInRect(&button, p)) {
            TdxBarComboControl::WndProc(m);
            return;
        }
    }
    PressCustomButton();
}

void TdxBarColorComboControl::PressCustomButton()
{
    TdxBarColorCombo* item = GetItem();
    if (!item)
        return;
    item->clickedByButton_ = true;
    // Captured before anything can change the current colour, for DoClick to preset the dialog.
    item->colorAtPress_ = item->GetCurColor();
    const bool canPress = CanVisuallyPressed();
    if (TdxBarItemLink* link = ItemLink())
        link->GetRealItemLink()->BringToTopInRecentList(true);
    // Hiding the menus or the dialog's loop may free this control (and its bar window); the item
    // outlives both unless a handler frees it.
    lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
    const vcl::TWeakLink<TdxBarColorCombo> combo(item);
    rtl::ScopeExit unpress([&] {
        // The press is undone only if this control still exists, as tested through the object
        // link.
        if (canPress && self->Ref) {
            try {
                SetPressed(false);
            } catch (...) {
                // A failing repaint must not hide the click's own outcome.
            }
        }
        lookandfeel::cxRemoveObjectLink(self);
    });
    if (canPress) {
        // Without a visual press, open bar menus are hidden before the dialog appears.
        SetPressed(true);
    } else if (TCustomdxBarControl* bar = Parent()) {
        bar->HideAll();
    }
    // DirectClick runs only if the item still exists at this point.
    if (combo)
        item->DirectClick();
}

} // namespace barsextra
