#include "platform/vcl/StdClasses.h"

#include "platform/vcl/ButtonWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ProgressBarWindow.h"
#include "platform/vcl/TabControlWindow.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/TrackBarWindow.h"
#include "platform/vcl/TreeViewWindow.h"
#include "platform/vcl/EditWindow.h"
#include "platform/vcl/ComboBoxWindow.h"
#include "platform/vcl/ListBoxWindow.h"

namespace vcl {

// One registration function per standard class, each defined beside its window procedure;
// registering a class that exists fails harmlessly. Not done once for the process: resetting
// the window system forgets every class.
void RegisterStdClasses()
{
    RegisterMenuClasses();
    RegisterProgressBarClass();
    RegisterTabControlClass();
    RegisterToolBarClass();
    RegisterTrackBarClass();
    RegisterTreeViewClass();
    RegisterEditClass();
    RegisterButtonClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
}

} // namespace vcl
