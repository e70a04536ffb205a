#pragma once

// Small routines of the look-and-feel library: locale texts, character positions in UTF-8 text,
// integer helpers, naming of components, and memory and buffer access. All pure or confined to
// their arguments; user-interface thread only where they touch components.

#include "lookandfeel/cxEventHandlers.h"
#include "lookandfeel/cxGeometry.h"
#include "platform/rtl/List.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Component.h"
#include "platform/base/LocaleInfo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lookandfeel {

// The locale's text for the information type, or defaultValue when there is none.
std::string cxGetLocaleInfo(win::LCID locale, win::LCTYPE type, const std::string& defaultValue);

// Positions are 1-based byte indexes into UTF-8 text. The byte length of the character at index
// (0 outside the text); the index of the next and of the previous character.
int cxStrCharLength(const std::string& s, int index);
int cxNextCharPos(const std::string& s, int index);
int cxPrevCharPos(const std::string& s, int index);

// a div b, plus 1 when the remainder is not 0; 0 when b is 0.
int RoundDiv(int a, int b);
TSize Size(int width, int height);
void SwapIntegers(int& a, int& b);
// The floor of (a + b) / 2.
int GetRangeCenter(int a, int b);
// 1 for 0 and above, -1 below.
int cxSign(double value);
// The byte of two hexadecimal digits ("0".."9", letters in either case); EConvertError for
// anything else.
uint8_t HexToByte(const std::string& hex);
bool StreamsEqual(const rtl::TMemoryStream& a, const rtl::TMemoryStream& b);
// Opens the address with the desktop's opener (maximised where that means anything).
void OpenWebPage(const std::string& address);
// Every "/" replaced by "\".
std::string GetCorrectPath(const std::string& path);
// The destination gets the source's count and items.
void CopyList(const rtl::TList& source, rtl::TList& destination);
bool EqualMethods(const TcxEventHandler& a, const TcxEventHandler& b);
void CallNotify(const rtl::TNotifyEvent& event, rtl::TObject* sender);
// The class or one of its ancestors has exactly this name.
bool ClassInheritsFrom(vcl::TClass cls, const std::string& className);
vcl::TPersistent* GetPersistentOwner(const vcl::TPersistent* persistent);
// The name of the object's first published sub-object property declared with exactly the
// sub-object's class; empty when there is none.
std::string GetSubobjectName(const vcl::TPersistent* object, const vcl::TPersistent* subobject);
// Clears the strings and adds the caption of every value from minValue to maxValue, with the value
// as the object, leaving out empty captions.
void FillStringsWithEnumTypeValues(
    rtl::TStrings& strings, int minValue, int maxValue, const std::function<std::string(int)>& caption);
// The value FillStringsWithEnumTypeValues stored as the object of a line.
int EnumValueOfObject(const rtl::TObject* object);

// name (or name + "1" as a base name), numbered on while the component's owner has a component of
// that name.
std::string GetValidName(const vcl::TComponent* component, const std::string& name, bool isBaseName = false);
// The owner component's name, a base taken from the field name (letters, digits and "_") or from
// the component's class name (prefixToCut or a leading "T" cut off), and a number, such that no
// other component of ownerForm has that name (case ignored).
std::string CreateUniqueName(const vcl::TComponent* ownerForm, const vcl::TComponent* ownerComponent,
    const vcl::TComponent* component, const std::string& prefixToCut, const std::string& fieldName);
// Renames the components of owner whose names start with oldName (case ignored) and are longer:
// oldName becomes newName. A component that refuses its new name keeps its old one. Nothing
// happens when the caller is an ancestor being inherited.
void RenameComponents(const vcl::TComponent* caller, const vcl::TComponent* owner, const std::string& newName,
    const std::string& oldName, int count, const std::function<vcl::TComponent*(int)>& getComponent);

// Memory and buffers.
void cxZeroMemory(void* destination, int count);
// A zero-filled block, freed with cxFreeMem; nullptr for a count below 1.
void* cxAllocMem(int count);
void cxFreeMem(void* block);
void cxCopyData(const void* source, void* destination, int count);
// An offset counts only when it is positive.
void cxCopyData(const void* source, void* destination, int sourceOffset, int count, int destinationOffset);
uint8_t ReadByte(const void* buffer, int offset = 0);
uint16_t ReadWord(const void* buffer, int offset = 0);
int32_t ReadInteger(const void* buffer, int offset = 0);
// Stored as a 16-bit value.
bool ReadBoolean(const void* buffer, int offset = 0);
void WriteByte(void* buffer, uint8_t value, int offset = 0);
void WriteWord(void* buffer, uint16_t value, int offset = 0);
void WriteInteger(void* buffer, int32_t value, int offset = 0);
void WriteBoolean(void* buffer, bool value, int offset = 0);

} // namespace lookandfeel
