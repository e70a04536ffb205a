/*
 * Converts between live component trees and parsed form text (TFormObject trees). TFormReader
 * walks a text tree, finding or creating components owned by the root, applies each property by
 * its published kind, resolves component references after each resource and calls Loaded once per
 * component; values a class defines itself are re-encoded to the binary value format for its
 * DefineProperties callbacks. TFormWriter does the reverse, flattening sub-object properties into
 * dotted names. A process-wide store maps class names to registered text or .dfm files in a
 * directory, which InitInheritedComponent reads base class first.
 */
#include "platform/classes/FormStream.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropInfo.h"
#include "platform/classes/WeakLink.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_set>

namespace vcl {

namespace {

std::string JoinPath(const std::string& prefix, const std::string& name)
{
    // ("", "Font") gives "Font"; ("Font", "Size") gives "Font.Size".
    return prefix.empty() ? name : prefix + "." + name;
}

void ToBinary(const TFormValue& value, rtl::TMemoryStream& stream)
{
    // The stream is rewound after writing so a TReader on it starts at the encoded value.
    rtl::TWriter writer(stream);
    WriteFormValue(writer, value);
    stream.Seek(0, rtl::TSeekOrigin::soBeginning);
}

struct ResourceStore {
    // Guards dir and texts; each function here that changes or searches the store takes it.
    std::mutex lock;
    std::string dir;
    // The transparent comparator allows lookups by any string-like key; keys compare with case.
    std::map<std::string, std::string, std::less<>> texts;
};
ResourceStore& Store()
{
    // A function-local static is built on first use, so registrations made during other static
    // initialization find it ready.
    static ResourceStore store;
    return store;
}

} // namespace

// ---- values -----------------------------------------------------------------------------------

void WriteFormValue(rtl::TWriter& writer, const TFormValue& v)
{
    switch (v.type) {
    case TFormValue::Type::Integer:
        writer.WriteInteger(v.integer);
        break;
    case TFormValue::Type::Float:
        writer.WriteFloat(v.number);
        break;
    case TFormValue::Type::String:
        writer.WriteString(v.text);
        break;
    case TFormValue::Type::Ident:
        writer.WriteIdent(v.text);
        break;
    case TFormValue::Type::Set:
        writer.WriteSet(v.set);
        break;
    case TFormValue::Type::Binary:
        writer.WriteBinary(v.binary.data(), static_cast<int64_t>(v.binary.size()));
        break;
    case TFormValue::Type::List:
        // A collection is written as its marker, then each item as a list of name/value pairs,
        // then one list end that closes the collection.
        writer.WriteListBegin();
        for (const TFormValue& item : v.list)
            WriteFormValue(writer, item);
        writer.WriteListEnd();
        break;
    case TFormValue::Type::Collection:
        writer.WriteCollectionBegin();
        for (const TFormItem& item : v.items) {
            writer.WriteListBegin();
            for (const TFormProperty& p : item.props) {
                writer.WriteStr(p.name);
                WriteFormValue(writer, p.value);
            }
            writer.WriteListEnd();
        }
        writer.WriteListEnd();
        break;
    }
}

TFormValue ReadFormValue(rtl::TReader& reader)
{
    TFormValue v;
    using VT = rtl::TValueType;
    // Every integer width is widened to 64 bits and every float kind, currency and date included,
    // is read as a double, so the tree keeps the kind of value, not its encoding.
    switch (reader.NextValue()) {
    case VT::vaInt8:
    case VT::vaInt16:
    case VT::vaInt32:
    case VT::vaInt64:
        v.type = TFormValue::Type::Integer;
        v.integer = reader.ReadInt64();
        break;
    case VT::vaExtended:
    case VT::vaDouble:
    case VT::vaSingle:
    case VT::vaCurrency:
    case VT::vaDate:
        v.type = TFormValue::Type::Float;
        v.number = reader.ReadFloat();
        break;
    case VT::vaString:
    case VT::vaLString:
    case VT::vaWString:
    case VT::vaUTF8String:
        v.type = TFormValue::Type::String;
        v.text = reader.ReadString();
        break;
    case VT::vaIdent:
    // Boolean and nil markers become Ident values read through ReadIdent; SetProperty looks for
    // True, False and nil in that text.
    case VT::vaFalse:
    case VT::vaTrue:
    case VT::vaNil:
    case VT::vaNull:
        v.type = TFormValue::Type::Ident;
        v.text = reader.ReadIdent();
        break;
    case VT::vaSet:
        v.type = TFormValue::Type::Set;
        v.set = reader.ReadSet();
        break;
    case VT::vaBinary:
        v.type = TFormValue::Type::Binary;
        v.binary = reader.ReadBinary();
        break;
    case VT::vaList:
        v.type = TFormValue::Type::List;
        reader.ReadListBegin();
        while (!reader.EndOfList())
            v.list.push_back(ReadFormValue(reader));
        reader.ReadListEnd();
        break;
    case VT::vaCollection:
        v.type = TFormValue::Type::Collection;
        reader.ReadCollectionBegin();
        while (!reader.EndOfList()) {
            const VT t = reader.NextValue();
            // An item may be preceded by an 8-, 16- or 32-bit integer, which is read and dropped,
            // so items keep only their order.
            if (t == VT::vaInt8 || t == VT::vaInt16 || t == VT::vaInt32)
                reader.ReadInt64();
            TFormItem item;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                TFormProperty p;
                p.name = reader.ReadStr();
                p.value = ReadFormValue(reader);
                item.props.push_back(std::move(p));
            }
            reader.ReadListEnd();
            v.items.push_back(std::move(item));
        }
        reader.ReadListEnd();
        break;
    }
    return v;
}

// ---- reading ----------------------------------------------------------------------------------

TFormReader::TFormReader(TComponent* root)
{
    SetRoot(root);
}

void TFormReader::ReadRoot(const TFormObject& text)
{
    // A single resource takes the same path as an inheritance chain of one.
    ReadRoots(std::span<const TFormObject>(&text, 1));
}

void TFormReader::ReadRoots(std::span<const TFormObject> texts)
{
    TComponent* root = Root();
    // Each resource must name the root's class or a class it inherits from, checked before
    // anything is changed.
    for (const TFormObject& text : texts)
        if (!root->ClassType()->InheritsFrom(std::string_view(text.className))
            && !rtl::SameText(root->ClassName(), text.className))
            FormReadError("Resource of " + text.className + " read into a " + root->ClassName(), text.line);
    // A root that was named before reading keeps its name; otherwise the most derived resource
    // names it.
    const bool named = !root->Name().empty();
    try {
        // The root is flagged and listed first so that it is the first to get Loaded and a failure
        // clears its flags too.
        root->SetLoading(true);
        root->SetReading(true);
        loaded_.push_back(root);
        for (const TFormObject& text : texts) {
            // When the root was unnamed, each named resource renames it in turn, so the last one,
            // the most derived, wins; later resources also overwrite values set by earlier ones.
            if (!named && !text.name.empty() && root->Name() != text.name)
                root->SetName(text.name);
            // current_ tells ReadData which text the component's ReadState should apply.
            current_ = &text;
            root->ReadState(*this);

            // References are resolved per resource, once all its components exist, so a property
            // may name a component that appears further down the text. The target is looked up
            // among the root's owned components, or is the root itself by name.
            for (const Fixup& f : fixups_) {
                TComponent* target = root->FindComponent(f.target);
                if (!target && rtl::SameText(f.target, root->Name()))
                    target = root;
                if (!target)
                    FormReadError(
                        "Error reading " + f.prop->Name() + ": component " + f.target + " not found", f.line);
                f.prop->Set(*f.instance, static_cast<rtl::TPersistent*>(target));
            }
            // Cleared so a later resource does not apply this resource's references again.
            fixups_.clear();
        }
        current_ = nullptr;
        // Only the reading flag is cleared here; csLoading stays on until each component's Loaded.
        root->SetReading(false);
    } catch (...) {
        current_ = nullptr;
        // On failure each component touched so far has both flags cleared and none gets Loaded;
        // the components stay owned by the root.
        for (TComponent* c : loaded_) {
            c->SetReading(false);
            c->SetLoading(false);
        }
        throw;
    }
    // A component that several resources describe is loaded once. Loaded may free components; go
    // by weak links.
    std::vector<TWeakLink<TComponent>> links;
    std::unordered_set<TComponent*> seen;
    // The set drops repeats, so a component described by both a base and a derived resource is
    // loaded once, in the order it was first read.
    for (TComponent* c : loaded_)
        if (seen.insert(c).second)
            links.emplace_back(c);
    for (auto& link : links)
        if (TComponent* c = link.Get())
            c->Loaded();
}

void TFormReader::ReadComponent(const TFormObject& text, TComponent* parent)
{
    TComponent* root = Root();
    // Components are looked up by name among the root's owned components, so a derived resource
    // extends one its base resource created instead of making a second.
    TComponent* component = text.name.empty() ? nullptr : root->FindComponent(text.name);
    // Class names must match, ignoring case; a component of a derived class does not satisfy a
    // resource that names its base class.
    if (component && !rtl::SameText(component->ClassName(), text.className))
        FormReadError(
            "Component " + text.name + " is a " + component->ClassName() + ", not a " + text.className,
            text.line);
    if (!component) {
        if (text.inherited)
            FormReadError("Inherited component " + text.name + " not found", text.line);
        // Classes come from the registry, so a form naming an unregistered class fails here, with
        // its line.
        TClass cls = GetClass(text.className);
        if (!cls)
            FormReadError("Class " + text.className + " not found", text.line);
        if (!cls->CanCreateComponent())
            FormReadError("Class " + text.className + " is not a component", text.line);
        // Every created component is owned by the root, however deep it sits in the text; nesting
        // only decides its parent.
        component = cls->CreateComponent(root);
        component->SetLoading(true);
        component->SetReading(true);
        try {
            // A rejected name frees the new component before the error is reported, so it does not
            // stay in the root's list.
            component->SetName(text.name);
        } catch (const rtl::Exception& e) {
            Free(component);
            FormReadError(e.Message(), text.line);
        }
    } else {
        component->SetLoading(true);
        component->SetReading(true);
    }
    loaded_.push_back(component);
    // A component directly under the root gets a parent only if it reports HasParent; one nested
    // deeper always gets the enclosing component's child parent.
    if (parent != root || component->HasParent())
        component->SetParentComponent(parent->GetChildParent());
    current_ = &text;
    component->ReadState(*this);
    // The component stays flagged as loading until Loaded runs at the end of ReadRoots.
    component->SetReading(false);
}

void TFormReader::ReadData(TComponent* component)
{
    // The text is taken before children are read, since each ReadComponent points current_ at its
    // child, and put back afterwards so current_ again points at this component's text.
    const TFormObject* text = current_;
    // ReadData works only while ReadRoots or ReadComponent has set current_.
    if (!text)
        throw rtl::EInvalidOperation("ReadState outside of reading a form resource");
    for (const TFormProperty& p : text->props)
        ReadProperty(component, component, p);
    for (const TFormObject& child : text->children)
        ReadComponent(child, component);
    current_ = text;
}

void TFormReader::ReadProperty(TPersistent* instance, TComponent* component, const TFormProperty& prop)
{
    const std::string& path = prop.name;
    // The context names the component, or its class when it is unnamed, plus the path, e.g.
    // "Button1.Font.Size", and starts every error about this property.
    context_ = (component->Name().empty() ? component->ClassName() : component->Name()) + "." + path;
    try {
        ReadPathProperty(instance, component, prop);
    } catch (const rtl::EReadError&) {
        throw;
    } catch (const rtl::Exception& e) {
        FormReadError("Error reading " + context_ + ": " + e.Message(), prop.line);
    }
}

void TFormReader::ReadPathProperty(TPersistent* instance, TComponent* component, const TFormProperty& prop)
{
    const std::string& path = prop.name;
    // Walk the dotted path through owned sub-objects.
    rtl::TPersistent* target = instance;
    std::string_view rest = path;
    size_t dot;
    // Each head before a dot must be an Object, Strings or Collection property with a non-null
    // value: for "Font.Style" the Font object becomes the target and Style is read on it.
    while ((dot = rest.find('.')) != std::string_view::npos) {
        const std::string_view head = rest.substr(0, dot);
        auto* p = dynamic_cast<TPersistent*>(target);
        const TPropInfo* info = p ? p->ClassType()->FindProperty(head) : nullptr;
        if (!info
            || (info->Kind() != TPropKind::Object && info->Kind() != TPropKind::Strings
                && info->Kind() != TPropKind::Collection))
            FormReadError("Error reading " + context_ + ": Property " + std::string(head) + " does not exist",
                prop.line);
        target = std::get<rtl::TPersistent*>(info->Get(*p));
        if (!target)
            FormReadError(
                "Error reading " + context_ + ": Property " + std::string(head) + " is nil", prop.line);
        rest.remove_prefix(dot + 1);
    }
    const std::string last(rest);
    // A trailing "Strings" on a string list, as in "Lines.Strings", replaces all of its lines with
    // the listed strings.
    if (auto* strings = dynamic_cast<rtl::TStrings*>(target); strings && rtl::SameText(last, "Strings")) {
        if (prop.value.type != TFormValue::Type::List)
            FormReadError("Error reading " + context_ + ": Invalid property value", prop.value.line);
        strings->BeginUpdate();
        strings->Clear();
        for (const TFormValue& line : prop.value.list) {
            if (line.type != TFormValue::Type::String)
                FormReadError("Error reading " + context_ + ": Invalid property value", line.line);
            strings->Add(line.text);
        }
        strings->EndUpdate();
        return;
    }
    auto* p = dynamic_cast<TPersistent*>(target);
    const TPropInfo* info = p ? p->ClassType()->FindProperty(last) : nullptr;
    if (info) {
        SetProperty(p, component, *info, path, prop.value);
        return;
    }
    // With no published property of that name, the class's own DefineProperties is asked: the
    // pending name and value sit in fields that DefineProperty and DefineBinaryProperty check, and
    // defined_ tells whether one of them took the value.
    if (p) {
        definingName_ = &last;
        definingValue_ = &prop.value;
        defined_ = false;
        CallDefineProperties(*p);
        definingName_ = nullptr;
        definingValue_ = nullptr;
        if (defined_)
            return;
    }
    FormReadError("Error reading " + context_ + ": Property " + last + " does not exist", prop.line);
}

void TFormReader::SetProperty(TPersistent* instance, TComponent* component, const TPropInfo& info,
    const std::string& path, const TFormValue& v)
{
    // The shared error for a value whose form does not fit the property's kind.
    auto invalid = [&]() { FormReadError("Error reading " + context_ + ": Invalid property value", v.line); };
    using T = TFormValue::Type;
    switch (info.Kind()) {
    case TPropKind::Integer:
        // Integers accept a number or an identifier that the property maps to an ordinal.
        if (v.type == T::Integer)
            info.Set(*instance, v.integer);
        else if (v.type == T::Ident) {
            auto ord = info.OrdinalOfName(v.text);
            if (!ord)
                invalid();
            info.Set(*instance, *ord);
        } else
            invalid();
        break;
    case TPropKind::Boolean:
        // Booleans take only the identifiers True or False, in any case, stored as 1 or 0.
        if (v.type != T::Ident || !(rtl::SameText(v.text, "True") || rtl::SameText(v.text, "False")))
            invalid();
        info.Set(*instance, int64_t { rtl::SameText(v.text, "True") ? 1 : 0 });
        break;
    case TPropKind::Float:
        // A whole number is accepted for a float: 3 becomes 3.0.
        if (v.type == T::Float)
            info.Set(*instance, v.number);
        else if (v.type == T::Integer)
            info.Set(*instance, static_cast<double>(v.integer));
        else
            invalid();
        break;
    case TPropKind::String:
        // Quoted strings and bare identifiers are both stored as text.
        if (v.type == T::String)
            info.Set(*instance, v.text);
        else if (v.type == T::Ident)
            info.Set(*instance, v.text);
        else
            invalid();
        break;
    case TPropKind::Enum: {
        if (v.type != T::Ident)
            invalid();
        auto ord = info.OrdinalOfName(v.text);
        if (!ord)
            invalid();
        info.Set(*instance, *ord);
        break;
    }
    case TPropKind::Set: {
        if (v.type != T::Set)
            invalid();
        // Each member name sets the bit at its ordinal: names with ordinals 0 and 2 give 1 | 4 =
        // 5. Ordinals outside 0..63 do not fit the 64-bit value and are rejected.
        uint64_t bits = 0;
        for (const std::string& m : v.set) {
            auto ord = info.OrdinalOfName(m);
            if (!ord || *ord < 0 || *ord >= 64)
                invalid();
            bits |= uint64_t { 1 } << *ord;
        }
        info.Set(*instance, static_cast<int64_t>(bits));
        break;
    }
    case TPropKind::Reference:
        if (v.type != T::Ident)
            invalid();
        // nil clears the reference at once; any other name waits for the fixup pass, since its
        // component may not exist yet.
        if (rtl::SameText(v.text, "nil"))
            info.Set(*instance, std::monostate {});
        else
            fixups_.push_back(Fixup { instance, &info, v.text, v.line });
        break;
    case TPropKind::Event: {
        if (v.type != T::Ident)
            invalid();
        if (rtl::SameText(v.text, "nil")) {
            info.Set(*instance, std::monostate {});
            break;
        }
        TComponent* root = Root();
        // Handlers are methods published by the root's class and are bound to the root; the method
        // name is recorded on the component so the writer can give it back.
        const TMethodInfo* method = root->ClassType()->FindMethod(v.text);
        if (!method)
            FormReadError("Error reading " + context_ + ": method " + v.text + " not found", v.line);
        info.Set(*instance, method->bind(*root));
        component->SetStreamedEvent(path, v.text);
        break;
    }
    case TPropKind::Collection:
        if (v.type != T::Collection)
            invalid();
        // The collection object belongs to the instance; only its items are replaced.
        ReadCollection(std::get<rtl::TPersistent*>(info.Get(*instance)), v);
        break;
    case TPropKind::Strings: {
        if (v.type != T::List)
            invalid();
        TFormProperty lines { "Strings", v, v.line };
        // The property's current value must be a string list, whose lines are then replaced.
        auto* strings = dynamic_cast<rtl::TStrings*>(std::get<rtl::TPersistent*>(info.Get(*instance)));
        if (!strings)
            invalid();
        strings->BeginUpdate();
        strings->Clear();
        for (const TFormValue& line : v.list) {
            if (line.type != T::String)
                invalid();
            strings->Add(line.text);
        }
        strings->EndUpdate();
        break;
    }
    // An object property has no value of its own; its members arrive as dotted names instead.
    case TPropKind::Object:
        invalid();
    }
}

void TFormReader::ReadCollection(rtl::TPersistent* target, const TFormValue& value)
{
    auto* collection = dynamic_cast<TCollection*>(target);
    if (!collection)
        FormReadError("Error reading " + context_ + ": Invalid property value", value.line);
    const std::string saved = context_;
    // The update bracket turns the Clear and every Add into one Update when the guard ends it.
    collection->BeginUpdate();
    {
        rtl::ScopeExit endUpdate([&] { collection->EndUpdate(); });
        collection->Clear();
        for (const TFormItem& item : value.items) {
            TCollectionItem* it = collection->Add();
            for (const TFormProperty& p : item.props) {
                // Errors name the item by its index, e.g. "ListView1.Columns[0].Width". Item
                // properties are read with the root as their component, so event names bound in
                // items are recorded on the root.
                context_ = saved + "[" + std::to_string(it->Index()) + "]." + p.name;
                // An item's owned sub-objects are written as dotted names (Picture.Data).
                ReadPathProperty(it, Root(), p);
            }
        }
    }
    // Restored so errors for the component's later properties do not carry an item's context.
    context_ = saved;
}

void TFormReader::DefineProperty(
    const std::string& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    // Only the first definition whose name matches the pending one, ignoring case, and that has a
    // reader takes the value; with nothing pending every call is ignored.
    if (!definingName_ || defined_ || !rtl::SameText(name, *definingName_) || !readData)
        return;
    defined_ = true;
    rtl::TMemoryStream stream;
    // The parsed value is re-encoded in the binary value format, so readData makes the same
    // TReader calls whatever format the resource was written in.
    ToBinary(*definingValue_, stream);
    rtl::TReader reader(stream);
    try {
        readData(reader);
    } catch (const rtl::Exception& e) {
        FormReadError("Error reading " + context_ + ": " + e.Message(), definingValue_->line);
    }
}

void TFormReader::DefineBinaryProperty(
    const std::string& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (!definingName_ || defined_ || !rtl::SameText(name, *definingName_) || !readData)
        return;
    // A binary definition needs a binary value; the stream then holds exactly its bytes from
    // position 0, and stays empty for an empty value.
    if (definingValue_->type != TFormValue::Type::Binary)
        FormReadError("Error reading " + context_ + ": Invalid property value", definingValue_->line);
    defined_ = true;
    rtl::TMemoryStream stream;
    if (!definingValue_->binary.empty())
        stream.Write(definingValue_->binary.data(), static_cast<int64_t>(definingValue_->binary.size()));
    stream.Seek(0, rtl::TSeekOrigin::soBeginning);
    try {
        readData(stream);
    } catch (const rtl::Exception& e) {
        FormReadError("Error reading " + context_ + ": " + e.Message(), definingValue_->line);
    }
}

// ---- writing ----------------------------------------------------------------------------------

TFormWriter::TFormWriter(TComponent* root)
{
    SetRoot(root);
}

TFormObject TFormWriter::WriteRoot()
{
    return WriteComponent(Root());
}

TFormObject TFormWriter::WriteComponent(TComponent* component)
{
    TFormObject obj;
    obj.name = component->Name();
    obj.className = component->ClassName();
    // Properties come first, then the children GetChildren reports for the root; components styled
    // as sub-components are not written as children.
    WriteProperties(component, component, "", obj.props);
    component->GetChildren(
        [&](TComponent* child) {
            if (!child->ComponentStyle().Contains(csSubComponent))
                obj.children.push_back(WriteComponent(child));
        },
        Root());
    return obj;
}

void TFormWriter::WriteProperties(
    TPersistent* instance, TComponent* component, const std::string& prefix, std::vector<TFormProperty>& out)
{
    using T = TFormValue::Type;
    for (const TPropInfo* info : instance->ClassType()->Properties()) {
        // The component's own name goes in the object header, not among its properties.
        if (prefix.empty() && instance == component && rtl::SameText(info->Name(), "Name"))
            continue;
        if (!info->IsStored(*instance))
            continue;
        const std::string path = JoinPath(prefix, info->Name());
        const TPropValue value = info->Get(*instance);
        TFormProperty p;
        p.name = path;
        switch (info->Kind()) {
        // Sub-objects are flattened into the same list under dotted names such as Font.Size, the
        // form ReadPathProperty walks back into; a null sub-object writes nothing.
        case TPropKind::Object:
            if (auto* sub = dynamic_cast<TPersistent*>(std::get<rtl::TPersistent*>(value)))
                WriteProperties(sub, component, path, out);
            continue;
        case TPropKind::Strings: {
            auto* strings = dynamic_cast<rtl::TStrings*>(std::get<rtl::TPersistent*>(value));
            // A missing or empty list writes nothing, so reading the text leaves such a list
            // untouched.
            if (!strings || strings->Count() == 0)
                continue;
            p.name = path + ".Strings";
            p.value.type = T::List;
            for (int i = 0; i < strings->Count(); ++i) {
                TFormValue line;
                line.type = T::String;
                line.text = strings->Strings(i);
                p.value.list.push_back(std::move(line));
            }
            out.push_back(std::move(p));
            // A string list that is also a persistent of ours streams values of its own after
            // its lines (the reader finds them the same way, as "Path.Name").
            if (auto* own = dynamic_cast<TPersistent*>(strings)) {
                // The enclosing define state is saved and restored so that, once the nested call
                // ends, writing goes back to the outer list and prefix.
                std::vector<TFormProperty>* savedOut = defined_;
                const std::string savedPrefix = definePrefix_;
                defined_ = &out;
                definePrefix_ = path;
                CallDefineProperties(*own);
                defined_ = savedOut;
                definePrefix_ = savedPrefix;
            }
            continue;
        }
        case TPropKind::Collection: {
            auto* collection = dynamic_cast<TCollection*>(std::get<rtl::TPersistent*>(value));
            // Each item's properties are written with an empty prefix into an entry of its own.
            if (!collection || collection->Count() == 0)
                continue;
            p.value.type = T::Collection;
            for (int i = 0; i < collection->Count(); ++i) {
                TFormItem item;
                WriteProperties(collection->Items(i), component, "", item.props);
                p.value.items.push_back(std::move(item));
            }
            break;
        }
        case TPropKind::Event: {
            // An event is written only when a method name was recorded while reading; a handler
            // assigned in code has no name to write.
            const std::string* method = component->StreamedEvent(path);
            if (info->IsDefaultValue(*instance) || !method)
                continue;
            p.value.type = T::Ident;
            p.value.text = *method;
            break;
        }
        case TPropKind::Reference: {
            auto* target = dynamic_cast<TComponent*>(std::get<rtl::TPersistent*>(value));
            // An unnamed target has no name to write and is left out.
            if (!target || target->Name().empty())
                continue;
            p.value.type = T::Ident;
            // Components owned by this root, and the root itself, are written by bare name; others
            // as "Owner.Name", or bare when they have no owner.
            p.value.text = target->Owner() == Root() || target == Root()
                ? target->Name()
                : (target->Owner() ? target->Owner()->Name() + "." : std::string()) + target->Name();
            break;
        }
        default:
            // Plain values equal to their default are left out.
            if (info->IsDefaultValue(*instance))
                continue;
            switch (info->Kind()) {
            case TPropKind::Integer: {
                const int64_t i = std::get<int64_t>(value);
                // An integer value that has a name is written as that identifier, which
                // SetProperty maps back to the number.
                const std::string ident = info->NameOfOrdinal(i);
                if (!ident.empty()) {
                    p.value.type = T::Ident;
                    p.value.text = ident;
                } else {
                    p.value.integer = i;
                }
                break;
            }
            case TPropKind::Boolean:
                p.value.type = T::Ident;
                p.value.text = std::get<int64_t>(value) ? "True" : "False";
                break;
            case TPropKind::Enum:
                p.value.type = T::Ident;
                p.value.text = info->NameOfOrdinal(std::get<int64_t>(value));
                break;
            case TPropKind::Set: {
                p.value.type = T::Set;
                const auto bits = static_cast<uint64_t>(std::get<int64_t>(value));
                // Bit i maps to the i-th enum name: bits 5 with names a, b, c give [a, c]; bits at
                // or above the name count are dropped.
                for (size_t i = 0; i < info->EnumNames().size(); ++i)
                    if (bits & (uint64_t { 1 } << i))
                        p.value.set.emplace_back(info->EnumNames()[i]);
                break;
            }
            case TPropKind::Float:
                p.value.type = T::Float;
                p.value.number = std::get<double>(value);
                break;
            case TPropKind::String:
                p.value.type = T::String;
                p.value.text = std::get<std::string>(value);
                break;
            default:
                continue;
            }
        }
        out.push_back(std::move(p));
    }
    // Values of the class's own, after the published ones.
    std::vector<TFormProperty>* savedOut = defined_;
    // Saved so a nested WriteProperties returns its caller's list and prefix when it ends.
    const std::string savedPrefix = definePrefix_;
    defined_ = &out;
    definePrefix_ = prefix;
    CallDefineProperties(*instance);
    defined_ = savedOut;
    definePrefix_ = savedPrefix;
}

void TFormWriter::DefineProperty(
    const std::string& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    // Defined values are collected only while WriteProperties has set a target list, and only when
    // the class reports that it has data.
    if (!defined_ || !hasData || !writeData)
        return;
    rtl::TMemoryStream stream;
    rtl::TWriter writer(stream);
    // The callback writes binary values, which are decoded back into one TFormValue, so only the
    // first value it writes reaches the text.
    writeData(writer);
    stream.Seek(0, rtl::TSeekOrigin::soBeginning);
    rtl::TReader reader(stream);
    TFormProperty p;
    p.name = JoinPath(definePrefix_, name);
    p.value = ReadFormValue(reader);
    defined_->push_back(std::move(p));
}

void TFormWriter::DefineBinaryProperty(
    const std::string& name, const TStreamProc&, const TStreamProc& writeData, bool hasData)
{
    if (!defined_ || !hasData || !writeData)
        return;
    rtl::TMemoryStream stream;
    writeData(stream);
    TFormProperty p;
    p.name = JoinPath(definePrefix_, name);
    p.value.type = TFormValue::Type::Binary;
    p.value.binary = stream.Bytes();
    // The bytes are trimmed to the stream's Size so that only what was written is kept.
    p.value.binary.resize(static_cast<size_t>(stream.Size()));
    defined_->push_back(std::move(p));
}

// ---- resources --------------------------------------------------------------------------------

void ReadComponentResText(TComponent* root, std::string_view text)
{
    // The text is parsed as a whole and then read as a single resource.
    const TFormObject tree = ParseFormText(text);
    TFormReader reader(root);
    reader.ReadRoot(tree);
}

std::string WriteComponentResText(TComponent* root)
{
    TFormWriter writer(root);
    return FormatFormText(writer.WriteRoot());
}

void SetFormResourceDir(std::string dir)
{
    std::lock_guard guard(Store().lock);
    Store().dir = std::move(dir);
}

const std::string& FormResourceDir()
{
    return Store().dir;
}

void RegisterFormResource(const std::string& className, std::string text)
{
    std::lock_guard guard(Store().lock);
    // Registering a class name again replaces its text.
    Store().texts[className] = std::move(text);
}

void UnregisterFormResource(const std::string& className)
{
    std::lock_guard guard(Store().lock);
    Store().texts.erase(className);
}

std::optional<std::string> FindFormResource(const std::string& className)
{
    std::lock_guard guard(Store().lock);
    // Registered text is found first; otherwise dir/ClassName.dfm is read whole, and a missing
    // directory setting or an unreadable file gives nullopt. The lock stays held through the file
    // read.
    auto it = Store().texts.find(className);
    if (it != Store().texts.end())
        return it->second;
    if (Store().dir.empty())
        return std::nullopt;
    std::ifstream file(Store().dir + "/" + className + ".dfm", std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream buf;
    buf << file.rdbuf();
    return buf.str();
}

bool InitInheritedComponent(TComponent* root)
{
    std::vector<TClass> chain;
    // The chain runs from the root's class up to the top; walking it backwards reads base
    // resources first, e.g. TForm before TForm1, so derived text overrides and extends them.
    for (TClass c = root->ClassType(); c; c = c->ClassParent())
        chain.push_back(c);
    std::vector<TFormObject> texts;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (std::optional<std::string> text = FindFormResource((*it)->ClassName()))
            texts.push_back(ParseFormText(*text));
    // With no resource for any class in the chain, the root is left untouched and false is
    // returned.
    if (texts.empty())
        return false;
    TFormReader reader(root);
    reader.ReadRoots(texts);
    return true;
}

} // namespace vcl
