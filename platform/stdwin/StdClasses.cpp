#include "platform/stdwin/StdClasses.h"

#include "platform/stdwin/ButtonWindow.h"
#include "platform/stdwin/ComboBoxWindow.h"
#include "platform/stdwin/EditWindow.h"
#include "platform/stdwin/ListBoxWindow.h"
#include "platform/stdwin/ProgressBarWindow.h"
#include "platform/stdwin/ScrollBarWindow.h"
#include "platform/stdwin/StaticWindow.h"
#include "platform/stdwin/TabControlWindow.h"
#include "platform/stdwin/TreeViewWindow.h"
#include "platform/stdwin/UpDownWindow.h"

namespace vcl {

// One registration function per standard class, each defined beside its window procedure;
// registering a class that exists fails harmlessly. Not done once for the process: resetting
// the window system forgets every class.
void RegisterStdClasses()
{
    RegisterProgressBarClass();
    RegisterTabControlClass();
    RegisterTreeViewClass();
    RegisterEditClass();
    RegisterButtonClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterStaticClass();
    RegisterUpDownClass();
}

} // namespace vcl
