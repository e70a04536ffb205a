#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassInfo.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/Set.h"

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace rtl {
class TStrings;
}

// Published properties. Each class publishes its properties once, in a static Publish function
// (see ClassInfo.h); they are read and set by name and streamed in the order published, the
// ancestors' first:
//
//     void TMyControl::Publish(vcl::TPublisher<TMyControl>& p)
//     {
//         p.Property("UIStyle", &TMyControl::UIStyle, &TMyControl::SetUIStyle).Default(DeepBlue);
//         p.Property("Font", &TMyControl::Font, &TMyControl::SetFont);   // owned sub-object
//         p.Event("OnClick", &TMyControl::OnClick, &TMyControl::SetOnClick);
//     }
//
// Getters are callables taking `const T&` (a const member function works); setters take `T&`
// and the value. Enumerations and sets stream their members by name: give the names once with
// VCL_ENUM_NAMES.
namespace vcl {

class TComponent;

enum class TPropKind {
    Integer, // any integer type, also with an ident map (colours, cursors)
    Boolean,
    Float,
    String,
    Enum,
    Set,
    Object, // an owned persistent sub-object, streamed property by property (Font.Name)
    Reference, // a reference to a component, streamed by name
    Strings, // an owned string list, streamed as ( 'line' ... )
    Collection, // an owned collection, streamed as < item ... end >
    Event, // a bound callable, streamed by the name of a method the root publishes
};

// An integer value that also has names (clBtnFace, crHandPoint).
struct TIdentMapEntry {
    int64_t value;
    const char* name;
};
using TIdentMap = std::span<const TIdentMapEntry>;

// The names of an enumeration's values, in order; sets over the enumeration use them too.
template<class E> struct TEnumNames;

#define VCL_ENUM_NAMES(Enum, ...)                                                                            \
    template<> struct vcl::TEnumNames<Enum> {                                                                \
        static constexpr const char* names[] = { __VA_ARGS__ };                                              \
    };

// A property value as it crosses the by-name interface. Integers, booleans, enumerations and sets
// (as bits) travel as int64_t; events as std::any holding the exact std::function type.
using TPropValue = std::variant<std::monostate, int64_t, double, std::string, rtl::TPersistent*, std::any>;

class TPropInfo {
public:
    virtual ~TPropInfo() = default;

    const std::string& Name() const noexcept { return name_; }
    TPropKind Kind() const noexcept { return kind_; }
    // Enumeration and set member names; empty for other kinds.
    std::span<const char* const> EnumNames() const noexcept { return enumNames_; }
    TIdentMap Idents() const noexcept { return idents_; }
    // For Object, Reference and Collection properties: the declared class, when it has one.
    TClass PropClass() const noexcept { return propClass_; }
    bool ReadOnly() const noexcept { return readOnly_; }

    // The default ordinal value; a property that has one is not streamed while it holds it.
    const std::optional<int64_t>& Default() const noexcept { return default_; }
    bool IsStored(const TPersistent& obj) const { return stored_ ? stored_(obj) : true; }
    // True when the writer leaves the property out: not stored, or at its default.
    bool IsDefaultValue(const TPersistent& obj) const;

    virtual TPropValue Get(const TPersistent& obj) const = 0;
    // Raises EPropertyConvertError when the value does not fit the property's kind.
    virtual void Set(TPersistent& obj, const TPropValue& value) const = 0;

    // Ordinal helpers for enumerations, sets and ident maps.
    std::optional<int64_t> OrdinalOfName(std::string_view name) const;
    std::string NameOfOrdinal(int64_t value) const;

protected:
    TPropInfo(std::string name, TPropKind kind)
        : name_(std::move(name))
        , kind_(kind)
    {
    }

private:
    template<class T> friend class TPublisher;
    template<class T> friend class TPropBuilder;
    std::string name_;
    TPropKind kind_;
    std::span<const char* const> enumNames_;
    TIdentMap idents_;
    TClass propClass_ = nullptr;
    bool readOnly_ = false;
    std::optional<int64_t> default_;
    std::function<bool(const TPersistent&)> stored_;
};

class EPropertyError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class EPropertyConvertError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// By-name access. Names compare without regard to case.
bool IsPublishedProp(const TPersistent* obj, std::string_view name);
// The published property of that name; EPropertyError "Property X does not exist" when there is none.
const TPropInfo& GetPropInfo(const TPersistent* obj, std::string_view name);
TPropValue GetPropValue(const TPersistent* obj, std::string_view name);
void SetPropValue(TPersistent* obj, std::string_view name, const TPropValue& value);
int64_t GetOrdProp(const TPersistent* obj, std::string_view name);
void SetOrdProp(TPersistent* obj, std::string_view name, int64_t value);
std::string GetStrProp(const TPersistent* obj, std::string_view name);
void SetStrProp(TPersistent* obj, std::string_view name, const std::string& value);
rtl::TPersistent* GetObjectProp(const TPersistent* obj, std::string_view name);
void SetObjectProp(TPersistent* obj, std::string_view name, rtl::TPersistent* value);

// A method a class publishes so that form resources can bind events to it by name.
struct TMethodInfo {
    std::string name;
    // The method bound to `obj`, as the std::function type of the event it fits.
    std::function<std::any(TPersistent& obj)> bind;
};

namespace detail {
template<class V> struct IsTSet : std::false_type {
};
template<class E> struct IsTSet<TSet<E>> : std::true_type {
    using Element = E;
};
template<class V> struct IsFunction : std::false_type {
};
template<class S> struct IsFunction<std::function<S>> : std::true_type {
};

template<class V> constexpr TPropKind KindOf()
{
    using P = std::remove_pointer_t<V>;
    if constexpr (std::is_same_v<V, bool>)
        return TPropKind::Boolean;
    else if constexpr (std::is_enum_v<V>)
        return TPropKind::Enum;
    else if constexpr (std::is_integral_v<V>)
        return TPropKind::Integer;
    else if constexpr (std::is_floating_point_v<V>)
        return TPropKind::Float;
    else if constexpr (std::is_same_v<V, std::string>)
        return TPropKind::String;
    else if constexpr (IsTSet<V>::value)
        return TPropKind::Set;
    else if constexpr (IsFunction<V>::value)
        return TPropKind::Event;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TStrings, P>)
        return TPropKind::Strings;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TCollection, P>)
        return TPropKind::Collection;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TComponent, P>)
        return TPropKind::Reference;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<rtl::TPersistent, P>)
        return TPropKind::Object;
    else
        static_assert(sizeof(V) == 0, "type cannot be published");
}

[[noreturn]] void ThrowConvert(const std::string& prop);

template<class V> TPropValue ToValue(const V& v)
{
    constexpr TPropKind kind = KindOf<V>();
    if constexpr (kind == TPropKind::Boolean || kind == TPropKind::Integer || kind == TPropKind::Enum)
        return static_cast<int64_t>(v);
    else if constexpr (kind == TPropKind::Set)
        return static_cast<int64_t>(v.Bits());
    else if constexpr (kind == TPropKind::Float)
        return static_cast<double>(v);
    else if constexpr (kind == TPropKind::String)
        return v;
    else if constexpr (kind == TPropKind::Event)
        return std::any(v);
    else
        return static_cast<rtl::TPersistent*>(const_cast<std::remove_const_t<std::remove_pointer_t<V>>*>(v));
}

template<class V> V FromValue(const TPropValue& value, const std::string& prop)
{
    constexpr TPropKind kind = KindOf<V>();
    if constexpr (kind == TPropKind::Boolean || kind == TPropKind::Integer || kind == TPropKind::Enum
        || kind == TPropKind::Set) {
        const int64_t* i = std::get_if<int64_t>(&value);
        if (!i)
            ThrowConvert(prop);
        if constexpr (kind == TPropKind::Set)
            return V::FromBits(static_cast<uint64_t>(*i));
        else
            return static_cast<V>(*i);
    } else if constexpr (kind == TPropKind::Float) {
        if (const double* d = std::get_if<double>(&value))
            return static_cast<V>(*d);
        if (const int64_t* i = std::get_if<int64_t>(&value))
            return static_cast<V>(*i);
        ThrowConvert(prop);
    } else if constexpr (kind == TPropKind::String) {
        const std::string* s = std::get_if<std::string>(&value);
        if (!s)
            ThrowConvert(prop);
        return *s;
    } else if constexpr (kind == TPropKind::Event) {
        if (std::holds_alternative<std::monostate>(value))
            return V {};
        const std::any* a = std::get_if<std::any>(&value);
        const V* f = a ? std::any_cast<V>(a) : nullptr;
        if (!f)
            ThrowConvert(prop);
        return *f;
    } else {
        if (std::holds_alternative<std::monostate>(value))
            return nullptr;
        rtl::TPersistent* const* p = std::get_if<rtl::TPersistent*>(&value);
        if (!p)
            ThrowConvert(prop);
        if (!*p)
            return nullptr;
        auto* typed = dynamic_cast<V>(*p);
        if (!typed)
            ThrowConvert(prop);
        return typed;
    }
}

template<class T, class V, class G, class S> class TTypedProp final : public TPropInfo {
public:
    TTypedProp(std::string name, G getter, S setter)
        : TPropInfo(std::move(name), KindOf<V>())
        , getter_(std::move(getter))
        , setter_(std::move(setter))
    {
    }
    TPropValue Get(const TPersistent& obj) const override
    {
        return ToValue<V>(std::invoke(getter_, static_cast<const T&>(obj)));
    }
    void Set(TPersistent& obj, const TPropValue& value) const override
    {
        if constexpr (std::is_same_v<S, std::nullptr_t>) {
            (void)obj;
            (void)value;
            ThrowConvert(Name());
        } else {
            std::invoke(setter_, static_cast<T&>(obj), FromValue<V>(value, Name()));
        }
    }

private:
    G getter_;
    S setter_;
};
} // namespace detail

// Refines the property just published.
template<class T> class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo& prop)
        : prop_(prop)
    {
    }
    // The value the writer leaves out (ordinal kinds: integers, booleans, enumerations, sets).
    template<class V> TPropBuilder& Default(V value)
    {
        if constexpr (detail::IsTSet<V>::value)
            prop_.default_ = static_cast<int64_t>(value.Bits());
        else
            prop_.default_ = static_cast<int64_t>(value);
        return *this;
    }
    TPropBuilder& Stored(bool stored)
    {
        prop_.stored_ = [stored](const TPersistent&) { return stored; };
        return *this;
    }
    // Streamed only while `pred` answers true.
    template<class P> TPropBuilder& Stored(P pred)
    {
        prop_.stored_
            = [pred](const TPersistent& obj) { return std::invoke(pred, static_cast<const T&>(obj)); };
        return *this;
    }
    TPropBuilder& Idents(TIdentMap idents)
    {
        prop_.idents_ = idents;
        return *this;
    }

private:
    TPropInfo& prop_;
};

template<class T> class TPublisher {
public:
    explicit TPublisher(TClassInfo& info)
        : info_(info)
    {
    }

    template<class G, class S> TPropBuilder<T> Property(const char* name, G getter, S setter)
    {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        auto prop
            = std::make_unique<detail::TTypedProp<T, V, G, S>>(name, std::move(getter), std::move(setter));
        if constexpr (std::is_enum_v<V>)
            prop->enumNames_ = TEnumNames<V>::names;
        if constexpr (detail::IsTSet<V>::value)
            prop->enumNames_ = TEnumNames<typename detail::IsTSet<V>::Element>::names;
        if constexpr (std::is_pointer_v<V>) {
            using P = std::remove_pointer_t<V>;
            if constexpr (requires { P::StaticClass(); })
                prop->propClass_ = P::StaticClass();
        }
        prop->readOnly_ = std::is_same_v<S, std::nullptr_t>;
        TPropInfo& ref = *prop;
        info_.AddProperty(std::move(prop));
        return TPropBuilder<T>(ref);
    }
    // A property that is only read (owned sub-objects, collections and string lists are streamed
    // into the object the getter returns).
    template<class G> TPropBuilder<T> Property(const char* name, G getter)
    {
        return Property(name, std::move(getter), nullptr);
    }
    // A handler that form resources name in their event properties (OnClick = Button1Click).
    template<class... A> void Method(const char* name, void (T::*method)(A...))
    {
        info_.AddMethod(TMethodInfo { name, [method](TPersistent& obj) {
                                         T* self = static_cast<T*>(&obj);
                                         return std::any(std::function<void(A...)>([self, method](A... args) {
                                             (self->*method)(std::forward<A>(args)...);
                                         }));
                                     } });
    }
    template<class G, class S> TPropBuilder<T> Event(const char* name, G getter, S setter)
    {
        return Property(name, std::move(getter), std::move(setter));
    }

private:
    TClassInfo& info_;
};

} // namespace vcl
