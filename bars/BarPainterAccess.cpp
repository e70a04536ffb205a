#include "bars/BarPainterAccess.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"

#include <algorithm>

namespace bars {

TCustomdxBarControl* BarWindowOf(const TdxBarItemControl* control)
{
    return control ? control->Parent() : nullptr;
}

TdxBarManager* ManagerOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? bar->BarManager() : nullptr;
}

bool IsInSubMenu(const TdxBarItemControl* control)
{
    return dynamic_cast<TdxBarSubMenuControl*>(BarWindowOf(control)) != nullptr;
}

int TextSizeOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? bar->TextSize() : 0;
}

int ArrowSizeOf(const TdxBarItemControl* control)
{
    return std::max(4, TextSizeOf(control) / 5);
}

bool EnabledOf(const TdxBarItemControl* control)
{
    return control && control->Enabled();
}

std::string CaptionOf(const TdxBarItemControl* control)
{
    return control && control->ItemLink() ? control->ItemLink()->Caption() : std::string();
}

bool NonRecentOf(const TdxBarItemControl* control)
{
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(BarWindowOf(control));
    return menu && menu->IsNonRecentRow(control);
}

int FontSizeOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? bar->Canvas()->Font()->Size() : 8;
}

TdxBarFlatBrushes::TdxBarFlatBrushes(const TdxBarManager* manager)
{
    auto make = [&](vcl::TColor color) { return win::CreateSolidBrush(vcl::ColorToRGB(color)); };
    toolbars = make(manager->GetFlatToolbarsColor());
    border = make(manager->GetFlatToolbarsBorderColor());
    sel = make(manager->GetFlatToolbarsSelColor());
    downed = make(manager->GetFlatToolbarsDownedColor());
    downedSel = make(manager->GetFlatToolbarsDownedSelColor());
}

TdxBarFlatBrushes::~TdxBarFlatBrushes()
{
    for (win::HBRUSH brush : { toolbars, border, sel, downed, downedSel })
        win::DeleteObject(brush);
}

} // namespace bars
