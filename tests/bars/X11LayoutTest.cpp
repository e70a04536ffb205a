// A form with toolbars on a private X server: the user's layout is stored in an ini file when the
// form closes, and the form opened again looks the same on the screen.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/support/golden/Golden.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace bars;
using testsupport::XvfbServer;

// The '%s' in IniFileName is replaced by Open() with a path in the fixture's temporary directory.
// Because StoreInIniFile is True, the second Open of the test is expected to show the layout the
// first one stored. Both bars start docked at the top, on rows 0 and 1.
const char* const kToolbarForm = R"(object ToolbarForm: TForm
  Left = 0
  Top = 0
  Width = 360
  Height = 200
  object Manager: TdxBarManager
    Bars = <
      item
        Caption = 'File'
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = Open
            Visible = True
          end
          item
            Item = Save
            Visible = True
          end>
        Name = 'File'
        Row = 0
        UseRecentItems = False
        Visible = True
      end
      item
        Caption = 'Edit'
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = Cut
            Visible = True
          end
          item
            Item = Paste
            Visible = True
          end>
        Name = 'Edit'
        Row = 1
        UseRecentItems = False
        Visible = True
      end>
    Categories.Strings = (
      'Default')
    Style = bmsFlat
    StoreInIniFile = True
    IniFileName = '%s'
    object Open: TdxBarButton
      Caption = 'Open'
      Category = 0
      PaintStyle = psCaption
    end
    object Save: TdxBarButton
      Caption = 'Save'
      Category = 0
      PaintStyle = psCaption
    end
    object Cut: TdxBarButton
      Caption = 'Cut'
      Category = 0
      PaintStyle = psCaption
    end
    object Paste: TdxBarButton
      Caption = 'Paste'
      Category = 0
      PaintStyle = psCaption
    end
  end
end
)";

// Sets up its own server and display instead of deriving from X11AppTest, because the test creates
// each form itself through Open() rather than in SetUp.
class X11LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 400, 300 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the form is shown on a private Xvfb server.";
        // The environment and window system are reset before the X11 display attaches, so that no
        // state left by an earlier test is in use.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        dxBarStartup();
        // ReadComponentResText creates objects from the class names in the text, so TdxBarManager
        // and TdxBarButton must be registered first; the form itself is created directly.
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarButton::StaticClass() });
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        // The display backend is detached before the display object is destroyed, and the server
        // goes last because the display's connection depends on it.
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    vcl::TForm* Open()
    {
        std::string text = kToolbarForm;
        // The text holds a single %s, whose two characters are replaced by the ini path; both
        // Opens in the test use the same path, so the second reads what the first stored.
        text.replace(text.find("%s"), 2, dir_ / "toolbars.ini");
        // TCreateNew makes an empty form whose contents come only from the text read on the next
        // line.
        auto* form = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
        vcl::ReadComponentResText(form, text);
        form->Show();
        Settle();
        return form;
    }
    // Several rounds are run because handling messages can send requests to the server, and their
    // replies only arrive as messages in a later round.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
        }
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
};

TEST_F(X11LayoutTest, AClosedFormComesBackWithTheUsersToolbarsWhereTheyWere)
{
    vcl::TForm* form = Open();
    // The static_cast does no check; the ASSERT below catches a missing component.
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_TRUE(manager);
    TdxBars* bars = manager->Bars();
    // The user puts Edit at the bottom and floats File beside the form.
    bars->Items(1)->SetDockingStyle(dsBottom);
    // dsNone takes the bar off the dock, so it floats in a window of its own.
    bars->Items(0)->SetDockingStyle(dsNone);
    ASSERT_TRUE(bars->Items(0)->Control());
    // Moves the floating bar to (200, 220) and keeps its size, which places it inside the 400 by
    // 300 area captured in the screenshot.
    bars->Items(0)->Control()->SetBounds(200, 220, bars->Items(0)->Control()->Width(), bars->Items(0)->Control()->Height());
    Settle();
    const win::RECT area { 0, 0, 400, 300 };
    const std::unique_ptr<gdi::Surface> before = server_->Screenshot(area);
    const win::RECT floatingBefore = bars->Items(0)->Control()->BoundsRect();
    // Freeing the form is the point at which the layout is stored; Settle then lets its windows
    // leave the screen before the form is opened again.
    vcl::Free(form);
    Settle();

    form = Open();
    manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    bars = manager->Bars();
    EXPECT_EQ(bars->Items(0)->DockingStyle(), dsNone);
    EXPECT_EQ(bars->Items(1)->DockingStyle(), dsBottom);
    ASSERT_TRUE(bars->Items(0)->Control());
    const win::RECT floatingAfter = bars->Items(0)->Control()->BoundsRect();
    // Only the position is compared; the sizes are left to the screenshot checksum.
    EXPECT_EQ(floatingAfter.left, floatingBefore.left);
    EXPECT_EQ(floatingAfter.top, floatingBefore.top);
    const std::unique_ptr<gdi::Surface> after = server_->Screenshot(area);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(golden::Checksum(*after), golden::Checksum(*before)) << "the screen shows the same layout";
    vcl::Free(form);
}

} // namespace
