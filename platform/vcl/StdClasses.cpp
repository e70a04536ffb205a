#include "platform/vcl/StaticWindow.h"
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

#include "platform/vcl/ButtonWindow.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ComboBoxWindow.h"
#include "platform/vcl/DBComboBox.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/DBImage.h"
#include "platform/vcl/DBListBox.h"
#include "platform/vcl/DBLookupComboBox.h"
#include "platform/vcl/DBLookupListBox.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/EditWindow.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/FontDialog.h"
#include "platform/vcl/ListBoxWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ProgressBarWindow.h"
#include "platform/vcl/ScrollBarWindow.h"
#include "platform/vcl/SqliteDataSet.h"
#include "platform/vcl/TabControlWindow.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/TrackBarWindow.h"
#include "platform/vcl/TreeViewWindow.h"
#include "platform/vcl/UpDownWindow.h"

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
    RegisterShapeClasses();
    RegisterPaintBoxClasses();
    RegisterStaticTextClasses();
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
    RegisterScrollBarClass();
    RegisterStaticClass();
    RegisterUpDownClass();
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
    RegisterFileDialogClasses();
    RegisterColorDialogClasses();
    RegisterFontDialogClasses();
}

} // namespace vcl
