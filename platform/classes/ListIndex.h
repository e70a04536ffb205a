#pragma once

// The lists' answer to an index outside them, the same from every list control.

#include "platform/rtl/Exceptions.h"

namespace vcl {

using rtl::ThrowListIndexError;

} // namespace vcl
