#pragma once

// Mouse tracking: a caller hears once that the mouse has left its bounds (or, for a caller that
// can hit-test, its own area), checked every 10 ms on a TcxTimer. User-interface thread only.
// The caller and its control may be freed while tracked: the caller must end its tracking in its
// destructor; the control is held through a weak link.

#include "platform/vcl/WinControl.h"
#include "platform/base/Types.h"

namespace lookandfeel {

class IcxMouseTrackingCaller {
public:
    virtual ~IcxMouseTrackingCaller() = default;
    virtual void MouseLeave() = 0;
};

// A caller that decides itself whether a client point of its control is inside it.
class IcxMouseTrackingCaller2 : public IcxMouseTrackingCaller {
public:
    virtual bool PtInCaller(const win::POINT& clientPoint) = 0;
};

inline constexpr win::UINT cxMouseTrackingInterval = 10;

// Nothing once shutting down began, or when the caller is tracked already. Bounds are client
// coordinates of the control (screen coordinates without a control).
void BeginMouseTracking(vcl::TWinControl* control, const win::RECT& bounds, IcxMouseTrackingCaller* caller);
void EndMouseTracking(IcxMouseTrackingCaller* caller);
bool IsMouseTracking(IcxMouseTrackingCaller* caller);
int MouseTrackingCount();

// Shut-down: ends every tracking; answers how many were still running (the caller logs them).
int cxMouseTrackingFinalize();

} // namespace lookandfeel
