/*
 * A skinned button that paints a small black triangle, pointing up or down, over its themed
 * picture. Setting the published Arrow property repaints it.
 */
#include "skin/SUIArrowButton.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/ClassRegistry.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIPublic.h"

#include <array>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiArrowButton)

void TsuiArrowButton::Publish(vcl::TPublisher<TsuiArrowButton>& p)
{
    p.Property("Arrow", &TsuiArrowButton::Arrow, &TsuiArrowButton::SetArrow);
}

void TsuiArrowButton::SetArrow(TsuiArrowButtonType value)
{
    arrow_ = value;
    Invalidate();
}

void TsuiArrowButton::UIStyleChanged()
{
    SetTransparent(ThemeBool(FileTheme(), UIStyle(), SUI_THEME_BUTTON_TRANSPARENT_BOOL));
}

void TsuiArrowButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    SpitDraw(picture, canvas, ClientRect(), PicTransparent());
    canvas->Brush()->SetColor(vcl::clBlack);
    canvas->Pen()->SetColor(vcl::clBlack);
    // Centres a 6 by 3 pixel box: on a 20 by 15 button x is 7 and y is 6, so the up triangle is
    // (7,9), (10,6), (13,9).
    const int x = (Width() - 6) / 2;
    const int y = (Height() - 3) / 2;
    const std::array<win::POINT, 3> up { { { x, y + 3 }, { x + 3, y }, { x + 6, y + 3 } } };
    const std::array<win::POINT, 3> down { { { x, y }, { x + 3, y + 3 }, { x + 6, y } } };
    // Any value other than suiUp draws the downward triangle.
    canvas->Polygon(arrow_ == suiUp ? up : down);
}

void RegisterSUIArrowButtonClasses()
{
    vcl::RegisterClasses({ TsuiArrowButton::StaticClass() });
}

} // namespace skin
