#include "bars/dxBarItemControl.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/gdi/DrawText.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

namespace bars {

TdxBarItemControl::~TdxBarItemControl()
{
    lookandfeel::cxClearObjectLinks(this);
}

TdxBarItem* TdxBarItemControl::Item() const
{
    return link_ ? link_->Item() : nullptr;
}

TCustomdxBarControl* TdxBarItemControl::Parent() const
{
    TdxBarItemLinks* links = link_ ? link_->Owner() : nullptr;
    return links ? links->BarControl() : nullptr;
}

bool TdxBarItemControl::Enabled() const
{
    TdxBarItem* item = Item();
    return item && item->Enabled();
}

// A menu row is the caption between the glyph column and the shortcut column; a toolbar
// button is the caption with a little room on each side.
int TdxBarItemControl::Width(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar || !link_)
        return 0;
    win::RECT r {};
    win::DrawText(bar->Canvas()->Handle(), link_->Caption(), -1, &r, win::DT_CALCRECT | win::DT_SINGLELINE);
    const int textSize = bar->TextSize();
    return type == ptMenu ? textSize + 2 + (r.right - r.left) + textSize : (r.right - r.left) + 8;
}

int TdxBarItemControl::Height(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return 0;
    // A menu entry is as high as the painter makes a button of the window's text size.
    int height = bar->TextSize();
    if (type == ptMenu)
        bar->Painter()->CorrectButtonControlDefaultHeight(height);
    return height;
}

void TdxBarItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    // Flat menus draw their rows through the painter's entry routine; the other styles keep the
    // plain system-coloured row until their painters draw entries.
    TCustomdxBarControl* bar = Parent();
    if (type == ptMenu && bar && bar->Painter() == TdxBarItemControlFlatPainter::Painter()) {
        win::RECT entry = r;
        bar->Painter()->DrawGlyphAndTextInSubMenu(
            const_cast<TdxBarItemControl*>(this), canvas->Handle(), entry, selected, true, false);
        return;
    }
    const bool enabled = Enabled();
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(selected && enabled ? vcl::clHighlight : vcl::clMenu);
    canvas->FillRect(r);
    if (!link_)
        return;
    win::RECT text = r;
    const int indent = type == ptMenu && Parent() ? Parent()->TextSize() + 2 : 4;
    text.left += indent;
    canvas->Font()->SetColor(!enabled ? vcl::clGrayText : selected ? vcl::clHighlightText : vcl::clMenuText);
    canvas->Brush()->SetStyle(vcl::bsClear);
    win::DrawText(
        canvas->Handle(), link_->Caption(), -1, &text, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_LEFT);
}

void TdxBarItemControl::ControlClick(bool) { }

} // namespace bars
