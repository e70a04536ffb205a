// The Display Units selector on a unit's page, driven as a user drives it: whatever unit it
// names, the airflow rows beside it name the same one, after the pick, after every re-read and
// after connecting again.

#include "tests/app/AppFixture.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Timer.h"
#include "platform/base/VirtualKeys.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/SettingDropDown.h"
#include "settings/Settings.h"
#include "skin/SUIComboBox.h"
#include "tests/app/ShownValue.h"

#include <string>
#include <vector>

namespace apptest {
namespace {

using settings::TSetting;

class DisplayUnitsTest : public AppFixture {
protected:
    // The rows below carry a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    // One AV400 on COM0, read, its first page on show.
    void Connect()
    {
        PressConnect(1);
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        ASSERT_TRUE(settings::TGroup::CurrentGroup());
    }
    settings::TSettings& Unit() const { return main->UnitDevice(0)->GetSettings(); }
    std::string Shown(const std::string& name) const
    {
        std::string text;
        if (!ShownValue(Unit().FindSettingByName(name), text))
            return "(not on show)";
        return text;
    }
    // What the selector and the three airflow rows say, in that order.
    std::vector<std::string> Page() const
    {
        return { Shown("Display Units"), Shown("Airflow Setpoint"), Shown("Airflow Low Limit"),
            Shown("Airflow High Limit") };
    }
    // The user picks the selector's next item: a click gives it the focus, the Down key takes
    // the next item and Enter closes the list.
    void PickNextUnit()
    {
        auto& selector = dynamic_cast<settings::TSettingDropDown&>(Unit().FindSettingByName("Display Units"));
        skin::TsuiComboBox* combo = selector.GetCombo();
        ASSERT_TRUE(combo);
        Click(combo);
        Advance(0);
        PressKey(win::VK_DOWN);
        PressKey(win::VK_RETURN);
        Advance(0);
    }
    // The 30-second timer redisplays the page and starts a read of the unit; the read's end shows
    // what it brought.
    void ReadAgain()
    {
        Advance(devicelink::TRegisterDataStore::kReadAgainIntervalMs + 1000);
        ASSERT_TRUE(PumpUntil([this] {
            return main->Store(0)->GetState() == devicelink::StoreState::Idle && main->ReadAgainTimer->Enabled();
        }));
        Advance(0);
    }

    const std::vector<std::string> metres { "m/sec", "2.50 m/sec", "0.50 m/sec", "12.00 m/sec" };
    const std::vector<std::string> feet { "ft/min", "490 ft/min", "98 ft/min", "2352 ft/min" };
};

// The pick is the user's: it holds through the re-reads and a new connection, and the rows stay
// with it, although the unit's own word still says m/sec.
TEST_F(DisplayUnitsTest, APickedUnitHoldsAndTheRowsStayWithItThroughReReadsAndAReconnect)
{
    AddUnit(0, "AV400.map");
    CreateMain();
    main->Show();
    Connect();
    ASSERT_EQ(Page(), metres);
    PickNextUnit();
    ASSERT_EQ(Page(), feet) << "the pick did not take";

    ReadAgain();
    EXPECT_EQ(Page(), feet) << "after a re-read";

    answer = vcl::mrYes; // "Are you sure you wish to disconnect?"
    Connect();
    EXPECT_EQ(Page(), feet) << "after connecting again";
    ReadAgain();
    EXPECT_EQ(Page(), feet) << "after a re-read of the new connection";
    EXPECT_EQ(messages, std::vector<std::string> { "Are you sure you wish to disconnect?" });
}

// Before any pick, the unit's own word decides, and every read of it: a unit that says ft/min
// is shown in ft/min from the first read on.
TEST_F(DisplayUnitsTest, BeforeAnyPickTheUnitsOwnWordDecidesForTheSelectorAndTheRows)
{
    testsupport::RegisterMap map = LoadMap("AV400.map");
    map.SetRegister(0, 1); // Display Units: ft/min
    AddUnit(0, std::move(map));
    CreateMain();
    main->Show();
    Connect();
    EXPECT_EQ(Page(), feet) << "after the first read";
    ReadAgain();
    EXPECT_EQ(Page(), feet) << "after a re-read";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace apptest
