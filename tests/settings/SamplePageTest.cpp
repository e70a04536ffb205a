// A page of the sample definition as the user meets it: controller 1's terminal units, filled from
// a simulated unit that serves the sample's register map, on a headless screen.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ScrollBox.h"
#include "settings/Devices.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Settings.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/settings/DefinitionFixture.h"
#include "tests/support/UnitSimulator.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace settings {
namespace {

// Joins the build-time source directory and a relative path, so the register map and definition
// files are found whatever the working directory is.
std::string SourcePath(const std::string& relative)
{
    return std::string(TAV_SOURCE_DIR) + "/" + relative;
}

// Each test gets a 960 by 640 form split into two scroll boxes, and a register store bound to slot
// 0 that reads through an RTU master from the simulated unit; TearDown undoes these steps in
// reverse order.
class SamplePage : public paneltest::ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        form->SetBounds(0, 0, 960, 640);
        wideArea = vcl::Create<vcl::TScrollBox>(form);
        wideArea->SetParent(form);
        // The device-wide strip takes the top 70 pixels and the row area starts at 70 and takes
        // the remaining 570, so together they fill the form.
        wideArea->SetBounds(0, 0, 960, 70);
        rowArea = vcl::Create<vcl::TScrollBox>(form);
        rowArea->SetParent(form);
        rowArea->SetBounds(0, 70, 960, 570);
        BindRegisterStore(0, &store);
        handler.SetConnectionType(1);
        // An ASSERT in SetUp ends the test before its body runs if the timeout or the port cannot
        // be set.
        ASSERT_EQ(master.SetTimeout(200), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
        store.SetProtocol(&master);
    }
    void TearDown() override
    {
        // The current group is cleared first, while store and protocol are still in place; the
        // protocol is then detached before the store is unbound.
        TGroup::ClearCurrentGroup();
        store.SetProtocol(nullptr);
        BindRegisterStore(0, nullptr);
        ContainerTest::TearDown();
    }

    settingstest::TRecordedMessages messages;
    vcl::TScrollBox* wideArea = nullptr;
    vcl::TScrollBox* rowArea = nullptr;
    // Members are built in declaration order: the simulator exists before the master opens its
    // device path, and the handler exists before the store that takes it by reference.
    testsupport::UnitSimulator unit { testsupport::RegisterMap::LoadFile(SourcePath("tests/support/data/AV400.map")) };
    devicelink::MbusRtuMasterProtocol master;
    devicelink::TModbusHandler handler;
    devicelink::TRegisterDataStore store { handler };
};

TEST_F(SamplePage, ControllerPageShowsTheTerminalUnitsOfTheImage)
{
    TDevices devices;
    devices.LoadFromFile(SourcePath("resources/Devices.xml"), 0);
    TSettings& s = devices.FindDevice(41, 0).GetSettings();
    s.SetRowArea(rowArea);
    s.SetDeviceWideArea(wideArea);
    // Registers are requested before the read, so the store knows which words to fetch from the
    // unit.
    s.RequestAllRegisters();
    store.StartRead();
    store.ReadAll(nullptr);
    ASSERT_TRUE(store.IsReadComplete());

    // Group 1 is the first terminal-unit copy after the Unit group; clicking it lays out its rows
    // in the row area.
    s.GetGroup(1).ButtonClick();
    // front() is only streamed when the expectation fails, that is, when at least one message was
    // recorded.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_GOLDEN(*Pixels(), "settings/controller_page");
}

// The captions' column is 100 pixels wide and the forms' font is Tahoma at 8 points. Names are
// what settings files match, so a long one stays and is cut at the column's edge: these are the
// ones that do not fit.
TEST_F(SamplePage, CaptionsWiderThanTheirColumnInTheFormsFont)
{
    TDevices devices;
    devices.LoadFromFile(SourcePath("resources/Devices.xml"), 1);
    vcl::TOwned<vcl::TBitmap> bitmap(vcl::Create<vcl::TBitmap>());
    vcl::TCanvas& canvas = *bitmap->Canvas();
    canvas.Font()->SetName("Tahoma");
    // A negative height sets the character height in pixels; 11 pixels is 8 points at 96 dots per
    // inch.
    canvas.Font()->SetHeight(-11);
    std::set<std::string> wide;
    for (int d = 0; d < devices.GetCount(); ++d) {
        TSettings& s = devices.GetAt(d).GetSettings();
        for (int g = 0; g < s.GetGroupCount(); ++g) {
            TGroup& group = s.GetGroup(g);
            for (int i = 0; i < group.GetSettingCount(); ++i) {
                const TSetting& setting = group.GetSetting(i);
                // Hidden settings, settings without a caption and settings whose register is 0 are
                // skipped.
                if (!setting.IsVisible() || !setting.HasLabel() || setting.GetRegister() == 0)
                    continue;
                // The style is set for each setting because bold text is wider, so a name may fit
                // when plain but not when bold.
                canvas.Font()->SetStyle(setting.IsBold() ? vcl::TFontStyles { vcl::fsBold } : vcl::TFontStyles {});
                if (canvas.TextWidth(setting.GetName()) > 100)
                    wide.insert(setting.GetName());
            }
        }
    }
    // A set drops names repeated across copies and devices, and it makes their order irrelevant.
    EXPECT_EQ(wide,
        (std::set<std::string> { "Duct Pressure Setpoint", "Mixed Air Temperature", "Outside Temperature",
            "Room Pressure Setpoint", "Supply Temp Setpoint" }));
}

} // namespace
} // namespace settings
