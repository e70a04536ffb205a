/*
 * Keeps one field of the linked data set resolved by name and passes data-set events to the
 * control's handlers. Activation and layout changes re-resolve the field; resolving notifies
 * editing first, then data change. Editing means the data set edits and the field can be modified.
 * modified_ gates OnUpdateData, and is cleared when editing toggles, after each reload and after
 * each write.
 */
#include "platform/dbctrls/FieldDataLink.h"

#include "platform/rtl/Format.h"
#include "platform/classes/ClassFactory.h"
#include "platform/data/DatabaseError.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/WinControl.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TFieldDataLink)

TFieldDataLink::TFieldDataLink()
{
    SetVisualControl(true);
}

TFieldDataLink::~TFieldDataLink()
{
    // Handlers capture the control, so they are dropped before the rest of destruction can call
    // them.
    OnDataChange = nullptr;
    OnEditingChange = nullptr;
    OnUpdateData = nullptr;
    OnActiveChange = nullptr;
}

void TFieldDataLink::SetFieldName(const std::string& fieldName)
{
    if (fieldName == fieldName_)
        return;
    fieldName_ = fieldName;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    // A closed data set or an empty name leaves the link with no field, without raising.
    if (!Active() || fieldName_.empty()) {
        SetField(nullptr);
        return;
    }
    // Clearing field_ directly makes SetField see a change and notify even when the same field is
    // found again.
    field_ = nullptr;
    TField* field = DataSet()->FindField(fieldName_);
    if (!field) {
        std::string message = rtl::Format(dbmsg::FieldNotFound, { fieldName_ });
        if (control_ && !control_->Name().empty())
            message = control_->Name() + ": " + message;
        SetField(nullptr);
        throw EDatabaseError(message);
    }
    SetField(field);
}

void TFieldDataLink::SetField(TField* field)
{
    if (field == field_)
        return;
    field_ = field;
    // The editing handler may destroy this link; the data notification runs only if it survived.
    TWeakLink<TFieldDataLink> self(this);
    EditingChanged();
    if (self)
        RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && field_ && field_->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    // editing_ is whatever SetEditing last recorded, so a refused or impossible edit answers
    // false.
    return editing_;
}

void TFieldDataLink::SetEditing(bool editing)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    // Starting or ending editing drops any pending change, whichever way it toggles.
    modified_ = false;
    if (TNotifyEvent handler = OnEditingChange)
        handler(this);
}

void TFieldDataLink::ActiveChanged()
{
    TWeakLink<TFieldDataLink> self(this);
    UpdateField();
    if (!self)
        return;
    if (TNotifyEvent handler = OnActiveChange)
        handler(this);
}

void TFieldDataLink::EditingChanged()
{
    SetEditing(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::FocusControl(TField*& field)
{
    // Setting field to null tells the caller that this link took the focus request.
    if (!field || field != field_)
        return;
    auto* control = dynamic_cast<TWinControl*>(control_);
    if (control && control->CanFocus()) {
        field = nullptr;
        control->SetFocus();
    }
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A null field means the whole record changed; a different field does not concern this link.
    if (field && field != field_)
        return;
    TWeakLink<TFieldDataLink> self(this);
    if (TNotifyEvent handler = OnDataChange)
        handler(this);
    if (self)
        modified_ = false;
}

void TFieldDataLink::UpdateData()
{
    if (!modified_)
        return;
    // A handler that raises (a value the field refuses) leaves the link modified, so the
    // control's text is asked for again at the next post.
    if (field_)
        if (TNotifyEvent handler = OnUpdateData)
            handler(this);
    modified_ = false;
}

} // namespace vcl
