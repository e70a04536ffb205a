/*
 * Defines the one call that registers the framework's control, data and dialog classes together
 * with the standard window classes, by calling each module's own registration function in turn.
 * The shape, static-text and toolbar functions, for instance, add their class objects to the
 * framework's class registry.
 */
#include "platform/stdwin/StaticWindow.h"
#include "platform/vcl/StdClasses.h"

#include "platform/vcl/Bevel.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Shape.h"
#include "platform/vcl/StaticText.h"

#include "platform/stdwin/ButtonWindow.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/stdwin/ComboBoxWindow.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DBImage.h"
#include "platform/dbctrls/DBListBox.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBLookupListBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/data/DataSource.h"
#include "platform/stdwin/EditWindow.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/FontDialog.h"
#include "platform/stdwin/ListBoxWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/stdwin/ProgressBarWindow.h"
#include "platform/stdwin/ScrollBarWindow.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/stdwin/TabControlWindow.h"
#include "platform/vcl/ToolBar.h"
#include "platform/stdwin/TrackBarWindow.h"
#include "platform/stdwin/TreeViewWindow.h"
#include "platform/stdwin/UpDownWindow.h"

namespace vcl {

// One registration function per standard class, each defined beside its window procedure;
// registering a class that exists fails harmlessly. Not done once for the process: resetting
// the window system forgets every class.
void RegisterStdClasses()
{
    // The framework's control classes that form resources name.
    RegisterPanelClasses();
    RegisterLabelClasses();
    RegisterImageClasses();
    RegisterScrollBoxClasses();
    RegisterGroupBoxClasses();
    RegisterBevelClasses();
    // Shape and static text add one class each, TShape and TStaticText.
    RegisterShapeClasses();
    RegisterPaintBoxClasses();
    RegisterStaticTextClasses();
    RegisterMenuClasses();
    RegisterProgressBarClass();
    RegisterTabControlClass();
    // Registers both TToolBar and TToolButton.
    RegisterToolBarClass();
    RegisterTrackBarClass();
    RegisterTreeViewClass();
    // The basic standard windows follow: edit, button, list box, combo box, scroll bar, static and
    // up-down.
    RegisterEditClass();
    RegisterButtonClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterStaticClass();
    RegisterUpDownClass();
    // Data-access classes, registered before the data-aware controls that follow.
    RegisterDataSourceClasses();
    RegisterSqliteDataSetClasses();
    RegisterDBEditClasses();
    RegisterDBImageClasses();
    RegisterDBGridClasses();
    RegisterDBLookupListBoxClasses();
    RegisterDBLookupComboBoxClasses();
    RegisterDBMemoClasses();
    RegisterDBListBoxClasses();
    RegisterDBComboBoxClasses();
    // The dialog components.
    RegisterFileDialogClasses();
    RegisterColorDialogClasses();
    RegisterFontDialogClasses();
}

} // namespace vcl
