#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of a form resource as a tree: objects with their properties in file order and their
// nested objects.
//
//     object Form1: TForm1
//       Caption = 'Settings'#13#10'file'
//       Font.Name = 'Tahoma'
//       Anchors = [akLeft, akTop]
//       Picture.Data = {0A0B0C}
//       Items.Strings = ('one' 'two')
//       Columns = <item Width = 10 end>
//       object Button1: TButton
//       end
//     end
//
// ParseFormText raises rtl::EReadError "<what> on line <n>" for text it cannot read; every value
// keeps the line it came from, so later errors name it too.
namespace vcl {

struct TFormProperty;

struct TFormItem {
    std::vector<TFormProperty> props;
    int line = 0;
};

struct TFormValue {
    enum class Type { Integer, Float, String, Ident, Set, Binary, List, Collection };
    Type type = Type::Integer;
    int64_t integer = 0;
    double number = 0;
    std::string text; // String, Ident
    std::vector<std::string> set;
    std::vector<uint8_t> binary;
    std::vector<TFormValue> list;
    std::vector<TFormItem> items;
    int line = 0;
};

struct TFormProperty {
    std::string name; // may be a path: "Font.Name"
    TFormValue value;
    int line = 0;
};

struct TFormObject {
    std::string name;
    std::string className;
    bool inherited = false; // "inherited Name: TClass": the component already exists
    std::vector<TFormProperty> props;
    std::vector<TFormObject> children;
    int line = 0;
};

TFormObject ParseFormText(std::string_view text);
std::string FormatFormText(const TFormObject& root);

// "<message> on line <n>", as an rtl::EReadError.
[[noreturn]] void FormReadError(const std::string& message, int line);

} // namespace vcl
