/*
 * Implements the colour dialog as a form built in code: a grid of swatch cells, three edit boxes
 * for the red, green and blue parts, a sample panel, and OK and Cancel buttons. TColorDialogForm
 * keeps the current colour in color. A swatch pick goes through Pick, which updates the sample and
 * rewrites the edits; typing in an edit goes through PartsTyped, which rebuilds the colour once
 * all three parts parse. showing_ keeps Pick's own writes from being read back as typing. Execute
 * either hands the dialog to a DialogResponder or shows the form modally, and copies the colour
 * back only on OK.
 */
#include "platform/vcl/ColorDialog.h"

#include "platform/gdi/Edge.h"
#include "platform/rtl/NumConv.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/base/VirtualKeys.h"

#include <array>

namespace vcl {

VCL_IMPLEMENT_CLASS(TColorDialog)

namespace {

// Splits a 0xRRGGBB value into bytes for win::RGB, which stores them in reverse order. For
// example, 0x123456 gives red 0x12, green 0x34 and blue 0x56.
constexpr TColor Rgb(uint32_t html)
{
    return static_cast<TColor>(win::RGB(
        static_cast<win::BYTE>(html >> 16), static_cast<win::BYTE>(html >> 8), static_cast<win::BYTE>(html)));
}

// Indexed row by row, eight to a row, matching the cell layout in TColorSwatches.
constexpr std::array<TColor, kBasicColorCount> kBasic { {
    Rgb(0xFF8080),
    Rgb(0xFFFF80),
    Rgb(0x80FF80),
    Rgb(0x00FF80),
    Rgb(0x80FFFF),
    Rgb(0x0080FF),
    Rgb(0xFF80C0),
    Rgb(0xFF80FF),
    Rgb(0xFF0000),
    Rgb(0xFFFF00),
    Rgb(0x80FF00),
    Rgb(0x00FF40),
    Rgb(0x00FFFF),
    Rgb(0x0080C0),
    Rgb(0x8080C0),
    Rgb(0xFF00FF),
    Rgb(0x804040),
    Rgb(0xFF8040),
    Rgb(0x00FF00),
    Rgb(0x008080),
    Rgb(0x004080),
    Rgb(0x8080FF),
    Rgb(0x800040),
    Rgb(0xFF0080),
    Rgb(0x800000),
    Rgb(0xFF8000),
    Rgb(0x008000),
    Rgb(0x008040),
    Rgb(0x0000FF),
    Rgb(0x0000A0),
    Rgb(0x800080),
    Rgb(0x8000FF),
    Rgb(0x400000),
    Rgb(0x804000),
    Rgb(0x004000),
    Rgb(0x004040),
    Rgb(0x000080),
    Rgb(0x000040),
    Rgb(0x400040),
    Rgb(0x400080),
    Rgb(0x000000),
    Rgb(0x808000),
    Rgb(0x808040),
    Rgb(0x808080),
    Rgb(0x408080),
    Rgb(0xC0C0C0),
    Rgb(0x400040),
    Rgb(0xFFFFFF),
} };

constexpr int kColumns = 8;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 20;

// The swatches: one click or the arrow keys choose a colour.
class TColorSwatches : public TCustomControl {
    VCL_DECLARE_CLASS(TColorSwatches, TCustomControl)
    explicit TColorSwatches(TComponent* owner)
        : TCustomControl(owner)
    {
        SetTabStop(true);
        SetWidth(kColumns * kCellWidth);
        // 48 / 8 gives 6 rows of 20 pixels, so the control is 192 by 120 pixels.
        SetHeight(kBasicColorCount / kColumns * kCellHeight);
    }

    // Index into kBasic of the highlighted cell; -1 leaves every cell unhighlighted.
    int index = -1;
    TNotifyEvent OnPick;

    void Choose(int newIndex)
    {
        // Out-of-range indices are ignored. OnPick fires even when the same cell is chosen again.
        if (newIndex < 0 || newIndex >= kBasicColorCount)
            return;
        index = newIndex;
        Invalidate();
        if (TNotifyEvent handler = OnPick)
            handler(this);
    }

    void Dispatch(TMessage& m) override
    {
        if (m.Msg == win::WM_GETDLGCODE) {
            // Asks the dialog manager to pass the arrow keys here instead of using them to move
            // focus between controls.
            m.Result = DLGC_WANTARROWS;
            return;
        }
        TCustomControl::Dispatch(m);
    }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        if (CanFocus())
            SetFocus();
        // The bounds test keeps presses outside the grid from mapping to a cell. For example, x 50
        // and y 30 give row 1, column 2, index 10.
        if (button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height())
            Choose(y / kCellHeight * kColumns + x / kCellWidth);
        TCustomControl::MouseDown(button, shift, x, y);
    }
    void KeyDown(uint16_t& key, TShiftState shift) override
    {
        // With nothing chosen, the arrows start from cell 0.
        const int at = index < 0 ? 0 : index;
        switch (key) {
        // Each arrow stops at the grid's edge instead of wrapping. For example, Right from 15
        // keeps 15, because 15 % 8 + 1 is 8.
        case win::VK_LEFT:
            Choose(at % kColumns ? at - 1 : at);
            break;
        case win::VK_RIGHT:
            Choose(at % kColumns + 1 < kColumns ? at + 1 : at);
            break;
        case win::VK_UP:
            Choose(at >= kColumns ? at - kColumns : at);
            break;
        // Down from the last row keeps the index: from 44, 44 + 8 = 52 is not below 48.
        case win::VK_DOWN:
            Choose(at + kColumns < kBasicColorCount ? at + kColumns : at);
            break;
        default:
            TCustomControl::KeyDown(key, shift);
            return;
        }
        // Zeroed only for the arrows, marking them consumed; other keys returned above after the
        // base handler.
        key = 0;
    }
    void Paint() override
    {
        TCanvas* canvas = Canvas();
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
        for (int i = 0; i < kBasicColorCount; ++i) {
            // Cell i sits at column i % 8 and row i / 8. The swatch is inset 3 pixels, and
            // BF_ADJUST shrinks it further to the area inside the sunken edge, which FillRect then
            // paints.
            const win::RECT cell { i % kColumns * kCellWidth, i / kColumns * kCellHeight,
                i % kColumns * kCellWidth + kCellWidth, i / kColumns * kCellHeight + kCellHeight };
            win::RECT swatch { cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3 };
            win::DrawEdge(canvas->Handle(), &swatch, win::EDGE_SUNKEN, win::BF_RECT | win::BF_ADJUST);
            canvas->Brush()->SetColor(kBasic[static_cast<size_t>(i)]);
            canvas->FillRect(swatch);
            // The chosen cell gets a black frame, plus a focus rectangle one pixel inside it while
            // focused, which is why DoEnter and DoExit repaint.
            if (i == index) {
                canvas->Brush()->SetColor(clBlack);
                canvas->FrameRect(cell);
                if (Focused())
                    canvas->DrawFocusRect({ cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1 });
            }
        }
    }
    void DoEnter() override
    {
        Invalidate();
        TCustomControl::DoEnter();
    }
    void DoExit() override
    {
        Invalidate();
        TCustomControl::DoExit();
    }
};

VCL_IMPLEMENT_CLASS(TColorSwatches)

class TColorDialogForm : public TForm {
    VCL_DECLARE_CLASS(TColorDialogForm, TForm)
    using TForm::TForm;

    TColor color = clBlack;

    void Build(TColor initial, const std::string& title)
    {
        // A system colour is resolved to RGB first, so it can match a swatch and be split into
        // parts.
        color = static_cast<TColor>(ColorToRGB(initial));
        SetCaption(title);
        SetBorderStyle(bsDialog);
        SetBorderIcons({ biSystemMenu });
        SetPosition(poScreenCenter);
        HandleNeeded();
        SetClientWidth(312);
        SetClientHeight(172);

        auto* basic = Create<TLabel>(this);
        basic->SetCaption("&Basic colors:");
        basic->SetBounds(8, 8, 120, 14);
        basic->SetParent(this);
        swatches_ = Create<TColorSwatches>(this);
        swatches_->SetName("Swatches");
        swatches_->SetLeft(8);
        swatches_->SetTop(24);
        swatches_->SetParent(this);
        basic->SetFocusControl(swatches_);
        // Preselects the swatch equal to the initial colour. If several match, the last one wins;
        // with no match, index stays -1.
        for (int i = 0; i < kBasicColorCount; ++i)
            if (kBasic[static_cast<size_t>(i)] == color)
                swatches_->index = i;
        // Choose sets index before calling OnPick, so the handler reads the newly chosen cell.
        swatches_->OnPick = [this](TObject*) { Pick(kBasic[static_cast<size_t>(swatches_->index)]); };

        sample_ = Create<TPanel>(this);
        sample_->SetName("Sample");
        sample_->SetBounds(214, 24, 90, 40);
        sample_->SetBevelOuter(bvLowered);
        sample_->SetParentBackground(false);
        sample_->SetCaption("");
        sample_->SetParent(this);

        const char* names[] = { "&Red:", "&Green:", "&Blue:" };
        const char* boxNames[] = { "RedBox", "GreenBox", "BlueBox" };
        for (int part = 0; part < 3; ++part) {
            auto* label = Create<TLabel>(this);
            label->SetCaption(names[part]);
            label->SetBounds(214, 76 + part * 26, 40, 14);
            label->SetParent(this);
            parts_[part] = Create<TEdit>(this);
            parts_[part]->SetName(boxNames[part]);
            parts_[part]->SetBounds(260, 72 + part * 26, 44, 21);
            parts_[part]->SetParent(this);
            // Every edit in any of the three boxes runs PartsTyped.
            parts_[part]->OnChange = [this](TObject*) { PartsTyped(); };
            label->SetFocusControl(parts_[part]);
        }

        auto* ok = Create<TButton>(this);
        ok->SetName("OkButton");
        ok->SetCaption("OK");
        ok->SetBounds(150, 144, 75, 23);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->SetParent(this);
        auto* cancel = Create<TButton>(this);
        cancel->SetName("CancelButton");
        cancel->SetCaption("Cancel");
        cancel->SetBounds(230, 144, 75, 23);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetParent(this);

        // Fills the sample and the three edits from the initial colour; showing_ makes PartsTyped
        // skip the OnChange calls this causes.
        Pick(color);
        SetActiveControl(swatches_);
    }

private:
    void Pick(TColor chosen)
    {
        color = chosen;
        sample_->SetColor(chosen);
        const win::COLORREF rgb = ColorToRGB(chosen);
        const int values[] = { win::GetRValue(rgb), win::GetGValue(rgb), win::GetBValue(rgb) };
        // Without this flag, the first SetText would trigger a parse while the other two boxes
        // still held the old colour, mixing old and new parts.
        showing_ = true;
        for (int part = 0; part < 3; ++part)
            parts_[part]->SetText(rtl::IntToStr(values[part]));
        showing_ = false;
    }
    // A part typed as a number from 0 to 255 changes the colour; anything else waits for more.
    void PartsTyped()
    {
        if (showing_)
            return;
        int values[3];
        for (int part = 0; part < 3; ++part)
            if (!rtl::TryStrToInt(parts_[part]->Text(), values[part]) || values[part] < 0
                || values[part] > 255)
                return;
        // Unlike Pick, this leaves the edits untouched, so text being typed is not rewritten.
        color = static_cast<TColor>(win::RGB(static_cast<win::BYTE>(values[0]),
            static_cast<win::BYTE>(values[1]), static_cast<win::BYTE>(values[2])));
        sample_->SetColor(color);
    }

    TColorSwatches* swatches_ = nullptr;
    TPanel* sample_ = nullptr;
    TEdit* parts_[3] {};
    bool showing_ = false;
};

VCL_IMPLEMENT_CLASS(TColorDialogForm)

} // namespace

// kBasic is a constexpr array with static storage, so the pointer stays valid for the whole run.
const TColor* BasicColors()
{
    return kBasic.data();
}

TColorDialog::TColorDialog(TComponent* owner)
    : TCommonDialog(owner)
{
}

TColorDialog::~TColorDialog() = default;

void TColorDialog::Publish(TPublisher<TColorDialog>& p)
{
    p.Property("Color", &TColorDialog::Color, &TColorDialog::SetColor).Default(clBlack);
}

bool TColorDialog::Execute()
{
    // With a responder no form is shown, and OnShow and OnClose do not fire. The responder may
    // change color_ through the dialog; a false answer restores the old value, and a true one
    // converts the result to RGB.
    if (const TDialogResponder responder = DialogResponder()) {
        const TColor before = color_;
        if (!responder(*this)) {
            color_ = before;
            return false;
        }
        color_ = static_cast<TColor>(ColorToRGB(color_));
        return true;
    }
    // The form has no owner and is held by TOwned for the length of Execute; an empty Title falls
    // back to "Color".
    TOwned<TColorDialogForm> form(Create<TColorDialogForm>(nullptr));
    form->Build(color_, Title().empty() ? "Color" : Title());
    if (TNotifyEvent handler = OnShow)
        handler(this);
    const bool accepted = form->ShowModal() == mrOk;
    if (TNotifyEvent handler = OnClose)
        handler(this);
    // On Cancel, color_ keeps its value. On OK, form->color is already RGB, because Build resolves
    // the initial colour and every later value comes from kBasic or from RGB parts.
    if (accepted)
        color_ = form->color;
    return accepted;
}

void RegisterColorDialogClasses()
{
    RegisterClasses({ TColorDialog::StaticClass() });
}

} // namespace vcl
