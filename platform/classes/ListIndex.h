#pragma once

// The lists' answer to an index outside them, the same from every list control.

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace vcl {

[[noreturn]] inline void ThrowListIndexError(int index)
{
    throw rtl::EListError(rtl::Format(rtl::msg::ListIndexError, { index }));
}

} // namespace vcl
