/*
 * Checks at compile time that a window handle fits into one message parameter.
 */
#include "platform/base/Types.h"

static_assert(sizeof(win::HWND) == sizeof(uintptr_t), "handles travel through WPARAM and LPARAM");
