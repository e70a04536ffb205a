#include "settings/Settings.h"

#include "settings/Group.h"
#include "tests/settings/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settings {
namespace {

using settingstest::TBoundStore;
using settingstest::TDefinition;

std::string Labels(const std::string& group, int count, int firstRegister)
{
    std::string xml = "<group name=\"" + group + "\" description=\"d\">";
    for (int i = 0; i < count; ++i)
        xml += "<setting name=\"" + group + std::to_string(i) + "\" value_type=\"label\" default=\"0\" register=\""
            + std::to_string(firstRegister + i) + "\" type=\"holding_register\"/>";
    return xml + "</group>";
}

std::string Step(TSettings& s)
{
    s.PollNext(1, nullptr);
    TSetting* current = s.GetCurrentSetting();
    return current ? current->GetName() : "-";
}

// Each container walks its own groups: every setting once, a pause after each group and one at
// the end, whatever another container polled in between.
TEST(Settings, PollingWalksEachContainerWithItsOwnCursors)
{
    TDefinition big(Labels("A", 2, 0) + Labels("B", 1, 10), 0);
    TDefinition small(Labels("C", 1, 0), 1);
    std::vector<std::string> a, c;
    for (int turn = 0; turn < 7; ++turn) {
        TSetting* sa = big.Settings().NextSetting();
        TSetting* sc = small.Settings().NextSetting();
        a.push_back(sa ? sa->GetName() : "-");
        c.push_back(sc ? sc->GetName() : "-");
    }
    EXPECT_EQ(a, (std::vector<std::string> { "A0", "A1", "-", "B0", "-", "-", "A0" }));
    EXPECT_EQ(c, (std::vector<std::string> { "C0", "-", "-", "C0", "-", "-", "C0" }));

    // PollNext hands the setting its step; a null step keeps the last setting as the current one.
    TBoundStore bound(0);
    TDefinition def(Labels("A", 2, 0), 0);
    def.Settings().RequestAllRegisters();
    bound.Store().SetHoldingRegister(2, 17);
    def.Setting(0, 1).QueueRead();
    EXPECT_EQ(Step(def.Settings()), "A0");
    EXPECT_EQ(Step(def.Settings()), "A1");
    EXPECT_EQ(def.Setting(0, 1).GetValue(), 17);
    EXPECT_EQ(Step(def.Settings()), "A1");
    std::vector<std::string> reports;
    def.Settings().SetStatusEvent([&](rtl::TObject*, const std::string& text, bool, int) { reports.push_back(text); });
    def.Settings().ReportCurrentStatus();
    EXPECT_EQ(reports, (std::vector<std::string> { "Reading setting A1..." }));
}

// The worker polls while a transfer is pending and may sleep once none is; queuing wakes it.
TEST(Settings, PollAnswersWhetherWorkIsLeftAndQueuingWakesTheWorker)
{
    TBoundStore bound(0);
    TDefinition def(Labels("A", 3, 0), 0);
    TSettings& s = def.Settings();
    s.RequestAllRegisters();
    EXPECT_FALSE(s.PollNext(1, nullptr)); // A0, nothing pending

    const uint64_t before = bound.Store().WorkSignal().Epoch();
    def.Setting(0, 2).QueueRead();
    def.Setting(0, 2).QueueRead(); // one transfer, however often it is asked for
    EXPECT_GT(bound.Store().WorkSignal().Epoch(), before);
    EXPECT_EQ(s.PendingTransfers(), 1);
    EXPECT_TRUE(s.PollNext(1, nullptr)); // A1
    EXPECT_FALSE(s.PollNext(1, nullptr)); // A2 read: nothing left
    EXPECT_EQ(s.PendingTransfers(), 0);

    def.Setting(0, 0).QueueRead();
    s.CancelAllPending();
    EXPECT_EQ(s.PendingTransfers(), 0);
    EXPECT_FALSE(s.PollNext(1, nullptr));
}

TEST(Settings, RegistersAreRequestedAndPendingTransfersCancelled)
{
    TBoundStore bound(2);
    TDefinition def(Labels("A", 3, 40) + Labels("B", 2, 42), 2);
    def.Settings().RequestAllRegisters();
    EXPECT_EQ(bound.Store().RegisterCount(), 4); // 41..44, registered once each
    for (int g = 0; g < 2; ++g)
        def.Settings().GetGroup(g).QueueReadAll();
    def.Settings().CancelAllPending();
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < def.Settings().GetGroup(g).GetSettingCount(); ++i)
            EXPECT_EQ(def.Setting(g, i).PendingCount(), 0);
}

TEST(Settings, RestoreDefaultsAndEnabling)
{
    TBoundStore bound(0);
    TDefinition def("<group name=\"G\" description=\"d\">"
                    "<setting name=\"X\" value_type=\"label\" default=\"12\" register=\"3\" type=\"holding_register\"/>"
                    "<setting name=\"Y\" value_type=\"label\" default=\"9\" register=\"4\" type=\"holding_register\" label_only=\"true\"/>"
                    "</group>",
        0);
    def.Settings().RequestAllRegisters();
    def.Settings().RestoreDefaults();
    std::vector<uint16_t> words(2);
    bound.Store().GetHoldingRegisters(4, words);
    // A label that shows only its caption stores nothing.
    EXPECT_EQ(words, (std::vector<uint16_t> { 12, 0 }));
    def.Settings().SetGroupsEnabled(false);
    EXPECT_FALSE(def.Setting(0, 0).IsEnabled());
    def.Settings().SetGroupsEnabled(true);
    EXPECT_TRUE(def.Setting(0, 1).IsEnabled());
}

} // namespace
} // namespace settings
