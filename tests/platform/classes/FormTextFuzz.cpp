// Any text either parses or raises a read error; what parses formats to text that parses to the
// same tree.
#include "platform/rtl/Exceptions.h"
#include "platform/classes/FormText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Declared ahead because SameProps and SameValue call each other for nested collections.
bool SameValue(const vcl::TFormValue& a, const vcl::TFormValue& b);

// Properties must match in count, order, names and values.
bool SameProps(const std::vector<vcl::TFormProperty>& a, const std::vector<vcl::TFormProperty>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || !SameValue(a[i].value, b[i].value))
            return false;
    return true;
}

bool SameValue(const vcl::TFormValue& a, const vcl::TFormValue& b)
{
    using T = vcl::TFormValue::Type;
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case T::Integer:
        return a.integer == b.integer;
    case T::Float:
        // NaN never equals itself, so two NaNs are treated as equal; any other mismatch fails.
        return a.number == b.number || (a.number != a.number && b.number != b.number);
    case T::String:
    case T::Ident:
        return a.text == b.text;
    case T::Set:
        return a.set == b.set;
    case T::Binary:
        return a.binary == b.binary;
    case T::List:
        if (a.list.size() != b.list.size())
            return false;
        for (size_t i = 0; i < a.list.size(); ++i)
            if (!SameValue(a.list[i], b.list[i]))
                return false;
        return true;
    case T::Collection:
        if (a.items.size() != b.items.size())
            return false;
        for (size_t i = 0; i < a.items.size(); ++i)
            if (!SameProps(a.items[i].props, b.items[i].props))
                return false;
        return true;
    }
    // Reached only for a type the switch does not list.
    return false;
}

bool SameObject(const vcl::TFormObject& a, const vcl::TFormObject& b)
{
    // Objects match when their names, classes, inherited flag, properties and children all match,
    // with children compared recursively in order.
    if (a.name != b.name || a.className != b.className || a.inherited != b.inherited
        || a.children.size() != b.children.size() || !SameProps(a.props, b.props))
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameObject(a.children[i], b.children[i]))
            return false;
    return true;
}

} // namespace

// Called by libFuzzer with each input; it always returns 0 and signals failure by aborting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vcl::TFormObject root;
    try {
        // Input that the parser rejects with a read error ends the run normally.
        root = vcl::ParseFormText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const rtl::EReadError&) {
        return 0;
    }
    // Formatting and then reparsing must give an equal tree; any other outcome aborts, so the
    // fuzzer reports the input.
    const std::string text = vcl::FormatFormText(root);
    vcl::TFormObject again;
    try {
        again = vcl::ParseFormText(text);
    } catch (const rtl::EReadError&) {
        std::abort(); // we wrote text we cannot read back
    }
    if (!SameObject(root, again))
        std::abort();
    return 0;
}
