/*
 * Binds a single-line edit to one field through a TFieldDataLink whose three callbacks drive it:
 * data changes refill the text, editing changes switch read-only on or off, and update requests
 * copy the text into the field. The focused_ flag is set from CM_ENTER and cleared from CM_EXIT,
 * and it decides between the field's editable text and its display text. On exit the record is
 * written first, and the base class sees the exit only if that write succeeds.
 */
#include "platform/dbctrls/DBEdit.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBEdit)

TDBEdit::TDBEdit(TComponent* owner)
    : TCustomEdit(owner)
    , link_(std::make_unique<TFieldDataLink>())
{
    // The control starts read-only, and only EditingChange lifts this, once the link reports
    // editing.
    TCustomEdit::SetReadOnly(true);
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnEditingChange = [this](rtl::TObject*) { EditingChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBEdit::Publish(TPublisher<TDBEdit>& p)
{
    PublishFieldLink<TDBEdit>(p);
}

void RegisterDBEditClasses()
{
    RegisterClasses({ TDBEdit::StaticClass() });
}

VCL_FIELD_LINK_IMPL(TDBEdit)

void TDBEdit::DataChange()
{
    TField* field = link_->Field();
    if (!field) {
        SetText("");
        return;
    }
    // Only a string field with a positive size caps the length; for example, a string field of
    // size 30 limits typing to 30 characters. Other types leave the current limit as it is.
    if (field->DataType() == ftString && field->Size() > 0)
        SetMaxLength(field->Size());
    SetText(focused_ && link_->CanModify() ? field->Text() : field->DisplayText());
    // The refill counts as unmodified, whatever the text was before.
    SetModified(false);
}

void TDBEdit::EditingChange()
{
    TCustomEdit::SetReadOnly(!link_->Editing());
}

void TDBEdit::UpdateData()
{
    link_->Field()->SetText(Text());
}

void TDBEdit::SetFocused(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    // The editable text while focused, the display text otherwise (a blob shows a marker).
    if (!link_->Editing() || !link_->IsModified())
        link_->Reset();
}

void TDBEdit::Change()
{
    // The link is marked modified first, and then the base class's change handling runs.
    link_->Modified();
    TCustomEdit::Change();
}

void TDBEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    // The base class handles the key first, so the shared key handling sees the key as the base
    // left it, which may be zero.
    DBTextKeyDown(*link_, key, shift.Contains(ssShift));
}

void TDBEdit::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    if (DBTextKeyPress(*link_, key, false))
        SelectAll();
}

void TDBEdit::Exit(TMessage& m)
{
    // Handlers run during UpdateRecord may destroy the control, so the weak link is checked before
    // any member is touched on either path.
    TWeakLink<TDBEdit> self(this);
    try {
        link_->UpdateRecord();
    } catch (...) {
        // The text the field refused stays, with the focus, to be corrected.
        if (self) {
            SelectAll();
            if (CanFocus())
                SetFocus();
        }
        // Rethrowing keeps the exit from reaching the base class.
        throw;
    }
    if (!self)
        return;
    // focused_ drops only after a successful write, so a refused value keeps the editable text.
    SetFocused(false);
    TCustomEdit::Dispatch(m);
}

void TDBEdit::Dispatch(TMessage& m)
{
    // The shared data-control handler gets the first look, and a true result consumes the message.
    if (DBTextMessage(*link_, m))
        return;
    switch (m.Msg) {
    case CM_ENTER:
        // focused_ is set before the base class handles the enter.
        SetFocused(true);
        TCustomEdit::Dispatch(m);
        return;
    case CM_EXIT:
        Exit(m);
        return;
    default:
        TCustomEdit::Dispatch(m);
    }
}

} // namespace vcl
