#pragma once

#include "platform/classes/PropInfo.h"
#include "platform/classes/Set.h"
#include "platform/win/OwnerDraw.h"

// The state of an owner-drawn item, as the framework's controls hand it to their drawing
// events: the ODS_ bits of DRAWITEMSTRUCT, one member per bit in bit order.
namespace vcl {

enum TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit,
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

inline TOwnerDrawState OwnerDrawStateFromODS(win::UINT itemState)
{
    TOwnerDrawState state;
    for (int bit = 0; bit <= odComboBoxEdit; ++bit)
        if (itemState & (1u << bit))
            state.Include(static_cast<TOwnerDrawStateItem>(bit));
    return state;
}

} // namespace vcl
