/*
 * Decides when the writer may skip a property and maps ordinal names both ways. The by-name
 * functions find the property through the object's class and raise EPropertyError when it is
 * missing, while the typed getters raise EPropertyConvertError when the TPropValue holds another
 * alternative.
 */
#include "platform/classes/PropInfo.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/Consts.h"

namespace vcl {

bool TPropInfo::IsDefaultValue(const TPersistent& obj) const
{
    // A property that is not stored counts as default, so the writer leaves it out even when its
    // value differs.
    if (!IsStored(obj))
        return true;
    const TPropValue value = Get(obj);
    switch (kind_) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enum:
    case TPropKind::Set:
        // Ordinal kinds are at default only when a Default was given and matches; with none, even
        // a zero value is written.
        return default_ && std::get<int64_t>(value) == *default_;
    case TPropKind::Float:
        // Float, String and Reference kinds have no declared default: 0.0, an empty string or
        // nullptr count as default.
        return std::get<double>(value) == 0.0;
    case TPropKind::String:
        return std::get<std::string>(value).empty();
    case TPropKind::Reference:
        return std::get<rtl::TPersistent*>(value) == nullptr;
    case TPropKind::Event: {
        const std::any* a = std::get_if<std::any>(&value);
        // An event with no handler is default whether Get returns a non-any alternative or an
        // empty std::any.
        return !a || !a->has_value();
    }
    case TPropKind::Object:
    case TPropKind::Strings:
    case TPropKind::Collection:
        return std::get<rtl::TPersistent*>(value) == nullptr;
    }
    return false;
}

std::optional<int64_t> TPropInfo::OrdinalOfName(std::string_view name) const
{
    // Enumeration names are tried first, so a position there wins over an ident entry of the same
    // name; names {"alLeft","alTop"} give "ALTOP" the value 1.
    for (size_t i = 0; i < enumNames_.size(); ++i)
        if (rtl::SameText(enumNames_[i], name))
            return static_cast<int64_t>(i);
    for (const TIdentMapEntry& e : idents_)
        if (rtl::SameText(e.name, name))
            return e.value;
    return std::nullopt;
}

std::string TPropInfo::NameOfOrdinal(int64_t value) const
{
    // An index within the enumeration names returns that name, else the first ident entry holding
    // the value; an empty string means no name fits.
    if (value >= 0 && static_cast<size_t>(value) < enumNames_.size())
        return enumNames_[static_cast<size_t>(value)];
    for (const TIdentMapEntry& e : idents_)
        if (e.value == value)
            return e.name;
    return std::string();
}

namespace detail {
void ThrowConvert(const std::string& prop)
{
    throw EPropertyConvertError(rtl::Format("Invalid property value for %s", { prop }));
}
} // namespace detail

bool IsPublishedProp(const TPersistent* obj, std::string_view name)
{
    return obj && obj->ClassType()->FindProperty(name) != nullptr;
}

const TPropInfo& GetPropInfo(const TPersistent* obj, std::string_view name)
{
    const TPropInfo* p = obj ? obj->ClassType()->FindProperty(name) : nullptr;
    if (!p)
        throw EPropertyError(rtl::Format(msg::UnknownProperty, { std::string(name) }));
    return *p;
}

TPropValue GetPropValue(const TPersistent* obj, std::string_view name)
{
    return GetPropInfo(obj, name).Get(*obj);
}

void SetPropValue(TPersistent* obj, std::string_view name, const TPropValue& value)
{
    const TPropInfo& p = GetPropInfo(obj, name);
    // Properties published without a setter are marked read-only, so this raises EPropertyError
    // before Set would raise a conversion error.
    if (p.ReadOnly())
        throw EPropertyError(rtl::Format(msg::ReadOnlyProperty, { p.Name() }));
    p.Set(*obj, value);
}

int64_t GetOrdProp(const TPersistent* obj, std::string_view name)
{
    const TPropValue v = GetPropValue(obj, name);
    if (const int64_t* i = std::get_if<int64_t>(&v))
        return *i;
    throw EPropertyConvertError(rtl::Format(msg::PropertyTypeError, { std::string(name), "ordinal" }));
}

void SetOrdProp(TPersistent* obj, std::string_view name, int64_t value)
{
    SetPropValue(obj, name, value);
}

std::string GetStrProp(const TPersistent* obj, std::string_view name)
{
    const TPropValue v = GetPropValue(obj, name);
    if (const std::string* s = std::get_if<std::string>(&v))
        return *s;
    throw EPropertyConvertError(rtl::Format(msg::PropertyTypeError, { std::string(name), "string" }));
}

void SetStrProp(TPersistent* obj, std::string_view name, const std::string& value)
{
    SetPropValue(obj, name, value);
}

rtl::TPersistent* GetObjectProp(const TPersistent* obj, std::string_view name)
{
    const TPropValue v = GetPropValue(obj, name);
    if (rtl::TPersistent* const* p = std::get_if<rtl::TPersistent*>(&v))
        return *p;
    throw EPropertyConvertError(rtl::Format(msg::PropertyTypeError, { std::string(name), "class" }));
}

void SetObjectProp(TPersistent* obj, std::string_view name, rtl::TPersistent* value)
{
    SetPropValue(obj, name, value);
}

} // namespace vcl
