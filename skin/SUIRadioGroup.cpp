/*
 * Implements the check and radio groups. A change to Items runs UpdateButtons, which makes or
 * frees buttons at the end of the list and gives every button its caption, and then ArrangeButtons
 * lays them out column by column. Resizing and the Columns and TopMargin setters run the layout
 * again. Each button's click and the group's own framework click go to DoClick, which calls
 * NewClick and then the group's OnClick. The radio group works out ItemIndex from the checked
 * buttons, and its buttons ignore clicks while the group's CanModify answers false.
 */
#include "skin/SUIRadioGroup.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCheckGroupButton)
VCL_IMPLEMENT_CLASS(TsuiRadioGroupButton)
VCL_IMPLEMENT_CLASS(TsuiCheckGroup)
VCL_IMPLEMENT_CLASS(TsuiRadioGroup)

// ---- the buttons

TsuiCheckGroupButton::TsuiCheckGroupButton(vcl::TComponent* owner, TsuiCheckGroup* group)
    : TsuiCheckBox(owner)
    , group_(group)
{
}

bool TsuiCheckGroupButton::NeedDrawFocus()
{
    return Focused();
}

TsuiRadioGroupButton::TsuiRadioGroupButton(vcl::TComponent* owner, TsuiRadioGroup* group)
    : TsuiRadioButton(owner)
    , group_(group)
{
}

bool TsuiRadioGroupButton::NeedDrawFocus()
{
    return (Focused() || (group_ && group_->Focused())) && Checked();
}

void TsuiRadioGroupButton::DoClick()
{
    // Without a group, or while the group's CanModify answers false, the click is dropped, so the
    // button's state and the group's choice stay as they were.
    if (group_ && group_->CanModify())
        TsuiRadioButton::DoClick();
}

// ---- TsuiCheckGroup

TsuiCheckGroup::TsuiCheckGroup(vcl::TComponent* owner)
    : TsuiCustomGroupBox(owner)
    , items_(std::make_unique<rtl::TStringList>())
{
    // Every change to the list, Assign included, rebuilds the buttons and lays them out again
    // through ItemChanged.
    items_->OnChange = [this](rtl::TObject*) { ItemChanged(); };
    SetTransparent(false);
    SetParentColor(true);
    SetTabStop(true);
    // The framework's click on the group itself also goes through DoClick, so it reaches the
    // group's own OnClick.
    vcl::TControl::OnClick = [this](rtl::TObject*) { DoClick(); };
}

TsuiCheckGroup::~TsuiCheckGroup()
{
    // Unhooks the list before items_ is destroyed, so no change notice from it reaches a group
    // that is being torn down.
    items_->OnChange = nullptr;
}

void TsuiCheckGroup::Publish(vcl::TPublisher<TsuiCheckGroup>& p)
{
    p.Property("Items", &TsuiCheckGroup::Items, &TsuiCheckGroup::SetItems);
    p.Property("Columns", &TsuiCheckGroup::Columns, &TsuiCheckGroup::SetColumns);
    p.Property("TopMargin", &TsuiCheckGroup::TopMargin, &TsuiCheckGroup::SetTopMargin);
    p.Property("FontColor", &TsuiCheckGroup::FontColor, &TsuiCheckGroup::SetFontColor);
    p.Property("BorderColor", &TsuiCheckGroup::BorderColor, &TsuiCheckGroup::SetBorderColor);
    p.Property("Cursor", &TsuiCheckGroup::Cursor, &TsuiCheckGroup::SetCursor).Default(0);
    p.Property("TabStop", &TsuiCheckGroup::TabStop, &TsuiCheckGroup::SetTabStop).Default(true);
    p.Property("ParentColor", &TsuiCheckGroup::ParentColor, &TsuiCheckGroup::SetParentColor).Default(true);
    p.Event(
        "OnClick", [](const TsuiCheckGroup& c) { return c.OnClick; },
        [](TsuiCheckGroup& c, rtl::TNotifyEvent e) { c.OnClick = std::move(e); });
}

void TsuiCheckGroup::SetItems(const rtl::TStrings* value)
{
    // The copy goes into items_, so its change hook makes, frees and recaptions the buttons.
    items_->Assign(value);
}

void TsuiCheckGroup::SetColumns(int value)
{
    // No column at all cannot be laid out (the layout divides by the column count).
    if (value < 1)
        return;
    // Accepted only when the count is at least 1, so the divisions in ArrangeButtons never divide
    // by zero.
    columns_ = value;
    ArrangeButtons();
}

void TsuiCheckGroup::SetTopMargin(int value)
{
    if (value < 0)
        return;
    topMargin_ = value;
    ArrangeButtons();
}

vcl::TColor TsuiCheckGroup::FontColor() const
{
    return Font()->Color();
}

void TsuiCheckGroup::SetFontColor(vcl::TColor value)
{
    Font()->SetColor(value);
}

void TsuiCheckGroup::SetCursor(vcl::TCursor value)
{
    for (TsuiCheckBox* button : buttons_)
        button->SetCursor(value);
    vcl::TControl::SetCursor(value);
}

TsuiCheckBox* TsuiCheckGroup::ButtonAt(int index) const
{
    // Buttons, SetChecked and SetItemEnabled share this check. GetChecked and GetItemEnabled test
    // the range themselves and answer false instead of raising.
    if (index < 0 || index >= int(buttons_.size()))
        rtl::ThrowListIndexError(index);
    return buttons_[size_t(index)];
}

TsuiCheckBox* TsuiCheckGroup::Buttons(int index) const
{
    return ButtonAt(index);
}

bool TsuiCheckGroup::GetChecked(int index) const
{
    return index >= 0 && index < int(buttons_.size()) && buttons_[size_t(index)]->Checked();
}

bool TsuiCheckGroup::GetItemEnabled(int index) const
{
    return index >= 0 && index < int(buttons_.size()) && buttons_[size_t(index)]->Enabled();
}

void TsuiCheckGroup::SetChecked(int index, bool value)
{
    ButtonAt(index)->SetChecked(value);
}

void TsuiCheckGroup::SetItemEnabled(int index, bool value)
{
    ButtonAt(index)->SetEnabled(value);
}

void TsuiCheckGroup::SetTransparent(bool value)
{
    TsuiCustomGroupBox::SetTransparent(value);
    for (TsuiCheckBox* button : buttons_)
        button->SetTransparent(value);
}

void TsuiCheckGroup::UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme)
{
    TsuiCustomGroupBox::UpdateUIStyle(style, fileTheme);
    for (TsuiCheckBox* button : buttons_) {
        button->SetFileTheme(fileTheme);
        button->SetUIStyle(style);
        // After a style change the buttons take the group's colour, which the new style may have
        // changed.
        button->SetColor(Color());
    }
}

TsuiCheckBox* TsuiCheckGroup::CreateAButton()
{
    return vcl::Create<TsuiCheckGroupButton>(this, this);
}

void TsuiCheckGroup::DoClick()
{
    NewClick();
    // The event is not raised while the component is loading, but NewClick still runs.
    if (!ComponentState().Contains(vcl::csLoading) && OnClick)
        OnClick(this);
}

void TsuiCheckGroup::FocusUpdate()
{
    // The group is the tab stop and its buttons are not, so on WM_SETFOCUS the focus passes on to
    // the first button when it can take it.
    if (items_->Count() > 0 && !buttons_.empty() && buttons_.front()->CanFocus())
        buttons_.front()->SetFocus();
}

void TsuiCheckGroup::ItemChanged()
{
    const bool added = UpdateButtons();
    ArrangeButtons();
    if (added) {
        // The new buttons paint their see-through background only after a change of the flag.
        SetTransparent(!Transparent());
        SetTransparent(!Transparent());
    }
}

bool TsuiCheckGroup::UpdateButtons()
{
    const int wanted = items_->Count();
    // Worked out before the loop, which brings the count up to `wanted`.
    const bool added = wanted > int(buttons_.size());
    while (int(buttons_.size()) < wanted) {
        TsuiCheckBox* button = CreateAButton();
        button->SetParent(this);
        button->SetFont(Font());
        button->SetAutoSize(true);
        button->SetFileTheme(FileTheme());
        button->SetUIStyle(UIStyle());
        button->SetTransparent(Transparent());
        button->SetParentColor(true);
        // Only the group is a tab stop. The focus reaches a button through FocusUpdate.
        button->SetTabStop(false);
        button->OnClick = [this](rtl::TObject*) { DoClick(); };
        button->SetCursor(Cursor());
        buttons_.push_back(button);
    }
    // Surplus buttons go from the end, so the buttons that remain keep their checked and enabled
    // state. Each one is popped before it is freed, so it is out of the list by the time the
    // removal notice arrives.
    while (int(buttons_.size()) > wanted) {
        TsuiCheckBox* last = buttons_.back();
        buttons_.pop_back();
        vcl::Free(last);
    }
    // Captions are given again by position, so a button keeps its state but shows the caption of
    // the line now at its index.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetCaption(items_->Strings(int(i)));
        buttons_[i]->SetAutoSize(true);
    }
    return added;
}

void TsuiCheckGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    win::RECT client = GetClient();
    client.top += topMargin_;
    const int height = client.bottom - client.top;
    const int count = int(buttons_.size());
    // Example: 5 buttons in 2 columns give 3 rows. With Width 210, each column is 100 pixels wide.
    // A client height of 101 gives a row height of 33, and the leftover 2 pixels move the first
    // row down by 1. Button 3 lands in column 1, row 0, at left 108.
    const int rows = (count + columns_ - 1) / columns_;
    const int columnWidth = (Width() - 10) / columns_;
    const int rowHeight = height / rows;
    const int firstTop = (height % rows) / 2 + client.top;
    const bool rightToLeft = UseRightToLeftAlignment();
    for (int i = 0; i < count; ++i) {
        TsuiCheckBox* button = buttons_[size_t(i)];
        // Buttons fill the first column before the next one, since the column comes from dividing
        // the index by the row count.
        const int column = i / rows, row = i % rows;
        const int left
            = rightToLeft ? Width() - column * columnWidth - 8 - button->Width() : column * columnWidth + 8;
        button->SetBounds(left, row * rowHeight + firstTop, button->Width(), button->Height());
    }
}

void TsuiCheckGroup::Resize()
{
    TsuiCustomGroupBox::Resize();
    ArrangeButtons();
}

void TsuiCheckGroup::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TsuiCustomGroupBox::Notification(component, operation);
    // A freed button is dropped from the list, so the loops over buttons_ never touch it.
    if (operation == vcl::opRemove)
        std::erase(buttons_, component);
}

void TsuiCheckGroup::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_FONTCHANGED:
        TsuiCustomGroupBox::Dispatch(m);
        for (TsuiCheckBox* button : buttons_)
            button->SetFont(Font());
        return;
    case win::WM_SETFOCUS:
        TsuiCustomGroupBox::Dispatch(m);
        FocusUpdate();
        return;
    default:
        TsuiCustomGroupBox::Dispatch(m);
    }
}

// ---- TsuiRadioGroup

void TsuiRadioGroup::Publish(vcl::TPublisher<TsuiRadioGroup>& p)
{
    p.Property("ItemIndex", &TsuiRadioGroup::ItemIndex, &TsuiRadioGroup::SetItemIndex);
}

int TsuiRadioGroup::ItemIndex() const
{
    const auto& buttons = ButtonList();
    // A check group can have several buttons checked at once. ItemIndex answers the lowest checked
    // index.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->Checked())
            return int(i);
    return -1;
}

void TsuiRadioGroup::SetItemIndex(int value)
{
    const auto& buttons = ButtonList();
    if (value == -1) {
        for (TsuiCheckBox* button : buttons)
            button->SetChecked(false);
    } else if (value >= 0 && value < int(buttons.size())) {
        buttons[size_t(value)]->SetChecked(true);
    }
}

TsuiCheckBox* TsuiRadioGroup::CreateAButton()
{
    return vcl::Create<TsuiRadioGroupButton>(this, this);
}

void TsuiRadioGroup::FocusUpdate()
{
    const int index = ItemIndex();
    // With no button checked, the focus stays on the group itself.
    if (index >= 0 && index < Items()->Count() && index < ButtonCount()) {
        TsuiCheckBox* button = Buttons(index);
        if (button->CanFocus())
            button->SetFocus();
    }
}

void RegisterSUIRadioGroupClasses()
{
    // Only the two group classes are registered. The groups make their buttons at run time through
    // CreateAButton.
    vcl::RegisterClasses({ TsuiCheckGroup::StaticClass(), TsuiRadioGroup::StaticClass() });
}

} // namespace skin
