#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassInfo.h"

#include <initializer_list>
#include <string_view>

// The classes that form resources may name. Registering a class twice is harmless; two different
// classes of one name raise EFilerError "A class named X already exists". Nothing registers the
// framework's classes behind a program's back, so that a program links only the classes it uses:
// whoever reads a form registers the classes the form names (the units offer Register...Classes
// helpers), and a form naming an unregistered class fails to read with "Class X not found".
namespace vcl {

class EFilerError : public rtl::EStreamError {
public:
    using rtl::EStreamError::EStreamError;
};

class EClassNotFound : public EFilerError {
public:
    using EFilerError::EFilerError;
};

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
// The registered class of that name (case-insensitive), or nullptr.
TClass GetClass(std::string_view name);
// As GetClass, but raises EClassNotFound "Class X not found".
TClass FindClass(std::string_view name);

} // namespace vcl
