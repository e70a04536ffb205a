/*
 * Implements a bar combo item whose text always holds a date or nothing, and the bar control that
 * edits it. Every text set goes through SetText, which reads it back as a date, clamps it into
 * MinDate..MaxDate and rewrites it in the item's format, so no separate date value is stored. The
 * drop-down is a TdxBarDateNavigator owned by the item and attached under the bar's window each
 * time it opens; its OnDateTimeChanged closes the menus and writes the picked date back. A click
 * without OnClick instead runs a modal form holding an edit, a second navigator and buttons, whose
 * pointers the item keeps only while the form lives. The settingDate_ flag, raised by
 * DateComboSetting, separates the item's own re-formatting from outside changes, which switch
 * DateOnStart to bdsCustom.
 */
#include "barsextra/dxBarDateCombo.h"

#include "barsextra/dxBarDateNavigator.h"
#include "barsextra/dxBarExtItems.h"
#include "barsextra/dxBarExtPictures.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "platform/rtl/Arith.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarDateCombo)

namespace {

// Raises the combo's setting-date flag for a scope and restores it on every exit.
class DateComboSetting {
public:
    // std::exchange saves the previous value and raises the flag in one step, so nested scopes
    // each restore what they found rather than always clearing it.
    explicit DateComboSetting(bool& flag)
        : flag_(flag)
        , old_(std::exchange(flag, true))
    {
    }
    ~DateComboSetting() { flag_ = old_; }
    DateComboSetting(const DateComboSetting&) = delete;
    DateComboSetting& operator=(const DateComboSetting&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Factory registered through kDateComboControl; the control's window handle is created at once,
// before the bar uses the control.
TdxBarItemControl* CreateDateComboControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarDateComboControl(link);
    control->CreateWindowHandle();
    return control;
}

const TdxBarItemControlClassInfo kDateComboControl { "TdxBarDateComboControl", &CreateDateComboControl };

// Case-insensitive equality done byte by byte; strings of different lengths never match, and the
// cast to unsigned char is needed because std::tolower takes only values representable as unsigned
// char or EOF.
bool DateComboSameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// True when the word equals one of the current locale's short day names; empty names are skipped,
// so a text starting with a blank (an empty first word) is never taken for a day name.
bool DateComboIsDayName(const std::string& word)
{
    const auto locale = rtl::CurrentLocale();
    return std::any_of(locale->shortDayNames.begin(), locale->shortDayNames.end(),
        [&](const std::string& name) { return !name.empty() && DateComboSameText(name, word); });
}

} // namespace

// ---------------------------------------------------------------- TdxBarDateCombo

TdxBarDateCombo::TdxBarDateCombo(vcl::TComponent* owner)
    : TCustomdxBarCombo(owner)
{
    RegisterExtItemPictures();
    Glyph()->LoadFromResourceName(win::HINSTANCE(), "DXBARDATECOMBO");
    {
        // The initial date is set under the flag, so constructing the item does not switch
        // DateOnStart away from bdsToday.
        DateComboSetting setting(settingDate_);
        SetDate(rtl::Date());
    }
    // The drop-down navigator has no owner: the item holds it in navigator_ and frees it itself;
    // SetPopup(true) gives it the popup window style and the Today/Clear area.
    navigator_.reset(vcl::Create<TdxBarDateNavigator>(nullptr));
    navigator_->SetCombo(this);
    navigator_->SetPopup(true);
    showDayText_ = true;
}

TdxBarDateCombo::~TdxBarDateCombo()
{
    // Released in the destructor body, so the navigator goes before the base class's destructor
    // runs.
    navigator_.reset();
}

void TdxBarDateCombo::Publish(vcl::TPublisher<TdxBarDateCombo>& p)
{
    using C = TdxBarDateCombo;
    // Text is streamed only when DateOnStart is bdsCustom; MinDate and MaxDate only when non-zero,
    // zero on both meaning no range.
    p.Property("DateOnStart", &C::DateOnStart, &C::SetDateOnStart).Default(bdsToday);
    p.Property("MaxDate", &C::MaxDate, &C::SetMaxDate).Stored([](const C& c) { return c.IsMaxDateStored(); });
    p.Property("MinDate", &C::MinDate, &C::SetMinDate).Stored([](const C& c) { return c.IsMinDateStored(); });
    p.Property("ShowTodayButton", &C::ShowTodayButton, &C::SetShowTodayButton).Default(true);
    p.Property("ShowClearButton", &C::ShowClearButton, &C::SetShowClearButton).Default(true);
    p.Property("ShowDayText", &C::ShowDayText, &C::SetShowDayText).Default(true);
    p.Property("Text", &C::Text, [](C& c, const std::string& v) { c.SetText(v); })
        .Stored([](const C& c) { return c.IsTextStored(); });
}

std::string TdxBarDateCombo::GetDateText(TDateTime date) const
{
    if (date == NullDate)
        return {};
    const std::string text = DateToText(date);
    if (text.empty() || !showDayText_)
        return text;
    // The day name comes from the ddd pattern followed by a blank, which is where GetDateOfText
    // splits it off again; an empty date text gets no prefix.
    return rtl::FormatDateTime("ddd ", date) + text;
}

TDateTime TdxBarDateCombo::GetDateOfText(const std::string& text) const
{
    // Only a day name goes: a short date with blanks of its own ("12. 3. 2026") keeps its day.
    const size_t blank = text.find(' ');
    // Example: a text written by GetDateText with ShowDayText has the short day name, a blank,
    // then the date; the first word matches a day name and only the rest is parsed.
    if (blank != std::string::npos && DateComboIsDayName(text.substr(0, blank)))
        return TextToDate(text.substr(blank + 1));
    return TextToDate(text);
}

TDateTime TdxBarDateCombo::GetDate() const
{
    return GetDateOfText(Text());
}

TDateTime TdxBarDateCombo::GetCurDate() const
{
    return GetDateOfText(GetCurText());
}

TDateTime TdxBarDateCombo::CheckDate(TDateTime date) const
{
    // Zero for both limits means no range; otherwise the date is raised to minDate_ and then
    // lowered to maxDate_, so with limits 100 and 200, 50 becomes 100 and 250 becomes 200.
    if (minDate_ == 0 && maxDate_ == 0)
        return date;
    if (date < minDate_)
        date = minDate_;
    if (date > maxDate_)
        date = maxDate_;
    return date;
}

void TdxBarDateCombo::SetDate(TDateTime date)
{
    SetText(GetDateText(CheckDate(date)));
}

void TdxBarDateCombo::SetCurDate(TDateTime date)
{
    SetCurText(GetDateText(CheckDate(date)));
}

void TdxBarDateCombo::SetText(const std::string& v)
{
    // Every text, whoever sets it, is read as a date, clamped and re-formatted, so the stored text
    // is always in the item's own form.
    const std::string text = GetDateText(CheckDate(GetDateOfText(v)));
    // A change from outside the item's own re-formatting makes the stored text the start value.
    if (!settingDate_)
        dateOnStart_ = bdsCustom;
    TCustomdxBarCombo::SetText(text);
}

void TdxBarDateCombo::SetMinDate(TDateTime v)
{
    // Keeps minDate_ no greater than maxDate_; an unchanged value does nothing, a new one
    // re-clamps the current date.
    if (v > maxDate_)
        v = maxDate_;
    if (v == minDate_)
        return;
    minDate_ = v;
    CheckRange();
}

void TdxBarDateCombo::SetMaxDate(TDateTime v)
{
    // Keeps maxDate_ no less than minDate_, with the same no-op and re-clamp as SetMinDate.
    if (v < minDate_)
        v = minDate_;
    if (v == maxDate_)
        return;
    maxDate_ = v;
    CheckRange();
}

void TdxBarDateCombo::CheckRange()
{
    const TDateTime date = GetDate();
    const TDateTime clamped = CheckDate(date);
    // Only a date that actually moved is written back; SetDate runs here without the flag, so a
    // clamp also marks DateOnStart as bdsCustom.
    if (clamped != date)
        SetDate(clamped);
}

void TdxBarDateCombo::SetDateOnStart(TdxBarDateOnStart v)
{
    if (dateOnStart_ == v)
        return;
    dateOnStart_ = v;
    CheckDateOnStart();
}

void TdxBarDateCombo::CheckDateOnStart()
{
    // The whole switch runs under the flag, so applying the start mode never changes the mode
    // itself; bdsCustom only re-formats the streamed text.
    DateComboSetting setting(settingDate_);
    switch (dateOnStart_) {
    case bdsToday:
        SetDate(rtl::Date());
        break;
    case bdsNullDate:
        SetDate(NullDate);
        break;
    case bdsCustom:
        SetDate(GetDate());
        break;
    }
}

void TdxBarDateCombo::Loaded()
{
    // After streaming, the start mode is applied before the base class finishes loading.
    CheckDateOnStart();
    TCustomdxBarCombo::Loaded();
}

void TdxBarDateCombo::SetShowDayText(bool v)
{
    if (showDayText_ == v)
        return;
    showDayText_ = v;
    Changed();
}

void TdxBarDateCombo::Changed()
{
    // Re-formats the current text, for example adding or dropping the day name, without touching
    // DateOnStart.
    DateComboSetting setting(settingDate_);
    SetDate(GetDate());
}

bool TdxBarDateCombo::CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift)
{
    // Return is routed to the open drop-down, where the navigator's KeyDown reports the selected
    // date.
    if (key == win::VK_RETURN)
        return true;
    return TCustomdxBarCombo::CheckKeyForDropDownWindow(key, shift);
}

win::HWND TdxBarDateCombo::GetDropDownWindow()
{
    // The base class's window comes first; otherwise the navigator's window, once it has been
    // created.
    if (win::HWND window = TCustomdxBarCombo::GetDropDownWindow())
        return window;
    return navigator_ && navigator_->HandleAllocated() ? navigator_->WindowHandle() : win::HWND();
}

void TdxBarDateCombo::DropDown(int x, int y)
{
    TdxBarItemLink* link = GetCurItemLink();
    TCustomdxBarControl* bar = link && link->Control() ? link->Control()->Parent() : nullptr;
    // Without a bar window there is nothing to attach the navigator to, so nothing opens.
    if (!bar || !bar->HandleAllocated())
        return;
    TDateTime date = GetDate();
    // An empty item opens on today's month with today selected.
    if (date == NullDate)
        date = rtl::Date();
    navigator_->SetFirstDate(date);
    navigator_->SetSelStart(date);
    // The handler is bound on every drop-down and calls back into this item, which owns the
    // navigator.
    navigator_->OnDateTimeChanged = [this](rtl::TObject* sender) { DateChanged(sender); };
    navigator_->SetShowTodayButton(showTodayButton_);
    navigator_->SetShowClearButton(showClearButton_);
    // Attach destroys any earlier window and creates a new one under the bar's window, where
    // CreateWnd copies the bar's edit font.
    navigator_->Attach(bar->WindowHandle());
    TCustomdxBarCombo::DropDown(x, y);
}

void TdxBarDateCombo::CloseUp()
{
    // The weak link tells whether the base CloseUp freed the item; only a living item still owns a
    // navigator to detach.
    const vcl::TWeakLink<TdxBarDateCombo> self(this);
    if (navigator_->HandleAllocated() && win::IsWindowVisible(navigator_->WindowHandle())) {
        // Capture and transient states are dropped before the base class closes, while the
        // navigator's window still exists.
        if (win::GetCapture() == navigator_->WindowHandle())
            win::ReleaseCapture();
        navigator_->DeactivateAll();
    }
    TCustomdxBarCombo::CloseUp();
    if (self)
        navigator_->Detach();
}

void TdxBarDateCombo::DateChanged(rtl::TObject* sender)
{
    // Only a calendar sender carries a date to read.
    auto* navigator = dynamic_cast<TdxBarCustomCalendar*>(sender);
    if (!navigator)
        return;
    // The date is read before the menus close, since hiding them closes the drop-down and detaches
    // the navigator.
    const TDateTime date = navigator->GetSelStart();
    const vcl::TWeakLink<TdxBarDateCombo> self(this);
    if (TdxBarItemLink* link = GetCurItemLink()) {
        if (link->RealItemLink())
            link->RealItemLink()->BringToTopInRecentList(true);
        // Closes the menus, and with them the drop-down.
        if (TCustomdxBarControl* bar = link->Control() ? link->Control()->Parent() : nullptr)
            bar->HideAll();
    }
    // HideAll can free the item, so the date is written only if it survived.
    if (self)
        SetDate(date);
}

// ---------------------------------------------------------------- the date dialog

void TdxBarDateCombo::DoClick()
{
    const vcl::TWeakLink<TdxBarDateCombo> self(this);
    TCustomdxBarCombo::DoClick();
    // No dialog when the click freed the item, a handler took the click, the item is read-only or
    // a dialog is already open.
    if (!self || OnClick || ReadOnly() || dialog_)
        return;
    RunDialog();
}

void TdxBarDateCombo::RunDialog()
{
    const vcl::TWeakLink<TdxBarDateCombo> self(this);
    // The form has no owner; TOwned frees it, with its child controls, when RunDialog returns.
    vcl::TOwned<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {}));
    // The references go with the form, however the dialog ends.
    struct Clear {
        const vcl::TWeakLink<TdxBarDateCombo>& item;
        // Runs before form's destructor because clear is declared after it: the item's pointers
        // are nulled while the controls still exist, and only if the item is still alive.
        ~Clear()
        {
            if (TdxBarDateCombo* c = item.Get()) {
                c->dialog_ = nullptr;
                c->dialogEdit_ = nullptr;
                c->dialogNavigator_ = nullptr;
            }
        }
    } clear { self };
    form->SetBorderStyle(vcl::bsDialog);
    form->SetCaption(dxBarStr(dxSBAR_DATEDIALOGCAPTION));
    if (BarManager())
        form->SetFont(BarManager()->Font());
    form->SetPosition(vcl::poScreenCenter);
    // dialog_ is set only after clear exists, so no exit leaves it pointing at a freed form; while
    // it is set, DoClick opens no second dialog.
    dialog_ = form.get();

    auto* edit = vcl::Create<vcl::TEdit>(form.get());
    edit->SetParent(form.get());
    // Typing in the edit moves the navigator's selection.
    edit->OnChange = [this](rtl::TObject* sender) { DialogDateEditChange(sender); };
    dialogEdit_ = edit;
    auto* navigator = vcl::Create<TdxBarDateNavigator>(form.get());
    navigator->SetStyle(cs3D);
    // This navigator is no popup: it has no Today/Clear area, and a double click on a day closes
    // the form with OK.
    navigator->SetCombo(this);
    navigator->SetParent(form.get());
    navigator->SetVisible(true);
    navigator->OnDateTimeChanged = [this](rtl::TObject* sender) { DialogDateChanged(sender); };
    dialogNavigator_ = navigator;
    const auto addButton = [&form](const std::string& caption) {
        auto* button = vcl::Create<vcl::TButton>(form.get());
        button->SetParent(form.get());
        button->SetCaption(caption);
        return button;
    };
    vcl::TButton* ok = addButton(dxBarStr(dxSBAR_DIALOGOK));
    ok->SetDefault(true);
    ok->SetModalResult(vcl::mrOk);
    vcl::TButton* cancel = addButton(dxBarStr(dxSBAR_DIALOGCANCEL));
    cancel->SetCancel(true);
    cancel->SetModalResult(vcl::mrCancel);
    vcl::TButton* today = nullptr;
    vcl::TButton* clearButton = nullptr;
    if (showTodayButton_) {
        today = addButton(sdxBarDatePopupToday());
        // Tags 1 and 2 tell DialogClick which button was pressed.
        today->SetTag(1);
        today->OnClick = [this](rtl::TObject* sender) { DialogClick(sender); };
    }
    if (showClearButton_) {
        clearButton = addButton(sdxBarDatePopupClear());
        clearButton->SetTag(2);
        clearButton->OnClick = [this](rtl::TObject* sender) { DialogClick(sender); };
    }
    // Both windows are created before their sizes are read for the layout.
    edit->HandleNeeded();
    navigator->HandleNeeded();

    // Example: ButtonsHeight 20 and TodayButtonWidth 60 give bw 90, bh 23 and margin 5; the client
    // is the navigator's width plus 3 margins plus 90 wide, and the edit's and navigator's heights
    // plus 3 margins high.
    const int bw = rtl::MulDiv(navigator->TodayButtonWidth(), 3, 2);
    const int bh = rtl::MulDiv(navigator->ButtonsHeight(), 7, 6);
    const int m = navigator->ButtonsHeight() / 4;
    form->SetClientSize(navigator->Width() + m + m + bw + m, edit->Height() + m + m + navigator->Height() + m);
    edit->SetBounds(m, m, navigator->Width(), edit->Height());
    navigator->SetBounds(m, edit->Top() + edit->Height() + m, navigator->Width(), navigator->Height());
    // The button column sits one margin right of the edit; OK and Cancel stack from its top, Today
    // and Clear up from the client's bottom edge.
    const int buttonLeft = edit->Left() + edit->Width() + m;
    ok->SetBounds(buttonLeft, m, bw, bh);
    cancel->SetBounds(buttonLeft, ok->Top() + bh + m, bw, bh);
    const int clientHeight = form->ClientHeight();
    if (today)
        today->SetBounds(buttonLeft, clientHeight - m - bh - m - bh, bw, bh);
    if (clearButton)
        clearButton->SetBounds(buttonLeft, clientHeight - m - bh, bw, bh);

    // The edit starts with the item's text, which also moves the navigator through the edit's
    // OnChange.
    edit->SetText(GetDateText(GetDate()));
    const vcl::TModalResult result = form->ShowModal();
    // The modal loop can free the item, so nothing is touched afterwards unless the weak link
    // still holds.
    if (!self)
        return;
    // OK takes the edit's text, not the navigator's selection, so a typed date counts; SetDate
    // clamps it and marks DateOnStart as bdsCustom.
    if (result == vcl::mrOk)
        SetDate(GetDateOfText(edit->Text()));
}

void TdxBarDateCombo::DialogClick(rtl::TObject* sender)
{
    auto* component = dynamic_cast<vcl::TComponent*>(sender);
    // Ignored once the dialog's navigator is gone.
    if (!component || !dialogNavigator_)
        return;
    if (component->Tag() == 1)
        dialogNavigator_->SetSelStart(rtl::Date());
    else if (component->Tag() == 2)
        dialogNavigator_->SetSelStart(NullDate);
    // The edit is then updated as it would be on a change reported by the navigator.
    DialogDateChanged(dialogNavigator_);
}

void TdxBarDateCombo::DialogDateChanged(rtl::TObject*)
{
    if (dialogEdit_ && dialogNavigator_)
        dialogEdit_->SetText(GetDateText(dialogNavigator_->GetSelStart()));
}

void TdxBarDateCombo::DialogDateEditChange(rtl::TObject*)
{
    if (!dialogEdit_ || !dialogNavigator_)
        return;
    const std::string text = dialogEdit_->Text();
    const TDateTime date = GetDateOfText(text);
    // A half-typed date leaves the calendar where it is.
    if (date == NullDate && !text.empty())
        return;
    // An empty edit gives NullDate and clears the selection.
    dialogNavigator_->SetSelStart(date);
}

// ---------------------------------------------------------------- TdxBarDateComboControl

TdxBarItemControlClass TdxBarDateComboControl::StaticControlClass()
{
    return &kDateComboControl;
}

TdxBarDateCombo* TdxBarDateComboControl::GetItem() const
{
    return dynamic_cast<TdxBarDateCombo*>(Item());
}

TDateTime TdxBarDateComboControl::GetDate() const
{
    TdxBarDateCombo* item = GetItem();
    // Reads the editor's text, not the item's, so a date still being typed is the one used;
    // without a date combo item the result is NullDate.
    return item ? item->GetDateOfText(GetText()) : NullDate;
}

void TdxBarDateComboControl::SetDate(TDateTime date)
{
    if (TdxBarDateCombo* item = GetItem())
        SetText(item->GetDateText(date));
}

void TdxBarDateComboControl::WndProc(vcl::TMessage& m)
{
    // '+' and '-' step the editor's date by one day and are swallowed: WParam set to 0 keeps the
    // character out of the edit even when there is no date to step.
    if (m.Msg == win::WM_CHAR && (m.WParam == '+' || m.WParam == '-')) {
        const TDateTime date = GetDate();
        if (date != NullDate) {
            // The calendar ends at 31 December 9999 and begins at 1 January 1.
            const int64_t day = DateOf(date) + (m.WParam == '+' ? 1 : -1);
            if (IsDayInRange(day))
                SetDate(static_cast<TDateTime>(day));
        }
        m.WParam = 0;
    }
    TCustomdxBarComboControl::WndProc(m);
}

} // namespace barsextra
