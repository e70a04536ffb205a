#pragma once

#include "platform/classes/Component.h"

#include <cstdint>
#include <string>
#include <variant>

// One column of a data set, seen at the data set's current record. A field reads and writes the
// record buffer of its data set: reading works in every open state, writing only while the data
// set is being edited or inserted (EDatabaseError otherwise). Each write is converted to the
// field's type and announced to the data set's links.
namespace vcl {

class TDataSet;

enum TFieldType { ftUnknown, ftString, ftInteger, ftBoolean, ftFloat, ftBlob };

// A field's value: null, or one value of the field's type (blobs are bytes in a string).
using TFieldValue = std::variant<std::monostate, int64_t, double, bool, std::string>;

inline bool IsNullValue(const TFieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// A value as text: "" for null, "True"/"False" for booleans, numbers as the field shows them.
std::string ValueText(const TFieldValue& value);

class TField : public TComponent {
    VCL_DECLARE_CLASS(TField, TComponent)

    explicit TField(TComponent* owner);
    ~TField() override;

    // Set by the data set when it defines its fields.
    void Bind(TDataSet* dataSet, int index, std::string fieldName, TFieldType dataType, int size);

    TDataSet* DataSet() const noexcept { return dataSet_; }
    const std::string& FieldName() const noexcept { return fieldName_; }
    // The label shown for the field: DisplayLabel when set, else FieldName.
    const std::string& DisplayName() const noexcept
    {
        return displayLabel_.empty() ? fieldName_ : displayLabel_;
    }
    const std::string& DisplayLabel() const noexcept { return DisplayName(); }
    void SetDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
    TFieldType DataType() const noexcept { return dataType_; }
    // The declared length of a string field ("VARCHAR(20)" gives 20); 0 when none was declared.
    int Size() const noexcept { return size_; }
    // The position in the data set's Fields, from 0; FieldNo counts from 1.
    int Index() const noexcept { return index_; }
    int FieldNo() const noexcept { return index_ + 1; }

    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly) noexcept { readOnly_ = readOnly; }
    // Not read-only, and its data set can be modified.
    bool CanModify() const;

    bool IsNull() const;
    void Clear();

    // The value as it stands, and a value of any kind converted to the field's type.
    TFieldValue Value() const;
    void SetValue(const TFieldValue& value);

    // Reading a null field gives "", 0, 0.0 or false. Conversions that have no answer raise
    // EDatabaseError with the field's name.
    std::string AsString() const;
    void SetAsString(const std::string& text);
    int64_t AsInteger() const;
    void SetAsInteger(int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

    // The text a control edits (as AsString; an empty text stores null in a non-string field).
    std::string Text() const { return AsString(); }
    void SetText(const std::string& text) { SetAsString(text); }
    // The text a control shows: as Text, but a blob shows "(BLOB)", or "(blob)" when null.
    std::string DisplayText() const { return DisplayTextOf(Value()); }
    // The display text this field would give another record's value.
    std::string DisplayTextOf(const TFieldValue& value) const;

    // Asks the data set's links to put the focus on the control that edits this field.
    void FocusControl();

private:
    [[noreturn]] void AccessError(const char* typeName) const;
    TFieldValue Convert(const TFieldValue& value) const;

    TDataSet* dataSet_ = nullptr;
    int index_ = -1;
    std::string fieldName_;
    std::string displayLabel_;
    TFieldType dataType_ = ftUnknown;
    int size_ = 0;
    bool readOnly_ = false;
};

} // namespace vcl
