#pragma once

// The lists' answer to an index outside them, the same from every list control.

#include "platform/rtl/Exceptions.h"

#include <string>

namespace vcl {

[[noreturn]] inline void ThrowListIndexError(int index)
{
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace vcl
