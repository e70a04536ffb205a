#include "bars/dxBarButtonControl.h"

#include "bars/BarDrawRoutines.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Canvas.h"

namespace bars {

namespace {

TdxBarItemControl* CreateButtonControl(TdxBarItemLink* link)
{
    return new TdxBarButtonControl(link);
}

const TdxBarItemControlClassInfo kButtonControl { "TdxBarButtonControl", &CreateButtonControl };

} // namespace

TdxBarItemControlClass TdxBarButtonControl::StaticControlClass()
{
    return &kButtonControl;
}

TdxBarButton* TdxBarButtonControl::Button() const
{
    return dynamic_cast<TdxBarButton*>(Item());
}

int TdxBarButtonControl::Width(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (type != ptMenu || !bar)
        return TdxBarItemControl::Width(type);
    auto textWidth = [bar](const std::string& text) {
        win::SIZE extent {};
        win::GetTextExtentPoint32A(bar->Canvas()->Handle(), text, static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const int textSize = bar->TextSize();
    int width = textWidth(GetTextOf(GetCaption())) + 2 * textSize + 3 + 3;
    if (const rtl::TShortCut shortCut = GetShortCut())
        width += textWidth(rtl::ShortCutToText(shortCut)) + (textSize - 6);
    bar->Painter()->CorrectButtonControlDefaultWidth(const_cast<TdxBarButtonControl*>(this), width);
    return width;
}

int TdxBarButtonControl::Height(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (type != ptMenu || !bar)
        return TdxBarItemControl::Height(type);
    int height = bar->TextSize();
    bar->Painter()->CorrectButtonControlDefaultHeight(height);
    return height;
}

void TdxBarButtonControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    if (type != ptMenu || !bar || bar->Painter() != TdxBarItemControlFlatPainter::Painter()) {
        TdxBarItemControl::Paint(canvas, r, type, selected);
        return;
    }
    if (r.right == r.left)
        return;
    auto* self = const_cast<TdxBarButtonControl*>(this);
    // A disabled entry reached with the keyboard is not highlighted; one under the mouse is.
    selected = (selected && (Enabled() || SelectedByMouse())) || Pressed();
    TdxBarPainterClass painter = bar->Painter();
    TdxBarButton* button = Button();
    const TdxBarPaintStyle style = ItemLink() ? ItemLink()->PaintStyle() : psStandard;
    const bool showGlyph = style != psCaption && style != psCaptionInMenu;
    win::RECT entry = r;
    painter->DrawGlyphAndTextInSubMenu(
        self, canvas->Handle(), entry, selected, showGlyph, button && button->Down());
    if (const rtl::TShortCut shortCut = GetShortCut()) {
        win::RECT text = r;
        text.right -= (r.bottom - r.top) + 5;
        painter->DrawItemText(self, canvas->Handle(), rtl::ShortCutToText(shortCut), text, win::DT_RIGHT,
            Enabled(), selected, false, false, painter->IsFlatItemText() && !lookandfeel::IsHighContrastWhite());
    }
}

void TdxBarButtonControl::ControlClick(bool)
{
    // The press shows the pressed look on a toolbar; a menu entry waits for the release.
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        Repaint();
}

void TdxBarButtonControl::ControlUnclick(bool byMouse)
{
    if (droppedDown_)
        return;
    if (TdxBarButton* button = Button(); button && button->ButtonStyle() == bsChecked)
        button->SetDown(!button->Down());
    ControlInactivate(true);
    TdxBarItemControl::ControlUnclick(byMouse);
}

bool TdxBarButtonControl::IsDestroyOnClick() const
{
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        return true;
    TdxBarButton* button = Button();
    return !button || button->CloseSubMenuOnClick();
}

bool TdxBarButtonControl::DrawSelected() const
{
    TdxBarManager* manager = GetBarManager();
    return (GetIsSelected() && !(manager && manager->GetIsCustomizing())) || Pressed();
}

} // namespace bars
