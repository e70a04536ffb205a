/*
 * Implements the picture panel and the collapsible caption-bar panel. TsuiCustomPanel keeps its
 * own picture, whose change callback re-applies auto size and transparency, clears the canvas and
 * repaints. Its Paint draws each frame (background, picture, caption) into an off-screen bitmap
 * and copies it to the control in one step. TsuiPanel takes its bar picture, border colour and
 * caption colour from the theme in SetUIStyle and lays its children out below the bar. Push and
 * Pop collapse and expand it through Animate, which processes pending messages between steps and
 * uses a weak link to stop once the panel is gone.
 */
#include "skin/SUIImagePanel.h"

#include "platform/gdi/DrawText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Picture.h"
#include "platform/base/InputState.h"
#include "platform/win/Messages.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCustomPanel)
VCL_IMPLEMENT_CLASS(TsuiImagePanel)
VCL_IMPLEMENT_CLASS(TsuiPanel)

namespace {

// Pixels per step in Animate. A move ends with one exact SetHeight to the target, so the last step
// can be shorter: going from 100 down to 20 passes 85, 70, 55, 40 and 25, then sets 20.
constexpr int kStep = 15;

} // namespace

// ---- TsuiCustomPanel

TsuiCustomPanel::TsuiCustomPanel(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , picture_(vcl::Create<vcl::TPicture>())
{
    // Every change of the picture comes back through this callback; the destructor clears it so no
    // later change calls into a panel that is being torn down.
    picture_->OnChange = [this](rtl::TObject* sender) { PictureChanged(sender); };
    // Both bevels are off, so only the picture and the caption show.
    SetBevelInner(vcl::bvNone);
    SetBevelOuter(vcl::bvNone);
    Invalidate();
}

TsuiCustomPanel::~TsuiCustomPanel()
{
    picture_->OnChange = nullptr;
}

void TsuiCustomPanel::SetPicture(const vcl::TPicture* value)
{
    // Assign copies the given picture into the panel's own one; the caller keeps ownership of
    // value.
    picture_->Assign(value);
    ClearPanel();
    Invalidate();
}

void TsuiCustomPanel::SetTransparent(bool value)
{
    transparent_ = value;
    // Without a graphic there is nothing to mark; PictureChanged applies the flag once a graphic
    // arrives.
    if (picture_->Graphic())
        ApplyTransparent();
    Invalidate();
}

void TsuiCustomPanel::SetAutoSize(bool value)
{
    autoSize_ = value;
    // As with transparency, PictureChanged applies the size once a graphic arrives.
    if (picture_->Graphic())
        ApplyAutoSize();
}

void TsuiCustomPanel::SetDrawStyle(TsuiDrawStyle value)
{
    drawStyle_ = value;
    ClearPanel();
    Invalidate();
}

void TsuiCustomPanel::SetCaptionPosX(int value)
{
    captionX_ = value;
    Invalidate();
}

void TsuiCustomPanel::SetCaptionPosY(int value)
{
    captionY_ = value;
    Invalidate();
}

void TsuiCustomPanel::ApplyAutoSize()
{
    // Only the sides the alignment leaves free take the picture's size. With alTop, a 300-wide
    // panel and a 64x32 picture become 300x32; with alNone they become 64x32.
    if (!autoSize_)
        return;
    const vcl::TAlign a = Align();
    const int w = (a == vcl::alTop || a == vcl::alBottom || a == vcl::alClient) ? Width() : picture_->Width();
    const int h
        = (a == vcl::alLeft || a == vcl::alRight || a == vcl::alClient) ? Height() : picture_->Height();
    SetBounds(Left(), Top(), w, h);
}

void TsuiCustomPanel::ApplyTransparent()
{
    vcl::TGraphic* graphic = picture_->Graphic();
    // The graphic's flag is written only when it differs from the panel's.
    if (graphic && graphic->Transparent() != transparent_)
        graphic->SetTransparent(transparent_);
}

void TsuiCustomPanel::ClearPanel()
{
    // The brush colour is always set, but the fill happens only while a window handle exists.
    Canvas()->Brush()->SetColor(Color());
    if (HandleAllocated())
        Canvas()->FillRect(ClientRect());
}

void TsuiCustomPanel::PictureChanged(rtl::TObject*)
{
    // Auto size comes before transparency, and the panel is cleared and repainted even when the
    // picture became empty.
    if (picture_->Graphic()) {
        if (autoSize_)
            ApplyAutoSize();
        ApplyTransparent();
    }
    ClearPanel();
    Invalidate();
}

void TsuiCustomPanel::Resize()
{
    vcl::TCustomPanel::Resize();
    // Stretched and tiled pictures and the aligned caption depend on the size, so the whole panel
    // is repainted.
    Invalidate();
}

void TsuiCustomPanel::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_TEXTCHANGED:
        // The last caption rectangle goes to RepaintText (empty here, for subclasses), and the
        // text change is not passed on to the base handler.
        RepaintText(lastCaptionRect_);
        Invalidate();
        return;
    case win::WM_ERASEBKGND:
        // Unless a subclass turns erasing on, the erase is reported done (Result 1) without
        // painting, because Paint covers the whole client area from its buffer.
        if (eraseBackground_)
            vcl::TCustomPanel::Dispatch(m);
        else
            m.Result = 1;
        return;
    default:
        vcl::TCustomPanel::Dispatch(m);
    }
}

void TsuiCustomPanel::Paint()
{
    // The frame is built in a bitmap the size of the control and copied to the screen at the end.
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    buffer->SetSize(Width(), Height());
    vcl::TCanvas* canvas = buffer->Canvas();
    // An opaque panel shows its colour wherever the picture leaves room (a new bitmap is black).
    if (transparent_) {
        DoTrans(canvas, this);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    vcl::TGraphic* graphic = picture_->Graphic();
    if (graphic && !graphic->Empty()) {
        // suiStretch fits the picture to the client rectangle, suiTile repeats it, and suiNormal
        // draws it once at the top-left corner.
        if (drawStyle_ == suiStretch)
            canvas->StretchDraw(ClientRect(), graphic);
        else if (drawStyle_ == suiTile)
            TileDraw(canvas, picture_.get(), ClientRect());
        else
            canvas->Draw(0, 0, graphic);
    }
    // A clear brush keeps the caption from painting a background box over the picture.
    canvas->Brush()->SetStyle(vcl::bsClear);
    const std::string caption = Caption();
    if (!Blank(caption)) {
        canvas->SetFont(Font());
        // Both coordinates must be set for a fixed position: X 5 with Y -1 still takes the aligned
        // path.
        if (captionX_ != -1 && captionY_ != -1) {
            canvas->TextOut(captionX_, captionY_, caption);
            const win::SIZE s = canvas->TextExtent(caption);
            // The fixed caption records exactly the rectangle its text covers.
            lastCaptionRect_ = { captionX_, captionY_, captionX_ + s.cx, captionY_ + s.cy };
        } else {
            win::UINT flags = win::DT_SINGLELINE | win::DT_VCENTER;
            flags |= Alignment() == vcl::taCenter    ? win::DT_CENTER
                : Alignment() == vcl::taRightJustify ? win::DT_RIGHT
                                                     : win::DT_LEFT;
            win::RECT r = ClientRect();
            std::string copy = caption;
            win::DrawTextA(canvas->Handle(), copy, -1, &r, flags);
            // The aligned caption records the whole client rectangle, since it may sit anywhere in
            // it.
            lastCaptionRect_ = ClientRect();
        }
    }
    Canvas()->CopyRect(ClientRect(), canvas, ClientRect());
}

// ---- TsuiImagePanel

void TsuiImagePanel::Publish(vcl::TPublisher<TsuiImagePanel>& p)
{
    p.Property("Picture", &TsuiImagePanel::Picture, &TsuiImagePanel::SetPicture);
    p.Property("Transparent", &TsuiImagePanel::Transparent, &TsuiImagePanel::SetTransparent).Default(false);
    p.Property("AutoSize", &TsuiImagePanel::AutoSize, &TsuiImagePanel::SetAutoSize);
    p.Property("Alignment", &TsuiImagePanel::Alignment, &TsuiImagePanel::SetAlignment).Default(vcl::taCenter);
    p.Property("BorderWidth", &TsuiImagePanel::BorderWidth, &TsuiImagePanel::SetBorderWidth).Default(0);
    p.Property("DrawStyle", &TsuiImagePanel::DrawStyle, &TsuiImagePanel::SetDrawStyle);
}

// ---- TsuiPanel

TsuiPanel::TsuiPanel(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , bar_(vcl::Create<vcl::TBitmap>())
{
    // The starting height and the stored expanded height are kept equal, so a first Pop returns to
    // 100.
    SetBounds(Left(), Top(), 100, 100);
    expandedHeight_ = 100;
}

TsuiPanel::~TsuiPanel()
{
    // The link to the file theme goes with the panel.
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiPanel::AfterConstruction()
{
    vcl::TCustomPanel::AfterConstruction();
    // The panel takes the style of the form that owns it.
    SetUIStyle(GetSUIFormStyle(Owner()));
}

void TsuiPanel::Publish(vcl::TPublisher<TsuiPanel>& p)
{
    p.Property("FileTheme", &TsuiPanel::FileTheme, &TsuiPanel::SetFileTheme);
    p.Property("UIStyle", &TsuiPanel::UIStyle, &TsuiPanel::SetUIStyle);
    p.Property("BorderColor", &TsuiPanel::BorderColor, &TsuiPanel::SetBorderColor);
    p.Property("ShowButton", &TsuiPanel::ShowButton, &TsuiPanel::SetShowButton);
    p.Property("Height", &TsuiPanel::ExpandedHeight, &TsuiPanel::SetExpandedHeight);
    p.Property("CaptionFontColor", &TsuiPanel::CaptionFontColor, &TsuiPanel::SetCaptionFontColor);
    p.Event(
        "OnPush", [](const TsuiPanel& c) { return c.OnPush; },
        [](TsuiPanel& c, rtl::TNotifyEvent e) { c.OnPush = std::move(e); });
    p.Event(
        "OnPop", [](const TsuiPanel& c) { return c.OnPop; },
        [](TsuiPanel& c, rtl::TNotifyEvent e) { c.OnPop = std::move(e); });
}

int TsuiPanel::BarHeight() const
{
    // A bar picture of height 0 (none loaded) counts as a bar 20 pixels high.
    return bar_->Height() > 0 ? bar_->Height() : 20;
}

void TsuiPanel::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    // While SetFileTheme re-applies the style, only FromThemeFile goes on; any other style is just
    // recorded.
    if (styleLock_ && value != FromThemeFile)
        return;
    // The background turns white, except while a form resource is read and it gave a colour or
    // ParentColor.
    if (!ComponentState().Contains(vcl::csLoading) || (!colorRead_ && !ParentColor())) {
        // The flag tells Dispatch that this colour change comes from the style, not from the
        // resource.
        stylingColor_ = true;
        SetColor(vcl::clWhite);
        stylingColor_ = false;
    }
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_SIDECHANNEL_BAR_IMAGE, bar_.get());
    borderColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_BORDER_COLOR);
    TsuiUIStyle use;
    // With a file theme the caption is black for the listed theme font colours and white for all
    // others; with a built-in style it is black for MacOS and the style's selected-menu font
    // colour otherwise.
    if (UseFileTheme(fileTheme_, uiStyle_, use)) {
        // Themes whose control text is dark get a dark caption; the rest a white one.
        const vcl::TColor font = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_FONT_COLOR);
        const bool dark = font == 0x020000 || font == 0x030000 || font == 0x040000 || font == 0x050000
            || font == 0x7A5316 || font == 0x22630F;
        captionFontColor_ = dark ? 0 : vcl::clWhite;
    } else {
        captionFontColor_ = use == MacOS ? 0 : GetInsideThemeColor(use, SUI_THEME_MENU_SELECTED_FONT_COLOR);
    }
    // Lays the children out again under the new bar.
    const int h = expandedHeight_;
    // SetExpandedHeight changes the control's height only while expanded or at design time; a
    // collapsed panel just keeps the new value.
    SetExpandedHeight(h - 1);
    SetExpandedHeight(h);
    Invalidate();
}

void TsuiPanel::SetFileTheme(TsuiFileTheme* value)
{
    // The theme link is moved before the style is re-applied with the lock on.
    RelinkFileTheme(this, fileTheme_, value);
    styleLock_ = true;
    SetUIStyle(uiStyle_);
    styleLock_ = false;
}

void TsuiPanel::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    // When the file theme goes away, the children and the panel itself fall back to DeepBlue.
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        ContainerApplyUIStyle(this, DeepBlue, nullptr);
        SetUIStyle(DeepBlue);
    }
}

void TsuiPanel::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TsuiPanel::SetCaptionFontColor(vcl::TColor value)
{
    captionFontColor_ = value;
    Invalidate();
}

void TsuiPanel::SetShowButton(bool value)
{
    showButton_ = value;
    Invalidate();
}

void TsuiPanel::SetExpandedHeight(int value)
{
    expandedHeight_ = value;
    // A collapsed panel keeps its bar height; the value waits for the next Pop.
    if (ComponentState().Contains(vcl::csDesigning) || expanded_)
        SetHeight(value);
}

void TsuiPanel::Resize()
{
    vcl::TCustomPanel::Resize();
    // A resize by the user while expanded becomes the new expanded height; the heights Animate
    // sets in between are not stored.
    if (expanded_ && !animating_)
        expandedHeight_ = Height();
}

void TsuiPanel::AlignControls(vcl::TControl* control, win::RECT& rect)
{
    // Children sit below the bar with a 3-pixel margin: a 200x100 panel with a 20-pixel bar gives
    // them {3, 23, 197, 97}.
    rect = ClientRect();
    rect.left += 3;
    rect.right -= 3;
    rect.bottom -= 3;
    rect.top = bar_->Height() + 3;
    vcl::TWinControl::AlignControls(control, rect);
}

bool TsuiPanel::ButtonShown() const
{
    // The button is hidden for the alignments that make Push raise an exception.
    return showButton_ && Align() != vcl::alClient && Align() != vcl::alLeft && Align() != vcl::alRight;
}

win::RECT TsuiPanel::ButtonHitRect() const
{
    RegisterSUIPictures();
    auto button = vcl::MakeOwned<vcl::TBitmap>();
    button->LoadFromResourceName({}, "PANEL_BUTTON");
    // The strip holds four frames side by side. The hit rectangle is one frame wide, ends 4 pixels
    // from the right edge and is centred in the bar: a 64x16 strip, width 200 and a 20-pixel bar
    // give {179, 2, 195, 18}.
    const int fw = button->Width() / 4, bh = button->Height();
    const int right = Width() - 1 - 4;
    const int top = (bar_->Height() - bh) / 2;
    return { right - fw, top, right, top + bh };
}

void TsuiPanel::Paint()
{
    const int w = Width(), h = expandedHeight_;
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    // The buffer is at least the expanded height, so drawing still fits while Animate changes the
    // height.
    buffer->SetSize(w, std::max(h, Height()));
    vcl::TCanvas* canvas = buffer->Canvas();
    canvas->Pen()->SetColor(borderColor_);
    canvas->Brush()->SetColor(Color());
    canvas->Rectangle(ClientRect());
    const int barH = bar_->Height();
    if (!bar_->Empty())
        canvas->StretchDraw({ 1, 0, w - 1, barH }, bar_.get());

    canvas->SetFont(Font());
    canvas->Font()->SetColor(captionFontColor_);
    canvas->Brush()->SetStyle(vcl::bsClear);
    std::string caption = Caption();
    // Right-to-left captions are right-aligned, 10 pixels from the edge and 10 more when the
    // button shows.
    if (MiddleEastRightToLeft(this)) {
        win::RECT r { 1, 0, w - 1 - 10 - (ButtonShown() ? 10 : 0), barH };
        win::DrawTextA(
            canvas->Handle(), caption, -1, &r, win::DT_VCENTER | win::DT_SINGLELINE | win::DT_RIGHT);
    } else {
        win::RECT r { 10, 0, w - 1, barH };
        win::DrawTextA(canvas->Handle(), caption, -1, &r, win::DT_VCENTER | win::DT_SINGLELINE);
    }

    if (ButtonShown()) {
        RegisterSUIPictures();
        auto strip = vcl::MakeOwned<vcl::TBitmap>();
        strip->LoadFromResourceName({}, "PANEL_BUTTON");
        win::POINT cursor;
        win::GetCursorPos(&cursor);
        const win::POINT p = ScreenToClient(cursor);
        buttonHot_ = InRect(p, ButtonHitRect());
        // Frames 1 and 2 (normal, hot) show while expanded, and frames 3 and 4 while collapsed.
        const int frame = expanded_ ? (buttonHot_ ? 2 : 1) : (buttonHot_ ? 4 : 3);
        auto picture = vcl::MakeOwned<vcl::TBitmap>();
        SpitBitmap(strip.get(), picture.get(), 4, frame);
        picture->SetTransparent(true);
        // The frame's top-left pixel becomes its transparent colour.
        picture->SetTransparentColor(picture->Canvas()->Pixels(0, 0));
        canvas->Draw(w - picture->Width() - 4, (barH - picture->Height()) / 2 + 2, picture.get());
    }
    Canvas()->CopyRect(ClientRect(), canvas, ClientRect());
}

void TsuiPanel::Dispatch(vcl::TMessage& m)
{
    if (m.Msg == win::WM_ERASEBKGND) {
        m.Result = 1;
        return;
    }
    // During loading, any colour change that SetUIStyle did not cause must have come from the
    // resource.
    if (m.Msg == vcl::CM_COLORCHANGED && !stylingColor_ && ComponentState().Contains(vcl::csLoading))
        colorRead_ = true;
    vcl::TCustomPanel::Dispatch(m);
}

void TsuiPanel::Loaded()
{
    vcl::TCustomPanel::Loaded();
    // After loading the flag is cleared, so later style changes turn the background white again.
    colorRead_ = false;
}

void TsuiPanel::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseMove(shift, x, y);
    // Moving over the bar repaints it, so Paint can update the button's hot frame from the cursor.
    if (showButton_ && y < bar_->Height())
        Invalidate();
}

void TsuiPanel::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseUp(button, shift, x, y);
    if (button != vcl::mbLeft)
        return;
    // A left-button release on the button collapses an expanded panel or expands a collapsed one.
    if (ButtonShown() && InRect(x, y, ButtonHitRect())) {
        if (expanded_)
            Push();
        else
            Pop();
    }
    Invalidate();
}

void TsuiPanel::Animate(int target)
{
    // ProcessMessages can free the panel; the weak link ends the loop then, and nothing is touched
    // afterwards.
    vcl::TWeakLink<TsuiPanel> self(this);
    animating_ = true;
    if (Height() > target) {
        while (self && Height() - kStep > target) {
            SetHeight(Height() - kStep);
            Update();
            vcl::Application()->ProcessMessages();
        }
    } else {
        while (self && Height() + kStep < target) {
            SetHeight(Height() + kStep);
            Update();
            vcl::Application()->ProcessMessages();
        }
    }
    if (!self)
        return;
    // The exact target is set after the loop, whatever the last step left.
    SetHeight(target);
    animating_ = false;
}

void TsuiPanel::Push()
{
    // The check comes before the animating_ test, so these alignments raise an exception even
    // during a move.
    if (Align() == vcl::alClient || Align() == vcl::alLeft || Align() == vcl::alRight)
        throw rtl::EInvalidOperation("Can't push when Align is alClient, alLeft or alRight.");
    // A click that arrives while the panel moves must not start another move.
    if (animating_)
        return;
    vcl::TWeakLink<TsuiPanel> self(this);
    Animate(BarHeight());
    if (!self)
        return;
    // The state flips only after the move, and OnPush fires only if the panel still exists.
    expanded_ = false;
    Invalidate();
    if (OnPush)
        OnPush(this);
}

void TsuiPanel::Pop()
{
    if (animating_)
        return;
    vcl::TWeakLink<TsuiPanel> self(this);
    // Expands to the stored height, which Resize kept while the panel was last expanded.
    Animate(expandedHeight_);
    if (!self)
        return;
    expanded_ = true;
    Invalidate();
    if (OnPop)
        OnPop(this);
}

void RegisterSUIImagePanelClasses()
{
    // Both panel classes are registered so form resources can create them by name.
    vcl::RegisterClasses({ TsuiImagePanel::StaticClass(), TsuiPanel::StaticClass() });
}

} // namespace skin
