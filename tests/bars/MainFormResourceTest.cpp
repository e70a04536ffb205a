// The main window's command menu as its form resource holds it: the bar manager with its three
// buttons and the popup menu, read from the program's own resource file and written back.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"
#include "tests/bars/FormSections.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace bars;

// Stands in for the main window: the click handlers the resource names.
class TMainFormStandIn : public vcl::TForm {
    VCL_DECLARE_CLASS(TMainFormStandIn, vcl::TForm)
    using vcl::TForm::TForm;
    static void Publish(vcl::TPublisher<TMainFormStandIn>& p)
    {
        p.Method("tbLoadSettingsClick", &TMainFormStandIn::tbLoadSettingsClick);
        p.Method("tbSaveSettingsClick", &TMainFormStandIn::tbSaveSettingsClick);
        p.Method("tbRestoreDefaultClick", &TMainFormStandIn::tbRestoreDefaultClick);
    }
    void tbLoadSettingsClick(rtl::TObject*) { clicks.push_back("load"); }
    void tbSaveSettingsClick(rtl::TObject*) { clicks.push_back("save"); }
    void tbRestoreDefaultClick(rtl::TObject*) { clicks.push_back("restore"); }
    std::vector<std::string> clicks;
};
VCL_IMPLEMENT_CLASS(TMainFormStandIn)

std::string MainFormResource()
{
    std::ifstream file(std::string(TAV_SOURCE_DIR) + "/resources/forms/TfmMain.dfm", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// No display backend is set here. TearDown also resets the look-and-feel resource strings, which
// this test may change.
class MainFormResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        // The image list class is registered because the resource's ilToolbars object is read as
        // well.
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarButton::StaticClass(),
            TdxBarPopupMenu::StaticClass(), vcl::TImageList::StaticClass() });
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::cxResetResourceStrings();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(MainFormResourceTest, TheCommandMenuStreamsInAndOutUnchanged)
{
    const std::string resource = MainFormResource();
    const char* const objects[] = { "ilToolbars", "dxBarManager1", "PopupMenu" };
    std::string text = "object fmMain: TMainFormStandIn\n";
    for (const char* name : objects) {
        const std::string section = test::ObjectSection(resource, name);
        ASSERT_FALSE(section.empty()) << name << " is missing from the main form's resource";
        text += section;
    }
    text += "end\n";

    TMainFormStandIn* form = nullptr;
    vcl::Application()->CreateForm(form);
    vcl::ReadComponentResText(form, text);

    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("dxBarManager1"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Style(), bmsFlat);
    EXPECT_TRUE(manager->UseSystemFont());
    // The manager's Images must point to the image list read from the same text.
    EXPECT_EQ(manager->Images(), form->FindComponent("ilToolbars"));
    ASSERT_EQ(manager->Categories()->Count(), 1);
    EXPECT_EQ(manager->Categories()->Strings(0), "Default");
    ASSERT_EQ(manager->ItemCount(), 3);
    EXPECT_EQ(manager->GetCountByCategory(0), 3) << "disabled, but shown";
    std::vector<TdxBarItem*> items;
    manager->GetAllItemsByCategory(0, items);
    ASSERT_EQ(items.size(), 3u);

    auto* menu = static_cast<TdxBarPopupMenu*>(form->FindComponent("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ItemLinks()->Count(), 3);
    EXPECT_EQ(menu->ItemLinks()->Items(0)->Item(), manager->GetItemByName("tbLoadSettings"));
    // The third popup entry starts a new group.
    EXPECT_TRUE(menu->ItemLinks()->Items(2)->BeginGroup());

    // The handlers are the form's: an enabled entry runs its method.
    manager->GetItemByName("tbRestoreDefault")->SetEnabled(true);
    manager->GetItemByName("tbRestoreDefault")->Click();
    EXPECT_EQ(form->clicks, std::vector<std::string> { "restore" });
    // The button is disabled again before writing, so the written text can match the resource
    // exactly.
    manager->GetItemByName("tbRestoreDefault")->SetEnabled(false);

    // Each object's written section must equal its section in the original resource, text for
    // text.
    const std::string written = vcl::WriteComponentResText(form);
    for (const char* name : objects)
        EXPECT_EQ(test::ObjectSection(written, name), test::ObjectSection(resource, name)) << name;
}

} // namespace
