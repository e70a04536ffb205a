/*
 * Binds a memo to one field through a TFieldDataLink it owns: the link's callbacks reload the
 * text, unlock or lock typing, and hand the text back for writing. Text changes mark the link
 * modified, so the field is asked for the text only after the user changed it. Keys and messages
 * go to the shared DB text helpers first.
 */
#include "platform/dbctrls/DBMemo.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBMemo)

TDBMemo::TDBMemo(TComponent* owner)
    : TCustomMemo(owner)
    , link_(std::make_unique<TFieldDataLink>())
{
    // Read-only until the link reports editing; the editing callback below flips it with each
    // change.
    TCustomMemo::SetReadOnly(true);
    link_->SetControl(this);
    // The lambdas capture this; link_ is owned by the memo, so these handlers never outlive it.
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnEditingChange = [this](rtl::TObject*) { TCustomMemo::SetReadOnly(!link_->Editing()); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBMemo::Publish(TPublisher<TDBMemo>& p)
{
    PublishFieldLink<TDBMemo>(p);
}

void RegisterDBMemoClasses()
{
    RegisterClasses({ TDBMemo::StaticClass() });
}

VCL_FIELD_LINK_IMPL(TDBMemo)

void TDBMemo::DataChange()
{
    // A memo with no field shows empty text, and loading text is not a user change, so modified is
    // cleared.
    SetText(link_->Field() ? link_->Field()->AsString() : std::string());
    SetModified(false);
}

void TDBMemo::UpdateData()
{
    // Reached only through the link, which calls OnUpdateData only while it has a field.
    link_->Field()->SetAsString(Text());
}

void TDBMemo::Change()
{
    // The link is marked before the base Change so the field is asked for the text at the next
    // post.
    link_->Modified();
    TCustomMemo::Change();
}

void TDBMemo::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomMemo::KeyDown(key, shift);
    DBTextKeyDown(*link_, key, shift.Contains(ssShift));
}

void TDBMemo::KeyPress(char& key)
{
    TCustomMemo::KeyPress(key);
    DBTextKeyPress(*link_, key, true);
}

void TDBMemo::Dispatch(TMessage& m)
{
    if (DBTextMessage(*link_, m))
        return;
    // A failed record update on exit ends the message here, so the base never sees the exit.
    if (m.Msg == CM_EXIT && !UpdateRecordOnExit(this, *link_))
        return;
    TCustomMemo::Dispatch(m);
}

} // namespace vcl
