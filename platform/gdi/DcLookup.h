#pragma once

// The device context behind a handle, for the drawing calls: a handle that names none fails the
// call the way every such call reports it, with ERROR_INVALID_HANDLE.

#include "platform/gdi/DeviceContext.h"
#include "platform/base/Kernel.h"

namespace gdi {

inline DeviceContext* DcOrError(win::HDC dc)
{
    DeviceContext* d = DeviceContext::Find(dc);
    if (!d)
        win::SetLastError(win::ERROR_INVALID_HANDLE);
    return d;
}

} // namespace gdi
