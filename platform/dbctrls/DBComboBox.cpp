/*
 * Binds a combo box to one field through a TFieldDataLink. The link's data-change event pushes the
 * field's text into the control, its update event writes the control's text into the field, and
 * its editing-change event switches the edit window's read-only state. Clicks, drop-downs and keys
 * first ask the link for edit mode and are undone or dropped when it refuses. settingText_ keeps
 * text that comes from the field from being reported as a user change.
 */
#include "platform/dbctrls/DBComboBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBComboBox)

TDBComboBox::TDBComboBox(TComponent* owner)
    : TCustomComboBox(owner)
    , link_(std::make_unique<TFieldDataLink>())
{
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnEditingChange = [this](rtl::TObject*) { SetEditReadOnly(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBComboBox::Publish(TPublisher<TDBComboBox>& p)
{
    PublishFieldLink<TDBComboBox>(p);
}

void RegisterDBComboBoxClasses()
{
    RegisterClasses({ TDBComboBox::StaticClass() });
}

VCL_FIELD_LINK_IMPL(TDBComboBox)

void TDBComboBox::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    SetEditReadOnly();
}

void TDBComboBox::SetEditReadOnly()
{
    // The list-only styles have no edit window; before the window exists there is nothing to set,
    // and CreateWnd calls this again.
    if (!HandleAllocated() || ListOnly())
        return;
    if (const win::HWND edit = EditHandle())
        win::SendMessage(edit, win::EM_SETREADONLY, link_->Editing() ? 0 : 1, 0);
}

void TDBComboBox::SetComboText(const std::string& text)
{
    if (text == ComboText())
        return;
    // While this is set, Change does not tell the link that the user modified the text.
    settingText_ = true;
    if (ListOnly())
        SetItemIndex(Items()->IndexOf(text));
    else
        SetText(text);
    settingText_ = false;
}

std::string TDBComboBox::ComboText() const
{
    if (!ListOnly())
        return Text();
    const int index = ItemIndex();
    // No selection (index -1) reads as empty text.
    return index >= 0 ? Items()->Strings(index) : std::string();
}

void TDBComboBox::DataChange()
{
    // While a csSimple box reports DroppedDown, data changes leave its text alone.
    if (!(Style() == csSimple && DroppedDown()))
        SetComboText(link_->Field() ? link_->Field()->Text() : std::string());
}

void TDBComboBox::UpdateData()
{
    // Field() is dereferenced directly, so a field must be bound whenever the link raises
    // OnUpdateData.
    link_->Field()->SetText(ComboText());
}

void TDBComboBox::Change()
{
    if (!settingText_)
        link_->Modified();
    TCustomComboBox::Change();
}

void TDBComboBox::Click()
{
    // A choice the data set cannot take is put back.
    if (!link_->Edit()) {
        link_->Reset();
        return;
    }
    TCustomComboBox::Click();
    link_->Modified();
}

void TDBComboBox::DropDown()
{
    link_->Edit();
    TCustomComboBox::DropDown();
}

void TDBComboBox::KeyDown(uint16_t& key, TShiftState shift)
{
    // The base handler runs first. Keys that change the text or the selection are cleared to 0
    // when the link refuses editing; Shift+Insert pastes, so it asks as well.
    TCustomComboBox::KeyDown(key, shift);
    switch (key) {
    case win::VK_BACK:
    case win::VK_DELETE:
    case win::VK_UP:
    case win::VK_DOWN:
        if (!link_->Edit())
            key = 0;
        break;
    case win::VK_INSERT:
        if (shift.Contains(ssShift) && !link_->Edit())
            key = 0;
        break;
    default:
        break;
    }
}

void TDBComboBox::KeyPress(char& key)
{
    TCustomComboBox::KeyPress(key);
    // Once Escape has put the field's value back, the whole edit text is selected.
    if (DBTextKeyPress(*link_, key, false) && HandleAllocated() && !ListOnly())
        if (const win::HWND edit = EditHandle())
            win::SendMessage(edit, win::EM_SETSEL, 0, -1);
}

void TDBComboBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_EXIT:
        // The base CM_EXIT handling runs only if the control survived the update; if UpdateRecord
        // throws, the exception goes on to the caller.
        if (UpdateRecordOnExit(this, *link_))
            TCustomComboBox::Dispatch(m);
        return;
    case CM_GETDATALINK:
        m.Result = DataLinkResult(*link_);
        return;
    default:
        TCustomComboBox::Dispatch(m);
    }
}

} // namespace vcl
