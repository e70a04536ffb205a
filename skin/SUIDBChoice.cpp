/*
 * Binds a skinned check box and a skinned radio group to one data-set field, each through its own
 * field data link. The link calls DataChange when the field's value changes, which sets what the
 * control shows. It calls UpdateData when the record is to be written, which copies the control's
 * state into the field. User input goes the other way: a click or key first asks the link to edit,
 * then the control changes and tells the link it was modified. Leaving the control updates the
 * record first, and a data source that is being freed is dropped.
 */
#include "skin/SUIDBChoice.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "skin/SUIDBScrollBars.h"

#include <string_view>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiDBCheckBox)
VCL_IMPLEMENT_CLASS(TsuiDBRadioGroup)

namespace {

// The ";"-separated items of a value list.
std::string_view FirstChoiceItem(std::string_view list)
{
    // Everything before the first ';', or the whole list when it has none: "Yes;Y" gives "Yes".
    return list.substr(0, list.find(';'));
}

// True when any item equals text, ignoring letter case. For list "Yes;Y;1" and text "y": "Yes"
// fails, then start=4 and end=5 give "Y", which matches. An empty list holds one empty item, so it
// matches only empty text.
bool ChoiceValueMatch(std::string_view list, std::string_view text)
{
    for (size_t start = 0;;) {
        const size_t end = list.find(';', start);
        if (rtl::AnsiSameText(list.substr(start, end - start), text))
            return true;
        // Once find returns npos, the substr above took the rest of the list, so the last item has
        // already been tried.
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

// Backspace and Space start editing; Escape shows the field's value again.
void ChoiceKeyPress(vcl::TFieldDataLink& link, char key)
{
    if (key == '\b' || key == ' ')
        link.Edit();
    else if (key == 27)
        link.Reset();
}

} // namespace

// ---- TsuiDBCheckBox -----------------------------------------------------------------------------

TsuiDBCheckBox::TsuiDBCheckBox(vcl::TComponent* owner)
    : TsuiCheckBox(owner)
    , link_(std::make_unique<vcl::TFieldDataLink>())
{
    link_->SetControl(this);
    // These lambdas capture this, which is why the destructor clears them before the link goes.
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
    vcl::TControlStyle style = ControlStyle();
    // csReplicatable together with paintControl_ lets the control be painted as a copy; WM_PAINT
    // under csPaintCopy draws through the "BUTTON" window instead of this control.
    style.Include(vcl::csReplicatable);
    SetControlStyle(style);
    SetState(vcl::cbUnchecked);
    paintControl_ = std::make_unique<vcl::TPaintControl>(this, "BUTTON");
    paintControl_->SetCtl3DButton(true);
}

TsuiDBCheckBox::~TsuiDBCheckBox()
{
    paintControl_.reset();
    // Handlers are cleared before the link is destroyed, so it cannot call DataChange or
    // UpdateData on an object being torn down.
    link_->OnDataChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_.reset();
}

void TsuiDBCheckBox::Publish(vcl::TPublisher<TsuiDBCheckBox>& p)
{
    p.Property("DataField", &TsuiDBCheckBox::DataField, &TsuiDBCheckBox::SetDataField);
    p.Property("DataSource", &TsuiDBCheckBox::DataSource, &TsuiDBCheckBox::SetDataSource);
    p.Property("ReadOnly", &TsuiDBCheckBox::ReadOnly, &TsuiDBCheckBox::SetReadOnly);
    p.Property("ValueChecked", &TsuiDBCheckBox::ValueChecked, &TsuiDBCheckBox::SetValueChecked);
    p.Property("ValueUnchecked", &TsuiDBCheckBox::ValueUnchecked, &TsuiDBCheckBox::SetValueUnchecked);
}

void TsuiDBCheckBox::SetDataSource(vcl::TDataSource* source)
{
    vcl::SetDBControlDataSource(this, *link_, source);
}

void TsuiDBCheckBox::SetValueChecked(const std::string& value)
{
    valueChecked_ = value;
    // The field is read again, so the box shows whether the current text still matches the new
    // list.
    DataChange();
}

void TsuiDBCheckBox::SetValueUnchecked(const std::string& value)
{
    valueUnchecked_ = value;
    DataChange();
}

vcl::TCheckBoxState TsuiDBCheckBox::GetFieldState() const
{
    const vcl::TField* field = link_->Field();
    if (!field || field->IsNull())
        return vcl::cbUnchecked;
    if (field->DataType() == vcl::ftBoolean)
        return field->AsBoolean() ? vcl::cbChecked : vcl::cbUnchecked;
    // Only ValueChecked decides: any text not in it, including text listed in ValueUnchecked,
    // shows unchecked.
    return ChoiceValueMatch(valueChecked_, field->Text()) ? vcl::cbChecked : vcl::cbUnchecked;
}

void TsuiDBCheckBox::DataChange()
{
    SetState(GetFieldState());
}

void TsuiDBCheckBox::UpdateData()
{
    vcl::TField* field = link_->Field();
    if (!field)
        return;
    if (field->DataType() == vcl::ftBoolean)
        field->SetAsBoolean(Checked());
    else
        field->SetText(std::string(FirstChoiceItem(Checked() ? valueChecked_ : valueUnchecked_)));
}

void TsuiDBCheckBox::Toggle()
{
    // When Edit fails, returning here leaves the box as it was.
    if (!link_->Edit())
        return;
    TsuiCheckBox::Toggle();
    // Called after the flip, so the link learns of a change the box already shows.
    link_->Modified();
}

void TsuiDBCheckBox::DoClick()
{
    // A value the field cannot take is not shown: without editing, the click changes nothing.
    if (!link_->Edit())
        return;
    TsuiCheckBox::DoClick();
}

void TsuiDBCheckBox::KeyPress(char& key)
{
    // The base handles the key first; then Space or Backspace start editing and Escape resets.
    TsuiCheckBox::KeyPress(key);
    ChoiceKeyPress(*link_, key);
}

bool TsuiDBCheckBox::UseRightToLeftAlignment() const
{
    return vcl::DBUseRightToLeftAlignment(this, link_->Field());
}

bool TsuiDBCheckBox::ExecuteAction(vcl::TBasicAction* action)
{
    // The link is asked only when the base has not handled the action.
    return TsuiCheckBox::ExecuteAction(action) || link_->ExecuteAction(action);
}

bool TsuiDBCheckBox::UpdateAction(vcl::TBasicAction* action)
{
    return TsuiCheckBox::UpdateAction(action) || link_->UpdateAction(action);
}

void TsuiDBCheckBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_CREATE:
    case win::WM_WINDOWPOSCHANGED:
    case vcl::CM_TEXTCHANGED:
    case vcl::CM_FONTCHANGED:
        // The copy's window is rebuilt on demand with the new look.
        if (paintControl_)
            paintControl_->DestroyHandle();
        TsuiCheckBox::Dispatch(m);
        return;
    case win::WM_PAINT:
        // When painting as a copy, the copy window is given the field's state rather than this
        // box's, and it paints with the same WParam.
        if (ControlState().Contains(vcl::csPaintCopy) && paintControl_ && paintControl_->Handle()) {
            const win::HWND copy = paintControl_->Handle();
            win::SendMessage(copy, win::BM_SETCHECK, win::WPARAM(GetFieldState()), 0);
            win::SendMessage(copy, win::WM_PAINT, m.WParam, 0);
            return;
        }
        TsuiCheckBox::Dispatch(m);
        return;
    case vcl::CM_EXIT:
        // The base sees the exit only when the record update succeeded; otherwise the message
        // stops here.
        if (vcl::UpdateRecordOnExit(this, *link_))
            TsuiCheckBox::Dispatch(m);
        return;
    case vcl::CM_GETDATALINK:
        // Lets other code find this control's link by sending a message.
        m.Result = vcl::DataLinkResult(*link_);
        return;
    default:
        TsuiCheckBox::Dispatch(m);
    }
}

void TsuiDBCheckBox::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TsuiCheckBox::Notification(component, operation);
    // link_ is null once the destructor has reset it. A data source being removed is dropped so
    // the link no longer points at it.
    if (operation == vcl::opRemove && link_ && component == DataSource())
        SetDataSource(nullptr);
}

// ---- TsuiDBRadioGroup ---------------------------------------------------------------------------

TsuiDBRadioGroup::TsuiDBRadioGroup(vcl::TComponent* owner)
    : TsuiRadioGroup(owner)
    , link_(std::make_unique<vcl::TFieldDataLink>())
    , values_(std::make_unique<rtl::TStringList>())
{
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

TsuiDBRadioGroup::~TsuiDBRadioGroup()
{
    link_->OnDataChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_.reset();
}

void TsuiDBRadioGroup::Publish(vcl::TPublisher<TsuiDBRadioGroup>& p)
{
    p.Property("DataField", &TsuiDBRadioGroup::DataField, &TsuiDBRadioGroup::SetDataField);
    p.Property("DataSource", &TsuiDBRadioGroup::DataSource, &TsuiDBRadioGroup::SetDataSource);
    p.Property("Items", &TsuiDBRadioGroup::Items, &TsuiDBRadioGroup::SetItems);
    p.Property("ReadOnly", &TsuiDBRadioGroup::ReadOnly, &TsuiDBRadioGroup::SetReadOnly);
    p.Property("Values", &TsuiDBRadioGroup::Values, &TsuiDBRadioGroup::SetValues);
    p.Event(
        "OnChange", [](const TsuiDBRadioGroup& c) { return c.OnChange; },
        [](TsuiDBRadioGroup& c, rtl::TNotifyEvent e) { c.OnChange = std::move(e); });
    p.Property("TabStop", &TsuiDBRadioGroup::TabStop, &TsuiDBRadioGroup::SetTabStop);
    p.Property("TabOrder", &TsuiDBRadioGroup::TabOrder, &TsuiDBRadioGroup::SetTabOrder);
}

void TsuiDBRadioGroup::SetDataSource(vcl::TDataSource* source)
{
    // FreeNotification makes Notification run when the source is freed, and Notification then
    // clears it.
    link_->SetDataSource(source);
    if (source)
        source->FreeNotification(this);
}

void TsuiDBRadioGroup::SetItems(const rtl::TStrings* value)
{
    TsuiRadioGroup::SetItems(value);
    // ShowValue keeps value_ and reselects its button among the new items; DataChange then reloads
    // the field's value.
    ShowValue();
    DataChange();
}

void TsuiDBRadioGroup::SetValues(const rtl::TStrings* value)
{
    values_->Assign(value);
    ShowValue();
    DataChange();
}

void TsuiDBRadioGroup::ShowValue()
{
    // The value is unchanged, but the button that stands for it may be another now.
    int index = -1;
    // The first button whose value matches wins; when none matches, index stays -1, which clears
    // the selection.
    for (int i = 0; i < ButtonCount() && index < 0; ++i)
        if (GetButtonValue(i) == value_)
            index = i;
    // The guard keeps any NewClick that SetItemIndex causes from writing a value back.
    TsuiFlagGuard guard(inSetValue_);
    SetItemIndex(index);
}

std::string TsuiDBRadioGroup::GetButtonValue(int index) const
{
    // With Values {"A", ""} and Items {"Yes", "No", "Maybe"}: index 0 gives "A", 1 gives "No"
    // because its Values line is empty, 2 gives "Maybe", and 3 gives an empty string.
    if (index >= 0 && index < values_->Count() && !values_->Strings(index).empty())
        return values_->Strings(index);
    if (index >= 0 && index < Items()->Count())
        return Items()->Strings(index);
    return {};
}

void TsuiDBRadioGroup::SetValue(const std::string& value)
{
    // The comparison is exact and case-sensitive; an unchanged value neither reselects nor fires
    // OnChange.
    if (value == value_)
        return;
    {
        TsuiFlagGuard guard(inSetValue_);
        int index = -1;
        for (int i = 0; i < ButtonCount() && index < 0; ++i)
            if (GetButtonValue(i) == value)
                index = i;
        SetItemIndex(index);
    }
    value_ = value;
    // Change runs once per real change of value_, after both the selection and value_ are set.
    Change();
}

void TsuiDBRadioGroup::DataChange()
{
    const vcl::TField* field = link_->Field();
    // No field means an empty value, which selects no button unless a button stands for the empty
    // string.
    SetValue(field ? field->Text() : std::string());
}

void TsuiDBRadioGroup::UpdateData()
{
    // value_ is written as text, exactly as chosen.
    if (vcl::TField* field = link_->Field())
        field->SetText(value_);
}

void TsuiDBRadioGroup::NewClick()
{
    // Selections made by this class's own SetItemIndex calls are ignored here.
    if (inSetValue_)
        return;
    // With ItemIndex -1 the old value is kept.
    if (ItemIndex() >= 0)
        SetValue(GetButtonValue(ItemIndex()));
    // NewClick itself never starts editing; it reports the change only to a data set that is
    // already editing.
    if (link_->Editing())
        link_->Modified();
}

bool TsuiDBRadioGroup::CanModify()
{
    // Starts editing and reports whether the data set accepted it, so a choice it cannot take is
    // refused.
    return link_->Edit();
}

void TsuiDBRadioGroup::Change()
{
    if (OnChange)
        OnChange(this);
}

void TsuiDBRadioGroup::KeyPress(char& key)
{
    TsuiRadioGroup::KeyPress(key);
    ChoiceKeyPress(*link_, key);
}

bool TsuiDBRadioGroup::UseRightToLeftAlignment() const
{
    return vcl::DBUseRightToLeftAlignment(this, link_->Field());
}

bool TsuiDBRadioGroup::ExecuteAction(vcl::TBasicAction* action)
{
    return TsuiRadioGroup::ExecuteAction(action) || link_->ExecuteAction(action);
}

bool TsuiDBRadioGroup::UpdateAction(vcl::TBasicAction* action)
{
    return TsuiRadioGroup::UpdateAction(action) || link_->UpdateAction(action);
}

void TsuiDBRadioGroup::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_EXIT:
        if (vcl::UpdateRecordOnExit(this, *link_))
            TsuiRadioGroup::Dispatch(m);
        return;
    case vcl::CM_GETDATALINK:
        m.Result = vcl::DataLinkResult(*link_);
        return;
    default:
        TsuiRadioGroup::Dispatch(m);
    }
}

void TsuiDBRadioGroup::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TsuiRadioGroup::Notification(component, operation);
    if (operation == vcl::opRemove && link_ && component == DataSource())
        SetDataSource(nullptr);
}

void RegisterSUIDBChoiceClasses()
{
    // Registers both classes with the class registry.
    vcl::RegisterClasses({ TsuiDBCheckBox::StaticClass(), TsuiDBRadioGroup::StaticClass() });
}

} // namespace skin
