// A page of the sample definition as the user meets it: controller 1's terminal units, filled from
// a simulated unit that serves the sample's register map, on a headless screen.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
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

namespace settings {
namespace {

std::string SourcePath(const std::string& relative)
{
    return std::string(TAV_SOURCE_DIR) + "/" + relative;
}

class SamplePage : public paneltest::ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        form->SetBounds(0, 0, 960, 640);
        wideArea = vcl::Create<vcl::TScrollBox>(form);
        wideArea->SetParent(form);
        wideArea->SetBounds(0, 0, 960, 70);
        rowArea = vcl::Create<vcl::TScrollBox>(form);
        rowArea->SetParent(form);
        rowArea->SetBounds(0, 70, 960, 570);
        BindRegisterStore(0, &store);
        handler.SetConnectionType(1);
        ASSERT_EQ(master.SetTimeout(200), 0);
        ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
        store.SetProtocol(&master);
    }
    void TearDown() override
    {
        TGroup::ClearCurrentGroup();
        store.SetProtocol(nullptr);
        BindRegisterStore(0, nullptr);
        ContainerTest::TearDown();
    }

    settingstest::TRecordedMessages messages;
    vcl::TScrollBox* wideArea = nullptr;
    vcl::TScrollBox* rowArea = nullptr;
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
    s.RequestAllRegisters();
    store.StartRead();
    store.ReadAll(nullptr);
    ASSERT_TRUE(store.IsReadComplete());

    s.GetGroup(1).ButtonClick();
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_GOLDEN(*Pixels(), "settings/controller_page");
}

} // namespace
} // namespace settings
