/*
 * Progress bar panel. The Min, Max and Position setters rewrite the caption as a percentage and
 * invalidate. Style, theme and orientation changes rebuild the fill picture and the background and
 * border colours from the theme. Paint works in an off-screen bitmap: the filled part is the
 * stretched picture and the rest takes the panel colour, with a centred caption on horizontal bars
 * and a one-pixel frame drawn last. The finished bitmap then goes to the screen in one copy.
 */
#include "skin/SUIProgressBar.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Picture.h"
#include "platform/win/Messages.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>
#include <limits>
#include <string>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiProgressBar)

TsuiProgressBar::TsuiProgressBar(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , picture_(vcl::Create<vcl::TPicture>())
{
    vcl::TControlStyle style = ControlStyle();
    // The bar cannot hold child controls.
    style.Exclude(vcl::csAcceptsControls);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 150, 12);
    SetColor(vcl::clBtnFace);
    // Matches the default position of 50 between 0 and 100.
    SetCaption("50%");
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiProgressBar::~TsuiProgressBar()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiProgressBar::Publish(vcl::TPublisher<TsuiProgressBar>& p)
{
    p.Property("FileTheme", &TsuiProgressBar::FileTheme, &TsuiProgressBar::SetFileTheme);
    p.Property("UIStyle", &TsuiProgressBar::UIStyle, &TsuiProgressBar::SetUIStyle);
    p.Property("CaptionColor", &TsuiProgressBar::CaptionColor, &TsuiProgressBar::SetCaptionColor);
    p.Property("ShowCaption", &TsuiProgressBar::ShowCaption, &TsuiProgressBar::SetShowCaption);
    p.Property("SmartShowCaption", &TsuiProgressBar::SmartShowCaption, &TsuiProgressBar::SetSmartShowCaption);
    p.Property("Max", &TsuiProgressBar::Max, &TsuiProgressBar::SetMax);
    p.Property("Min", &TsuiProgressBar::Min, &TsuiProgressBar::SetMin);
    p.Property("Position", &TsuiProgressBar::Position, &TsuiProgressBar::SetPosition);
    p.Property("Orientation", &TsuiProgressBar::Orientation, &TsuiProgressBar::SetOrientation);
    p.Property("BorderColor", &TsuiProgressBar::BorderColor, &TsuiProgressBar::SetBorderColor);
    p.Property("Color", &TsuiProgressBar::Color, &TsuiProgressBar::SetColor);
    p.Property("Picture", &TsuiProgressBar::Picture, &TsuiProgressBar::SetPicture);
}

void TsuiProgressBar::SetMax(int value)
{
    max_ = value;
    UpdateProgress();
}

void TsuiProgressBar::SetMin(int value)
{
    min_ = value;
    UpdateProgress();
}

void TsuiProgressBar::SetPosition(int value)
{
    position_ = value;
    UpdateProgress();
}

void TsuiProgressBar::StepBy(int delta)
{
    // Summed in 64 bits and clamped, so a position of INT_MAX stepped by 1 stays INT_MAX.
    const int64_t next = int64_t(position_) + delta;
    SetPosition(
        int(std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

int TsuiProgressBar::GetPercentFromPosition() const
{
    if (max_ == min_)
        return 0;
    // Position and the bounds may lie anywhere in 32 bits: their differences need 33, the
    // product with 100 needs 40.
    const int64_t percent = (int64_t(position_) - min_) * 100 / (int64_t(max_) - min_);
    return int(
        std::clamp<int64_t>(percent, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int TsuiProgressBar::GetWidthFromPosition(int length) const
{
    if (max_ <= min_ || position_ <= min_)
        return 0;
    if (position_ > max_)
        return length;
    // With min 0, max 100, position 50 and length 149, the fill is 50 * 149 / 100 = 74 pixels.
    return int((int64_t(position_) - min_) * length / (int64_t(max_) - min_));
}

void TsuiProgressBar::UpdateProgress()
{
    // The caption text follows the value even while the bar is vertical or the caption is hidden.
    SetCaption(std::to_string(GetPercentFromPosition()) + "%");
    Invalidate();
}

void TsuiProgressBar::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    UpdatePicture();
}

void TsuiProgressBar::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiProgressBar::SetOrientation(TsuiProgressBarOrientation value)
{
    orientation_ = value;
    UpdatePicture();
}

void TsuiProgressBar::UpdatePicture()
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_PROGRESSBAR_IMAGE, bitmap.get());
    // A vertical bar uses the theme picture given a quarter turn, its width and height swapped.
    if (orientation_ == suiVertical)
        RoundPicture(bitmap.get());
    picture_->SetBitmap(bitmap.get());
    // These replace any colour set by hand each time the style, theme or orientation changes.
    SetColor(ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_BACKGROUND_COLOR));
    borderColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_BORDER_COLOR);
    Invalidate();
}

void TsuiProgressBar::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TsuiProgressBar::SetPicture(const vcl::TPicture* value)
{
    picture_->Assign(value);
    Invalidate();
}

void TsuiProgressBar::SetShowCaption(bool value)
{
    showCaption_ = value;
    Invalidate();
}

void TsuiProgressBar::SetCaptionColor(vcl::TColor value)
{
    captionColor_ = value;
    Invalidate();
}

void TsuiProgressBar::SetSmartShowCaption(bool value)
{
    smartShowCaption_ = value;
    Invalidate();
}

void TsuiProgressBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    if (operation == vcl::opRemove && component == fileTheme_) {
        // Cleared before the style is reapplied, so no colour or picture lookup reaches the
        // destroyed theme.
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

void TsuiProgressBar::Dispatch(vcl::TMessage& m)
{
    if (m.Msg == win::WM_ERASEBKGND) {
        m.Result = 1; // the paint covers every pixel
        return;
    }
    vcl::TCustomPanel::Dispatch(m);
}

void TsuiProgressBar::Paint()
{
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    const int bw = ClientWidth(), bh = ClientHeight();
    buffer->SetSize(bw, bh);
    vcl::TCanvas* canvas = buffer->Canvas();
    vcl::TGraphic* picture = picture_->Graphic();
    canvas->Brush()->SetColor(Color());
    if (orientation_ == suiHorizontal) {
        // For a 150 x 12 bar at 50%, w = 74: the picture is stretched over x 1 to 74 and the panel
        // colour fills x 74 to 149. At 0%, w is 1 and no picture is drawn.
        const int w = std::max(GetWidthFromPosition(bw - 1), 1);
        if (picture && w > 1)
            canvas->StretchDraw({ 1, 1, w, bh - 1 }, picture);
        canvas->FillRect({ w, 1, bw - 1, bh - 1 });
    } else {
        // Filled from the bottom: the rows from h down to the frame, the picture upside down.
        const int h = std::max((bh - 1) - GetWidthFromPosition(bh - 1), 1);
        if (picture && h < bh - 1)
            canvas->StretchDraw({ 1, bh - 1, bw - 1, h }, picture);
        canvas->FillRect({ 1, 1, bw - 1, h });
    }

    // SmartShowCaption hides the text only at exactly Min, not below it.
    const bool hideAtMin = smartShowCaption_ && position_ == min_;
    if (orientation_ == suiHorizontal && showCaption_ && !hideAtMin) {
        const std::string caption = Caption();
        canvas->SetFont(Font());
        canvas->Font()->SetColor(captionColor_);
        // A clear brush keeps TextOut from painting a box over the fill.
        canvas->Brush()->SetStyle(vcl::bsClear);
        const win::SIZE extent = canvas->TextExtent(caption);
        canvas->TextOut((bw - extent.cx) / 2, (bh - extent.cy) / 2, caption);
        canvas->Brush()->SetStyle(vcl::bsSolid);
    }

    canvas->Brush()->SetColor(borderColor_);
    // The frame goes on last, over the outermost ring of pixels the fills left alone.
    canvas->FrameRect({ 0, 0, bw, bh });
    // Everything was drawn off screen and lands in one copy, so no half-drawn state shows.
    Canvas()->CopyRect(ClientRect(), canvas, ClientRect());
}

void RegisterSUIProgressBarClasses()
{
    vcl::RegisterClasses({ TsuiProgressBar::StaticClass() });
}

} // namespace skin
