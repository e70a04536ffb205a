#pragma once

#include "platform/base/Types.h"

#include <cstdint>

// What every data-aware control does the same way: taking a data source, answering which link it
// uses, and choosing its alignment for right-to-left reading.
namespace vcl {

class TBasicAction;
class TComponent;
class TControl;
class TDataSource;
class TField;
class TFieldDataLink;
class TWinControl;
struct TMessage;

// A data source fixed on the link stays while the control is read from a form resource.
void SetDBControlDataSource(TComponent* control, TFieldDataLink& link, TDataSource* source);

// Right-to-left alignment applies to a field whose own alignment is the ordinary one: numbers
// keep theirs, so that their digits stay lined up.
bool DBUseRightToLeftAlignment(const TControl* control, const TField* field);

// CM_EXIT: the control's value goes into the record. When the field refuses it, the control takes
// the focus back and the error goes on to the caller. Answers whether the control still exists.
bool UpdateRecordOnExit(TWinControl* control, TFieldDataLink& link);

// CM_GETDATALINK: the link a data-aware control uses.
win::LRESULT DataLinkResult(TFieldDataLink& link);

// The messages every data-aware text field answers alike: cutting, pasting and clearing ask the
// link for editing and are dropped when it refuses; CM_GETDATALINK names the link. Answers whether
// the message is dealt with; the control passes it on otherwise.
bool DBTextMessage(TFieldDataLink& link, TMessage& m);

// A key pressed in a data-aware text field: Delete and Shift+Insert change the text, so they ask
// the link for editing.
void DBTextKeyDown(TFieldDataLink& link, uint16_t key, bool shift);
// A character typed in a data-aware text field: Escape shows the field's value again and is
// dropped (answers true); a character that changes the text asks the link for editing first and
// is dropped when refused. `enterTypes`: Enter is text too (a memo's new line).
bool DBTextKeyPress(TFieldDataLink& link, char& key, bool enterTypes);

} // namespace vcl

// Declares the members every control bound to one field has alike, over its link_ (a
// std::unique_ptr<TFieldDataLink> the control makes); VCL_FIELD_LINK_IMPL defines the two that
// are not written out here.
#define VCL_FIELD_LINK_MEMBERS                                                                               \
    TDataSource* DataSource() const noexcept                                                                 \
    {                                                                                                        \
        return link_->DataSource();                                                                          \
    }                                                                                                        \
    void SetDataSource(TDataSource* source);                                                                 \
    const std::string& DataField() const noexcept                                                            \
    {                                                                                                        \
        return link_->FieldName();                                                                           \
    }                                                                                                        \
    void SetDataField(const std::string& name)                                                               \
    {                                                                                                        \
        link_->SetFieldName(name);                                                                           \
    }                                                                                                        \
    bool ReadOnly() const noexcept                                                                           \
    {                                                                                                        \
        return link_->ReadOnly();                                                                            \
    }                                                                                                        \
    void SetReadOnly(bool value)                                                                             \
    {                                                                                                        \
        link_->SetReadOnly(value);                                                                           \
    }                                                                                                        \
    TField* Field() const noexcept                                                                           \
    {                                                                                                        \
        return link_->Field();                                                                               \
    }                                                                                                        \
    TFieldDataLink* DataLink() const noexcept                                                                \
    {                                                                                                        \
        return link_.get();                                                                                  \
    }                                                                                                        \
    bool ExecuteAction(TBasicAction* action) override                                                        \
    {                                                                                                        \
        return link_->ExecuteAction(action);                                                                 \
    }                                                                                                        \
    bool UpdateAction(TBasicAction* action) override                                                         \
    {                                                                                                        \
        return link_->UpdateAction(action);                                                                  \
    }                                                                                                        \
    bool UseRightToLeftAlignment() const override;

#define VCL_FIELD_LINK_IMPL(Self)                                                                            \
    void Self::SetDataSource(TDataSource* source)                                                            \
    {                                                                                                        \
        SetDBControlDataSource(this, *link_, source);                                                        \
    }                                                                                                        \
    bool Self::UseRightToLeftAlignment() const                                                               \
    {                                                                                                        \
        return DBUseRightToLeftAlignment(this, Field());                                                     \
    }

namespace vcl {

// DataField, DataSource and ReadOnly, in this order, as most data-aware controls publish them.
template<class Self, class Publisher> void PublishFieldLink(Publisher& p)
{
    p.Property("DataField", &Self::DataField, &Self::SetDataField);
    p.Property("DataSource", &Self::DataSource, &Self::SetDataSource);
    p.Property("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Default(false);
}

} // namespace vcl
