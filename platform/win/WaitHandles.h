#pragma once

// The message queue's wait on kernel objects (events, threads, wrapped descriptors) given as
// handles. Apart from MessageQueue.h so that its callers passing no descriptors (0, nullptr) are
// not ambiguous there.

#include "platform/base/Synch.h"

namespace win {

// Waits for one of the handles (any of them; waitAll is not supported) or for input of the kinds
// in wakeMask: WAIT_OBJECT_0 + i for handle i, WAIT_OBJECT_0 + count for input, WAIT_TIMEOUT, or
// WAIT_FAILED (ERROR_INVALID_HANDLE) when a handle cannot be waited for.
DWORD MsgWaitForMultipleObjects(
    DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);

} // namespace win
