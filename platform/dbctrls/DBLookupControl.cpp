/*
 * Shared machinery for the lookup controls, built on two links: a TFieldDataLink to the bound
 * field and a TListLink to the list data set. LoadRows copies every record of the list data set
 * into rows_ as key and text pairs; it runs when the list link reports activation, data or layout
 * changes, and when the source, key field or list field is set, and it ends by calling
 * ListChanged. The field link's DataChange copies the field's value into keyValue_ and calls
 * KeyValueChanged. KeyIndex and Text find the chosen row by a SameKey search. SelectKeyValue sends
 * a choice into the field, from where it returns through DataChange, or, with no data source, sets
 * keyValue_ directly.
 */
#include "platform/dbctrls/DBLookupControl.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/data/DatabaseError.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBLookupControl)

// The list data set's link: any change of its rows or layout reads them again.
class TDBLookupControl::TListLink : public TDataLink {
public:
    explicit TListLink(TDBLookupControl& owner)
        : owner_(owner)
    {
        SetVisualControl(true);
    }

protected:
    void ActiveChanged() override { owner_.LoadRows(); }
    void DataSetChanged() override { owner_.LoadRows(); }
    // Moving the list's cursor changes no rows, so scrolling is ignored.
    void DataSetScrolled(int) override { }
    void LayoutChanged() override { owner_.LoadRows(); }

private:
    TDBLookupControl& owner_;
};

bool SameKey(const TFieldValue& a, const TFieldValue& b)
{
    // A null key equals only another null.
    if (IsNullValue(a) || IsNullValue(b))
        return IsNullValue(a) && IsNullValue(b);
    if (a == b)
        return true;
    // For example, int64 3 and double 3.0 compare equal as numbers, while int64 3 and the text "3"
    // fall through to the text comparison.
    auto number = [](const TFieldValue& v, double& out) {
        if (const auto* i = std::get_if<int64_t>(&v))
            return out = static_cast<double>(*i), true;
        if (const auto* d = std::get_if<double>(&v))
            return out = *d, true;
        return false;
    };
    double x = 0, y = 0;
    if (number(a, x) && number(b, y))
        return x == y;
    return ValueText(a) == ValueText(b);
}

TDBLookupControl::TDBLookupControl(TComponent* owner)
    : TCustomControl(owner)
    , link_(std::make_unique<TFieldDataLink>())
    , listLink_(std::make_unique<TListLink>(*this))
{
    SetTabStop(true);
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
}

TDBLookupControl::~TDBLookupControl()
{
    // Detaching first stops the list link from calling back into this half-destroyed control.
    listLink_->SetDataSource(nullptr);
}

void TDBLookupControl::Publish(TPublisher<TDBLookupControl>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("DataField", &TDBLookupControl::DataField, &TDBLookupControl::SetDataField);
    p.Property("DataSource", &TDBLookupControl::DataSource, &TDBLookupControl::SetDataSource);
    p.Property("KeyField", &TDBLookupControl::KeyField, &TDBLookupControl::SetKeyField);
    p.Property("ListField", &TDBLookupControl::ListField, &TDBLookupControl::SetListField);
    p.Property("ListSource", &TDBLookupControl::ListSource, &TDBLookupControl::SetListSource);
    p.Property("ReadOnly", &TDBLookupControl::ReadOnly, &TDBLookupControl::SetReadOnly).Default(false);
}

VCL_FIELD_LINK_IMPL(TDBLookupControl)

TDataSource* TDBLookupControl::ListSource() const noexcept
{
    return listLink_->DataSource();
}

void TDBLookupControl::SetListSource(TDataSource* source)
{
    listLink_->SetDataSource(source);
    // Asks the source to notify this control when the source is freed.
    if (source)
        source->FreeNotification(this);
    LoadRows();
}

void TDBLookupControl::SetKeyField(const std::string& name)
{
    keyField_ = name;
    LoadRows();
}

void TDBLookupControl::SetListField(const std::string& names)
{
    listField_ = names;
    LoadRows();
}

void TDBLookupControl::LoadRows()
{
    // A nested call while records are being read returns at once and leaves the outer loop to
    // finish.
    if (loading_)
        return;
    rows_.clear();
    TDataSet* list = listLink_->Active() ? listLink_->DataSet() : nullptr;
    if (list && !keyField_.empty()) {
        // Only the first name is used: "Name;City" shows Name. An empty ListField shows the key
        // field itself.
        const std::string shown = listField_.substr(0, listField_.find(';'));
        // Fields that are not there say so now, naming this control.
        TField* key = list->FindField(keyField_);
        TField* text = shown.empty() ? key : list->FindField(shown);
        if (!key || !text) {
            // For example, a missing key field "Id" on a control named Combo1 raises "Combo1:
            // Field 'Id' not found". The key field is reported in preference to the list field.
            const std::string missing = key ? shown : keyField_;
            throw EDatabaseError(
                (Name().empty() ? std::string() : Name() + ": ") + "Field '" + missing + "' not found");
        }
        loading_ = true;
        const int count = list->RecordCount();
        // Records are read by number from 1 to RecordCount; each value vector is indexed by the
        // field's Index.
        for (int r = 1; r <= count; ++r) {
            const std::vector<TFieldValue> values = list->RecordValues(r);
            rows_.push_back({ values[static_cast<size_t>(key->Index())],
                text->DisplayTextOf(values[static_cast<size_t>(text->Index())]) });
        }
        loading_ = false;
    }
    // Runs even when no rows were read, so the views empty themselves.
    ListChanged();
}

void TDBLookupControl::DataChange()
{
    // Without a field, the choice becomes null.
    keyValue_ = link_->Field() ? link_->Field()->Value() : TFieldValue();
    KeyValueChanged();
}

void TDBLookupControl::SetKeyValue(const TFieldValue& value)
{
    // An equal key returns early, so 3 replaced by 3.0 neither stores the new value nor calls
    // KeyValueChanged.
    if (SameKey(value, keyValue_) && IsNullValue(value) == IsNullValue(keyValue_))
        return;
    keyValue_ = value;
    KeyValueChanged();
}

int TDBLookupControl::KeyIndex() const
{
    // Linear search; the first row with an equal key wins.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (SameKey(rows_[i].key, keyValue_))
            return static_cast<int>(i);
    return -1;
}

std::string TDBLookupControl::Text() const
{
    const int index = KeyIndex();
    return index >= 0 ? rows_[static_cast<size_t>(index)].text : std::string();
}

bool TDBLookupControl::CanModify() const
{
    // An unbound control can always choose.
    return !link_->Field() || link_->CanModify();
}

void TDBLookupControl::SelectKeyValue(const TFieldValue& key)
{
    if (TField* field = link_->Field()) {
        // The field's change comes back as the new choice.
        if (link_->Edit())
            field->SetValue(key);
        return;
    }
    // Bound to a source without a field, the choice is ignored.
    if (!link_->DataSource())
        SetKeyValue(key);
}

void TDBLookupControl::KeyPress(char& key)
{
    TCustomControl::KeyPress(key);
    // Escape (27) shows the field's value again.
    if (key == 27) {
        link_->Reset();
        key = 0;
    }
}

void TDBLookupControl::Dispatch(TMessage& m)
{
    if (m.Msg == CM_GETDATALINK) {
        m.Result = DataLinkResult(*link_);
        return;
    }
    TCustomControl::Dispatch(m);
}

} // namespace vcl
