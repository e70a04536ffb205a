/*
 * Ties the list box's selection to one field through a TFieldDataLink: the link's data-change
 * callback selects the row whose text matches the field, and its update-data callback writes the
 * selected row's text back. Mouse clicks, navigation keys and printable characters first ask the
 * link to put the data set in edit mode. When the link refuses, the input is dropped or the
 * selection reset. Leaving the control runs UpdateRecordOnExit before the base class sees the
 * exit.
 */
#include "platform/dbctrls/DBListBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBListBox)

TDBListBox::TDBListBox(TComponent* owner)
    : TCustomListBox(owner)
    , link_(std::make_unique<TFieldDataLink>())
{
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBListBox::Publish(TPublisher<TDBListBox>& p)
{
    PublishFieldLink<TDBListBox>(p);
}

void RegisterDBListBoxClasses()
{
    RegisterClasses({ TDBListBox::StaticClass() });
}

VCL_FIELD_LINK_IMPL(TDBListBox)

void TDBListBox::DataChange()
{
    // With no field, or no row matching the field's text, the index is -1 and the selection is
    // cleared.
    SetItemIndex(link_->Field() ? Items()->IndexOf(link_->Field()->Text()) : -1);
}

void TDBListBox::UpdateData()
{
    const int index = ItemIndex();
    // No row selected (index -1) writes an empty string into the field.
    link_->Field()->SetText(index >= 0 ? Items()->Strings(index) : std::string());
}

void TDBListBox::Click()
{
    // A selection moved while the data set could not edit is put back.
    if (!link_->Edit()) {
        link_->Reset();
        return;
    }
    TCustomListBox::Click();
    // Marking the record modified is what later makes the link call UpdateData.
    link_->Modified();
}

void TDBListBox::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomListBox::KeyDown(key, shift);
    switch (key) {
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_END:
    case win::VK_HOME:
    case win::VK_LEFT:
    case win::VK_UP:
    case win::VK_RIGHT:
    case win::VK_DOWN:
        // The base class has already run; zeroing the key keeps the window from moving the
        // selection.
        if (!link_->Edit())
            key = 0;
        break;
    default:
        break;
    }
}

void TDBListBox::KeyPress(char& key)
{
    TCustomListBox::KeyPress(key);
    const auto c = static_cast<unsigned char>(key);
    // Escape (27) shows the field's value again, undoing an unposted choice.
    if (c == 27) {
        link_->Reset();
        key = 0;
    } else if (c >= 32 && !link_->Edit()) {
        key = 0;
    }
}

void TDBListBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_EXIT:
        // When this returns false, the base class never sees the exit.
        if (UpdateRecordOnExit(this, *link_))
            TCustomListBox::Dispatch(m);
        return;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        // Editing starts before the window moves the selection: starting it shows the
        // record again, which would undo the click. Refused, the click only focuses.
        if (link_->Edit()) {
            TCustomListBox::Dispatch(m);
        } else if (CanFocus()) {
            SetFocus();
        }
        return;
    case CM_GETDATALINK:
        m.Result = DataLinkResult(*link_);
        return;
    default:
        TCustomListBox::Dispatch(m);
    }
}

} // namespace vcl
