/*
 * Only makes sure the window system is initialised.
 */
#include "platform/win/CommCtrl.h"

#include "platform/win/WindowSystemInit.h"

namespace win {

void InitCommonControls()
{
    InitWindowSystem();
}

} // namespace win
