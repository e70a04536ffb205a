/*
 * Builds the skinned record navigator: a panel that makes ten skinned buttons, lays them out from
 * its own bounds and turns their clicks into calls on the linked data set. A data link relays the
 * data set's changes to the navigator, which then enables each button from Bof, Eof, CanModify and
 * the editing state. Button clicks and repeat-timer ticks both reach BtnClick through
 * ClickHandler. Mouse downs and arrow keys move focusedButton_, and the button with that index
 * draws the focus mark itself. Layout runs through SetSize on every SetBounds, on Loaded, on
 * WM_SIZE and when the visible buttons change, while CalcMinSize raises window sizes that are too
 * small.
 */
#include "skin/SUIDBNavigator.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Timer.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "skin/SUIDBConsts.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiNavButton)
VCL_IMPLEMENT_CLASS(TsuiNavDataLink)
VCL_IMPLEMENT_CLASS(TsuiDBNavigator)

namespace {

// Sizes buttons_ and kNavHints; the button at index i has the TNavigateBtn value i.
constexpr int kNavButtonCount = 10;
// Delay before the first repeat; TimerExpired then switches the timer to kNavRepeatMs.
constexpr unsigned kNavRepeatFirstMs = 400;
constexpr unsigned kNavRepeatMs = 100;

// The code treats the TNavigateBtn values as running 0 to 9 in the order of kNavHints.
constexpr vcl::TNavigateBtn NavButtonAt(int index)
{
    return static_cast<vcl::TNavigateBtn>(index);
}

// In button order; InitHints loads entry i as the default hint of button i.
const rtl::TResStringRec* const kNavHints[kNavButtonCount] = { &SFirstRecord, &SPriorRecord, &SNextRecord,
    &SLastRecord, &SInsertRecord, &SDeleteRecord, &SEditRecord, &SPostEdit, &SCancelEdit, &SRefreshRecord };

} // namespace

// ---- TsuiNavButton ------------------------------------------------------------------------------

TsuiNavButton::TsuiNavButton(vcl::TComponent* owner)
    : TsuiButton(owner)
{
    // The buttons stay out of the tab order; the keyboard reaches the navigator's KeyDown instead.
    SetTabStop(false);
}

TsuiNavButton::~TsuiNavButton() = default;

TsuiDBNavigator* TsuiNavButton::Navigator() const
{
    // Null when the button's parent is not a navigator; every caller checks for that.
    return dynamic_cast<TsuiDBNavigator*>(Parent());
}

void TsuiNavButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // The base MouseDown runs OnMouseDown, whose SetFocus can run code that frees this button; the
    // weak link shows whether it still exists.
    vcl::TWeakLink<TsuiNavButton> self(this);
    TsuiButton::MouseDown(button, shift, x, y);
    if (!self || !navStyle_.Contains(nsAllowTimer))
        return;
    // Made on the first press that needs it, with no owner; the unique_ptr frees it with the
    // button.
    if (!repeatTimer_) {
        repeatTimer_.reset(vcl::Create<vcl::TTimer>(nullptr));
        repeatTimer_->SetEnabled(false);
    }
    // Each press restarts with the long first delay, so a quick click never repeats.
    repeatTimer_->SetOnTimer([this](rtl::TObject*) { TimerExpired(); });
    repeatTimer_->SetInterval(kNavRepeatFirstMs);
    repeatTimer_->SetEnabled(true);
}

void TsuiNavButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<TsuiNavButton> self(this);
    TsuiButton::MouseUp(button, shift, x, y);
    // Releasing stops the repeat; the timer is kept for the next press.
    if (self && repeatTimer_)
        repeatTimer_->SetEnabled(false);
}

void TsuiNavButton::TimerExpired()
{
    // From the first tick on, ticks come every 100 ms.
    repeatTimer_->SetInterval(kNavRepeatMs);
    TsuiDBNavigator* navigator = Navigator();
    // A tick clicks only while the button is still pressed and holds the mouse capture; otherwise
    // it does nothing, and the timer runs on until MouseUp.
    if (!navigator || !Pressed() || !HandleAllocated() || win::GetCapture() != Handle())
        return;
    try {
        navigator->ClickHandler(this);
    } catch (...) {
        // If the data set action throws, the repeat stops before the exception goes on, so a
        // failing Next is not retried every 100 ms.
        repeatTimer_->SetEnabled(false);
        throw;
    }
}

void TsuiNavButton::Paint()
{
    TsuiButton::Paint();
    TsuiDBNavigator* navigator = Navigator();
    // Only the navigator's focused button draws the mark, and only while the navigator itself has
    // the focus.
    if (!navigator || !navigator->Focused() || navigator->FocusedButton() != index_)
        return;
    win::RECT r = ClientRect();
    // The mark sits 3 px inside the button and moves 1 px right and down while the button is
    // pressed.
    r.left += 3, r.top += 3, r.right -= 3, r.bottom -= 3;
    if (Pressed())
        r.left += 1, r.top += 1, r.right += 1, r.bottom += 1;
    vcl::TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Font()->SetColor(vcl::clBtnShadow);
    canvas->DrawFocusRect(r);
}

// ---- TsuiNavDataLink ----------------------------------------------------------------------------

TsuiNavDataLink::TsuiNavDataLink(TsuiDBNavigator* navigator)
    : navigator_(navigator)
{
    SetVisualControl(true);
}

TsuiNavDataLink::~TsuiNavDataLink()
{
    navigator_ = nullptr;
}

void TsuiNavDataLink::EditingChanged()
{
    if (navigator_)
        navigator_->EditingChanged();
}

void TsuiNavDataLink::DataSetChanged()
{
    if (navigator_)
        navigator_->DataChanged();
}

void TsuiNavDataLink::ActiveChanged()
{
    if (navigator_)
        navigator_->ActiveChanged();
}

// ---- TsuiDBNavigator ----------------------------------------------------------------------------

TsuiDBNavigator::TsuiDBNavigator(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , hints_(std::make_unique<rtl::TStringList>())
{
    // No child controls can be dropped on the panel, and the name never becomes a caption.
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csAcceptsControls);
    style.Exclude(vcl::csSetCaption);
    style.Include(vcl::csOpaque);
    SetControlStyle(style);
    // Made before anything calls DataSource(), which dereferences link_ without a check.
    link_ = std::make_unique<TsuiNavDataLink>(this);
    // All ten buttons start visible; InitButtons reads this set.
    for (int i = 0; i < kNavButtonCount; ++i)
        visibleButtons_.Include(NavButtonAt(i));
    // Any edit of the user's hints re-applies every button's hint.
    hints_->OnChange = [this](rtl::TObject*) { InitHints(); };
    // The buttons must exist before InitHints, which sets a hint on each one.
    InitButtons();
    InitHints();
    SetBevelInner(vcl::bvNone);
    SetBevelOuter(vcl::bvNone);
    // Goes through the SetBounds override, so when not loading SetSize lays out the buttons: 250
    // px across 10 visible buttons gives 25 px each, with no remainder.
    SetBounds(Left(), Top(), 250, 30);
    buttonWidth_ = 0;
    focusedButton_ = vcl::nbFirst;
    confirmDelete_ = true;
    SetFullRepaint(false);
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiDBNavigator::~TsuiDBNavigator()
{
    // OnChange is cleared before the list is freed so that its destruction cannot call InitHints
    // on a half-destroyed navigator.
    UnlinkFileTheme(this, fileTheme_);
    defaultHints_.reset();
    link_.reset();
    hints_->OnChange = nullptr;
    hints_.reset();
}

void TsuiDBNavigator::Publish(vcl::TPublisher<TsuiDBNavigator>& p)
{
    p.Property("FileTheme", &TsuiDBNavigator::FileTheme, &TsuiDBNavigator::SetFileTheme);
    p.Property("UIStyle", &TsuiDBNavigator::UIStyle, &TsuiDBNavigator::SetUIStyle);
    p.Property("DataSource", &TsuiDBNavigator::DataSource, &TsuiDBNavigator::SetDataSource);
    p.Property("VisibleButtons", &TsuiDBNavigator::VisibleButtons, &TsuiDBNavigator::SetVisibleButtons);
    p.Property("Cursor", &TsuiDBNavigator::Cursor, &TsuiDBNavigator::SetCursor);
    p.Property("Hints", &TsuiDBNavigator::Hints, &TsuiDBNavigator::SetHints);
    p.Property("ConfirmDelete", &TsuiDBNavigator::ConfirmDelete, &TsuiDBNavigator::SetConfirmDelete);
    // Each getter hands out a copy of the std::function.
    p.Event(
        "BeforeAction", [](const TsuiDBNavigator& c) { return c.BeforeAction; },
        [](TsuiDBNavigator& c, ENavClick e) { c.BeforeAction = std::move(e); });
    p.Event(
        "OnClick", [](const TsuiDBNavigator& c) { return c.OnClick; },
        [](TsuiDBNavigator& c, ENavClick e) { c.OnClick = std::move(e); });
}

void TsuiDBNavigator::InitButtons()
{
    minButtonSize_ = { 20, 18 };
    RegisterSUIPictures();
    auto strip = vcl::MakeOwned<vcl::TBitmap>();
    // One strip holds all ten glyphs; SpitBitmap cuts out pieces 1 to 10, hence i + 1.
    strip->LoadFromResourceName({}, "DBNAV_BUTTON");
    int x = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        auto* button = vcl::Create<TsuiNavButton>(this);
        button->SetSpacing(-1);
        button->SetIndex(NavButtonAt(i));
        button->SetVisible(visibleButtons_.Contains(NavButtonAt(i)));
        button->SetEnabled(true);
        // Buttons start side by side at the minimum size; SetSize gives them their real widths
        // later.
        button->SetBounds(x, 0, minButtonSize_.x, minButtonSize_.y);
        auto glyph = vcl::MakeOwned<vcl::TBitmap>();
        SpitBitmap(strip.get(), glyph.get(), kNavButtonCount, i + 1);
        button->SetGlyph(glyph.get());
        // The disabled picture is made from the glyph now that it is there.
        button->SetEnabled(false);
        button->SetEnabled(true);
        // The click goes to ClickHandler, the same path the repeat timer takes.
        button->vcl::TControl::OnClick = [this](rtl::TObject* sender) { ClickHandler(sender); };
        button->OnMouseDown = [this](rtl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
            BtnMouseDown(sender);
        };
        button->SetParent(this);
        buttons_[size_t(i)] = button;
        x += minButtonSize_.x;
    }
    // Only Prior and Next repeat while held.
    buttons_[vcl::nbPrior]->SetNavStyle({ nsAllowTimer });
    buttons_[vcl::nbNext]->SetNavStyle({ nsAllowTimer });
}

void TsuiDBNavigator::InitHints()
{
    // The defaults are loaded from resources once and reused.
    if (!defaultHints_) {
        defaultHints_ = std::make_unique<rtl::TStringList>();
        for (const rtl::TResStringRec* rec : kNavHints)
            defaultHints_->Add(rtl::LoadResString(rec));
    }
    // Each button gets its default first; then each non-empty user line replaces it. Lines past
    // the tenth are ignored. Example: user lines "", "Back" set only the Prior button's hint.
    for (int i = 0; i < kNavButtonCount; ++i)
        if (buttons_[size_t(i)])
            buttons_[size_t(i)]->SetHint(defaultHints_->Strings(i));
    const int count = std::min(hints_->Count(), kNavButtonCount);
    for (int i = 0; i < count; ++i)
        if (!hints_->Strings(i).empty() && buttons_[size_t(i)])
            buttons_[size_t(i)]->SetHint(hints_->Strings(i));
}

rtl::TStrings* TsuiDBNavigator::Hints() const
{
    // At design time, with no user hints, the defaults are shown so they can be edited.
    if (Designing() && hints_->Count() == 0 && defaultHints_)
        return defaultHints_.get();
    return hints_.get();
}

void TsuiDBNavigator::SetHints(const rtl::TStrings* value)
{
    // A list equal line by line to the defaults is stored as empty, so the resource defaults stay
    // in force.
    bool same = value && defaultHints_ && value->Count() == defaultHints_->Count();
    for (int i = 0; same && i < value->Count(); ++i)
        same = value->Strings(i) == defaultHints_->Strings(i);
    if (same)
        hints_->Clear();
    else
        hints_->Assign(value);
}

int TsuiDBNavigator::VisibleCount() const
{
    int count = 0;
    for (int i = 0; i < kNavButtonCount; ++i)
        if (visibleButtons_.Contains(NavButtonAt(i)))
            ++count;
    // At least 1, so SetSize and CalcMinSize never divide by zero when every button is hidden.
    return std::max(count, 1);
}

void TsuiDBNavigator::CalcMinSize(int& width, int& height)
{
    // Skipped while loading and before the buttons exist; Loaded lays them out afterwards.
    if (Loading() || !buttons_[0])
        return;
    const int count = VisibleCount();
    width = std::max(width, count * minButtonSize_.x);
    height = std::max(height, minButtonSize_.y);
    if (Align() == vcl::alNone)
        width = (width / count) * count;
}

void TsuiDBNavigator::SetSize(int& width, int& height)
{
    if (Loading() || !buttons_[0])
        return;
    CalcMinSize(width, height);
    const int count = VisibleCount();
    buttonWidth_ = width / count;
    if (Align() == vcl::alNone)
        width = count * buttonWidth_;
    // The pixels left over go one by one to buttons spread from the middle.
    const int remainder = width - count * buttonWidth_;
    // Example: aligned width 103 with 10 visible buttons gives buttonWidth_ 10 and remainder 3.
    // running starts at 5 and goes 2, 9 (+1), 6, 3, 0, 7 (+1), 4, 1, 8 (+1), 5, so buttons 1, 5
    // and 8 are 11 px wide.
    int running = count / 2;
    int x = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        TsuiNavButton* button = buttons_[size_t(i)];
        if (!visibleButtons_.Contains(NavButtonAt(i))) {
            // A hidden button is parked just past the right edge, out of sight.
            button->SetBounds(Width() + 1, 0, buttonWidth_, height);
            continue;
        }
        int wide = buttonWidth_;
        if (remainder != 0) {
            running -= remainder;
            if (running < 0) {
                running += count;
                ++wide;
            }
        }
        button->SetBounds(x, 0, wide, height);
        x += wide;
    }
}

void TsuiDBNavigator::SetBounds(int left, int top, int width, int height)
{
    // Corrected with a window too: the window's own correction (WM_WINDOWPOSCHANGING) does not
    // reach the control's bounds here.
    SetSize(width, height);
    // The base class receives the corrected width and height.
    vcl::TCustomPanel::SetBounds(left, top, width, height);
}

void TsuiDBNavigator::Loaded()
{
    // Layout, hints and button enabling were all skipped while streaming, so they are done here
    // once. The base SetBounds runs only if the size actually changed.
    vcl::TCustomPanel::Loaded();
    int w = Width(), h = Height();
    SetSize(w, h);
    if (w != Width() || h != Height())
        vcl::TCustomPanel::SetBounds(Left(), Top(), w, h);
    InitHints();
    ActiveChanged();
}

// Reporting no children keeps the ten buttons out of the form stream.
void TsuiDBNavigator::GetChildren(const vcl::TGetChildProc&, vcl::TComponent*)
{
    // The buttons are made by the navigator, never read from a form resource.
}

void TsuiDBNavigator::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    for (TsuiNavButton* button : buttons_)
        if (button) {
            // Each button gets the navigator's theme before the style, so the style is drawn from
            // that theme.
            button->SetFileTheme(fileTheme_);
            button->SetUIStyle(value);
        }
    Repaint();
}

void TsuiDBNavigator::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    // Re-applying the style hands fileTheme_ to every button.
    SetUIStyle(uiStyle_);
}

void TsuiDBNavigator::SetCursor(vcl::TCursor value)
{
    cursor_ = value;
    vcl::TCustomPanel::SetCursor(value);
    // Every button gets the same cursor as the panel.
    for (TsuiNavButton* button : buttons_)
        if (button)
            button->SetCursor(value);
}

void TsuiDBNavigator::SetDataSource(vcl::TDataSource* value)
{
    link_->SetDataSource(value);
    // While loading, enabling waits until Loaded.
    if (!Loading())
        ActiveChanged();
    // Asks to be told when the source is freed; Notification then unlinks it.
    if (value)
        value->FreeNotification(this);
}

void TsuiDBNavigator::SetVisibleButtons(vcl::TNavButtonSet value)
{
    visibleButtons_ = value;
    for (int i = 0; i < kNavButtonCount; ++i)
        buttons_[size_t(i)]->SetVisible(value.Contains(NavButtonAt(i)));
    // The count of visible buttons sets each one's share of the width, so the layout is redone.
    int w = Width(), h = Height();
    SetSize(w, h);
    if (w != Width() || h != Height())
        vcl::TCustomPanel::SetBounds(Left(), Top(), w, h);
    Invalidate();
}

void TsuiDBNavigator::BtnClick(vcl::TNavigateBtn index)
{
    // Handlers and data set calls can free the navigator; self shows whether it still exists.
    vcl::TWeakLink<TsuiDBNavigator> self(this);
    vcl::TDataSource* source = DataSource();
    // With no source or an inactive one, no action runs, but OnClick still fires below.
    if (source && source->State() != vcl::dsInactive) {
        if (!Designing() && BeforeAction) {
            // The handler is called through a copy, so it survives being reassigned inside its own
            // call.
            ENavClick handler = BeforeAction;
            handler(this, index);
            if (!self)
                return;
        }
        vcl::TDataSet* ds = source->DataSet();
        switch (index) {
        case vcl::nbFirst:
            ds->First();
            break;
        case vcl::nbPrior:
            ds->Prior();
            break;
        case vcl::nbNext:
            ds->Next();
            break;
        case vcl::nbLast:
            ds->Last();
            break;
        case vcl::nbInsert:
            ds->Insert();
            break;
        case vcl::nbDelete:
            // Any answer other than Cancel deletes.
            if (!confirmDelete_
                || vcl::MessageDlg(
                       rtl::LoadResString(&SDeleteRecordQuestion), vcl::mtConfirmation, vcl::mbOKCancel, 0)
                    != vcl::mrCancel)
                ds->Delete();
            break;
        case vcl::nbEdit:
            ds->Edit();
            break;
        case vcl::nbPost:
            ds->Post();
            break;
        case vcl::nbCancel:
            ds->Cancel();
            break;
        case vcl::nbRefresh:
            ds->Refresh();
            break;
        }
    }
    if (self && !Designing() && OnClick) {
        ENavClick handler = OnClick;
        handler(this, index);
    }
}

void TsuiDBNavigator::ClickHandler(rtl::TObject* sender)
{
    // Senders other than navigator buttons are ignored.
    if (auto* button = dynamic_cast<TsuiNavButton*>(sender))
        BtnClick(button->Index());
}

void TsuiDBNavigator::BtnMouseDown(rtl::TObject* sender)
{
    auto* button = dynamic_cast<TsuiNavButton*>(sender);
    if (!button)
        return;
    // The pressed button becomes the focused one. Taking the focus repaints it through
    // WM_SETFOCUS. When the navigator is already focused, the old and new buttons are repainted so
    // the mark moves.
    const vcl::TNavigateBtn old = focusedButton_;
    focusedButton_ = button->Index();
    if (TabStop() && !Focused() && CanFocus()) {
        SetFocus();
        if (!Focused())
            return;
    } else if (TabStop() && Focused() && old != focusedButton_) {
        buttons_[old]->Invalidate();
        buttons_[focusedButton_]->Invalidate();
    }
}

void TsuiDBNavigator::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // Space clicks the marked button when it is enabled. Left and Right step to the nearest
    // visible button, or stay put at the end. Example: with Prior hidden, Left from Next goes to
    // First. Other keys repaint nothing.
    vcl::TCustomPanel::KeyDown(key, shift);
    const vcl::TNavigateBtn old = focusedButton_;
    switch (key) {
    case win::VK_SPACE:
        if (buttons_[focusedButton_]->Enabled())
            buttons_[focusedButton_]->Click();
        return;
    case win::VK_LEFT:
        for (int i = int(focusedButton_) - 1; i >= 0; --i)
            if (buttons_[size_t(i)]->Visible()) {
                focusedButton_ = NavButtonAt(i);
                break;
            }
        break;
    case win::VK_RIGHT:
        for (int i = int(focusedButton_) + 1; i < kNavButtonCount; ++i)
            if (buttons_[size_t(i)]->Visible()) {
                focusedButton_ = NavButtonAt(i);
                break;
            }
        break;
    default:
        return;
    }
    if (old != focusedButton_) {
        buttons_[old]->Invalidate();
        buttons_[focusedButton_]->Invalidate();
    }
}

void TsuiDBNavigator::EnableButton(vcl::TNavigateBtn index, bool value)
{
    // A button freed on its own is gone from the array.
    if (TsuiNavButton* button = buttons_[size_t(index)])
        button->SetEnabled(value);
}

// Example: on the first record Bof holds, so First and Prior are off, while Next and Last are on
// unless Eof also holds. An empty set is both Bof and Eof, so Delete is off.
void TsuiDBNavigator::DataChanged()
{
    vcl::TDataSet* ds = link_->DataSet();
    const bool active = Enabled() && link_->Active() && ds;
    const bool up = active && !ds->Bof();
    const bool down = active && !ds->Eof();
    EnableButton(vcl::nbFirst, up);
    EnableButton(vcl::nbPrior, up);
    EnableButton(vcl::nbNext, down);
    EnableButton(vcl::nbLast, down);
    EnableButton(vcl::nbDelete, active && ds->CanModify() && !(ds->Bof() && ds->Eof()));
}

void TsuiDBNavigator::EditingChanged()
{
    vcl::TDataSet* ds = link_->DataSet();
    // Insert and Refresh need a modifiable set; Edit is offered only while browsing, and Post and
    // Cancel only while editing.
    const bool canModify = Enabled() && link_->Active() && ds && ds->CanModify();
    const bool editing = link_->Editing();
    EnableButton(vcl::nbInsert, canModify);
    EnableButton(vcl::nbEdit, canModify && !editing);
    EnableButton(vcl::nbPost, canModify && editing);
    EnableButton(vcl::nbCancel, canModify && editing);
    EnableButton(vcl::nbRefresh, canModify);
}

void TsuiDBNavigator::ActiveChanged()
{
    // A disabled navigator or an inactive link turns all ten buttons off.
    if (!(Enabled() && link_->Active())) {
        for (int i = 0; i < kNavButtonCount; ++i)
            EnableButton(NavButtonAt(i), false);
        return;
    }
    DataChanged();
    EditingChanged();
}

void TsuiDBNavigator::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    // Losing the theme falls back to the DeepBlue style.
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
    if (link_ && component == DataSource())
        SetDataSource(nullptr);
    // A freed button is cleared here so EnableButton skips it.
    for (TsuiNavButton*& button : buttons_)
        if (component == button)
            button = nullptr;
}

void TsuiDBNavigator::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    // After the base resize, the buttons are redistributed across the new client size.
    case win::WM_SIZE: {
        vcl::TCustomPanel::Dispatch(m);
        int w = Width(), h = Height();
        SetSize(w, h);
        return;
    }
    case win::WM_WINDOWPOSCHANGING: {
        vcl::TCustomPanel::Dispatch(m);
        auto* pos = reinterpret_cast<win::WINDOWPOS*>(m.LParam);
        // The proposed size is raised to the minimum before the window takes it.
        if (pos && !(pos->flags & win::SWP_NOSIZE))
            CalcMinSize(pos->cx, pos->cy);
        return;
    }
    case vcl::CM_ENABLEDCHANGED:
        vcl::TCustomPanel::Dispatch(m);
        if (!Loading())
            ActiveChanged();
        return;
    // Asking for the arrows keeps dialog navigation from taking Left and Right away from KeyDown.
    case win::WM_GETDLGCODE:
        m.Result = 1; // DLGC_WANTARROWS
        return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // Repainting adds or removes the focused button's mark; the message is not passed on.
        if (buttons_[focusedButton_])
            buttons_[focusedButton_]->Invalidate();
        return;
    default:
        vcl::TCustomPanel::Dispatch(m);
    }
}

void RegisterSUIDBNavigatorClasses()
{
    // Registers both classes so that forms can create them by name while streaming.
    vcl::RegisterClasses({ TsuiDBNavigator::StaticClass(), TsuiNavButton::StaticClass() });
}

} // namespace skin
