/*
 * Brings up the layers the program's windows stand on and takes them down again, behind one shared
 * nesting count. StartLibraries initializes the look-and-feel globals first, then the toolbar
 * framework, then registers the skin and VCL classes so a form stream can find them by name.
 * StopLibraries finalizes the same libraries in the opposite order. Only the outermost start and
 * its matching stop do any work. DefaultFormsDir picks the folder the forms are read from.
 */
#include "app/Startup.h"

#include "app/About.h"
#include "app/Connect.h"
#include "app/Main.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "lookandfeel/cxClasses.h"
#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxGeometryClasses.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxStylePainters.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Shape.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "settings/ProgramFolder.h"
#include "skin/SUIButton.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIEdit.h"
#include "skin/SUIGroupBox.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIMgr.h"
#include "skin/SUISmallButtons.h"
#include "skin/SUIPopupMenu.h"
#include "skin/SUISpinEdit.h"

#include <cstdlib>

namespace app {

namespace {
// Depth of StartLibraries calls not yet matched by StopLibraries; zero means the libraries are
// down.
int started = 0;
}

void StartLibraries()
{
    // Post-increment: only the call that finds 0 goes on, so three starts initialize once and
    // leave the count at 3.
    if (started++ > 0)
        return;
    lookandfeel::cxClassesInitialize();
    lookandfeel::cxGeometryInitialize();
    lookandfeel::cxGraphicsInitialize();
    lookandfeel::dxUxThemeInitialize();
    lookandfeel::dxThemeManagerInitialize();
    lookandfeel::dxOffice11Initialize();
    lookandfeel::cxLookAndFeelsInitialize();
    lookandfeel::cxLookAndFeelPaintersInitialize();
    // Once the look-and-feel objects exist: each kind gets its painter.
    lookandfeel::cxStylePaintersInitialize();
    lookandfeel::cxControlsInitialize();
    bars::dxBarStartup();
    // The skinned pop-up menus' shared check mark (the skinned forms' system menus use it).
    skin::StartSUIPopupMenus();
    skin::RegisterSUIButtonClasses();
    skin::RegisterSUICheckBoxClasses();
    skin::RegisterSUIComboBoxClasses();
    skin::RegisterSUIEditClasses();
    skin::RegisterSUIGroupBoxClasses();
    skin::RegisterSUIImagePanelClasses();
    skin::RegisterSUIMgrClasses();
    skin::RegisterSUISmallButtonClasses();
    skin::RegisterSUISpinEditClasses();
    vcl::RegisterClasses(
        { vcl::TPanel::StaticClass(), vcl::TLabel::StaticClass(), vcl::TPaintBox::StaticClass(),
            vcl::TImage::StaticClass(), vcl::TScrollBox::StaticClass(), vcl::TProgressBar::StaticClass(),
            vcl::TTimer::StaticClass(), vcl::TEdit::StaticClass(), vcl::TUpDown::StaticClass(),
            vcl::TShape::StaticClass(), vcl::TImageList::StaticClass(), bars::TdxBarManager::StaticClass(),
            bars::TdxBarPopupMenu::StaticClass(),
            TfmMain::StaticClass(), TfmConnect::StaticClass(), TfmAbout::StaticClass() });
}

void StopLibraries()
{
    // A stop with nothing started is ignored rather than driving the count below zero; with the
    // count at 2 the call only lowers it to 1.
    if (started == 0 || --started > 0)
        return;
    // The skin's pop-up menus and the bar framework rest on the look-and-feel globals, so they go
    // first; then the look-and-feel units follow in the reverse of their start order.
    skin::ShutdownSUIPopupMenus();
    bars::dxBarShutdown();
    lookandfeel::cxControlsFinalize();
    lookandfeel::cxStylePaintersFinalize();
    lookandfeel::cxLookAndFeelPaintersFinalize();
    lookandfeel::cxLookAndFeelsFinalize();
    lookandfeel::dxOffice11Finalize();
    lookandfeel::dxThemeManagerFinalize();
    lookandfeel::dxUxThemeFinalize();
    lookandfeel::cxGraphicsFinalize();
    lookandfeel::cxGeometryFinalize();
    lookandfeel::cxClassesFinalize();
}

std::string DefaultFormsDir()
{
    // An empty TAV_FORMS_DIR counts as unset and falls back to the folder beside the program.
    if (const char* dir = std::getenv("TAV_FORMS_DIR"); dir && *dir)
        return dir;
    return settings::ProgramFile("forms");
}

} // namespace app
