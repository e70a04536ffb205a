/*
 * Formats the index into the list-bounds message and raises EListError.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Format.h"

namespace rtl {

void ThrowListIndexError(int64_t index)
{
    throw EListError(Format(msg::ListIndexError, { index }));
}

} // namespace rtl
