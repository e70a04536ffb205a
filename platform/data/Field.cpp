/*
 * Holds one column of a data set and reads and writes the value at the data set's current record.
 * Every write passes through Convert, which coerces a null, integer, double, boolean or text value
 * to the field's declared type before the data set stores it. The typed getters turn the stored
 * value back into the type asked for. A null field reads as an empty or zero default, and a
 * conversion with no answer raises EDatabaseError naming the field. Bind must be called before
 * use, because a field with no data set reads as null and refuses writes.
 */
#include "platform/data/Field.h"

#include "platform/rtl/Arith.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <cmath>
#include <limits>

namespace vcl {

VCL_IMPLEMENT_CLASS(TField)

namespace {

// Only spaces and tabs are trimmed. For example, "  12\t" gives "12", and an all-blank text gives
// "".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

TField::TField(TComponent* owner)
    : TComponent(owner)
{
}

TField::~TField() = default;

void TField::Bind(TDataSet* dataSet, int index, std::string fieldName, TFieldType dataType, int size)
{
    dataSet_ = dataSet;
    index_ = index;
    fieldName_ = std::move(fieldName);
    dataType_ = dataType;
    size_ = size;
}

bool TField::CanModify() const
{
    // All three must hold: the field is not read-only, it is bound to a data set, and that data
    // set allows changes.
    return !readOnly_ && dataSet_ && dataSet_->CanModify();
}

TFieldValue TField::Value() const
{
    // An unbound field reads as null instead of failing.
    if (!dataSet_)
        return {};
    return dataSet_->FieldValue(index_);
}

bool TField::IsNull() const
{
    return IsNullValue(Value());
}

void TField::Clear()
{
    SetValue(TFieldValue());
}

void TField::AccessError(const char* typeName) const
{
    throw EDatabaseError(rtl::Format(dbmsg::FieldAccessError, { DisplayName(), std::string(typeName) }));
}

TFieldValue TField::Convert(const TFieldValue& value) const
{
    // Null passes through unchanged for every type.
    if (IsNullValue(value))
        return value;
    switch (dataType_) {
    case ftString:
    case ftBlob:
    case ftUnknown:
        if (const auto* text = std::get_if<std::string>(&value))
            return *text;
        if (const auto* i = std::get_if<int64_t>(&value))
            return rtl::IntToStr(*i);
        if (const auto* d = std::get_if<double>(&value))
            return rtl::FloatToStr(*d);
        // Only a boolean reaches this line, and it becomes "True" or "False".
        return std::string(std::get<bool>(value) ? "True" : "False");
    case ftInteger:
        if (const auto* i = std::get_if<int64_t>(&value))
            return *i;
        if (const auto* b = std::get_if<bool>(&value))
            return int64_t { *b ? 1 : 0 };
        if (const auto* d = std::get_if<double>(&value)) {
            // The limit keeps the rounded value inside the int64 range, which ends near 9.22e18.
            // For example, 2.6 becomes 3, while 1e19 or NaN raises InvalidIntegerValue.
            if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
                throw EDatabaseError(
                    rtl::Format(dbmsg::InvalidIntegerValue, { rtl::FloatToStr(*d), DisplayName() }));
            return rtl::Round(*d);
        }
        {
            const std::string text = Trimmed(std::get<std::string>(value));
            // Blank text stores null instead of failing.
            if (text.empty())
                return {};
            int64_t i = 0;
            if (!rtl::TryStrToInt64(text, i))
                throw EDatabaseError(rtl::Format(dbmsg::InvalidIntegerValue, { text, DisplayName() }));
            return i;
        }
    case ftFloat:
        if (const auto* d = std::get_if<double>(&value))
            return *d;
        if (const auto* i = std::get_if<int64_t>(&value))
            return static_cast<double>(*i);
        // A boolean has no float meaning and raises a field access error. AccessError does not
        // return.
        if (std::holds_alternative<bool>(value))
            AccessError("Float");
        {
            const std::string text = Trimmed(std::get<std::string>(value));
            if (text.empty())
                return {};
            double d = 0;
            if (!rtl::TryStrToFloat(text, d) || !std::isfinite(d))
                throw EDatabaseError(rtl::Format(dbmsg::InvalidFloatValue, { text, DisplayName() }));
            return d;
        }
    case ftBoolean:
        if (const auto* b = std::get_if<bool>(&value))
            return *b;
        // Any non-zero integer is true. For example, 2 gives true and 0 gives false.
        if (const auto* i = std::get_if<int64_t>(&value))
            return *i != 0;
        if (std::holds_alternative<double>(value))
            AccessError("Boolean");
        {
            const std::string text = Trimmed(std::get<std::string>(value));
            if (text.empty())
                return {};
            // The text is matched without regard to case, so "true" and " FALSE " are accepted,
            // while "yes" raises InvalidBoolValue.
            if (rtl::SameText(text, "True"))
                return true;
            if (rtl::SameText(text, "False"))
                return false;
            throw EDatabaseError(rtl::Format(dbmsg::InvalidBoolValue, { text, DisplayName() }));
        }
    }
    return value;
}

void TField::SetValue(const TFieldValue& value)
{
    if (!dataSet_)
        throw EDatabaseError(dbmsg::DataSetClosed);
    // The value is converted before the data set sees it, so a failed conversion leaves the record
    // untouched.
    dataSet_->SetFieldValue(this, Convert(value));
}

std::string TField::AsString() const
{
    return ValueText(Value());
}

std::string ValueText(const TFieldValue& value)
{
    // Gives the same text as Convert gives for a string field.
    if (IsNullValue(value))
        return {};
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* i = std::get_if<int64_t>(&value))
        return rtl::IntToStr(*i);
    if (const auto* d = std::get_if<double>(&value))
        return rtl::FloatToStr(*d);
    return std::get<bool>(value) ? "True" : "False";
}

void TField::SetAsString(const std::string& text)
{
    SetValue(text);
}

int64_t TField::AsInteger() const
{
    const TFieldValue value = Value();
    // A null value reads as 0.
    if (IsNullValue(value))
        return 0;
    if (const auto* i = std::get_if<int64_t>(&value))
        return *i;
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
            AccessError("Integer");
        return rtl::Round(*d);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        int64_t i = 0;
        // Blob bytes are never parsed as a number, even when they look like digits.
        if (dataType_ == ftBlob || !rtl::TryStrToInt64(Trimmed(*text), i))
            throw EDatabaseError(rtl::Format(dbmsg::InvalidIntegerValue, { *text, DisplayName() }));
        return i;
    }
    // Only a boolean reaches this line. AccessError does not return.
    AccessError("Integer");
}

void TField::SetAsInteger(int64_t value)
{
    SetValue(value);
}

double TField::AsFloat() const
{
    const TFieldValue value = Value();
    if (IsNullValue(value))
        return 0;
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    if (const auto* i = std::get_if<int64_t>(&value))
        return static_cast<double>(*i);
    if (const auto* text = std::get_if<std::string>(&value)) {
        double d = 0;
        // Blob text is never parsed, and a boolean falls through to AccessError.
        if (dataType_ == ftBlob || !rtl::TryStrToFloat(Trimmed(*text), d))
            throw EDatabaseError(rtl::Format(dbmsg::InvalidFloatValue, { *text, DisplayName() }));
        return d;
    }
    AccessError("Float");
}

void TField::SetAsFloat(double value)
{
    SetValue(value);
}

bool TField::AsBoolean() const
{
    const TFieldValue value = Value();
    if (IsNullValue(value))
        return false;
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    if (const auto* i = std::get_if<int64_t>(&value))
        return *i != 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // A blob never reads as a boolean. Text other than True or False, after trimming, raises
        // InvalidBoolValue.
        if (dataType_ != ftBlob) {
            if (rtl::SameText(Trimmed(*text), "True"))
                return true;
            if (rtl::SameText(Trimmed(*text), "False"))
                return false;
        }
        throw EDatabaseError(rtl::Format(dbmsg::InvalidBoolValue, { *text, DisplayName() }));
    }
    AccessError("Boolean");
}

void TField::SetAsBoolean(bool value)
{
    SetValue(value);
}

std::string TField::DisplayTextOf(const TFieldValue& value) const
{
    if (dataType_ == ftBlob)
        return IsNullValue(value) ? "(blob)" : "(BLOB)";
    return ValueText(value);
}

void TField::FocusControl()
{
    if (!dataSet_ || !dataSet_->Active())
        return;
    // A local pointer is passed by address, so a link that takes the focus can clear it. Nothing
    // is sent while the data set is closed.
    TField* field = this;
    dataSet_->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&field));
}

} // namespace vcl
