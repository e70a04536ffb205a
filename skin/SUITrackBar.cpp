/*
 * A skinned track bar built on a panel. The bar picture is stretched once into barCache_, and a
 * child image panel serves as the slider, moved to the spot that matches Position. SetMin, SetMax
 * and SetPosition keep min_ <= position_ <= max_ and then go through UpdateSlider, which places
 * the slider, invalidates, and fires OnChange through ReportChange only when the position differs
 * from the last one reported. Theme, orientation, picture, size and colour changes go through
 * UpdateControl, which reloads the pictures, sets the cross-axis size and places the slider again.
 * A drag on the slider follows the mouse under capture, a press on the bar pages towards the
 * cursor and repeats on a timer, and keys step by LineSize or PageSize.
 */
#include "skin/SUITrackBar.h"

#include "platform/rtl/Arith.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>
#include <limits>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiTrackBar)
VCL_IMPLEMENT_CLASS(TsuiScrollTrackBar)

namespace {

// The time between repeated pages while the left button is held on the bar.
constexpr unsigned kTrackRepeatMs = 100;

// An opaque slider shows the track bar's colour where its picture has the key colour.
void FillKeyColor(vcl::TBitmap& picture, vcl::TColor color)
{
    // The COLORREF's red byte moves to bits 16 to 23 and its blue byte to bits 0 to 7, with full
    // alpha, to match the scan-line pixel layout. A colour value of 0x123456 becomes the pixel
    // 0xFF563412.
    const uint32_t rgb = vcl::ColorToRGB(color) & 0xFFFFFF;
    const uint32_t pixel = 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    for (int y = 0; y < picture.Height(); ++y) {
        uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFF00FF)
                row[x] = pixel;
    }
}

// Lets sums worked out in 64 bits come back into int range without overflow.
int ClampToInt(int64_t value, int low, int high)
{
    return int(std::clamp<int64_t>(value, low, high));
}

} // namespace

// Controls cannot be dropped into the bar. The slider's mouse events are sent on to this bar's
// handlers.
TsuiTrackBar::TsuiTrackBar(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , barImage_(vcl::Create<vcl::TPicture>())
    , barCache_(vcl::Create<vcl::TBitmap>())
{
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csAcceptsControls);
    SetControlStyle(style);
    SetBevelOuter(vcl::bvNone);
    slider_ = vcl::Create<TsuiImagePanel>(this);
    slider_->SetParent(this);
    slider_->OnMouseDown = [this](rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift,
                               int x, int y) { OnSliderMouseDown(sender, button, shift, x, y); };
    slider_->OnMouseUp = [this](rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                             int y) { OnSliderMouseUp(sender, button, shift, x, y); };
    SetParentColor(true);
    SetTabStop(true);
}

TsuiTrackBar::~TsuiTrackBar()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiTrackBar::AfterConstruction()
{
    vcl::TCustomPanel::AfterConstruction();
    // The pictures depend on what the class supplies itself, known only now.
    SetUIStyle(GetSUIFormStyle(Owner()));
}

void TsuiTrackBar::Publish(vcl::TPublisher<TsuiTrackBar>& p)
{
    p.Property("Orientation", &TsuiTrackBar::Orientation, &TsuiTrackBar::SetOrientation);
    p.Property("FileTheme", &TsuiTrackBar::FileTheme, &TsuiTrackBar::SetFileTheme);
    p.Property("UIStyle", &TsuiTrackBar::UIStyle, &TsuiTrackBar::SetUIStyle);
    p.Property("BarImage", &TsuiTrackBar::BarImage, &TsuiTrackBar::SetBarImage);
    p.Property("SliderImage", &TsuiTrackBar::SliderImage, &TsuiTrackBar::SetSliderImage);
    p.Property("Max", &TsuiTrackBar::Max, &TsuiTrackBar::SetMax);
    p.Property("Min", &TsuiTrackBar::Min, &TsuiTrackBar::SetMin);
    p.Property("Position", &TsuiTrackBar::Position, &TsuiTrackBar::SetPosition);
    p.Property("PageSize", &TsuiTrackBar::PageSize, &TsuiTrackBar::SetPageSize);
    p.Property("LineSize", &TsuiTrackBar::LineSize, &TsuiTrackBar::SetLineSize);
    p.Property("ShowTick", &TsuiTrackBar::ShowTick, &TsuiTrackBar::SetShowTick);
    p.Property("Transparent", &TsuiTrackBar::Transparent, &TsuiTrackBar::SetTransparent);
    p.Property("Frequency", &TsuiTrackBar::Frequency, &TsuiTrackBar::SetFrequency);
    p.Property("Alignment", &TsuiTrackBar::Alignment, &TsuiTrackBar::SetAlignment).Default(vcl::taCenter);
    p.Property("TabStop", &TsuiTrackBar::TabStop, &TsuiTrackBar::SetTabStop).Default(true);
    p.Property("ParentColor", &TsuiTrackBar::ParentColor, &TsuiTrackBar::SetParentColor).Default(true);
    p.Event(
        "OnChange", [](const TsuiTrackBar& c) { return c.OnChange; },
        [](TsuiTrackBar& c, rtl::TNotifyEvent e) { c.OnChange = std::move(e); });
}

// ---- values

void TsuiTrackBar::SetMin(int value)
{
    // An equal value returns without notifying. Min is never raised above Max, so with a range of
    // 0 to 10, SetMin(50) gives 10. To move to a range of 50 to 100, set Max first. Position is
    // raised to the new Min, and that change is reported.
    if (value == min_)
        return;
    min_ = std::min(value, max_);
    position_ = std::max(position_, min_);
    UpdateSlider();
}

void TsuiTrackBar::SetMax(int value)
{
    if (value == max_)
        return;
    max_ = std::max(value, min_);
    position_ = std::min(position_, max_);
    UpdateSlider();
}

// Any value is clamped into the range. UpdateSlider always runs, but OnChange fires only if the
// clamped value differs from the last reported one.
void TsuiTrackBar::SetPosition(int value)
{
    position_ = std::clamp(value, min_, max_);
    UpdateSlider();
}

// The sum is formed in 64 bits, so a step past INT_MAX clamps to Max instead of wrapping.
void TsuiTrackBar::MoveBy(int64_t delta)
{
    SetPosition(ClampToInt(int64_t(position_) + delta, min_, max_));
}

// A value is kept only if it lies between 0 and Max; any other value leaves the old page size in
// place.
void TsuiTrackBar::SetPageSize(int value)
{
    if (value >= 0 && value <= max_)
        pageSize_ = value;
}

// The same rule applies as for PageSize: only 0 through Max is accepted.
void TsuiTrackBar::SetLineSize(int value)
{
    if (value >= 0 && value <= max_)
        lineSize_ = value;
}

void TsuiTrackBar::SetFrequency(int value)
{
    frequency_ = value;
    Invalidate();
}

void TsuiTrackBar::SetShowTick(bool value)
{
    showTick_ = value;
    Invalidate();
}

void TsuiTrackBar::SetTransparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void TsuiTrackBar::SetOrientation(TsuiProgressBarOrientation value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    UpdateControl();
}

// MacOS turns transparency on; no other style turns it off.
void TsuiTrackBar::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    if (value == MacOS)
        SetTransparent(true);
    UpdateControl();
}

void TsuiTrackBar::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiTrackBar::SetBarImage(const vcl::TPicture* value)
{
    barImage_->Assign(value);
    UpdateControl();
}

vcl::TPicture* TsuiTrackBar::SliderImage() const
{
    return slider_->Picture();
}

void TsuiTrackBar::SetSliderImage(const vcl::TPicture* value)
{
    slider_->SetPicture(value);
    Invalidate();
}

// Once the slider is gone, the layout, tick and paging methods all return early through their null
// checks.
void TsuiTrackBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
    if (component == slider_)
        slider_ = nullptr;
}

// ---- layout

void TsuiTrackBar::UpdateControl()
{
    if (!slider_)
        return;
    UpdatePicture();
    SetSize();
    UpdateSlider();
    Invalidate();
}

// A bar with CustomPicture keeps its own pictures; otherwise the theme's bar image and the
// orientation's slider image replace them. The cache is length by thickness. It is filled with
// Color first so that any uncovered pixels match the bar. If the length or the thickness is 0, the
// cache is left empty and Paint skips it.
void TsuiTrackBar::UpdatePicture()
{
    if (!CustomPicture()) {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_TRACKBAR_BAR_IMAGE, bitmap.get());
        barImage_->SetBitmap(bitmap.get());
        auto slider = vcl::MakeOwned<vcl::TBitmap>();
        ThemeBitmap(fileTheme_, uiStyle_,
            Horizontal() ? SUI_THEME_TRACKBAR_SLIDER_IMAGE : SUI_THEME_TRACKBAR_SLIDER_V_IMAGE, slider.get());
        if (!SliderTransparent())
            FillKeyColor(*slider, Color());
        auto picture = vcl::MakeOwned<vcl::TPicture>();
        picture->SetBitmap(slider.get());
        slider_->SetPicture(picture.get());
    }
    const int length = std::max(Horizontal() ? Width() : Height(), 0);
    const int thickness = barImage_->Height();
    barCache_->SetSize(length, thickness);
    if (length > 0 && thickness > 0) {
        vcl::TCanvas* canvas = barCache_->Canvas();
        canvas->Brush()->SetColor(Color());
        canvas->FillRect({ 0, 0, length, thickness });
        SpitDrawHorizontal(barImage_->Bitmap(), canvas, { 0, 0, length, thickness }, true, true);
        if (!Horizontal())
            RoundPicture(barCache_.get());
    }
    slider_->SetTransparent(SliderTransparent());
    slider_->SetAutoSize(true);
}

// Only the cross axis is set, to the larger of the bar thickness and the slider; the length stays
// as the user made it.
void TsuiTrackBar::SetSize()
{
    if (Horizontal())
        SetHeight(std::max(barImage_->Height(), slider_->Height()));
    else
        SetWidth(std::max(barImage_->Height(), slider_->Width()));
    Invalidate();
}

// The slider covers the length minus its own size. For width 200, a 20-pixel slider, range 0 to
// 100 and position 25, x is 180 × 25 / 100 = 45. An empty range keeps the slider at the start. The
// products are worked out in 64 bits.
win::POINT TsuiTrackBar::GetSliderPosFromPosition() const
{
    if (!slider_)
        return {};
    const int64_t range = int64_t(max_) - min_;
    const int64_t offset = int64_t(position_) - min_;
    auto along = [&](int length, int sliderLength) {
        return range == 0 ? 0 : int((int64_t(length) - sliderLength) * offset / range);
    };
    if (Horizontal())
        return { along(Width(), slider_->Width()), std::max(0, Height() - slider_->Height()) / 2 };
    return { std::max(0, Width() - slider_->Width()) / 2, along(Height(), slider_->Height()) };
}

// The inverse of GetSliderPosFromPosition, taking the point as the slider's centre. With the
// figures above, x = 55 gives (55 - 10) × 100 / 180 = 25. If the length equals the slider size,
// the result is 0, not Min. The result can fall outside the range, so callers clamp it.
int TsuiTrackBar::GetPositionFromFromSliderPos(int x, int y) const
{
    if (!slider_)
        return min_;
    const int at = Horizontal() ? x : y;
    const int length = Horizontal() ? Width() : Height();
    const int sliderLength = Horizontal() ? slider_->Width() : slider_->Height();
    if (length == sliderLength)
        return 0;
    const double range = double(int64_t(max_) - min_);
    const double value = (at - sliderLength / 2.0) * range / double(length - sliderLength);
    return ClampToInt(
        min_ + rtl::Round(value), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void TsuiTrackBar::PlaceSlider()
{
    if (!slider_)
        return;
    const win::POINT p = GetSliderPosFromPosition();
    slider_->SetBounds(p.x, p.y, slider_->Width(), slider_->Height());
}

// lastChange_ holds the signed step: going from 10 to 25 stores 15.
void TsuiTrackBar::ReportChange()
{
    if (position_ == lastPosition_)
        return;
    lastChange_ = int(int64_t(position_) - lastPosition_);
    lastPosition_ = position_;
    if (OnChange)
        OnChange(this);
}

void TsuiTrackBar::UpdateSlider()
{
    PlaceSlider();
    Invalidate();
    ReportChange();
}

// With notify off, only position_ changes. The caller then places the slider and reports the
// change itself.
void TsuiTrackBar::UpdatePositionValue(int x, int y, bool notify)
{
    const int value = std::clamp(GetPositionFromFromSliderPos(x, y), min_, max_);
    if (notify)
        SetPosition(value);
    else
        position_ = value;
}

void TsuiTrackBar::Resize()
{
    vcl::TCustomPanel::Resize();
    UpdateControl();
}

// ---- painting

void TsuiTrackBar::Paint()
{
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    buffer->SetSize(Width(), Height());
    vcl::TCanvas* canvas = buffer->Canvas();
    if (transparent_) {
        DoTrans(canvas, this);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect({ 0, 0, Width(), Height() });
    }
    if (!barCache_->Empty()) {
        if (Horizontal())
            canvas->Draw(0, (Height() - barImage_->Height()) / 2, barCache_.get());
        else
            canvas->Draw((Width() - barImage_->Height()) / 2, 0, barCache_.get());
    }
    if (Focused() && TabStop()) {
        canvas->Brush()->SetStyle(vcl::bsSolid);
        canvas->DrawFocusRect({ 0, 0, Width(), Height() });
    }
    if (showTick_)
        PaintTicks(canvas);
    Canvas()->Draw(0, 0, buffer.get());
}

// Ticks go along the bottom 3 pixels of a horizontal bar and on both sides of a vertical one. The
// ends at 0 and range are always tried.
void TsuiTrackBar::PaintTicks(vcl::TCanvas* canvas)
{
    if (max_ == min_ || !slider_)
        return;
    const int64_t range = int64_t(max_) - min_;
    const int sliderLength = Horizontal() ? slider_->Width() : slider_->Height();
    const int64_t span = int64_t(Horizontal() ? Width() : Height()) - sliderLength;
    auto pixelOf = [&](int64_t offset) { return offset * span / range; };
    int64_t lastPixel = -1;
    bool any = false;
    auto tick = [&](int64_t offset) {
        const int64_t pixel = pixelOf(offset);
        if (any && pixel == lastPixel)
            return;
        any = true;
        lastPixel = pixel;
        const int at = int(pixel + sliderLength / 2);
        if (Horizontal()) {
            canvas->MoveTo(at, Height() - 3);
            canvas->LineTo(at, Height());
        } else {
            canvas->MoveTo(0, at);
            canvas->LineTo(3, at);
            canvas->MoveTo(Width() - 3, at);
            canvas->LineTo(Width(), at);
        }
    };
    tick(0);
    // For range 1000, span 100 and Frequency 1, offset 1 lands on pixel 0 again and is skipped.
    // The next pixel, 1, is first reached at offset ceil(1000/100) = 10, so the loop jumps there.
    // With Frequency 3 it jumps to 12 instead. The loop therefore runs about once per pixel,
    // however large the range. With a span of 0 or less, only the ends are drawn.
    if (frequency_ >= 1 && span > 0) {
        // Ticks closer than a pixel share it: from each drawn tick the next one taken is the
        // first multiple of Frequency that lands on a later pixel.
        const int64_t step = frequency_;
        int64_t offset = step;
        while (offset < range) {
            tick(offset);
            const int64_t nextPixel = pixelOf(offset) + 1;
            const int64_t firstOnNext = (nextPixel * range + span - 1) / span;
            const int64_t aligned = (firstOnNext + step - 1) / step * step;
            offset = std::max(offset + step, aligned);
        }
    }
    tick(range);
}

// ---- mouse and keys

void TsuiTrackBar::TakeFocus()
{
    if (!SUICanFocus() || !CanFocus() || !Enabled())
        return;
    try {
        SetFocus();
    } catch (const rtl::Exception&) {
        // A form that cannot take the focus now leaves the press to work without it.
    }
}

// The position moves by pages × PageSize towards the pressed point but never past it. With
// PageSize 10, position 20, a target of 25 and the slider left of the cursor, the result is 25.
// When the slider's leading edge is exactly at the point, nothing moves.
void TsuiTrackBar::PageTowards(int x, int y, int pages)
{
    if (!slider_)
        return;
    const int sliderAt = Horizontal() ? slider_->Left() : slider_->Top();
    const int at = Horizontal() ? x : y;
    const int target = std::clamp(GetPositionFromFromSliderPos(x, y), min_, max_);
    const int64_t step = int64_t(pageSize_) * pages;
    if (sliderAt > at)
        SetPosition(int(std::max<int64_t>(int64_t(position_) - step, target)));
    else if (sliderAt < at)
        SetPosition(int(std::min<int64_t>(int64_t(position_) + step, target)));
}

// Buttons other than the left one only reach the base class. The repeat timer is created once per
// press and belongs to repeatTimer_.
void TsuiTrackBar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft)
        return;
    PageTowards(x, y, 1);
    if (!repeatTimer_) {
        repeatTimer_.reset(vcl::Create<vcl::TTimer>(nullptr));
        repeatTimer_->SetInterval(kTrackRepeatMs);
        repeatTimer_->SetOnTimer([this](rtl::TObject*) { RepeatTick(); });
        repeatTimer_->SetEnabled(true);
    }
    TakeFocus();
}

// The cursor is read on each tick, so moving the mouse changes where the paging heads. A
// horizontal bar pages three at a time.
void TsuiTrackBar::RepeatTick()
{
    if (!HandleAllocated())
        return;
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    const win::POINT p = ScreenToClient(cursor);
    PageTowards(p.x, p.y, Horizontal() ? 3 : 1);
}

void TsuiTrackBar::StopPaging()
{
    // The timer may be the one calling: let it finish its tick before it goes.
    if (repeatTimer_) {
        repeatTimer_->SetEnabled(false);
        repeatTimer_.reset();
    }
}

// A release ends both paging and a drag, and always releases the capture.
void TsuiTrackBar::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseUp(button, shift, x, y);
    StopPaging();
    dragging_ = false;
    win::ReleaseCapture();
}

// While dragging, the slider's centre follows the pointer in the bar's own coordinates. Without a
// drag, leaving the client area stops the paging, but moving within it does not.
void TsuiTrackBar::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseMove(shift, x, y);
    if (dragging_) {
        UpdatePositionValue(x, y, false);
        PlaceSlider();
        Invalidate();
        ReportChange();
    } else if (!InRect(x, y, { 0, 0, Width(), Height() })) {
        StopPaging();
    }
}

// The capture goes to the bar, so the moves and the release of the drag reach MouseMove and
// MouseUp here. The event is raised again in bar coordinates: a slider at left 45 pressed at x 3
// reports 48.
void TsuiTrackBar::OnSliderMouseDown(
    rtl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    dragOffset_ = Horizontal() ? x : y;
    dragging_ = true;
    TakeFocus();
    if (HandleAllocated())
        win::SetCapture(Handle());
    if (slider_ && OnMouseDown)
        OnMouseDown(this, button, shift, x + slider_->Left(), y + slider_->Top());
}

void TsuiTrackBar::OnSliderMouseUp(
    rtl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    if (slider_ && OnMouseUp)
        OnMouseUp(this, button, shift, x + slider_->Left(), y + slider_->Top());
}

// The base class runs first, and the key is not cleared. Left and Up decrease the position by
// LineSize; Right and Down increase it.
void TsuiTrackBar::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    vcl::TCustomPanel::KeyDown(key, shift);
    switch (key) {
    case win::VK_PRIOR:
        MoveBy(-int64_t(pageSize_));
        break;
    case win::VK_NEXT:
        MoveBy(pageSize_);
        break;
    case win::VK_END:
        SetPosition(max_);
        break;
    case win::VK_HOME:
        SetPosition(min_);
        break;
    case win::VK_LEFT:
    case win::VK_UP:
        MoveBy(-int64_t(lineSize_));
        break;
    case win::VK_RIGHT:
    case win::VK_DOWN:
        MoveBy(lineSize_);
        break;
    default:
        break;
    }
}

// DLGC_WANTARROWS keeps the arrow keys from being taken for dialog navigation, so they reach
// KeyDown. A focus change repaints the focus rectangle. A colour change rebuilds the cache and the
// slider picture.
void TsuiTrackBar::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        m.Result = 1;
        return;
    case win::WM_GETDLGCODE:
        vcl::TCustomPanel::Dispatch(m);
        m.Result |= vcl::DLGC_WANTARROWS;
        return;
    case vcl::CM_FOCUSCHANGED:
        vcl::TCustomPanel::Dispatch(m);
        Invalidate();
        return;
    case vcl::CM_COLORCHANGED:
        // The bar cache (and an opaque slider) carry the colour.
        vcl::TCustomPanel::Dispatch(m);
        UpdateControl();
        return;
    default:
        vcl::TCustomPanel::Dispatch(m);
    }
}

// ---- TsuiScrollTrackBar

TsuiScrollTrackBar::TsuiScrollTrackBar(vcl::TComponent* owner)
    : TsuiTrackBar(owner)
{
    // Neither the bar nor its slider is a tab stop, and the slider takes the bar's control style.
    SetTabStop(false);
    Slider()->SetTabStop(false);
    Slider()->SetControlStyle(ControlStyle());
}

bool TsuiScrollTrackBar::SliderVisible() const
{
    // Reports false once the slider has been removed.
    return Slider() && Slider()->Visible();
}

void TsuiScrollTrackBar::SetSliderVisible(bool value)
{
    if (Slider())
        Slider()->SetVisible(value);
}

void TsuiScrollTrackBar::UpdateSliderSize()
{
    if (Slider())
        Slider()->SetAutoSize(true);
}

void RegisterSUITrackBarClasses()
{
    // Registers both classes so that form resources can create them by name.
    vcl::RegisterClasses({ TsuiTrackBar::StaticClass(), TsuiScrollTrackBar::StaticClass() });
}

} // namespace skin
