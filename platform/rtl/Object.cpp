/*
 * Names every framework object's class from run-time type information and gives TPersistent its
 * fallback copy path: Assign hands the work to the source's AssignTo, whose base version raises.
 */
#include "platform/rtl/Object.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace rtl {

std::string TObject::ClassName() const
{
    // typeid on *this names the most derived class.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name is used; the unique_ptr frees the demangler's buffer.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colon = name.rfind("::");
    // "rtl::TStringList" gives "TStringList".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void TPersistent::Assign(const TPersistent* source)
{
    if (!source)
        throw EConvertError(Format(msg::AssignError, { "nil", ClassName() }));
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    // Reached on the source when neither class knows the other.
    throw EConvertError(Format(msg::AssignError, { ClassName(), dest->ClassName() }));
}

} // namespace rtl
