#pragma once

#include "platform/rtl/Object.h"
#include "platform/classes/Set.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <functional>

// Events are bound callables: an empty one is "not assigned". A handler may free the object that
// fired it; the firing code reaches the object afterwards only through a weak link.
namespace vcl {

using rtl::TNotifyEvent;
using rtl::TObject;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseEvent
    = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseWheelEvent = std::function<void(
    TObject* sender, TShiftState shift, int wheelDelta, win::POINT mousePos, bool& handled)>;
using TMouseWheelUpDownEvent
    = std::function<void(TObject* sender, TShiftState shift, win::POINT mousePos, bool& handled)>;

} // namespace vcl
