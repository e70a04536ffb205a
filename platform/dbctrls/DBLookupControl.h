#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/dbctrls/FieldDataLink.h"

#include <memory>
#include <string>
#include <vector>

// What the lookup list box and combo box share. The control shows the rows of a second data set
// (ListSource): each row's ListField as its text, its KeyField as its key. The choice is the row
// whose key equals the bound field's value (DataSource, DataField); choosing a row writes its key
// into that field at once. Without a bound field the choice is KeyValue alone.
namespace vcl {

class TBasicAction;

struct TLookupRow {
    TFieldValue key;
    std::string text;
};

class TDBLookupControl : public TCustomControl {
    VCL_DECLARE_CLASS(TDBLookupControl, TCustomControl)

    explicit TDBLookupControl(TComponent* owner);
    ~TDBLookupControl() override;
    static void Publish(TPublisher<TDBLookupControl>& p);

    VCL_FIELD_LINK_MEMBERS

    TDataSource* ListSource() const noexcept;
    void SetListSource(TDataSource* source);
    const std::string& KeyField() const noexcept { return keyField_; }
    void SetKeyField(const std::string& name);
    // Field names separated by ';'; the first one is shown.
    const std::string& ListField() const noexcept { return listField_; }
    void SetListField(const std::string& names);

    const TFieldValue& KeyValue() const noexcept { return keyValue_; }
    void SetKeyValue(const TFieldValue& value);
    // The shown text of the chosen row ("" when none).
    std::string Text() const;
    const std::vector<TLookupRow>& Rows() const noexcept { return rows_; }
    // The chosen row, -1 when none.
    int KeyIndex() const;

    void Dispatch(TMessage& message) override;

protected:
    // Chooses a row's key: into the bound field when the data set lets it be edited.
    void SelectKeyValue(const TFieldValue& key);
    bool CanModify() const;
    virtual void KeyValueChanged() { Invalidate(); }
    virtual void ListChanged() { Invalidate(); }
    void KeyPress(char& key) override;

private:
    class TListLink;
    friend class TListLink;
    void DataChange();
    void LoadRows();

    std::unique_ptr<TFieldDataLink> link_;
    std::unique_ptr<TListLink> listLink_;
    std::string keyField_;
    std::string listField_;
    TFieldValue keyValue_;
    std::vector<TLookupRow> rows_;
    bool loading_ = false;
};

// Whether two keys are the same value; numbers of either kind compare by value.
bool SameKey(const TFieldValue& a, const TFieldValue& b);

} // namespace vcl
