#include "platform/rtl/Exceptions.h"

// The exception classes are header-only; this unit anchors the library.
namespace rtl {
} // namespace rtl
