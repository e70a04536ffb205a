/*
 * Provides three small controls used inside other skinned controls. TsuiArrowButton draws its
 * theme picture with a black triangle on top, pointing up or down, and has no caption.
 * TsuiControlButton shows one frame of a chosen theme picture, shows the next frame under the
 * mouse, and resizes itself to the frame it draws. TsuiToolBarSpeedButton is a plain panel that
 * paints its glyph into an off-screen bitmap and frames the glyph while the mouse is over it.
 */
#include "skin/SUISmallButtons.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <array>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiArrowButton)
VCL_IMPLEMENT_CLASS(TsuiControlButton)
VCL_IMPLEMENT_CLASS(TsuiToolBarSpeedButton)

// ---- TsuiArrowButton

void TsuiArrowButton::Publish(vcl::TPublisher<TsuiArrowButton>& p)
{
    p.Property("Arrow", &TsuiArrowButton::Arrow, &TsuiArrowButton::SetArrow);
    p.Property("FileTheme", &TsuiArrowButton::FileTheme, &TsuiArrowButton::SetFileTheme);
}

void TsuiArrowButton::SetArrow(TsuiArrowButtonType value)
{
    arrow_ = value;
    Invalidate();
}

void TsuiArrowButton::UIStyleChanged()
{
    // The button's transparency follows the theme's button-transparency flag each time the style
    // changes.
    SetTransparent(ThemeBool(FileTheme(), UIStyle(), SUI_THEME_BUTTON_TRANSPARENT_BOOL));
}

void TsuiArrowButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    // The theme picture is drawn over the whole client area first, so the arrow lands on top of
    // it.
    SpitDraw(picture, canvas, ClientRect(), PicTransparent());
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(vcl::clBlack);
    canvas->Pen()->SetColor(vcl::clBlack);
    // Centres a triangle 6 pixels wide and 3 high; for example, a 20-by-12 button gives x 7 and y
    // 4, so the up arrow's points are (7,7), (10,4) and (13,7).
    const int x = (Width() - 6) / 2, y = (Height() - 3) / 2;
    if (arrow_ == suiUp) {
        const std::array<win::POINT, 3> up { { { x, y + 3 }, { x + 3, y }, { x + 6, y + 3 } } };
        canvas->Polygon(up);
    } else {
        // Any value other than suiUp draws the downward triangle.
        const std::array<win::POINT, 3> down { { { x, y }, { x + 3, y + 3 }, { x + 6, y } } };
        canvas->Polygon(down);
    }
}

// ---- TsuiControlButton

TsuiControlButton::TsuiControlButton(vcl::TComponent* owner)
    : TsuiCustomButton(owner)
{
    SetTabStop(false);
}

void TsuiControlButton::AfterConstruction()
{
    TsuiCustomButton::AfterConstruction();
    // Starts with no file theme and the DeepBlue style, whatever the base construction set.
    SetFileTheme(nullptr);
    SetUIStyle(DeepBlue);
}

void TsuiControlButton::Publish(vcl::TPublisher<TsuiControlButton>& p)
{
    p.Property("FileTheme", &TsuiControlButton::FileTheme, &TsuiControlButton::SetFileTheme);
    p.Property("ThemeID", &TsuiControlButton::ThemeID, &TsuiControlButton::SetThemeID);
    p.Property("PicIndex", &TsuiControlButton::PicIndex, &TsuiControlButton::SetPicIndex);
    p.Property("PicCount", &TsuiControlButton::PicCount, &TsuiControlButton::SetPicCount);
    p.Property("PicTransparent", &TsuiControlButton::PicTransparent, &TsuiControlButton::SetPicTransparent);
    // Off from its constructor, unlike the other buttons.
    p.Property("TabStop", &TsuiControlButton::TabStop, &TsuiControlButton::SetTabStop).Default(false);
}

void TsuiControlButton::SetPicIndex(int value)
{
    picIndex_ = value;
    Invalidate();
}

void TsuiControlButton::SetPicCount(int value)
{
    picCount_ = value;
    Invalidate();
}

void TsuiControlButton::SetThemeID(int value)
{
    themeId_ = value;
    Invalidate();
}

void TsuiControlButton::Frame(vcl::TBitmap* picture, int frame)
{
    // frame counts from 1 among the picCount_ equal frames of picture themeId_, in the current
    // theme or style.
    ThemeBitmap(FileTheme(), UIStyle(), themeId_, picture, picCount_, frame);
}

void TsuiControlButton::PaintButtonNormal(vcl::TBitmap* picture)
{
    // The normal frame also sets the button's size to the frame's size, when the frame is not
    // empty.
    Frame(picture, picIndex_);
    if (!picture->Empty())
        SetBounds(Left(), Top(), picture->Width(), picture->Height());
}

void TsuiControlButton::PaintButtonMouseOn(vcl::TBitmap* picture)
{
    // Mouse-on shows the frame after PicIndex; mouse-down and disabled reuse the normal frame.
    Frame(picture, picIndex_ + 1);
}
void TsuiControlButton::PaintButtonMouseDown(vcl::TBitmap* picture)
{
    Frame(picture, picIndex_);
}
void TsuiControlButton::PaintButtonDisabled(vcl::TBitmap* picture)
{
    Frame(picture, picIndex_);
}

void TsuiControlButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    // An empty frame is skipped, which leaves the button unpainted and its size unchanged.
    if (picture->Width() <= 0 || picture->Height() <= 0)
        return;
    // The frame's top-left pixel is taken as its transparent colour.
    picture->SetTransparentColor(picture->Canvas()->Pixels(0, 0));
    canvas->Draw(0, 0, picture);
    // SetBounds is called only on a mismatch, so a size that already matches causes no further
    // resize.
    if (Width() != picture->Width() || Height() != picture->Height())
        SetBounds(Left(), Top(), picture->Width(), picture->Height());
}

void TsuiControlButton::Dispatch(vcl::TMessage& m)
{
    if (m.Msg == win::WM_ERASEBKGND) {
        // Reported as handled, so Windows does not erase the background first.
        m.Result = 1;
        return;
    }
    TsuiCustomButton::Dispatch(m);
}

// ---- TsuiToolBarSpeedButton

TsuiToolBarSpeedButton::TsuiToolBarSpeedButton(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , glyph_(vcl::Create<vcl::TBitmap>())
{
    // The default size is 18 by 18 pixels.
    SetBounds(Left(), Top(), 18, 18);
}

TsuiToolBarSpeedButton::~TsuiToolBarSpeedButton() = default;

void TsuiToolBarSpeedButton::Publish(vcl::TPublisher<TsuiToolBarSpeedButton>& p)
{
    p.Property("Glyph", &TsuiToolBarSpeedButton::Glyph, &TsuiToolBarSpeedButton::SetGlyph);
}

void TsuiToolBarSpeedButton::SetGlyph(const vcl::TBitmap* value)
{
    // The glyph is copied into the button's own bitmap, and value stays with the caller.
    glyph_->Assign(value);
}

void TsuiToolBarSpeedButton::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_MOUSEENTER:
        vcl::TCustomPanel::Dispatch(m);
        // The base handles the message first; then the hover flag changes and a repaint shows or
        // hides the frame.
        mouseOver_ = true;
        Invalidate();
        return;
    case vcl::CM_MOUSELEAVE:
        vcl::TCustomPanel::Dispatch(m);
        mouseOver_ = false;
        Invalidate();
        return;
    case win::WM_ERASEBKGND:
        m.Result = 1;
        return;
    default:
        vcl::TCustomPanel::Dispatch(m);
    }
}

void TsuiToolBarSpeedButton::Paint()
{
    // These are set on every paint, so a glyph assigned later is still drawn transparent.
    glyph_->SetTransparentMode(vcl::tmAuto);
    glyph_->SetTransparent(true);
    // Everything is drawn into an off-screen bitmap and copied to the window in one Draw, with
    // background erasing suppressed in Dispatch.
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    buffer->SetSize(Width(), Height());
    vcl::TCanvas* canvas = buffer->Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    if (!glyph_->Empty()) {
        // The black hover frame is drawn only when there is a glyph.
        if (mouseOver_) {
            canvas->Brush()->SetColor(vcl::clBlack);
            canvas->FrameRect(ClientRect());
        }
        // The one-pixel offset keeps the glyph inside the frame.
        canvas->Draw(1, 1, glyph_.get());
    }
    Canvas()->Draw(0, 0, buffer.get());
}

void RegisterSUISmallButtonClasses()
{
    vcl::RegisterClasses({ TsuiArrowButton::StaticClass(), TsuiControlButton::StaticClass(),
        TsuiToolBarSpeedButton::StaticClass() });
}

} // namespace skin
