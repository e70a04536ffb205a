/*
 * Skins the framework's data-aware grid. The grid paints as usual, a one-pixel frame is drawn over
 * it, and its non-fixed cells are filled in themed selected, focused or plain colours before the
 * framework draws their text. SetUIStyle writes the theme's colours into the grid's own fixed
 * colour, Color and fonts, so they stay until changed. The skinned bars mirror the grid after
 * every scroll update that a bar did not start. A horizontal bar move scrolls the window. A
 * vertical bar move moves the data set's current record, and only scrolls the window when no data
 * set is linked.
 */
#include "skin/SUIDBGrid.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUIScrollBar.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiDBGrid)

TsuiDBGrid::TsuiDBGrid(vcl::TComponent* owner)
    : vcl::TDBGrid(owner)
{
    // A one-pixel band, narrower than the framed controls' two, replaces the native border.
    vcl::TControlStyle style = ControlStyle();
    style.Include(vcl::csOpaque);
    SetControlStyle(style);
    SetBorderStyle(vcl::bsNone);
    SetBorderWidth(1);
    SetUIStyle(GetSUIFormStyle(owner));
    // These two colours are set only here and through their setters; SetUIStyle never changes
    // them.
    focusedColor_ = 0x008000;
    selectedColor_ = 0x00FFFF;
}

// Bars are released before the theme link goes, while the grid is still whole.
TsuiDBGrid::~TsuiDBGrid()
{
    // The bars outlive the grid when another owner holds them: they must not call it any more.
    ReleaseMirrorBar(this, vScrollBar_);
    ReleaseMirrorBar(this, hScrollBar_);
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiDBGrid::Publish(vcl::TPublisher<TsuiDBGrid>& p)
{
    p.Property("FileTheme", &TsuiDBGrid::FileTheme, &TsuiDBGrid::SetFileTheme);
    p.Property("UIStyle", &TsuiDBGrid::UIStyle, &TsuiDBGrid::SetUIStyle);
    p.Property("BorderColor", &TsuiDBGrid::BorderColor, &TsuiDBGrid::SetBorderColor)
        .Idents(vcl::ColorIdents());
    p.Property("FocusedColor", &TsuiDBGrid::FocusedColor, &TsuiDBGrid::SetFocusedColor)
        .Idents(vcl::ColorIdents());
    p.Property("SelectedColor", &TsuiDBGrid::SelectedColor, &TsuiDBGrid::SetSelectedColor)
        .Idents(vcl::ColorIdents());
    p.Property("FontColor", &TsuiDBGrid::FontColor, &TsuiDBGrid::SetFontColor).Idents(vcl::ColorIdents());
    p.Property("TitleFontColor", &TsuiDBGrid::TitleFontColor, &TsuiDBGrid::SetTitleFontColor)
        .Idents(vcl::ColorIdents());
    p.Property("FixedBGColor", &TsuiDBGrid::FixedBGColor, &TsuiDBGrid::SetFixedBGColor)
        .Idents(vcl::ColorIdents());
    p.Property("BGColor", &TsuiDBGrid::BGColor, &TsuiDBGrid::SetBGColor).Idents(vcl::ColorIdents());
    p.Property("VScrollBar", &TsuiDBGrid::VScrollBar, &TsuiDBGrid::SetVScrollBar);
    p.Property("HScrollBar", &TsuiDBGrid::HScrollBar, &TsuiDBGrid::SetHScrollBar);
}

void TsuiDBGrid::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Repaint();
}

void TsuiDBGrid::SetFocusedColor(vcl::TColor value)
{
    focusedColor_ = value;
    Repaint();
}

void TsuiDBGrid::SetSelectedColor(vcl::TColor value)
{
    selectedColor_ = value;
    Repaint();
}

// The font colours have no field of their own and read and write the grid's Font and TitleFont
// directly.
vcl::TColor TsuiDBGrid::FontColor() const
{
    return Font()->Color();
}

void TsuiDBGrid::SetFontColor(vcl::TColor value)
{
    Font()->SetColor(value);
}

vcl::TColor TsuiDBGrid::TitleFontColor() const
{
    return TitleFont()->Color();
}

void TsuiDBGrid::SetTitleFontColor(vcl::TColor value)
{
    TitleFont()->SetColor(value);
    Invalidate();
}

// When UseFileTheme reports a file theme, the colours come from it; otherwise they come from the
// built-in style it put in `use`. Fixed cells and the title font take the theme's menu-selected
// colours.
void TsuiDBGrid::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    TsuiUIStyle use;
    const bool file = UseFileTheme(fileTheme_, value, use);
    auto color
        = [&](int index) { return file ? fileTheme_->GetColor(index) : GetInsideThemeColor(use, index); };
    SetFixedColor(color(SUI_THEME_MENU_SELECTED_BACKGROUND_COLOR));
    SetColor(color(SUI_THEME_CONTROL_BACKGROUND_COLOR));
    TitleFont()->SetColor(color(SUI_THEME_MENU_SELECTED_FONT_COLOR));
    // The plain menu font colour becomes the cell font.
    vcl::TColor font = color(SUI_THEME_MENU_FONT_COLOR);
    // White cells would hide a white font.
    if (font == 0xFFFFFF)
        font = vcl::clBlack;
    Font()->SetColor(font);
    for (TsuiScrollBar* bar : { vScrollBar_, hScrollBar_ })
        if (bar)
            bar->SetUIStyle(use);
    // The border colour is set last, so its Repaint shows every colour set above at once.
    SetBorderColor(color(SUI_THEME_CONTROL_BORDER_COLOR));
}

// The new theme is linked before the style is applied again, so every colour comes from it.
void TsuiDBGrid::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiDBGrid::SetVScrollBar(TsuiScrollBar* value)
{
    // The bar's change handler is VerticalBarChanged. Placing happens only when a bar actually
    // changed and one is now attached.
    if (SwapMirrorBar(this, vScrollBar_, value, true, [this](rtl::TObject*) { VerticalBarChanged(); })
        && vScrollBar_)
        UpdateScrollBarsPos();
}

void TsuiDBGrid::SetHScrollBar(TsuiScrollBar* value)
{
    if (SwapMirrorBar(this, hScrollBar_, value, false, [this](rtl::TObject*) { HorizontalBarChanged(); })
        && hScrollBar_)
        UpdateScrollBarsPos();
}

// A destroyed theme sets the style back to DeepBlue. A destroyed bar is simply forgotten, and the
// grid's own scrolling setting stays as it is.
void TsuiDBGrid::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TDBGrid::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
    if (component == vScrollBar_)
        vScrollBar_ = nullptr;
    if (component == hScrollBar_)
        hScrollBar_ = nullptr;
}

// The frame is drawn over the finished grid so the cells cannot cover it.
void TsuiDBGrid::Paint()
{
    vcl::TDBGrid::Paint();
    DrawControlBorder(this, borderColor_, Color(), true);
}

// Fixed cells keep the framework's drawing. For other cells, the scope guard runs the framework's
// DrawCell after FillRect has painted the themed fill.
void TsuiDBGrid::DrawCell(int col, int row, win::RECT rect, vcl::TGridDrawState state)
{
    if (state.Contains(vcl::gdFixed)) {
        vcl::TDBGrid::DrawCell(col, row, rect, state);
        return;
    }
    vcl::TCanvas* canvas = Canvas();
    // The text is drawn whatever became of the fill.
    rtl::ScopeExit drawText([&] { vcl::TDBGrid::DrawCell(col, row, rect, state); });
    if (state.Contains(vcl::gdSelected))
        canvas->Brush()->SetColor(selectedColor_);
    // Checked after selection, so a cell that is both selected and focused gets focusedColor_.
    if (state.Contains(vcl::gdFocused))
        canvas->Brush()->SetColor(focusedColor_);
    if (!state.Contains(vcl::gdSelected) && !state.Contains(vcl::gdFocused))
        canvas->Brush()->SetColor(Color());
    // The theme's colours carry the grid's font, not the system's highlight text.
    canvas->Font()->SetColor(Font()->Color());
    canvas->FillRect(rect);
}

// The framework recomputes its bars first, and then they are copied to the skinned ones.
void TsuiDBGrid::UpdateScrollBars()
{
    vcl::TDBGrid::UpdateScrollBars();
    // A bar's change being passed on is not sent back to the bar under the user's hand.
    if (!flags_.scrolling)
        MirrorBars();
}

// Nothing is mirrored while the grid is being loaded.
void TsuiDBGrid::MirrorBars()
{
    if (Loading())
        return;
    TsuiFlagGuard guard(flags_.updating);
    MirrorWindowBar(this, hScrollBar_, false, TsuiBarMirror::Grid);
    MirrorWindowBar(this, vScrollBar_, true, TsuiBarMirror::Grid);
}

void TsuiDBGrid::UpdateScrollBarsPos()
{
    if (Loading())
        return;
    // Mirroring runs first, so the Visible checks below see the bars as mirroring left them.
    MirrorBars();
    const int l = Left(), t = Top(), w = Width(), h = Height();
    const bool mirrored = MirroredBarLayout(this);
    const bool vbShown = vScrollBar_ && vScrollBar_->Visible();
    const bool hbShown = hScrollBar_ && hScrollBar_->Visible();
    if (hScrollBar_) {
        TsuiScrollBar* hb = hScrollBar_;
        // A bar taller than the whole grid is only moved to the grid's top. The vertical bar
        // likewise only gets its left edge set when it is wider than the grid.
        if (hb->Height() > h) {
            hb->SetTop(t);
        } else {
            const int vw = vbShown ? vScrollBar_->Width() : 0;
            int left = l + 1, width = vbShown ? w - 1 - vw : w - 2;
            if (mirrored) {
                left = vbShown ? l + 1 + vw : l + 1;
                width = vbShown ? w - 1 - vw : w - 1;
            }
            // With l=0, t=0, w=300, h=200 and both 16-pixel bars shown: the horizontal bar sits at
            // left 1, top 183, width 283, and the vertical bar at left 283, top 1, height 183.
            hb->SetBounds(left, t + h - hb->Height() - 1, width, hb->Height());
        }
    }
    if (vScrollBar_) {
        TsuiScrollBar* vb = vScrollBar_;
        if (vb->Width() > w)
            vb->SetLeft(l);
        else
            vb->SetBounds(mirrored ? l + 1 : l + w - vb->Width() - 1, t + 1, vb->Width(),
                hbShown ? h - 1 - hScrollBar_->Height() : h - 1);
    }
}

void TsuiDBGrid::HorizontalBarChanged()
{
    if (flags_.updating || !hScrollBar_)
        return;
    // Holding `scrolling` keeps UpdateScrollBars, reached through the grid's reaction, from
    // writing back to the bar under the user's hand.
    TsuiFlagGuard guard(flags_.scrolling);
    SendThumbPosition(this, false, hScrollBar_->Position());
    Invalidate();
}

void TsuiDBGrid::VerticalBarChanged()
{
    if (flags_.updating || !vScrollBar_)
        return;
    TsuiFlagGuard guard(flags_.scrolling);
    vcl::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    const int position = vScrollBar_->Position();
    // With 50 records: a position of 0 or 1 goes to First, 20 sets the record number to 20, and 50
    // or more goes to Last.
    if (ds) {
        if (position <= 1)
            ds->First();
        else if (ds->RecordCount() > position)
            ds->SetRecNo(position);
        else
            ds->Last();
    } else {
        SendThumbPosition(this, true, position);
    }
    Invalidate();
}

void TsuiDBGrid::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        FrameBandCalcSize(this, m);
        return;
    case win::WM_ERASEBKGND:
        // The cells cover everything; erasing first would only flicker.
        m.Result = 1;
        return;
    case vcl::CM_BIDIMODECHANGED:
        vcl::TDBGrid::Dispatch(m);
        if (MirroredBarLayout(this) && hScrollBar_ && HandleAllocated()) {
            win::SCROLLINFO si;
            si.fMask = win::SIF_ALL;
            if (win::GetScrollInfo(Handle(), win::SB_HORZ, &si)) {
                TsuiFlagGuard guard(flags_.updating);
                // A mirrored layout reverses the bar's range. With nMin 0, nMax 499, nPage 100 and
                // nPos 50, Max becomes 400 and the position becomes 350. Holding `updating` keeps
                // HorizontalBarChanged from sending that value back.
                hScrollBar_->SetMax(si.nMax - int(si.nPage) + 1);
                hScrollBar_->SetMin(si.nMin);
                hScrollBar_->SetPosition(hScrollBar_->Max() - si.nPos);
            }
        }
        return;
    default:
        break;
    }
    // The action is chosen before the framework handles the message and applied after it. Update
    // only re-mirrors; Place re-places the bars and also mirrors them.
    const TsuiBarAction action = MirrorBarAction(TsuiBarMirror::Grid, m.Msg, flags_);
    vcl::TDBGrid::Dispatch(m);
    switch (action) {
    case TsuiBarAction::Update:
        MirrorBars();
        break;
    case TsuiBarAction::Place:
        UpdateScrollBarsPos();
        break;
    case TsuiBarAction::Visibility:
        if (!Visible()) {
            if (vScrollBar_)
                vScrollBar_->SetVisible(false);
            if (hScrollBar_)
                hScrollBar_->SetVisible(false);
        } else {
            UpdateScrollBarsPos();
        }
        break;
    case TsuiBarAction::None:
        break;
    }
}

void RegisterSUIDBGridClasses()
{
    // Registers the grid class through its StaticClass entry.
    vcl::RegisterClasses({ TsuiDBGrid::StaticClass() });
}

} // namespace skin
