/*
 * Wraps the framework's data-aware edit, image, memo and two list boxes so each paints as usual
 * and then gets a frame drawn round it. Dispatch first offers every message to FramedMessage,
 * which sizes and draws the frame. The memo and the list boxes then let MirrorBarAction classify
 * the message, run the framework's handling, and apply the result through ApplyBarAction, which
 * re-mirrors, re-places or hides the attached skinned bars. Two flags in flags_ keep the two
 * directions apart: `updating` covers window-to-bar mirroring and `scrolling` covers bar-to-window
 * scrolling, so neither echoes the other. SetFileTheme relinks the theme before calling
 * SetUIStyle, so the border colour is read from the new theme.
 */
#include "skin/SUIDBFramed.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUIScrollBar.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiDBEdit)
VCL_IMPLEMENT_CLASS(TsuiDBImage)
VCL_IMPLEMENT_CLASS(TsuiDBMemo)
VCL_IMPLEMENT_CLASS(TsuiDBListBox)
VCL_IMPLEMENT_CLASS(TsuiDBLookupListBox)

namespace {

// The frame band is two pixels wide.
constexpr int kDBFrameBand = 2;

// Opaque, no border of its own (unless `keepBorder`), a two-pixel band.
void InitFramedControl(vcl::TWinControl& control, bool opaque)
{
    // Only an opaque control gets csOpaque; TsuiDBImage passes false and keeps the framework's
    // default control style.
    if (opaque) {
        vcl::TControlStyle style = control.ControlStyle();
        style.Include(vcl::csOpaque);
        control.SetControlStyle(style);
    }
    // The border width reserves the band between the window edge and the client area, and the
    // frame is drawn in that band.
    control.SetBorderWidth(kDBFrameBand);
}

// The frame's messages; answers whether it handled the message.
template<class Control> bool FramedMessage(Control& control, vcl::TMessage& m, vcl::TColor borderColor)
{
    // A true result means the caller must not dispatch the message again. A false result sends it
    // on to the control's inherited Dispatch.
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        // The band's size is worked out here, and the framework's own non-client sizing is
        // skipped.
        FrameBandCalcSize(&control, m);
        return true;
    case win::WM_PAINT:
    case win::WM_ERASEBKGND:
        // The call is qualified so the framework's handler runs directly; a plain virtual Dispatch
        // would come back into the framed Dispatch and loop.
        control.Control::inherited::Dispatch(m);
        // The frame is drawn after the control's own painting so that painting cannot cover it.
        // The control's current Color is passed as the second colour.
        DrawControlBorder(&control, borderColor, control.Color(), true);
        return true;
    // Every other message falls through to the caller, which decides on bar actions around the
    // inherited handling.
    default:
        return false;
    }
}

// Gives the attached bars the style the theme rule hands back (the file theme with it).
void StyleBars(const TsuiDBFrameLook& look, std::initializer_list<TsuiScrollBar*> bars)
{
    // UseFileTheme fills `use` with the style the bars should take for this theme and style pair.
    // Bars that are null are skipped.
    TsuiUIStyle use;
    UseFileTheme(look.fileTheme, look.uiStyle, use);
    for (TsuiScrollBar* bar : bars)
        if (bar)
            bar->SetUIStyle(use);
}

// Hands the current theme pointer, which may be null, to each attached bar. SetFileTheme calls
// this before SetUIStyle restyles them.
void ThemeBars(const TsuiDBFrameLook& look, std::initializer_list<TsuiScrollBar*> bars)
{
    for (TsuiScrollBar* bar : bars)
        if (bar)
            bar->SetFileTheme(look.fileTheme);
}

// After the control's own handling of a message, what the bars do.
template<class Control>
void ApplyBarAction(Control& control, TsuiBarAction action, std::initializer_list<TsuiScrollBar*> bars)
{
    // The action is worked out before the message was handled and is carried out after it.
    // Visibility hides every attached bar when the control is hidden, and otherwise re-places
    // them, which also mirrors them again.
    switch (action) {
    case TsuiBarAction::None:
        break;
    case TsuiBarAction::Update:
        control.UpdateScrollBars();
        break;
    case TsuiBarAction::Place:
        control.UpdateScrollBarsPos();
        break;
    case TsuiBarAction::Visibility:
        if (!control.Visible()) {
            for (TsuiScrollBar* bar : bars)
                if (bar)
                    bar->SetVisible(false);
        } else {
            control.UpdateScrollBarsPos();
        }
        break;
    }
}

} // namespace

// The frame's members every framed class shares; `Bars` lists the attached bars.
#define SUI_DB_FRAME_IMPL(Self, Bars, DropBar)                                                               \
    void Self::SetBorderColor(vcl::TColor value)                                                             \
    {                                                                                                        \
        look_.borderColor = value;                                                                           \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetUIStyle(TsuiUIStyle value)                                                                 \
    {                                                                                                        \
        look_.uiStyle = value;                                                                               \
        look_.borderColor = ThemeColor(look_.fileTheme, value, SUI_THEME_CONTROL_BORDER_COLOR);              \
        StyleBars(look_, Bars);                                                                              \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetFileTheme(TsuiFileTheme* value)                                                            \
    {                                                                                                        \
        RelinkFileTheme(this, look_.fileTheme, value);                                                       \
        ThemeBars(look_, Bars);                                                                              \
        SetUIStyle(look_.uiStyle);                                                                           \
    }                                                                                                        \
    void Self::Notification(vcl::TComponent* component, vcl::TOperation operation)                           \
    {                                                                                                        \
        inherited::Notification(component, operation);                                                       \
        if (operation != vcl::opRemove)                                                                      \
            return;                                                                                          \
        if (component == look_.fileTheme) {                                                                  \
            look_.fileTheme = nullptr;                                                                       \
            SetUIStyle(DeepBlue);                                                                            \
        }                                                                                                    \
        DropBar                                                                                              \
    }

// An empty bar list for the edit and the image, so StyleBars and ThemeBars loop over nothing.
// Their DropBar clause is left empty too.
#define SUI_NO_BARS                                                                                          \
    std::initializer_list<TsuiScrollBar*> { }

// ---- TsuiDBEdit and TsuiDBImage -----------------------------------------------------------------

SUI_DB_FRAME_IMPL(TsuiDBEdit, SUI_NO_BARS, )
SUI_DB_FRAME_IMPL(TsuiDBImage, SUI_NO_BARS, )

TsuiDBEdit::TsuiDBEdit(vcl::TComponent* owner)
    : vcl::TDBEdit(owner)
{
    // The band stands in for a native border, so the border style is cleared. SetUIStyle then
    // takes BorderColor from the owner form's style.
    InitFramedControl(*this, true);
    SetBorderStyle(vcl::bsNone);
    SetUIStyle(GetSUIFormStyle(owner));
}

// Undoes the theme link so the theme stops referring to this control.
TsuiDBEdit::~TsuiDBEdit()
{
    UnlinkFileTheme(this, look_.fileTheme);
}

// BorderStyle is published with bsNone as its default, matching what the constructor sets, so only
// a border given later is stored.
void TsuiDBEdit::Publish(vcl::TPublisher<TsuiDBEdit>& p)
{
    PublishFrameLook(p);
    PublishNoBorderDefault(p);
}

// Only messages that FramedMessage leaves alone reach the framework's edit.
void TsuiDBEdit::Dispatch(vcl::TMessage& m)
{
    if (!FramedMessage(*this, m, look_.borderColor))
        inherited::Dispatch(m);
}

// Unlike the other controls, the image stays non-opaque and keeps its own border style; the frame
// band is added around it.
TsuiDBImage::TsuiDBImage(vcl::TComponent* owner)
    : vcl::TDBImage(owner)
{
    InitFramedControl(*this, false);
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiDBImage::~TsuiDBImage()
{
    UnlinkFileTheme(this, look_.fileTheme);
}

// The image does not publish the bsNone default because its constructor never clears its border.
void TsuiDBImage::Publish(vcl::TPublisher<TsuiDBImage>& p)
{
    PublishFrameLook(p);
}

void TsuiDBImage::Dispatch(vcl::TMessage& m)
{
    if (!FramedMessage(*this, m, look_.borderColor))
        inherited::Dispatch(m);
}

// ---- TsuiDBMemo ---------------------------------------------------------------------------------

SUI_DB_FRAME_IMPL(
    TsuiDBMemo, (std::initializer_list<TsuiScrollBar*> { vScrollBar_, hScrollBar_ }),
    if (component == vScrollBar_ || component == hScrollBar_) {
        (component == vScrollBar_ ? vScrollBar_ : hScrollBar_) = nullptr;
        // With a bar gone, the memo's native scrolling is set again from what is left. For
        // example, losing the horizontal bar while both were attached turns ssBoth into
        // ssVertical.
        UpdateInnerScrollBars();
    })

TsuiDBMemo::TsuiDBMemo(vcl::TComponent* owner)
    : vcl::TDBMemo(owner)
{
    // The same set-up as the edit; the skinned bars are attached later through the published
    // properties.
    InitFramedControl(*this, true);
    SetBorderStyle(vcl::bsNone);
    SetUIStyle(GetSUIFormStyle(owner));
}

// The bars are released before the theme is unlinked, and both steps happen while the memo is
// still whole.
TsuiDBMemo::~TsuiDBMemo()
{
    // The bars outlive the memo when another owner holds them: they must not call it any more.
    ReleaseMirrorBar(this, vScrollBar_);
    ReleaseMirrorBar(this, hScrollBar_);
    UnlinkFileTheme(this, look_.fileTheme);
}

void TsuiDBMemo::Publish(vcl::TPublisher<TsuiDBMemo>& p)
{
    PublishFrameLook(p);
    PublishNoBorderDefault(p);
    // Each bar property goes through its setter, so a bar loaded from a form is hooked up the same
    // way as one set in code.
    p.Property("VScrollBar", &TsuiDBMemo::VScrollBar, &TsuiDBMemo::SetVScrollBar);
    p.Property("HScrollBar", &TsuiDBMemo::HScrollBar, &TsuiDBMemo::SetHScrollBar);
}

void TsuiDBMemo::SetVScrollBar(TsuiScrollBar* value)
{
    // The lambda becomes the bar's change handler and routes moves to ScrollBarChanged. When
    // SwapMirrorBar returns false, the memo's settings and bar placement are left as they are.
    if (!SwapMirrorBar(this, vScrollBar_, value, true, [this](rtl::TObject*) { ScrollBarChanged(true); }))
        return;
    // The memo's own ScrollBars setting is made to match the skinned bars now attached.
    UpdateInnerScrollBars();
    // Only a newly attached bar needs placing; clearing the bar leaves nothing to place.
    if (vScrollBar_)
        UpdateScrollBarsPos();
}

void TsuiDBMemo::SetHScrollBar(TsuiScrollBar* value)
{
    if (!SwapMirrorBar(this, hScrollBar_, value, false, [this](rtl::TObject*) { ScrollBarChanged(false); }))
        return;
    UpdateInnerScrollBars();
    if (hScrollBar_)
        UpdateScrollBarsPos();
}

void TsuiDBMemo::UpdateInnerScrollBars()
{
    // Maps the attached pair onto the four settings: both bars give ssBoth, only the vertical
    // gives ssVertical, only the horizontal gives ssHorizontal, and none gives ssNone.
    if (vScrollBar_ && hScrollBar_)
        SetScrollBars(vcl::ssBoth);
    else if (vScrollBar_)
        SetScrollBars(vcl::ssVertical);
    else if (hScrollBar_)
        SetScrollBars(vcl::ssHorizontal);
    else
        SetScrollBars(vcl::ssNone);
}

void TsuiDBMemo::UpdateScrollBars()
{
    // While a bar move is being passed to the memo, the memo's new position is not copied back
    // onto the bar being dragged.
    if (flags_.scrolling)
        return;
    // Holding flags_.updating makes ScrollBarChanged return early. Without it, the change events
    // fired while the bars are being set would scroll the memo again.
    TsuiFlagGuard guard(flags_.updating);
    MirrorWindowBar(this, hScrollBar_, false, TsuiBarMirror::Memo);
    MirrorWindowBar(this, vScrollBar_, true, TsuiBarMirror::Memo);
}

// Coordinates are in the parent's space, taken from Left and Top. With l=10, t=20, w=200, h=100
// and 16-pixel bars, not mirrored: the horizontal bar sits at left 11, top 102, width 182, and the
// vertical bar at left 192, top 21, height 82. When mirrored, the horizontal bar starts at 27 and
// the vertical bar at 12.
void TsuiDBMemo::UpdateScrollBarsPos()
{
    const int l = Left(), t = Top(), w = Width(), h = Height();
    const bool mirrored = MirroredBarLayout(this);
    if (hScrollBar_) {
        const int vw = vScrollBar_ ? vScrollBar_->Width() : 0;
        const int left = mirrored ? l + 1 + vw : l + 1;
        hScrollBar_->SetBounds(left, t + h - hScrollBar_->Height() - 2, w - 2 - vw, hScrollBar_->Height());
    }
    if (vScrollBar_) {
        const int vw = vScrollBar_->Width();
        vScrollBar_->SetBounds(
            mirrored ? l + 2 : l + w - vw - 2, t + 1, vw, h - 2 - (hScrollBar_ ? hScrollBar_->Height() : 0));
    }
    // Placing is followed by mirroring, so newly placed bars also show the current range and
    // position.
    UpdateScrollBars();
}

// Passes a bar move on to the memo, unless the move came from mirroring or the bar has already
// been dropped.
void TsuiDBMemo::ScrollBarChanged(bool vertical)
{
    if (flags_.updating)
        return;
    TsuiScrollBar* bar = vertical ? vScrollBar_ : hScrollBar_;
    if (!bar)
        return;
    // While the thumb position is sent, `scrolling` is held so that UpdateScrollBars, reached
    // through the memo's reaction, does not write back to the bar.
    TsuiFlagGuard guard(flags_.scrolling);
    SendThumbPosition(this, vertical, bar->Position());
    Invalidate();
}

// Frame messages end here. Every other message is classified first, handled by the framework's
// memo, and then its bar action is applied to the bars as they stand afterwards.
void TsuiDBMemo::Dispatch(vcl::TMessage& m)
{
    if (FramedMessage(*this, m, look_.borderColor))
        return;
    const TsuiBarAction action = MirrorBarAction(TsuiBarMirror::Memo, m.Msg, flags_);
    inherited::Dispatch(m);
    ApplyBarAction(*this, action, { vScrollBar_, hScrollBar_ });
}

// ---- the list boxes -----------------------------------------------------------------------------

void PlaceListScrollBar(vcl::TControl* control, TsuiScrollBar* bar)
{
    // With l=10, w=150, Top 5, Height 80 and a 16-pixel bar: the bar goes to left 142, top 6,
    // height 78. When mirrored it goes to left 12.
    if (!bar)
        return;
    const int l = control->Left(), w = control->Width();
    bar->SetBounds(MirroredBarLayout(control) ? l + 2 : l + w - bar->Width() - 2, control->Top() + 1,
        bar->Width(), control->Height() - 2);
}

// Like the memo, with one vertical bar. There are three differences: the bar's change handler
// sends the position under no scrolling flag, UpdateScrollBars mirrors under `updating` alone, and
// attaching a bar leaves the list's own scroll settings untouched.
#define SUI_DB_LIST_IMPL(Self, Base, Kind)                                                                   \
    SUI_DB_FRAME_IMPL(Self, (std::initializer_list<TsuiScrollBar*> { vScrollBar_ }),                         \
                      if (component == vScrollBar_) vScrollBar_ = nullptr;)                                  \
    Self::Self(vcl::TComponent* owner)                                                                       \
        : Base(owner)                                                                                        \
    {                                                                                                        \
        InitFramedControl(*this, true);                                                                      \
        SetBorderStyle(vcl::bsNone);                                                                         \
        SetUIStyle(GetSUIFormStyle(owner));                                                                  \
    }                                                                                                        \
    Self::~Self()                                                                                            \
    {                                                                                                        \
        ReleaseMirrorBar(this, vScrollBar_);                                                                 \
        UnlinkFileTheme(this, look_.fileTheme);                                                              \
    }                                                                                                        \
    void Self::Publish(vcl::TPublisher<Self>& p)                                                             \
    {                                                                                                        \
        PublishFrameLook(p);                                                                                 \
        PublishNoBorderDefault(p);                                                                           \
        p.Property("VScrollBar", &Self::VScrollBar, &Self::SetVScrollBar);                                   \
    }                                                                                                        \
    void Self::SetVScrollBar(TsuiScrollBar* value)                                                           \
    {                                                                                                        \
        auto changed = [this](rtl::TObject*) {                                                               \
            if (!flags_.updating && vScrollBar_) {                                                           \
                SendThumbPosition(this, true, vScrollBar_->Position());                                      \
                Invalidate();                                                                                \
            }                                                                                                \
        };                                                                                                   \
        if (SwapMirrorBar(this, vScrollBar_, value, true, changed) && vScrollBar_)                           \
            UpdateScrollBarsPos();                                                                           \
    }                                                                                                        \
    void Self::UpdateScrollBars()                                                                            \
    {                                                                                                        \
        TsuiFlagGuard guard(flags_.updating);                                                                \
        MirrorWindowBar(this, vScrollBar_, true, Kind);                                                      \
    }                                                                                                        \
    void Self::UpdateScrollBarsPos()                                                                         \
    {                                                                                                        \
        PlaceListScrollBar(this, vScrollBar_);                                                               \
        UpdateScrollBars();                                                                                  \
    }                                                                                                        \
    void Self::Dispatch(vcl::TMessage& m)                                                                    \
    {                                                                                                        \
        if (FramedMessage(*this, m, look_.borderColor))                                                      \
            return;                                                                                          \
        const TsuiBarAction action = MirrorBarAction(Kind, m.Msg, flags_);                                   \
        inherited::Dispatch(m);                                                                              \
        ApplyBarAction(*this, action, { vScrollBar_ });                                                      \
    }

// The two list classes differ only in their framework base and in the mirror kind given to
// MirrorWindowBar and MirrorBarAction.
SUI_DB_LIST_IMPL(TsuiDBListBox, vcl::TDBListBox, TsuiBarMirror::ListBox)
SUI_DB_LIST_IMPL(TsuiDBLookupListBox, vcl::TDBLookupListBox, TsuiBarMirror::LookupListBox)

#undef SUI_DB_LIST_IMPL
#undef SUI_NO_BARS
#undef SUI_DB_FRAME_IMPL

void RegisterSUIDBFramedClasses()
{
    // Registers all five framed classes in one call, through their StaticClass entries.
    vcl::RegisterClasses({ TsuiDBEdit::StaticClass(), TsuiDBImage::StaticClass(), TsuiDBMemo::StaticClass(),
        TsuiDBListBox::StaticClass(), TsuiDBLookupListBox::StaticClass() });
}

} // namespace skin
