/*
 * Draws a window caption from theme pictures and lets it act as a form's title bar. SetUIStyle
 * drives restyling: UpdateTheme rebuilds the three sections and the button offsets, then the
 * buttons, system menu and font colour follow, and the height is refit. Paint composes the
 * sections, buttons and caption in an off-screen bitmap. While laying out the buttons, DrawButtons
 * records the button under the cursor in hotButton_, and the mouse and double-click handlers act
 * on that index from the last paint. Handlers that may close the form hold a weak link to the bar
 * and stop touching it once it is gone.
 */
#include "skin/SUITitleBar.h"

#include "platform/base/InputState.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/Icon.h"
#include "platform/rtl/Locale.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiTitleBar)

namespace {

// False for a null component, so callers pass Parent() or Owner() without checking them first.
bool IsSkinnedForm(const vcl::TComponent* c, const char* className)
{
    return c && c->ClassType()->InheritsFrom(className);
}

} // namespace

std::string SUITitleBarEllipsis(vcl::TCanvas* canvas, const std::string& text, int width)
{
    if (canvas->TextWidth(text) <= width)
        return text;
    std::string s = text;
    // Each pass drops one character; if even "..." alone is too wide, the loop ends with s empty
    // and only "..." is returned.
    while (!s.empty() && canvas->TextWidth(s + "...") > width) {
        size_t cut = s.size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on a lead byte:
        // with a two-byte character at the end, cut moves from its second byte to its first and
        // erase removes both.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut;
        s.erase(cut);
    }
    return s + "...";
}

namespace {

// A button picture laid on the bar through a bitmap of the normal picture's size, see-through
// where the button is transparent.
void DrawTitleButtonPicture(
    vcl::TCanvas* canvas, int x, int y, vcl::TPicture* picture, int w, int h, bool transparent)
{
    // Nothing is drawn without a graphic or for a zero or negative size.
    if (!picture->Graphic() || w <= 0 || h <= 0)
        return;
    // The graphic is drawn at 0,0 into a bitmap of the given size, so a hover or pressed picture
    // larger than the normal one is clipped to the normal picture's size.
    auto tmp = vcl::MakeOwned<vcl::TBitmap>();
    tmp->SetSize(w, h);
    tmp->Canvas()->Draw(0, 0, picture->Graphic());
    tmp->SetTransparent(transparent);
    canvas->Draw(x, y, tmp.get());
}

} // namespace

TsuiTitleBar::TsuiTitleBar(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
{
    vcl::TControlStyle style = ControlStyle();
    // No other control can be dropped onto the bar.
    style.Exclude(vcl::csAcceptsControls);
    SetControlStyle(style);
    SetParentBiDiMode(true);
    popupMenu_ = vcl::Create<TsuiTitleBarPopupMenu>(this);
    sections_ = vcl::MakeOwned<TsuiTitleBarSections>(this);
    buttons_ = vcl::MakeOwned<TsuiTitleBarButtons>(this);
    // DrawButtons places every visible button except the control box from right to left in
    // collection order, so close ends rightmost, then maximise, then minimise.
    for (TsuiTitleBarBtnType type : { suiControlBox, suiClose, suiMax, suiMin })
        buttons_->Add()->SetButtonType(type);
    SetAlign(vcl::alTop);
    SetBevelOuter(vcl::bvNone);
    vcl::TFont* font = Font();
    font->SetColor(0xFFFFFF);
    font->SetName("Tahoma");
    font->SetStyle({ vcl::fsBold });
    // Runs last because it needs the menu, sections and buttons created above; it also replaces
    // the font colour set here.
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiTitleBar::~TsuiTitleBar()
{
    // The file-theme link is undone before the collections are released.
    UnlinkFileTheme(this, fileTheme_);
    buttons_.reset();
    sections_.reset();
    // The system menu goes with the bar's components.
}

void TsuiTitleBar::Publish(vcl::TPublisher<TsuiTitleBar>& p)
{
    using T = TsuiTitleBar;
    p.Property("Custom", &T::Custom, &T::SetCustom);
    p.Property("FileTheme", &T::FileTheme, &T::SetFileTheme);
    p.Property("UIStyle", &T::UIStyle, &T::SetUIStyle);
    p.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    p.Property("BiDiMode", &T::BiDiMode, &T::SetBiDiMode);
    p.Property("Height", &T::Height, &T::SetHeight);
    // Sections and Buttons are published with a getter only; their items are edited in place.
    p.Property("Sections", &T::Sections);
    p.Property("Buttons", &T::Buttons);
    p.Property("ButtonInterval", &T::ButtonInterval, &T::SetButtonInterval);
    p.Property("Caption", &T::Caption, &T::SetCaption);
    p.Property("Font", &T::Font, &T::SetFont);
    p.Property("FormActive", &T::FormActive, &T::SetFormActive);
    p.Property("LeftBtnXOffset", &T::LeftBtnXOffset, &T::SetLeftBtnXOffset);
    p.Property("RightBtnXOffset", &T::RightBtnXOffset, &T::SetRightBtnXOffset);
    p.Property("DrawAppIcon", &T::DrawAppIcon, &T::SetDrawAppIcon);
    p.Property("RoundCorner", &T::RoundCorner, &T::SetRoundCorner);
    p.Property("RoundCornerBottom", &T::RoundCornerBottom, &T::SetRoundCornerBottom);
    p.Event(
        "OnCustomBtnsClick", [](const T& t) { return t.OnCustomBtnsClick; },
        [](T& t, TsuiTitleBarButtonClickEvent e) { t.OnCustomBtnsClick = std::move(e); });
    p.Event(
        "OnHelpBtnClick", [](const T& t) { return t.OnHelpBtnClick; },
        [](T& t, TsuiTitleBarButtonClickEvent e) { t.OnHelpBtnClick = std::move(e); });
}

// ---- properties

void TsuiTitleBar::SetUIStyle(TsuiUIStyle value)
{
    // Stored even when Custom stops the rest, so SetFileTheme and Notification can reapply the
    // same style later.
    uiStyle_ = value;
    if (custom_)
        return;
    TsuiUIStyle use = value;
    // use receives the style in force, which can differ from value when a file theme is applied.
    UseFileTheme(fileTheme_, value, use);
    // Gets value rather than use: UpdateTheme resolves the file theme itself.
    UpdateTheme(value);
    for (int i = 0; i < buttons_->Count(); ++i)
        buttons_->Items(i)->SetUIStyle(use);
    if (popupMenu_) {
        popupMenu_->SetFileTheme(fileTheme_);
        popupMenu_->SetUIStyle(use);
    }
    // fontColorLocked_ is on only during SetFileTheme's reapply, so a theme change keeps the
    // current font colour.
    if (!fontColorLocked_) {
        vcl::TColor colour = 0xFFFFFF;
        if (UseFileTheme(fileTheme_, value, use)) {
            colour = ThemeColor(fileTheme_, value, SUI_THEME_TITLEBAR_FONT_COLOR);
            // -1 means the theme gives no title-bar font colour; the colour is then chosen from
            // the theme's control font colour: 0 when it is one of the four listed values,
            // otherwise 0xFFFFFF.
            if (colour == -1) {
                const vcl::TColor control = ThemeColor(fileTheme_, value, SUI_THEME_CONTROL_FONT_COLOR);
                const bool dark = control == 0x010000 || control == 0x030000 || control == 0x040000
                    || control == 0x050000;
                colour = dark ? 0 : 0xFFFFFF;
            }
        } else if (use == MacOS) {
            colour = 0;
        }
        Font()->SetColor(colour);
    }
    // Refits the height to the first section's picture, which UpdateTheme has just rebuilt.
    SetAutoSize(true);
    Repaint();
}

// The sections, offsets and sizes of the style (or the file theme in force).
void TsuiTitleBar::UpdateTheme(TsuiUIStyle style)
{
    TsuiFileTheme* theme = fileTheme_;
    TsuiUIStyle use = style;
    const bool fromFile = UseFileTheme(theme, style, use);
    // Cleared so exactly three sections are built; CanPaint refuses any other count.
    sections_->Clear();
    // The returned picture is a temporary that lives only until the end of the SetPicture
    // statement that uses it.
    auto picture = [&](int index) {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        ThemeBitmap(theme, style, index, bitmap.get());
        auto pic = vcl::MakeOwned<vcl::TPicture>();
        pic->SetBitmap(bitmap.get());
        return pic;
    };
    // The order left, right, client matters: DrawSectionsTo and the Get…Image accessors read them
    // as indices 0, 1 and 2.
    TsuiTitleBarSection* left = sections_->Add();
    left->SetPicture(picture(SUI_THEME_TITLEBAR_LEFT_IMAGE).get());
    left->SetAutoSize(true);
    TsuiTitleBarSection* right = sections_->Add();
    right->SetPicture(picture(SUI_THEME_TITLEBAR_RIGHT_IMAGE).get());
    right->SetAutoSize(true);
    right->SetAlign(suiRight);
    TsuiTitleBarSection* client = sections_->Add();
    client->SetPicture(picture(SUI_THEME_TITLEBAR_CLIENT_IMAGE).get());
    client->SetAlign(suiClient);

    leftBtnXOffset_ = ThemeInt(theme, style, SUI_THEME_TITLEBAR_BUTTON_LEFTOFFSET_INT);
    rightBtnXOffset_ = ThemeInt(theme, style, SUI_THEME_TITLEBAR_BUTTON_RIGHTOFFSET_INT);
    // The button strip is loaded only for its height, which DrawButtons uses to centre the caption
    // vertically.
    auto strip = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(theme, style, SUI_THEME_TITLEBAR_BUTTON_IMAGE, strip.get());
    buttonHeight_ = strip->Height();
    // The 3 matches the -3 vertical offset DrawSectionsTo uses inside a skinned form.
    buttonTop_ = ThemeInt(theme, style, SUI_THEME_TITLEBAR_BUTTON_TOP_INT) - (InForm() ? 3 : 0);
    if (vcl::TCustomForm* form = vcl::GetParentForm(this))
        form->Constraints()->SetMinWidth(ThemeInt(theme, style, SUI_THEME_FORM_MINWIDTH_INT));
    roundCorner_ = ThemeInt(theme, style, SUI_THEME_FORM_ROUNDCORNER_INT);
    // Built-in styles have no bottom round corner; only a file theme gives one.
    roundCornerBottom_ = fromFile ? ThemeInt(theme, style, SUI_THEME_FORM_BOTTOMROUNDCORNER_INT) : 0;
}

void TsuiTitleBar::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    // Stops SetUIStyle from rewriting the font colour during this reapply; the lock is lifted
    // right after.
    fontColorLocked_ = true;
    SetUIStyle(uiStyle_);
    fontColorLocked_ = false;
}

void TsuiTitleBar::SetSections(const TsuiTitleBarSections* value)
{
    sections_->Assign(value);
}

void TsuiTitleBar::SetButtons(const TsuiTitleBarButtons* value)
{
    buttons_->Assign(value);
}

void TsuiTitleBar::SetAutoSize(bool value)
{
    autoSize_ = value;
    // With no sections, AutoSize turns off and the height is left as it is.
    if (sections_->Count() == 0) {
        autoSize_ = false;
        return;
    }
    // Uses the left section's picture; for example, a 30-pixel picture gives 27 inside a skinned
    // form and 30 elsewhere.
    SetHeight(sections_->Items(0)->Picture()->Height() - (InForm() ? 3 : 0));
}

void TsuiTitleBar::SetButtonInterval(int value)
{
    buttonInterval_ = value;
    Repaint();
}

void TsuiTitleBar::SetCaption(const std::string& value)
{
    caption_ = value;
    Repaint();
}

void TsuiTitleBar::SetFormActive(bool value)
{
    formActive_ = value;
    Repaint();
}

void TsuiTitleBar::SetLeftBtnXOffset(int value)
{
    leftBtnXOffset_ = value;
    Repaint();
}

void TsuiTitleBar::SetRightBtnXOffset(int value)
{
    rightBtnXOffset_ = value;
    Repaint();
}

void TsuiTitleBar::SetDrawAppIcon(bool value)
{
    drawAppIcon_ = value;
    Repaint();
}

void TsuiTitleBar::ProcessMaxBtn()
{
    // Passes the call to each button whose type is suiMax.
    for (int i = 0; i < buttons_->Count(); ++i)
        if (buttons_->Items(i)->ButtonType() == suiMax)
            buttons_->Items(i)->ProcessMaxBtn();
}

bool TsuiTitleBar::InForm() const
{
    return IsSkinnedForm(Parent(), "TsuiForm") || IsSkinnedForm(Owner(), "TsuiMDIForm");
}

bool TsuiTitleBar::InMDIForm() const
{
    return IsSkinnedForm(Owner(), "TsuiMDIForm") && Parent();
}

bool TsuiTitleBar::CanPaint() const
{
    if (sections_->Count() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!sections_->Items(i)->Picture())
            return false;
    return true;
}

vcl::TBitmap* TsuiTitleBar::GetLeftImage() const
{
    // Null only when the section is missing; the section's Picture() is not checked.
    return sections_->Count() > 0 ? sections_->Items(0)->Picture()->Bitmap() : nullptr;
}

vcl::TBitmap* TsuiTitleBar::GetRightImage() const
{
    return sections_->Count() > 1 ? sections_->Items(1)->Picture()->Bitmap() : nullptr;
}

vcl::TBitmap* TsuiTitleBar::GetCenterImage() const
{
    return sections_->Count() > 2 ? sections_->Items(2)->Picture()->Bitmap() : nullptr;
}

int TsuiTitleBar::FormBorderWidth() const
{
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    // 0 without a form window, which DrawSectionsTo takes as no answer and replaces with its own
    // offset.
    if (!form || !form->HandleAllocated())
        return 0;
    return static_cast<int>(win::SendMessage(form->Handle(), SUIM_GETBORDERWIDTH, 0, 0));
}

// ---- painting

void TsuiTitleBar::Paint()
{
    // Everything is drawn into one off-screen bitmap and copied once, so sections, buttons and
    // text appear together.
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    buffer->SetSize(Width(), Height());
    vcl::TCanvas* canvas = buffer->Canvas();
    // Areas the pictures leave uncovered show the panel's Color.
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetStyle(vcl::bsClear);
    canvas->SetFont(Font());
    DrawSectionsTo(buffer.get());
    // Also refreshes hotButton_, so every paint updates the index the mouse handlers use.
    DrawButtons(buffer.get());
    Canvas()->CopyRect(ClientRect(), canvas, ClientRect());
    // The skinned form's frame lies over the bar's edges: it goes back over what was painted.
    if (InForm())
        if (vcl::TCustomForm* form = vcl::GetParentForm(this); form && form->HandleAllocated())
            win::SendMessage(form->Handle(), win::WM_NCPAINT, 1, 0);
}

int TsuiTitleBar::HotButtonNow()
{
    // Runs the full button layout on a discarded bitmap; only the recomputed hotButton_ is kept,
    // along with DrawButtons' other effects.
    auto scratch = vcl::MakeOwned<vcl::TBitmap>();
    scratch->SetSize(Width(), Height());
    DrawButtons(scratch.get());
    return hotButton_;
}

void TsuiTitleBar::SetBounds(int left, int top, int width, int height)
{
    if (Align() == vcl::alTop && IsSkinnedForm(Parent(), "TsuiForm")) {
        left = 0;
        width = Parent()->ClientWidth();
    }
    vcl::TCustomPanel::SetBounds(left, top, width, height);
}

void TsuiTitleBar::DrawSectionsTo(vcl::TBitmap* bitmap)
{
    if (!CanPaint())
        return;
    int x0 = 0, y0 = 0;
    // Inside a skinned form the pictures start left of and above the bar, so they continue under
    // the form's border.
    if (InForm()) {
        x0 = -FormBorderWidth();
        if (x0 == 0)
            x0 = InMDIForm() ? -4 : -3;
        y0 = -3;
    }
    vcl::TCanvas* canvas = bitmap->Canvas();
    vcl::TPicture* left = sections_->Items(0)->Picture();
    vcl::TPicture* right = sections_->Items(1)->Picture();
    vcl::TPicture* client = sections_->Items(2)->Picture();
    if (left->Graphic())
        canvas->Draw(x0, y0, left->Graphic());
    // Mirrors the left offset: with a 400-pixel bitmap, a 50-pixel right picture and x0 of -3,
    // rightX is 353 and the picture ends at 403, 3 past the edge.
    const int rightX = bitmap->Width() - right->Width() - x0;
    if (right->Graphic())
        canvas->Draw(rightX, y0, right->Graphic());
    if (client->Graphic())
        canvas->StretchDraw({ x0 + left->Width(), y0, rightX, y0 + client->Height() }, client->Graphic());
}

void TsuiTitleBar::DrawButtons(vcl::TBitmap* bitmap)
{
    vcl::TCanvas* canvas = bitmap->Canvas();
    const int width = bitmap->Width();
    win::POINT mouse {};
    win::GetCursorPos(&mouse);
    // Before the bar has a window, the point (-1,-1), above and left of the bar, stands in for the
    // cursor.
    const win::POINT p = HandleAllocated() ? ScreenToClient(mouse) : win::POINT { -1, -1 };
    // Inside a skinned form the buttons keep clear of its border pictures.
    const int q = InForm() ? FormBorderWidth() - 1 : 0;

    // Reset on every call, so the index never outlives a layout.
    hotButton_ = -1;
    // Starts just past the right edge; each button then steps x left by its width + 1 +
    // ButtonInterval. For example, width 400, offsets 0 and a 20-wide close button give x = 401 −
    // 21 = 380, so the button spans 380–400.
    int x = width + 1 + rightBtnXOffset_ + q;
    int controlBox = -1;
    for (int i = 0; i < buttons_->Count(); ++i) {
        TsuiTitleBarButton* b = buttons_->Items(i);
        if (!b->Visible())
            continue;
        // Drawn at the left after the loop; if several visible buttons are control boxes, the last
        // one found is used.
        if (b->ButtonType() == suiControlBox) {
            controlBox = i;
            continue;
        }
        const int w = b->PicNormal()->Width(), h = b->PicNormal()->Height();
        x -= w + 1 + buttonInterval_;
        // Pulls a button back inside the bar so it ends at width − 1 at most.
        if (width < w + x + 1)
            x = width - w - 1;
        vcl::TPicture* picture = b->PicNormal();
        if (InRect(p, { x, buttonTop_, x + w, buttonTop_ + h })) {
            hotButton_ = i;
            // The pressed picture is shown only while the mouse is down and the hover picture only
            // while it is up, each only if it has a graphic.
            if (mouseDown_ && b->PicMouseDown()->Graphic())
                picture = b->PicMouseDown();
            else if (!mouseDown_ && b->PicMouseOn()->Graphic())
                picture = b->PicMouseOn();
            // At design time, pressing close inside a skinned form hides the form's window.
            if (mouseDown_ && b->ButtonType() == suiClose && InForm()
                && ComponentState().Contains(vcl::csDesigning))
                if (vcl::TCustomForm* form = vcl::GetParentForm(this); form && form->HandleAllocated())
                    win::ShowWindow(form->Handle(), win::SW_HIDE);
        }
        DrawTitleButtonPicture(canvas, x, buttonTop_, picture, w, h, b->Transparent());
    }

    // The left edge for the control box and caption, never below 0.
    int lx = std::max(leftBtnXOffset_ - q, 0);
    if (controlBox >= 0) {
        TsuiTitleBarButton* b = buttons_->Items(controlBox);
        if (drawAppIcon_) {
            win::HICON icon;
            // Falls back to the MAINICON resource when there is no application object.
            if (vcl::Application())
                icon = vcl::Application()->Icon()->Handle();
            else
                icon = win::LoadIcon(win::HINSTANCE(), "MAINICON");
            if (icon)
                win::DrawIconEx(
                    canvas->Handle(), lx + 3, buttonTop_, icon, 16, 16, 0, win::HBRUSH(), win::DI_NORMAL);
            if (InRect(p, { lx + 3, buttonTop_, lx + 19, buttonTop_ + 16 }))
                hotButton_ = controlBox;
            // Skips the 3-pixel margin, the 16-pixel icon and 2 more pixels.
            lx += 21;
        } else {
            const int w = b->PicNormal()->Width(), h = b->PicNormal()->Height();
            // The control-box picture sits one pixel above the right-hand buttons.
            const int top = buttonTop_ - 1;
            vcl::TPicture* picture = b->PicNormal();
            if (InRect(p, { lx, top, lx + w, top + h })) {
                hotButton_ = controlBox;
                if (mouseDown_ && b->PicMouseDown()->Graphic())
                    picture = b->PicMouseDown();
                else if (!mouseDown_ && b->PicMouseOn()->Graphic())
                    picture = b->PicMouseOn();
            }
            DrawTitleButtonPicture(canvas, lx, top, picture, w, h, b->Transparent());
            lx += w + 5;
        }
    }
    // With nothing at the left and a zero offset, the caption starts 6 pixels in.
    if (lx == 0)
        lx = 6;

    canvas->Brush()->SetStyle(vcl::bsClear);
    canvas->SetFont(Font());
    // An inactive form draws its caption in clInactiveCaption.
    if (!formActive_)
        canvas->Font()->SetColor(vcl::clInactiveCaption);
    // x is now the leftmost right-hand button's left edge, so the caption gets the space between
    // lx and that edge.
    const std::string text = SUITitleBarEllipsis(canvas, caption_, x - lx);
    // Centred on the button strip's height: strip 18, text 14 and buttonTop_ 5 give y = 7.
    const int y = (buttonHeight_ - canvas->TextHeight(text)) / 2 + buttonTop_;
    // Right-to-left: the text ends 10 pixels before the buttons.
    if (MiddleEastRightToLeft(this))
        canvas->TextOut(x - canvas->TextWidth(text) - 10, y, text);
    else
        canvas->TextOut(lx, y, text);
}

// ---- mouse

void TsuiTitleBar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft)
        return;
    // The move loop below, or a handler, may free the bar; self reports that.
    vcl::TWeakLink<TsuiTitleBar> self(this);
    mouseDown_ = true;
    // Repaints in the pressed state, which also refreshes hotButton_ for the check below.
    Repaint();
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    if (!form)
        return;
    const bool designing = ComponentState().Contains(vcl::csDesigning);
    // Outside design time, a press on a button or on a maximised form does not start a drag.
    if (!designing && (hotButton_ != -1 || form->WindowState() == vcl::wsMaximized))
        return;
    // The capture is released so the form's window can take the mouse for its move loop.
    win::ReleaseCapture();
    win::POINT at {};
    win::GetCursorPos(&at);
    // The form's window runs its move loop from here until the button goes up.
    win::SendMessage(form->Handle(), win::WM_NCLBUTTONDOWN, static_cast<win::WPARAM>(win::HTCAPTION),
        win::MAKELPARAM(static_cast<win::WORD>(at.x), static_cast<win::WORD>(at.y)));
    // The move loop has ended; the flag is cleared only if the bar still exists.
    if (self)
        mouseDown_ = false;
}

void TsuiTitleBar::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseMove(shift, x, y);
    // Only a change of the button under the mouse changes what the bar shows.
    const int before = hotButton_;
    if (HotButtonNow() != before)
        Repaint();
}

void TsuiTitleBar::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // Taken before the base call, whose handlers may free the bar.
    vcl::TWeakLink<TsuiTitleBar> self(this);
    vcl::TCustomPanel::MouseUp(button, shift, x, y);
    if (!self)
        return;
    // The hot button is an index from the last paint: it counts only while it is still a button.
    const int index = hotButton_;
    if (button == vcl::mbLeft && index >= 0 && index < buttons_->Count()) {
        TsuiTitleBarButton* b = buttons_->Items(index);
        const TsuiTitleBarBtnType type = b->ButtonType();
        // A control box without its own menu opens the bar's system menu at the bar's bottom-left
        // corner.
        if (type == suiControlBox && !b->ControlBoxMenu()) {
            if (popupMenu_) {
                const win::POINT at = ClientToScreen({ 0, Height() });
                popupMenu_->Popup(at.x, at.y);
            }
        } else {
            b->DoClick(); // may close the form and free the bar with it
        }
        if (!self)
            return;
        // The events fire after DoClick and get the button's index in Buttons.
        if (type == suiCustom && OnCustomBtnsClick)
            OnCustomBtnsClick(this, index);
        else if (type == suiHelp && OnHelpBtnClick)
            OnHelpBtnClick(this, index);
        // The event handler may also free the bar.
        if (!self)
            return;
    }
    // Runs for every release that reaches here, including one not over a button, so the pressed
    // look always ends.
    mouseDown_ = false;
    Repaint();
}

void TsuiTitleBar::DblClick()
{
    vcl::TCustomPanel::DblClick();
    if (ComponentState().Contains(vcl::csDesigning))
        return;
    // A double click away from every button clicks the first visible maximise button.
    if (hotButton_ == -1) {
        for (int i = 0; i < buttons_->Count(); ++i) {
            TsuiTitleBarButton* b = buttons_->Items(i);
            if (b->Visible() && b->ButtonType() == suiMax) {
                b->DoClick();
                return;
            }
        }
        return;
    }
    // A double click on the control box closes the form.
    if (hotButton_ < buttons_->Count() && buttons_->Items(hotButton_)->ButtonType() == suiControlBox)
        if (vcl::TCustomForm* form = vcl::GetParentForm(this))
            form->Close(); // may free the bar: nothing of it is touched afterwards
}

// ---- messages

void TsuiTitleBar::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // The erase is reported as done; Paint's buffer covers the whole client area.
        m.Result = 1;
        return;
    case vcl::CM_FONTCHANGED:
        vcl::TCustomPanel::Dispatch(m);
        Repaint();
        return;
    // The next paint finds the cursor outside, so no button keeps its hover picture.
    case vcl::CM_MOUSELEAVE:
        vcl::TCustomPanel::Dispatch(m);
        Repaint();
        return;
    // Non-client mouse messages go to the form's window, and its answer is returned; without a
    // form window they reach the base class.
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCLBUTTONUP:
    case win::WM_NCMOUSEMOVE:
        if (vcl::TCustomForm* form = vcl::GetParentForm(this); form && form->HandleAllocated()) {
            m.Result = win::SendMessage(form->Handle(), m.Msg, m.WParam, m.LParam);
            return;
        }
        break;
    default:
        break;
    }
    vcl::TCustomPanel::Dispatch(m);
}

void TsuiTitleBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    // Losing the file theme drops the pointer and restyles with DeepBlue.
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
    // Cleared so MouseUp and SetUIStyle skip a menu freed elsewhere.
    if (operation == vcl::opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
}

void RegisterSUITitleBarClasses()
{
    vcl::RegisterClasses({ TsuiTitleBar::StaticClass(), TsuiTitleBarPopupMenu::StaticClass() });
}

} // namespace skin
