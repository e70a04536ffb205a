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
    TCustomEdit::SetReadOnly(true);
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnEditingChange = [this](rtl::TObject*) { EditingChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBEdit::Publish(TPublisher<TDBEdit>& p)
{
    p.Property("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField);
    p.Property("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
    p.Property("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly).Default(false);
}

void RegisterDBEditClasses()
{
    RegisterClasses({ TDBEdit::StaticClass() });
}

void TDBEdit::SetDataSource(TDataSource* source)
{
    SetDBControlDataSource(this, *link_, source);
}

bool TDBEdit::UseRightToLeftAlignment() const
{
    return DBUseRightToLeftAlignment(this, Field());
}

void TDBEdit::DataChange()
{
    TField* field = link_->Field();
    if (!field) {
        SetText("");
        return;
    }
    if (field->DataType() == ftString && field->Size() > 0)
        SetMaxLength(field->Size());
    SetText(focused_ && link_->CanModify() ? field->Text() : field->DisplayText());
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
    link_->Modified();
    TCustomEdit::Change();
}

void TDBEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    if (key == win::VK_DELETE || (key == win::VK_INSERT && shift.Contains(ssShift)))
        link_->Edit();
}

void TDBEdit::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    const auto c = static_cast<unsigned char>(key);
    if (c == 27) {
        link_->Reset();
        SelectAll();
        key = 0;
    } else if (c == 8 || c == 22 || c == 24 || c >= 32) {
        // Typing asks for editing first: refused, the window stays read-only and drops it.
        if (!link_->Edit())
            key = 0;
    }
}

void TDBEdit::Exit(TMessage& m)
{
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
        throw;
    }
    if (!self)
        return;
    SetFocused(false);
    TCustomEdit::Dispatch(m);
}

void TDBEdit::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_ENTER:
        SetFocused(true);
        TCustomEdit::Dispatch(m);
        return;
    case CM_EXIT:
        Exit(m);
        return;
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
        if (!link_->Edit())
            return;
        TCustomEdit::Dispatch(m);
        return;
    case CM_GETDATALINK:
        m.Result = DataLinkResult(*link_);
        return;
    default:
        TCustomEdit::Dispatch(m);
    }
}

} // namespace vcl
