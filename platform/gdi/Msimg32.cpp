/*
 * Makes three drawing functions available for look-up by module name and function name.
 */
#include "platform/gdi/Msimg32.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gradient.h"
#include "platform/base/Modules.h"

namespace win {

void RegisterMsimg32Exports()
{
    // A function-local static's initialiser runs only once, even with concurrent callers, so later
    // calls register nothing again.
    static const bool registered = [] {
        RegisterExportFn("msimg32", "AlphaBlend", &AlphaBlend);
        RegisterExportFn("msimg32", "GradientFill", &GradientFill);
        RegisterExportFn("msimg32", "TransparentBlt", &TransparentBlt);
        return true;
    }();
    (void)registered;
}

} // namespace win
