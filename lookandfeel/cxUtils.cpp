/*
 * Implements small free functions: locale-text lookup, 1-based byte positions in UTF-8 text built
 * on the rtl character stepping, integer rounding, component naming checked against an owner's
 * components, and raw byte copying. Component names are built in two steps: a candidate is formed
 * from a stem and a number, and the number is raised while another component holds that name. Each
 * loop has a bound tied to the component count. The Read and Write accessors all go through the
 * offset form of cxCopyData, so they share its handling of null pointers and non-positive offsets.
 */
#include "lookandfeel/cxUtils.h"

#include "platform/rtl/CharClass.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/Shell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lookandfeel {

// GetLocaleInfoA is called twice. With a zero buffer it returns the size needed, including the
// terminating zero, and then it fills the buffer. A result of 0 (failure) or 1 (only the
// terminator) gives defaultValue. Example: a two-letter text needs size 3, so the string is built
// with 3 bytes and cut back to 2.
std::string cxGetLocaleInfo(win::LCID locale, win::LCTYPE type, const std::string& defaultValue)
{
    const int size = win::GetLocaleInfoA(locale, type, nullptr, 0);
    if (size <= 1)
        return defaultValue;
    std::string text(static_cast<size_t>(size), '\0');
    if (win::GetLocaleInfoA(locale, type, text.data(), size) <= 1)
        return defaultValue;
    text.resize(static_cast<size_t>(size - 1));
    return text;
}

int cxStrCharLength(const std::string& s, int index)
{
    // Anything outside 1..size gives 0, including every index into an empty string;
    // rtl::CharLength gets the 0-based offset.
    if (index < 1 || index > static_cast<int>(s.size()))
        return 0;
    return static_cast<int>(rtl::CharLength(s, static_cast<size_t>(index - 1)));
}

int cxNextCharPos(const std::string& s, int index)
{
    // Out-of-range indexes are clamped: below 1 gives 1, and past the end gives size + 1, the
    // position just after the text.
    if (index < 1)
        return 1;
    if (index > static_cast<int>(s.size()))
        return static_cast<int>(s.size()) + 1;
    return static_cast<int>(rtl::CharNext(s, static_cast<size_t>(index - 1))) + 1;
}

int cxPrevCharPos(const std::string& s, int index)
{
    if (index <= 1)
        return 1;
    // Clamping to the size lets an index past the end step back to the start of the last
    // character.
    const size_t pos = std::min(static_cast<size_t>(index - 1), s.size());
    return static_cast<int>(rtl::CharPrev(s, pos)) + 1;
}

int RoundDiv(int a, int b)
{
    if (b == 0)
        return 0;
    // Example: 7 and 2 give 3 + 1 = 4; 6 and 2 give 3.
    return a / b + (a % b != 0 ? 1 : 0);
}

TSize Size(int width, int height)
{
    return { width, height };
}

void SwapIntegers(int& a, int& b)
{
    std::swap(a, b);
}

int GetRangeCenter(int a, int b)
{
    // The sum is taken in 64 bits so two large ints cannot overflow it, and a negative odd sum
    // rounds down: -1 and -2 give -((3 + 1) / 2) = -2.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

int cxSign(double value)
{
    return value >= 0 ? 1 : -1;
}

uint8_t HexToByte(const std::string& hex)
{
    // A string of any length other than 2 makes both digits -1 and so throws. Example: "1F" gives
    // 1 * 16 + 15 = 31.
    const int high = hex.size() == 2 ? rtl::HexDigitValue(hex[0]) : -1;
    const int low = hex.size() == 2 ? rtl::HexDigitValue(hex[1]) : -1;
    if (high < 0 || low < 0)
        throw rtl::EConvertError("'" + hex + "' is not a hexadecimal byte");
    return static_cast<uint8_t>(high * 16 + low);
}

bool StreamsEqual(const rtl::TMemoryStream& a, const rtl::TMemoryStream& b)
{
    return a.Bytes() == b.Bytes();
}

void OpenWebPage(const std::string& address)
{
    win::ShellExecuteA(win::HWND(), "OPEN", address.c_str(), nullptr, nullptr, win::SW_SHOWMAXIMIZED);
}

std::string GetCorrectPath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

void CopyList(const rtl::TList& source, rtl::TList& destination)
{
    // The destination is resized first, so SetItems always writes an existing slot and any extra
    // old items are dropped.
    destination.SetCount(source.Count());
    for (int i = 0; i < source.Count(); ++i)
        destination.SetItems(i, source.Items(i));
}

bool EqualMethods(const TcxEventHandler& a, const TcxEventHandler& b)
{
    return a == b;
}

void CallNotify(const rtl::TNotifyEvent& event, rtl::TObject* sender)
{
    if (event)
        event(sender);
}

bool ClassInheritsFrom(vcl::TClass cls, const std::string& className)
{
    return cls && cls->InheritsFrom(std::string_view(className));
}

vcl::TPersistent* GetPersistentOwner(const vcl::TPersistent* persistent)
{
    return persistent ? persistent->GetOwner() : nullptr;
}

std::string GetSubobjectName(const vcl::TPersistent* object, const vcl::TPersistent* subobject)
{
    if (!object || !subobject)
        return {};
    // Only Object and Reference properties are checked, in the order Properties() lists them.
    for (const vcl::TPropInfo* prop : object->ClassType()->Properties())
        if ((prop->Kind() == vcl::TPropKind::Object || prop->Kind() == vcl::TPropKind::Reference)
            && prop->PropClass() == subobject->ClassType())
            return prop->Name();
    return {};
}

void FillStringsWithEnumTypeValues(
    rtl::TStrings& strings, int minValue, int maxValue, const std::function<std::string(int)>& caption)
{
    strings.BeginUpdate();
    // ScopeExit pairs BeginUpdate with EndUpdate even when caption throws, so the list is not left
    // in update mode.
    rtl::ScopeExit endUpdate([&] { strings.EndUpdate(); });
    strings.Clear();
    for (int value = minValue; value <= maxValue; ++value) {
        std::string text = caption(value);
        if (!text.empty())
            strings.AddObject(
                std::move(text), reinterpret_cast<rtl::TObject*>(static_cast<intptr_t>(value)));
    }
}

int EnumValueOfObject(const rtl::TObject* object)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(object));
}

std::string GetValidName(const vcl::TComponent* component, const std::string& name, bool isBaseName)
{
    // A base name starts numbering at 1, so its first candidate is already name + "1"; otherwise
    // the bare name is tried first. Example: with name Button, an owner holding Button and
    // Button1, and isBaseName false, the tries are Button, Button1 and then Button2, which is
    // returned.
    int number = isBaseName ? 1 : 0;
    auto make = [&] { return number == 0 ? name : name + std::to_string(number); };
    std::string result = make();
    const vcl::TComponent* owner = component ? component->Owner() : nullptr;
    if (!owner)
        return result;
    // Each taken number belongs to one of the owner's components, so this ends.
    for (int tries = 0; tries <= owner->ComponentCount() && owner->FindComponent(result); ++tries) {
        ++number;
        result = make();
    }
    return result;
}

namespace {

bool StartsWithText(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && rtl::SameText(std::string_view(s).substr(0, prefix.size()), prefix);
}

std::string CleanedFieldName(const std::string& field)
{
    std::string base;
    for (size_t pos = 0; pos < field.size();) {
        const size_t next = rtl::CharNext(field, pos);
        const unsigned char c = static_cast<unsigned char>(field[pos]);
        // The test next == pos + 1 keeps only one-byte characters, so each multi-byte UTF-8
        // character is dropped whole; isalnum gets an unsigned char to stay inside its defined
        // input range.
        if (next == pos + 1 && (std::isalnum(c) || c == '_'))
            base += field[pos];
        // std::max makes the loop advance at least one byte even if CharNext does not move.
        pos = std::max(next, pos + 1);
    }
    return base;
}

bool NameTakenByOther(const vcl::TComponent* form, const vcl::TComponent* component, const std::string& name)
{
    if (!form)
        return false;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        const vcl::TComponent* c = form->Components(i);
        // The component itself is skipped, so a component may keep a name it already has; the
        // comparison ignores case.
        if (c != component && rtl::SameText(c->Name(), name))
            return true;
    }
    return false;
}

} // namespace

std::string CreateUniqueName(const vcl::TComponent* ownerForm, const vcl::TComponent* ownerComponent,
    const vcl::TComponent* component, const std::string& prefixToCut, const std::string& fieldName)
{
    std::string base = CleanedFieldName(fieldName);
    // Example: class TcxButton with prefixToCut "Tcx" gives Button, and with an empty prefixToCut
    // the leading T is cut, giving cxButton.
    if (base.empty() || std::isdigit(static_cast<unsigned char>(base[0]))) {
        base = component ? component->ClassName() : std::string();
        if (!prefixToCut.empty() && StartsWithText(base, prefixToCut))
            base.erase(0, prefixToCut.size());
        else if (!base.empty() && (base[0] == 'T' || base[0] == 't'))
            base.erase(0, 1);
    }
    const std::string stem = (ownerComponent ? ownerComponent->Name() : std::string()) + base;
    // An empty field name starts numbering at 1. Example: owner Grid1 and base Button with no
    // field name try Grid1Button1 first, then Grid1Button2, and so on.
    int number = fieldName.empty() ? 1 : 0;
    auto make = [&] { return number == 0 ? stem : stem + std::to_string(number); };
    std::string result = make();
    // With no form the limit is 0, which still allows one check, and NameTakenByOther answers
    // false for it.
    const int limit = ownerForm ? ownerForm->ComponentCount() + 1 : 0;
    for (int tries = 0; tries <= limit && NameTakenByOther(ownerForm, component, result); ++tries) {
        ++number;
        result = make();
    }
    return result;
}

void RenameComponents(const vcl::TComponent* caller, const vcl::TComponent* owner, const std::string& newName,
    const std::string& oldName, int count, const std::function<vcl::TComponent*(int)>& getComponent)
{
    if (caller && caller->ComponentState().Contains(vcl::csAncestor))
        return;
    for (int i = 0; i < count; ++i) {
        vcl::TComponent* c = getComponent(i);
        if (!c || c->Owner() != owner)
            continue;
        const std::string& name = c->Name();
        // The name must be strictly longer than oldName, so a component named exactly oldName is
        // skipped. Example: with oldName Grid1 and newName Grid2, a component named Grid1Column3
        // becomes Grid2Column3.
        if (name.size() > oldName.size() && StartsWithText(name, oldName)) {
            try {
                c->SetName(newName + name.substr(oldName.size()));
            } catch (const rtl::Exception&) {
                // A name already taken or invalid: the component keeps its old one.
            }
        }
    }
}

void cxZeroMemory(void* destination, int count)
{
    if (destination && count > 0)
        std::memset(destination, 0, static_cast<size_t>(count));
}

void* cxAllocMem(int count)
{
    // calloc both allocates and zero-fills; a count of 0 or below returns nullptr without calling
    // it.
    return count > 0 ? std::calloc(static_cast<size_t>(count), 1) : nullptr;
}

void cxFreeMem(void* block)
{
    std::free(block);
}

void cxCopyData(const void* source, void* destination, int count)
{
    // memmove allows the source and destination to overlap; null pointers or a count below 1 copy
    // nothing.
    if (source && destination && count > 0)
        std::memmove(destination, source, static_cast<size_t>(count));
}

void cxCopyData(const void* source, void* destination, int sourceOffset, int count, int destinationOffset)
{
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    if (sourceOffset > 0)
        from += sourceOffset;
    if (destinationOffset > 0)
        to += destinationOffset;
    cxCopyData(from, to, count);
}

uint8_t ReadByte(const void* buffer, int offset)
{
    uint8_t v;
    // Copying bytes instead of dereferencing a cast pointer allows any alignment; values come in
    // the machine's own byte order.
    cxCopyData(buffer, &v, offset, 1, 0);
    return v;
}

uint16_t ReadWord(const void* buffer, int offset)
{
    uint16_t v;
    cxCopyData(buffer, &v, offset, 2, 0);
    return v;
}

int32_t ReadInteger(const void* buffer, int offset)
{
    int32_t v;
    cxCopyData(buffer, &v, offset, 4, 0);
    return v;
}

bool ReadBoolean(const void* buffer, int offset)
{
    // Two bytes are read, so a non-zero bit in either byte counts as true.
    return ReadWord(buffer, offset) != 0;
}

void WriteByte(void* buffer, uint8_t value, int offset)
{
    cxCopyData(&value, buffer, 0, 1, offset);
}

void WriteWord(void* buffer, uint16_t value, int offset)
{
    cxCopyData(&value, buffer, 0, 2, offset);
}

void WriteInteger(void* buffer, int32_t value, int offset)
{
    cxCopyData(&value, buffer, 0, 4, offset);
}

void WriteBoolean(void* buffer, bool value, int offset)
{
    WriteWord(buffer, value ? 1 : 0, offset);
}

} // namespace lookandfeel
