/*
 * Builds a scroll bar from three children laid out in a row or column: a decrement button, a
 * scroll track and an increment button. The value properties pass straight through to the track,
 * and the buttons step the track's Position by SmallChange while they are held. A style or theme
 * change goes through SetUIStyle, which reloads the button frames and thumb pieces in
 * UpdatePictures and then lays out the children in PlaceTrackBarAndButton. That layout ends in
 * UpdateSliderPic, which assembles the thumb image and hands it to the track. Notification nulls
 * all three child pointers once any child is removed, and the methods that touch the children
 * check for that first.
 */
#include "skin/SUIScrollBar.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Picture.h"
#include "platform/win/Messages.h"
#include "skin/SUIButton.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUITrackBar.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiScrollBar)

namespace {

// The least thumb length in pixels when LineButton fixes the length; smaller non-zero values are
// raised to it.
constexpr int kShortestThumb = 18;
// The repeat interval given to both arrow buttons for a held press.
constexpr int kScrollRepeatMs = 100;

// The thumb's pieces carry the theme pictures' key colour where the scroll bar shows through.
void KeyThumbPiece(vcl::TBitmap& piece)
{
    piece.SetTransparentColor(vcl::TColor(0xFF00FF));
    piece.SetTransparent(true);
}

} // namespace

TsuiScrollBar::TsuiScrollBar(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , thumbHead_(vcl::Create<vcl::TBitmap>())
    , thumbMiddle_(vcl::Create<vcl::TBitmap>())
    , thumbTail_(vcl::Create<vcl::TBitmap>())
{
    // Other controls are not accepted as children, because the layout only knows the track and the
    // two buttons.
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csAcceptsControls);
    SetControlStyle(style);
    SetBevelInner(vcl::bvNone);
    SetBevelOuter(vcl::bvNone);
    // Default height; PlaceTrackBarAndButton later replaces the cross-axis size with the buttons'
    // size.
    SetHeight(185);

    // The track is made before the buttons, and the buttons' handlers reach it through this only
    // when they fire.
    track_ = vcl::Create<TsuiScrollTrackBar>(this);
    track_->SetParent(this);
    track_->SetShowTick(false);
    track_->SetTabStop(false);
    track_->SetTransparent(false);
    track_->SetMax(100);

    // Each button is given a pointer to the step method it runs on every repeat of a held press.
    auto makeButton = [this](void (TsuiScrollBar::*step)()) {
        auto* button = vcl::Create<TsuiImageButton>(this);
        button->SetParent(this);
        button->SetTabStop(false);
        button->OnMouseContinuouslyDown = [this, step](rtl::TObject*) { (this->*step)(); };
        button->SetMouseContinuouslyDownInterval(kScrollRepeatMs);
        return button;
    };
    // incButton_ steps Position up by SmallChange and decButton_ steps it down; the layout puts
    // decButton_ first, at the left or top.
    incButton_ = makeButton(&TsuiScrollBar::MouseContinuouslyDownInc);
    decButton_ = makeButton(&TsuiScrollBar::MouseContinuouslyDownDec);
}

TsuiScrollBar::~TsuiScrollBar()
{
    // Undoes the theme link that SetFileTheme makes with RelinkFileTheme.
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiScrollBar::AfterConstruction()
{
    vcl::TCustomPanel::AfterConstruction();
    // Takes the style GetSUIFormStyle gives for the owner; this also loads the pictures and lays
    // out the children, which the constructor has not done.
    SetUIStyle(GetSUIFormStyle(Owner()));
}

void TsuiScrollBar::Publish(vcl::TPublisher<TsuiScrollBar>& p)
{
    p.Property("FileTheme", &TsuiScrollBar::FileTheme, &TsuiScrollBar::SetFileTheme);
    p.Property("LineButton", &TsuiScrollBar::LineButton, &TsuiScrollBar::SetLineButton);
    p.Property("Orientation", &TsuiScrollBar::Orientation, &TsuiScrollBar::SetOrientation);
    p.Property("UIStyle", &TsuiScrollBar::UIStyle, &TsuiScrollBar::SetUIStyle);
    p.Property("Max", &TsuiScrollBar::Max, &TsuiScrollBar::SetMax);
    p.Property("Min", &TsuiScrollBar::Min, &TsuiScrollBar::SetMin);
    p.Property("Position", &TsuiScrollBar::Position, &TsuiScrollBar::SetPosition);
    p.Property("SmallChange", &TsuiScrollBar::SmallChange, &TsuiScrollBar::SetSmallChange);
    p.Property("LargeChange", &TsuiScrollBar::LargeChange, &TsuiScrollBar::SetLargeChange);
    p.Property("PageSize", &TsuiScrollBar::PageSize, &TsuiScrollBar::SetPageSize);
    p.Event(
        "OnChange", [](const TsuiScrollBar& c) { return c.OnChange(); },
        [](TsuiScrollBar& c, rtl::TNotifyEvent e) { c.SetOnChange(std::move(e)); });
}

// ---- the track's values

int TsuiScrollBar::Max() const
{
    return track_->Max();
}

void TsuiScrollBar::SetMax(int value)
{
    track_->SetMax(value);
}

int TsuiScrollBar::Min() const
{
    return track_->Min();
}

void TsuiScrollBar::SetMin(int value)
{
    track_->SetMin(value);
}

int TsuiScrollBar::Position() const
{
    return track_->Position();
}

void TsuiScrollBar::SetPosition(int value)
{
    // Only a changed position is written, so setting the current value does not reach the track's
    // setter.
    if (value != track_->Position())
        track_->SetPosition(value);
}

int TsuiScrollBar::PageSize() const
{
    return track_->PageSize();
}

void TsuiScrollBar::SetPageSize(int value)
{
    track_->SetPageSize(value);
    // The thumb is rebuilt because its length may follow PageSize.
    UpdateSliderPic();
}

void TsuiScrollBar::SetLargeChange(int value)
{
    track_->SetPageSize(value);
}

int TsuiScrollBar::GetLastChange() const
{
    return track_->GetLastChange();
}

bool TsuiScrollBar::SliderVisible() const
{
    return track_->SliderVisible();
}

void TsuiScrollBar::SetSliderVisible(bool value)
{
    track_->SetSliderVisible(value);
}

const rtl::TNotifyEvent& TsuiScrollBar::OnChange() const
{
    return track_->OnChange;
}

void TsuiScrollBar::SetOnChange(rtl::TNotifyEvent value)
{
    track_->OnChange = std::move(value);
}

void TsuiScrollBar::MouseContinuouslyDownInc()
{
    // The sum is widened to 64 bits so that a Position near the int limit cannot overflow, then
    // held to Min..Max; for example, Position 98, SmallChange 5 and Max 100 give 100.
    track_->SetPosition(
        int(std::clamp<int64_t>(int64_t(track_->Position()) + smallChange_, track_->Min(), track_->Max())));
}

void TsuiScrollBar::MouseContinuouslyDownDec()
{
    // The same step with the sign reversed; Position 3, SmallChange 5 and Min 0 give 0.
    track_->SetPosition(
        int(std::clamp<int64_t>(int64_t(track_->Position()) - smallChange_, track_->Min(), track_->Max())));
}

// ---- style and layout

void TsuiScrollBar::SetUIStyle(TsuiUIStyle value)
{
    // The style is stored first, so that it can be re-applied later; when the track is already
    // gone, only the stored value changes.
    uiStyle_ = value;
    if (!track_)
        return;
    // The track takes the bar's present colour here; UpdatePictures then sets the theme background
    // on the bar, and CM_COLORCHANGED passes that colour on to the track as well.
    track_->SetColor(Color());
    UpdatePictures();
    PlaceTrackBarAndButton();
}

void TsuiScrollBar::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiScrollBar::SetOrientation(TsuiProgressBarOrientation value)
{
    // Equal values return early, so picture loading and layout run only on a real change.
    if (value == orientation_)
        return;
    orientation_ = value;
    if (!track_)
        return;
    UpdatePictures();
    PlaceTrackBarAndButton();
}

void TsuiScrollBar::SetLineButton(int value)
{
    if (value == lineButton_)
        return;
    // The limit is the track's present length along the orientation; a longer value is ignored and
    // the old one stays.
    const int room = orientation_ == suiHorizontal ? track_->Width() : track_->Height();
    if (value > room)
        return;
    lineButton_ = value;
    UpdateSliderPic();
}

void TsuiScrollBar::UpdatePictures()
{
    auto empty = vcl::MakeOwned<vcl::TPicture>();
    // The track's bar image is replaced by an empty picture, so the bar shows no image of its own.
    track_->SetBarImage(empty.get());
    SetColor(ThemeColor(fileTheme_, uiStyle_, SUI_THEME_SCROLLBAR_BACKGROUND_COLOR));

    // The thumb picture is split into three frames: the head, the middle that is stretched, and
    // the tail, in that order.
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_SCROLLBAR_SLIDER_IMAGE, thumbHead_.get(), 3, 1);
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_SCROLLBAR_SLIDER_IMAGE, thumbMiddle_.get(), 3, 2);
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_SCROLLBAR_SLIDER_IMAGE, thumbTail_.get(), 3, 3);

    using Setter = void (TsuiImageButton::*)(const vcl::TPicture*);
    const Setter setters[3] = { &TsuiImageButton::SetPicNormal, &TsuiImageButton::SetPicMouseOn,
        &TsuiImageButton::SetPicMouseDown };
    // The button picture has six frames. Frames 1 to 3 become decButton_'s normal, mouse-on and
    // mouse-down pictures, and frames 4 to 6 do the same for incButton_; for example, i = 4 is
    // frame 5, which goes to incButton_ through setters[1] as its mouse-on picture.
    for (int i = 0; i < 6; ++i) {
        auto frame = vcl::MakeOwned<vcl::TBitmap>();
        ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_SCROLLBAR_BUTTON_IMAGE, frame.get(), 6, i + 1);
        if (orientation_ == suiHorizontal)
            RoundPicture(frame.get());
        auto picture = vcl::MakeOwned<vcl::TPicture>();
        picture->SetBitmap(frame.get());
        TsuiImageButton* button = i < 3 ? decButton_ : incButton_;
        (button->*setters[i % 3])(picture.get());
    }
    if (orientation_ == suiVertical) {
        RoundPicture3(thumbHead_.get());
        RoundPicture3(thumbMiddle_.get());
        RoundPicture3(thumbTail_.get());
    }
    KeyThumbPiece(*thumbHead_);
    KeyThumbPiece(*thumbMiddle_);
    KeyThumbPiece(*thumbTail_);
    // AutoSize lets each button take its picture's size, which PlaceTrackBarAndButton then reads
    // as the button's width and height.
    decButton_->SetAutoSize(true);
    incButton_->SetAutoSize(true);
    Invalidate();
}

void TsuiScrollBar::PlaceTrackBarAndButton()
{
    // placing_ blocks re-entry, because the SetBounds, SetHeight and SetWidth calls below change
    // sizes, and size changes come back here through Resize and WM_SIZE.
    if (placing_ || !track_ || !incButton_ || !decButton_)
        return;
    placing_ = true;
    track_->SetOrientation(orientation_);
    // A bar with zero width or height is hidden instead of laid out; placing_ must be cleared on
    // this path too, or no later layout would run.
    if (Width() == 0 || Height() == 0) {
        SetVisible(false);
        placing_ = false;
        return;
    }
    // Horizontal example: a width of 200 with 17-pixel buttons puts decButton_ at 0, the track at
    // 17 with width 166, and incButton_ at 183; the bar then takes the buttons' height.
    if (orientation_ == suiHorizontal) {
        decButton_->SetBounds(0, 0, decButton_->Width(), decButton_->Height());
        track_->SetBounds(
            decButton_->Width(), 0, Width() - decButton_->Width() - incButton_->Width(), track_->Height());
        incButton_->SetBounds(Width() - incButton_->Width(), 0, incButton_->Width(), incButton_->Height());
        SetHeight(decButton_->Height());
    } else {
        // Vertically, the track is one pixel shorter than the room between the buttons, and the
        // bar takes the buttons' width.
        decButton_->SetBounds(0, 0, decButton_->Width(), decButton_->Height());
        track_->SetBounds(0, decButton_->Height(), track_->Width(),
            Height() - decButton_->Height() - incButton_->Height() - 1);
        incButton_->SetBounds(0, Height() - incButton_->Height(), incButton_->Width(), incButton_->Height());
        SetWidth(decButton_->Width());
    }
    placing_ = false;
    // Called after placing_ is cleared, because the thumb length can depend on the track size just
    // set.
    UpdateSliderPic();
}

void TsuiScrollBar::UpdateSliderPic()
{
    if (!track_)
        return;
    const bool vertical = orientation_ == suiVertical;
    // The thickness is the thumb head's cross-axis size, so the assembled thumb is as thick as its
    // theme pieces.
    const int thickness = vertical ? thumbHead_->Width() : thumbHead_->Height();
    int length = 0;
    if (lineButton_ > 0) {
        // A set LineButton below the minimum is raised and stored; for example, 10 becomes 18.
        lineButton_ = std::max(lineButton_, kShortestThumb);
        length = lineButton_;
    } else {
        int percent = track_->PageSize();
        // PageSize is read as a percentage of the track's length; for example, a PageSize of 5
        // counts as 10, and a 200-pixel track then gives a 20-pixel thumb.
        if (percent < 10 || percent > 100)
            percent = 10;
        length = std::max(vertical ? track_->Height() : track_->Width(), 0) * percent / 100;
    }
    auto thumb = vcl::MakeOwned<vcl::TBitmap>();
    thumb->SetSize(vertical ? thickness : length, vertical ? length : thickness);
    // An empty bitmap, from a zero length or thickness, is not drawn on but is still handed to the
    // track.
    if (!thumb->Empty()) {
        vcl::TCanvas* canvas = thumb->Canvas();
        // The bitmap is filled with the bar's colour first, so the keyed parts of the pieces show
        // that colour.
        canvas->Brush()->SetColor(Color());
        canvas->FillRect({ 0, 0, thumb->Width(), thumb->Height() });
        if (vertical) {
            const int head = thumbHead_->Height(), tail = thumbTail_->Height();
            // The middle is stretched over the span between the head and the tail and drawn first;
            // the head and tail are then drawn over its ends.
            canvas->StretchDraw({ 0, head, thickness, length - tail }, thumbMiddle_.get());
            canvas->Draw(0, 0, thumbHead_.get());
            canvas->Draw(0, length - tail, thumbTail_.get());
        } else {
            const int head = thumbHead_->Width(), tail = thumbTail_->Width();
            canvas->StretchDraw({ head, 0, length - tail, thickness }, thumbMiddle_.get());
            canvas->Draw(0, 0, thumbHead_.get());
            canvas->Draw(length - tail, 0, thumbTail_.get());
        }
    }
    auto picture = vcl::MakeOwned<vcl::TPicture>();
    picture->SetBitmap(thumb.get());
    // UpdateSliderSize follows SetSliderImage, so the slider's size comes from the new picture.
    track_->SetSliderImage(picture.get());
    track_->UpdateSliderSize();
    // The track is as thick as its new thumb.
    track_->UpdateControl();
}

void TsuiScrollBar::Resize()
{
    // After the panel's own resize handling, the children are laid out again for the new size.
    vcl::TCustomPanel::Resize();
    PlaceTrackBarAndButton();
}

void TsuiScrollBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    // Only removals matter here; insertions are ignored.
    if (operation != vcl::opRemove)
        return;
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        // When its file theme is gone, the bar returns to the DeepBlue built-in style and reloads
        // its pictures.
        SetUIStyle(DeepBlue);
    }
    // Children go first when the scroll bar is freed; nothing may reach them after.
    if (component == track_ || component == incButton_ || component == decButton_) {
        track_ = nullptr;
        incButton_ = nullptr;
        decButton_ = nullptr;
    }
}

void TsuiScrollBar::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    // Layout runs after the panel has handled the size change, so Width and Height already hold
    // the new values.
    case win::WM_SIZE:
        vcl::TCustomPanel::Dispatch(m);
        PlaceTrackBarAndButton();
        return;
    case win::WM_ERASEBKGND:
        // Returning 1 reports the background as handled, so nothing is erased before painting.
        m.Result = 1;
        return;
    case vcl::CM_COLORCHANGED:
        vcl::TCustomPanel::Dispatch(m);
        // Keeps the track's colour equal to the bar's.
        if (track_)
            track_->SetColor(Color());
        return;
    case vcl::CM_VISIBLECHANGED:
        vcl::TCustomPanel::Dispatch(m);
        // Visibility is passed on only while all three children still exist.
        if (track_ && incButton_ && decButton_) {
            track_->SetVisible(Visible());
            incButton_->SetVisible(Visible());
            decButton_->SetVisible(Visible());
        }
        return;
    default:
        vcl::TCustomPanel::Dispatch(m);
    }
}

void RegisterSUIScrollBarClasses()
{
    // Registers the class by name, so streamed forms can create it.
    vcl::RegisterClasses({ TsuiScrollBar::StaticClass() });
}

} // namespace skin
