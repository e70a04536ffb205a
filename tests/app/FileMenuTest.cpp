#include "tests/app/AppFixture.h"

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting.h"
#include "settings/SettingTime.h"
#include "settings/Settings.h"
#include "skin/SUIButton.h"
#include "tests/app/ShownValue.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

// The file button opens the main window's command menu; the steps act inside the menu's own loop
// once it shows, the way a user's clicks arrive there.
class FileMenuTest : public AppFixture {
protected:
    static void Click(win::POINT p)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
    }
    // Screen centre of the i-th entry of the shown menu.
    win::POINT Entry(int i) const
    {
        bars::TdxBarSubMenuControl* window = main->PopupMenu->SubMenuControl();
        EXPECT_TRUE(window);
        if (!window)
            return {};
        const win::RECT r = main->PopupMenu->ItemLinks()->Items(i)->Control()->ItemRect();
        win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        win::ClientToScreen(window->Handle(), &p);
        return p;
    }
    // A thread timer comes after all queued input: a menu that the input left open is ended with
    // a quit request instead of hanging the test.
    static void Backstop()
    {
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (bars::ActiveBarControl())
                win::PostQuitMessage(0);
        });
        // The clock is virtual: the timer falls due now, and still waits behind the input.
        win::AdvanceClock(win::USER_TIMER_MINIMUM);
    }
    // Presses and releases the file button; the menu's loop runs inside the press, and the
    // release reaches the menu's loop.
    void PressFileButton()
    {
        win::POINT p { main->btFile->Width() / 2, main->btFile->Height() / 2 };
        win::ClientToScreen(main->btFile->Handle(), &p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        vcl::Application()->ProcessMessages();
    }
    // The quit request of the backstop, if it had to end the menu.
    static bool TakeQuit()
    {
        win::MSG msg;
        return win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE);
    }
};

// The commands on a connected unit: the menu's entries with the file dialogs answered by a
// stand-in user.
class FileCommandsTest : public FileMenuTest {
protected:
    enum Entry { kLoad, kSave, kRestore };

    void SetUp() override
    {
        FileMenuTest::SetUp();
        AddUnits();
        unit = units.front().get();
        CreateMain();
        main->Show();
        PressConnect(Units());
        ASSERT_TRUE(ReadEnds());
        Advance(100);
        dir = ::testing::TempDir() + "/filecommands-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        FileMenuTest::TearDown();
    }
    virtual int Units() const { return 1; }
    virtual void AddUnits()
    {
        const char* maps[] = { "AV400.map", "AV400Plus.map" };
        for (int i = 0; i < Units(); ++i)
            AddUnit(i, maps[i]);
    }
    // Chooses an entry of the file menu; the file dialog, if it comes, is answered with `file`
    // (relative to dir) and the filter `filter`, or cancelled when `file` is empty.
    void Choose(Entry entry, const std::string& file = {}, int filter = 1)
    {
        vcl::SetDialogResponder([this, file, filter](vcl::TCommonDialog& dialog) {
            auto& fileDialog = dynamic_cast<vcl::TOpenDialog&>(dialog);
            if (file.empty())
                return false;
            fileDialog.SetFileName(dir + "/" + file);
            fileDialog.SetFilterIndex(filter);
            return true;
        });
        main->PopupMenu->OnPopup = [this, entry](rtl::TObject*) {
            Click(FileMenuTest::Entry(entry));
            Backstop();
        };
        PressFileButton();
        main->PopupMenu->OnPopup = nullptr;
        vcl::SetDialogResponder(nullptr);
        EXPECT_FALSE(TakeQuit()) << "the menu did not run the entry";
    }
    int Value(const char* name)
    {
        return main->CurrentDevice()->GetSettings().FindSettingByName(name).GetValue();
    }
    static std::string FirstLine(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        return line;
    }
    bool FileCommandsEnabled() const
    {
        return main->tbLoadSettings->Enabled() && main->tbSaveSettings->Enabled()
            && main->tbRestoreDefault->Enabled();
    }
    // A file of dir, as text.
    std::string Text(const std::string& file) const
    {
        std::ifstream in(dir + "/" + file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    void Write(const std::string& file, const std::string& text) const
    {
        std::ofstream(dir + "/" + file, std::ios::binary) << text;
    }
    // How a saved file opens the element of the group.
    static std::string GroupStart(const settings::TGroup& group)
    {
        return "<group name=\"" + group.GetName() + "\" ID=\"" + std::to_string(group.GetGroupId()) + "\">";
    }
    // A saved file without the element of the group, as a user would cut it out.
    static std::string WithoutGroup(std::string text, const settings::TGroup& group)
    {
        const std::string start = GroupStart(group);
        const size_t from = text.find(start);
        const size_t to = text.find("</group>", from);
        EXPECT_NE(to, std::string::npos) << start;
        if (to != std::string::npos)
            text.erase(text.rfind('\n', from) + 1, text.find('\n', to) - text.rfind('\n', from));
        return text;
    }
    // A saved file with another value for the first setting of that name after `after`.
    static std::string WithValue(
        std::string text, const std::string& after, const std::string& setting, const std::string& value)
    {
        const size_t at
            = text.find("value=\"", text.find("<setting name=\"" + setting + "\"", text.find(after)));
        EXPECT_NE(at, std::string::npos) << setting;
        if (at != std::string::npos)
            text.replace(at + 7, text.find('"', at + 7) - at - 7, value);
        return text;
    }
    static int Value(const settings::TGroup& group, const char* name)
    {
        const settings::TSetting* setting = group.FindSettingByName(name);
        return setting ? setting->GetValue() : -1;
    }

    static constexpr const char* kLoadQuestion = "Are you sure you wish to load the new settings?  This will "
                                                 "overwrite any settings stored in the unit.";
    testsupport::UnitSimulator* unit = nullptr;
    std::string dir;
};

TEST_F(FileCommandsTest, SaveWritesASettingsFileOrACsvExportByTheNamesLastExtension)
{
    struct Case {
        const char* typed;
        int filter; // 1 settings file, 2 CSV, 3 all files
        const char* written;
        bool csv;
    };
    const Case cases[] = {
        { "unit.RUV", 1, "unit.RUV", false },
        { "unit.csv", 1, "unit.csv", true },
        { "report.csv.ruv", 2, "report.csv.ruv", false },
        { "typed", 2, "typed.CSV", true },
        { "typed", 1, "typed.RUV", false },
        { "notes.txt", 3, "notes.txt", false },
    };
    for (const Case& c : cases) {
        Choose(kSave, c.typed, c.filter);
        const std::string path = dir + "/" + c.written;
        ASSERT_TRUE(std::filesystem::exists(path)) << c.typed << " filter " << c.filter;
        if (c.csv)
            EXPECT_EQ(FirstLine(path), "Setting Name,Value\r") << c.typed;
        else
            EXPECT_EQ(FirstLine(path).rfind("<?xml", 0), 0u) << c.typed << ": " << FirstLine(path);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Cancelled: nothing written.
    Choose(kSave);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 6);
}

TEST_F(FileCommandsTest, RestoreAndLoadAskFirstAndChangeTheValuesOnlyOnYes)
{
    const int read = Value("Fan Speed Limit");
    ASSERT_EQ(read, 85);
    Choose(kSave, "before.RUV");
    const std::vector<std::string> asked { "Are you sure you wish to restore the factory defaults?" };

    answer = vcl::mrNo;
    Choose(kRestore);
    EXPECT_EQ(messages, asked);
    EXPECT_EQ(Value("Fan Speed Limit"), read);
    answer = vcl::mrYes;
    Choose(kRestore);
    EXPECT_EQ(Value("Fan Speed Limit"), 100);

    messages.clear();
    const std::string loadQuestion
        = "Are you sure you wish to load the new settings?  This will overwrite any "
          "settings stored in the unit.";
    answer = vcl::mrNo;
    Choose(kLoad, "before.RUV");
    EXPECT_EQ(messages, std::vector<std::string> { loadQuestion });
    EXPECT_EQ(Value("Fan Speed Limit"), 100);
    answer = vcl::mrYes;
    Choose(kLoad, "before.RUV");
    EXPECT_EQ(Value("Fan Speed Limit"), read);
    // The first group is shown again with what was loaded.
    EXPECT_TRUE(main->ReadCompleteTimer->Enabled());
    Advance(100);
    EXPECT_FALSE(main->ReadCompleteTimer->Enabled());
    EXPECT_EQ(messages.size(), 2u);
    // Only the register image changed: nothing was written to the unit.
    for (const auto& request : unit->Requests())
        EXPECT_NE(request.function, 6);
}

// A file that cannot be taken whole is refused, naming the group it lacks or the setting it gives
// a value that setting cannot take, and changes nothing: no value, no page, and a Save afterwards
// writes what the file saved before said. One file lacks the first terminal unit's group, and its
// next copy, the first's namesake, has a Setpoint of its own; another gives a value that is no
// number.
TEST_F(FileCommandsTest, AFileThatCannotBeTakenWholeIsRefusedNamingWhatAndChangesNothing)
{
    Choose(kSave, "before.RUV");
    const std::string saved = Text("before.RUV");
    const settings::TSettings& unitSettings = main->CurrentDevice()->GetSettings();
    const settings::TGroup& first = unitSettings.GetGroup(1);
    const settings::TGroup& next = unitSettings.GetGroup(2);
    ASSERT_EQ(first.GetName(), "COM0 Q70 1");
    ASSERT_EQ(next.GetName(), first.GetName());
    ASSERT_EQ(Value(first, "Inlet Temp"), 18);
    ASSERT_EQ(Value(next, "Inlet Temp"), 19);
    const int setpoint = Value(first, "Setpoint");
    const settings::TGroup* shown = settings::TGroup::CurrentGroup();
    struct Case {
        const char* file;
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        { "lacking.RUV", WithValue(WithoutGroup(saved, first), GroupStart(next), "Setpoint", "30"),
            "Could not find settings group 'COM0 Q70 1' in the XML document." },
        { "no_number.RUV", WithValue(saved, "<group", "Fan Speed Limit", "99999999999999999999"),
            "The settings file gives 'Fan Speed Limit' in group 'COM0 Unit' the value 99999999999999999999, "
            "which it cannot take. Nothing was loaded." },
    };
    answer = vcl::mrYes;
    for (const Case& c : cases) {
        Write(c.file, c.text);
        messages.clear();
        Choose(kLoad, c.file);
        EXPECT_EQ(messages, (std::vector<std::string> { kLoadQuestion, c.refusal })) << c.file;
        EXPECT_EQ(Value(first, "Inlet Temp"), 18) << c.file;
        EXPECT_EQ(Value(first, "Setpoint"), setpoint) << c.file;
        EXPECT_EQ(Value("Fan Speed Limit"), 85) << c.file;
        EXPECT_FALSE(main->ReadCompleteTimer->Enabled()) << c.file << ": the page is shown again";
        EXPECT_EQ(settings::TGroup::CurrentGroup(), shown) << c.file;
        EXPECT_TRUE(FileCommandsEnabled()) << c.file;
        const std::string after = std::string("after-") + c.file;
        Choose(kSave, after);
        EXPECT_TRUE(Text(after) == saved) << c.file << ": the file saved afterwards differs";
    }
}

TEST_F(FileCommandsTest, AFileThatDoesNotLoadOrCannotBeWrittenEndsInAMessageBoxAndLosesNothing)
{
    {
        std::ofstream bad(dir + "/damaged.RUV");
        bad << "<settings><device name=\"Tavrinox AV400\"";
    }
    struct Case {
        Entry entry;
        const char* file;
        const char* said; // a part of the message
    };
    const Case cases[] = {
        { kLoad, "damaged.RUV", "damaged.RUV" },
        { kSave, "gone/unit.RUV", "gone" },
        { kSave, "gone/unit.csv", "gone" },
    };
    answer = vcl::mrYes;
    const int read = Value("Fan Speed Limit");
    for (const Case& c : cases) {
        messages.clear();
        Choose(c.entry, c.file);
        // A load asks its question first.
        ASSERT_EQ(messages.size(), c.entry == kLoad ? 2u : 1u) << c.file;
        EXPECT_NE(messages.back().find(c.said), std::string::npos) << messages.back();
        EXPECT_EQ(Value("Fan Speed Limit"), read) << c.file;
        EXPECT_TRUE(FileCommandsEnabled()) << c.file;
        EXPECT_FALSE(std::filesystem::exists(dir + "/gone"));
    }
    // The window goes on: the same settings save where the folder exists.
    messages.clear();
    Choose(kSave, "unit.RUV");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(std::filesystem::exists(dir + "/unit.RUV"));
}

// What the unit holds: the sample map, with changes written in the same form.
struct UnitState {
    const char* name;
    const char* changes;
    // Whether a restore of the factory defaults changes every setting but those that it never
    // changes, so that the load has every value to bring back.
    bool noneAtItsDefault;
};

void PrintTo(const UnitState& state, std::ostream* os)
{
    *os << state.name;
}

// Every setting of the unit, in the order of the container and its files, side by side with what
// the image, the page and a settings file hold for it.
class LoadAgreesTest : public FileCommandsTest, public ::testing::WithParamInterface<UnitState> {
protected:
    void AddUnits() override
    {
        testsupport::RegisterMap map = LoadMap("AV400.map");
        const testsupport::RegisterMap changes = testsupport::RegisterMap::Parse(GetParam().changes);
        for (int a = 0; a < testsupport::RegisterMap::kAddresses; ++a) {
            if (changes.HasRegisters(a, 1))
                map.SetRegister(a, changes.Register(a));
            if (changes.HasCoils(a, 1))
                map.SetCoil(a, changes.Coil(a));
        }
        AddUnit(0, std::move(map));
    }
    std::vector<const settings::TSetting*> Settings() const
    {
        std::vector<const settings::TSetting*> all;
        const settings::TSettings& container = main->CurrentDevice()->GetSettings();
        for (int g = 0; g < container.GetGroupCount(); ++g)
            for (int i = 0; i < container.GetGroup(g).GetSettingCount(); ++i)
                all.push_back(&container.GetGroup(g).GetSetting(i));
        return all;
    }
    // The words of the registers (or the coil) each setting reads, as the port's image holds them.
    std::vector<std::vector<int>> Image() const
    {
        std::vector<std::vector<int>> image;
        for (const settings::TSetting* s : Settings()) {
            std::vector<int> words;
            devicelink::TRegisterDataStore* store = s->GetStore();
            if (s->GetRegisterType() == settings::TRegisterType::Coil) {
                int coil = 0;
                store->GetCoil(s->GetRegister(), coil);
                words.push_back(coil);
            } else if (s->RegisterSpan() > 0) {
                std::vector<uint16_t> held(static_cast<size_t>(s->RegisterSpan()));
                store->GetHoldingRegisters(s->GetRegister(), held);
                words.assign(held.begin(), held.end());
            }
            image.push_back(words);
        }
        return image;
    }
    // What each row on show says; a time also says whether its edits take input (a time not in
    // use shows "-" greyed). Empty for rows not on show.
    std::vector<std::string> Page() const
    {
        std::vector<std::string> page;
        for (const settings::TSetting* s : Settings()) {
            std::string text;
            if (ShownValue(*s, text))
                if (auto* time = dynamic_cast<const settings::TSettingTime*>(s))
                    text += time->GetEdit(0)->Enabled() ? " (editable)" : " (greyed)";
            page.push_back(text);
        }
        return page;
    }
    // Every <setting> of a settings file, in file order, with the attributes of every kind.
    std::vector<std::map<std::string, std::string>> FileValues(const std::string& file) const
    {
        io::IXMLDocument document = io::NewXMLDocument();
        document->LoadFromFile(dir + "/" + file);
        const auto elements = [](const io::IXMLNode& node, const char* name) {
            std::vector<io::IXMLNode> found;
            const io::IXMLNodeList list = node.GetChildNodes();
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetNode(i).GetNodeName() == name)
                    found.push_back(list.GetNode(i));
            return found;
        };
        std::vector<std::map<std::string, std::string>> values;
        for (const io::IXMLNode& device : elements(document->GetDocumentElement(), "device"))
            for (const io::IXMLNode& group : elements(device, "group"))
                for (const io::IXMLNode& setting : elements(group, "setting")) {
                    std::map<std::string, std::string>& attributes = values.emplace_back();
                    for (const char* name :
                        { "name", "ID", "value", "register", "Hour", "Minute", "Month", "Day", "Address" })
                        if (setting.HasAttribute(name))
                            attributes[name] = setting.GetAttribute(name);
                }
        return values;
    }
    // One line of the table per setting: the first state against the second.
    template<typename T>
    void ExpectSame(const std::vector<T>& first, const std::vector<T>& second, const char* what) const
    {
        const std::vector<const settings::TSetting*> all = Settings();
        ASSERT_EQ(first.size(), all.size()) << what;
        ASSERT_EQ(second.size(), all.size()) << what;
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(first[i], second[i])
                << what << ": " << all[i]->GetName() << " of group " << all[i]->GetOwner().GetName();
    }
    template<typename T> T Of(const std::vector<T>& table, const std::string& name) const
    {
        const std::vector<const settings::TSetting*> all = Settings();
        for (size_t i = 0; i < all.size() && i < table.size(); ++i)
            if (all[i]->GetName() == name)
                return table[i];
        ADD_FAILURE() << "no setting " << name;
        return {};
    }
};

TEST_P(LoadAgreesTest, ALoadPutsExactlyTheFilesValuesIntoTheImageThePageAndTheNextSave)
{
    answer = vcl::mrYes;
    const std::vector<std::vector<int>> read = Image();
    const std::vector<std::string> shown = Page();
    Choose(kSave, "saved.RUV");
    const auto saved = FileValues("saved.RUV");
    ASSERT_EQ(saved.size(), Settings().size());
    EXPECT_EQ(Of(saved, "Night Purge").at("Hour"), "99");
    EXPECT_EQ(Of(shown, "Night Purge"), "-:- (greyed)");

    // Night Purge comes into use at its default, 4:00.
    Choose(kRestore);
    const std::vector<std::vector<int>> restored = Image();
    EXPECT_EQ(Of(restored, "Night Purge"), (std::vector<int> { 4, 0 }));
    if (GetParam().noneAtItsDefault) {
        // A restore leaves these as they are: the display unit and a label without a value stay
        // out of the image, the device type is its own default, and a date has none.
        const std::set<std::string> kept { "Display Units", "Unit Status", "Device Type",
            "Commissioning Date" };
        const std::vector<const settings::TSetting*> all = Settings();
        for (size_t i = 0; i < all.size(); ++i) {
            if (!read[i].empty() && !kept.count(all[i]->GetName())) {
                EXPECT_NE(restored[i], read[i])
                    << all[i]->GetName() << " of group " << all[i]->GetOwner().GetName();
            }
        }
    }

    Choose(kLoad, "saved.RUV");
    Advance(100); // the first group is shown again
    ExpectSame(read, Image(), "the image after the load");
    ExpectSame(shown, Page(), "the page after the load");
    Choose(kSave, "again.RUV");
    ExpectSame(saved, FileValues("again.RUV"), "the save after the load");

    // The unit still holds what the file holds: reading it again changes nothing.
    Reread();
    ExpectSame(read, Image(), "the image after a read");
    ExpectSame(shown, Page(), "the page after a read");
    Choose(kSave, "reread.RUV");
    ExpectSame(saved, FileValues("reread.RUV"), "the save after a read");
    EXPECT_EQ(messages.size(), 2u) << "the restore and load questions only";
}

INSTANTIATE_TEST_SUITE_P(Table, LoadAgreesTest,
    testing::Values(UnitState { "SampleUnit", "", false },
        // Every value the sample unit holds at its factory default is another one here (in feet per
        // minute); Night Purge stays out of use.
        UnitState { "NoSettingAtItsDefault",
            "register 0 1 300 60 1100 75 22 43 85 0x31 3 1 2 2 2580\n"
            "register 18 6 45 19 15\n"
            "register 28 40 0x4142 0x4344\n"
            "register 35 10\n"
            "register 45 150 200 7 30 99 99 5 40 5 45 25 300 40 0 3 9\n"
            "register 100-1349 3\n"
            "register 1400 7\n"
            "register 1403 20\n"
            "coil 1 1 1 0\n"
            "coil 1000-1249 1\n"
            "coil 1250-1499 0\n"
            "coil 1500-1999 1\n",
            true }),
    [](const testing::TestParamInfo<UnitState>& info) { return std::string(info.param.name); });

// Three units, the second with a fan limit of its own: the file commands act on the unit whose
// page is shown, while the unit connected last stays the current device.
class ThreeUnitFileCommandsTest : public FileCommandsTest {
protected:
    int Units() const override { return 3; }
    void AddUnits() override
    {
        AddUnit(0, "AV400.map");
        AddUnit(1, "AV400Plus.map").SetRegister(7, 70);
        AddUnit(2, "ZC80.map");
    }
    settings::TDevice* ShownUnit() const
    {
        const settings::TGroup* shown = settings::TGroup::CurrentGroup();
        return shown ? &shown->GetOwner().GetOwner() : nullptr;
    }
    int FanLimit(int port) const
    {
        return main->UnitDevice(port)->GetSettings().FindSettingByName("Fan Speed Limit").GetValue();
    }
    // Saves a settings file and a CSV export; each holds every text given for its kind.
    void SaveBoth(const std::string& name, std::vector<std::string> file, std::vector<std::string> csv)
    {
        for (const bool export_ : { false, true }) {
            const std::string written = name + (export_ ? ".csv" : ".RUV");
            Choose(kSave, written);
            std::ifstream in(dir + "/" + written);
            const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
            for (const std::string& expected : export_ ? csv : file)
                EXPECT_NE(text.find(expected), std::string::npos) << written << ": " << expected;
        }
    }
};

TEST_F(ThreeUnitFileCommandsTest, TheFileCommandsActOnTheUnitWhosePageIsShownNotOnTheUnitConnectedLast)
{
    settings::TDevice* last = main->UnitDevice(2);
    ASSERT_EQ(main->CurrentDevice(), last);
    // The first unit's first group, once the read has ended.
    ASSERT_EQ(ShownUnit(), main->UnitDevice(0));
    SaveBoth("first", { "<device name=\"Tavrinox AV400\" device_id=\"41\">", "value=\"85\" register=\"7\"" },
        { "Device Type,41 ", "Fan Speed Limit,85 %" });

    // The user picks the second unit's first selector.
    settings::TSettings& second = main->UnitDevice(1)->GetSettings();
    const settings::TGroup* picked = nullptr;
    for (int i = 0; i < second.GetGroupCount() && !picked; ++i)
        if (second.GetGroup(i).GetButton())
            picked = &second.GetGroup(i);
    ASSERT_TRUE(picked);
    AppFixture::Click(picked->GetButton());
    ASSERT_TRUE(
        PumpUntil([&] { return settings::TGroup::CurrentGroup() == picked; }, std::chrono::seconds(5)));
    SaveBoth("second",
        { "<device name=\"Tavrinox AV400 Plus\" device_id=\"42\">", "value=\"70\" register=\"7\"" },
        { "Device Type,42 ", "Fan Speed Limit,70 %" });

    answer = vcl::mrYes;
    Choose(kRestore);
    EXPECT_EQ(FanLimit(1), 100);
    EXPECT_EQ(FanLimit(0), 85);
    // Loaded into the unit shown, whose first group then shows what was loaded.
    Choose(kLoad, "second.RUV");
    EXPECT_EQ(FanLimit(1), 70);
    EXPECT_EQ(FanLimit(0), 85);
    Advance(100);
    EXPECT_EQ(ShownUnit(), main->UnitDevice(1));
    EXPECT_EQ(settings::TGroup::CurrentGroup(), &main->UnitDevice(1)->GetSettings().GetGroup(0));
    EXPECT_EQ(messages.size(), 2u) << "the restore and load questions only";

    // The current device, for everything else, stays the unit connected last.
    EXPECT_EQ(main->CurrentDevice(), last);
}

// A unit without the coils 1000 to 1099: its first read fails there (coils come first, so no
// holding register is read either) and a reopen recovers it. Every kind on the first page shows
// that its value was not read, Save and Export refuse and write nothing, until a read goes
// through.
class UnreadFileCommandsTest : public FileCommandsTest {
protected:
    // The rows' texts below carry a decimal point, whatever the machine's locale says.
    rtl::ScopedLocale locale_ { rtl::LocaleInfo {} };
    static constexpr int kHoleFirst = 1000;
    static constexpr int kHoleCount = 100;
    void AddUnits() override
    {
        testsupport::RegisterMap map = LoadMap("AV400.map");
        map.RemoveCoils(kHoleFirst, kHoleCount);
        AddUnit(0, std::move(map));
    }
    std::string Shown(const char* name)
    {
        std::string text;
        if (!ShownValue(main->CurrentDevice()->GetSettings().FindSettingByName(name), text))
            return "(not on show)";
        return text;
    }
};

TEST_F(UnreadFileCommandsTest, NoKindShowsAValueNotReadAndNothingIsSavedUntilAReadGoesThrough)
{
    struct Row {
        const char* name;
        const char* read; // what the row shows once read
    };
    // Every kind of the first page; "Remote Enable" is a coil of the run read before the hole.
    const Row rows[] = {
        { "Display Units", "m/sec" },
        { "Airflow Setpoint", "2.50 m/sec" },
        { "Duct Pressure Setpoint", "50 Pa" },
        { "Fan Mode", "Medium" },
        { "Control Mode", "(picture)" },
        { "Frost Protection", "[x]" },
        { "Service Password", "2580" },
        { "Network Address", "192.168.1.20" },
        { "Commissioning Date", "March 15" },
        { "Occupied Start", "7:30 [x]" },
        { "Night Purge", "-:-" }, // 99:99, the unit's "no night purge", shows as no time once read too
        { "Run Hours", "12345 hrs" },
        { "Status Flags", "" },
        { "Filter Status", "" },
        { "Site Name", "" },
    };
    EXPECT_TRUE(main->lbProgress->Caption().starts_with("Reading coils")) << main->lbProgress->Caption();
    for (const Row& row : rows) {
        const std::string shown = Shown(row.name);
        EXPECT_EQ(shown, NotReadText(main->CurrentDevice()->GetSettings().FindSettingByName(row.name)))
            << row.name;
    }
    EXPECT_EQ(Shown("Remote Enable"), "[x]");

    const std::string refusal
        = "some values were not read from the unit: coils 1001 to 2000, holding registers 1 to 1404.";
    for (const char* file : { "unread.RUV", "unread.csv" }) {
        messages.clear();
        Choose(kSave, file);
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_NE(messages[0].find(refusal), std::string::npos) << messages[0];
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + file)) << file;
    }

    // The coils are there again: the next read goes through, and everything shows and saves.
    for (int c = kHoleFirst; c < kHoleFirst + kHoleCount; ++c)
        unit->SetCoil(c, false);
    messages.clear();
    Advance(30000);
    ASSERT_TRUE(PumpUntil([&] {
        return !main->lbProgress->Visible() && Shown("Duct Pressure Setpoint") == "50 Pa";
    })) << main->lbProgress->Caption();
    for (const Row& row : rows) {
        const std::string shown = Shown(row.name);
        if (*row.read)
            EXPECT_EQ(shown, row.read) << row.name;
        else
            EXPECT_NE(shown, NotReadText(main->CurrentDevice()->GetSettings().FindSettingByName(row.name)))
                << row.name;
    }
    for (const char* file : { "read.RUV", "read.csv" }) {
        Choose(kSave, file);
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << file;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Clear Counters reaches every connected unit as one write of 123 to holding register 35
// (address 34 on the wire); a press while nothing is connected is not kept for a later unit.
class ClearCountersTest : public AppFixture {
protected:
    static size_t ClearWrites(const testsupport::UnitSimulator& unit)
    {
        size_t n = 0;
        for (const auto& r : unit.Requests())
            n += r.function == 6 && r.address == 34 && r.quantity == 123;
        return n;
    }
};

TEST_F(ClearCountersTest, EachConnectedUnitGetsOneWriteAndAPressWithoutUnitsIsDropped)
{
    AddUnits(3);
    CreateMain();
    main->btClearCountersClick(main->btClearCounters);
    PressConnect(3);
    ASSERT_TRUE(ReadEnds());
    Advance(100);
    for (const auto& unit : units) {
        EXPECT_EQ(ClearWrites(*unit), 0u) << "a press before connecting reached the unit";
        unit->ClearRequests();
    }
    main->btClearCountersClick(main->btClearCounters);
    for (const auto& unit : units)
        EXPECT_TRUE(PumpUntil([&] { return ClearWrites(*unit) == 1; }, std::chrono::seconds(5)));
    // Served once: the workers go back to their idle turns (the writes were answered).
    Advance(1000);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    for (const auto& unit : units) {
        EXPECT_EQ(ClearWrites(*unit), 1u);
        for (const auto& r : unit->Requests())
            EXPECT_TRUE(r.function != 6 || (r.address == 34 && r.quantity == 123));
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(FileMenuTest, TheFileButtonOpensTheCommandMenuAndAChosenEntryRunsItsCommand)
{
    CreateMain();
    main->Show();
    bars::TdxBarPopupMenu* menu = main->PopupMenu;
    const std::vector<bars::TdxBarButton*> items { main->tbLoadSettings, main->tbSaveSettings,
        main->tbRestoreDefault };
    ASSERT_EQ(menu->ItemLinks()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->ItemLinks()->Items(i)->Item(), items[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(menu->ItemLinks()->Items(i)->BeginGroup(), i == 2) << i;
        items[static_cast<size_t>(i)]->SetEnabled(true);
    }
    // The form's own handler stays the one that runs; the wrapper only counts.
    std::vector<int> runs;
    for (int i = 0; i < 3; ++i) {
        bars::TdxBarButton* item = items[static_cast<size_t>(i)];
        ASSERT_TRUE(item->OnClick) << item->Name();
        item->OnClick = [&runs, i, handler = item->OnClick](rtl::TObject* sender) {
            runs.push_back(i);
            handler(sender);
        };
    }
    bool active = false;
    win::POINT at {};
    // Input reaches the window under the pointer, so the entry's click below only lands once the
    // menu window shows.
    menu->OnPopup = [&](rtl::TObject*) {
        bars::TdxBarSubMenuControl* window = menu->SubMenuControl();
        ASSERT_TRUE(window);
        active = bars::ActiveBarControl() == window;
        at = { window->Left(), window->Top() };
        Click(Entry(1));
        Backstop();
    };
    PressFileButton();
    EXPECT_TRUE(active);
    EXPECT_EQ(at.x, main->Left() + 84);
    EXPECT_EQ(at.y, main->Top() + 124);
    // That point of the window lies just below the file button, inside its width: the menu
    // drops from the button instead of covering it.
    win::POINT bottomLeft { 0, main->btFile->Height() };
    win::ClientToScreen(main->btFile->Handle(), &bottomLeft);
    EXPECT_EQ(at.y, bottomLeft.y);
    EXPECT_GT(at.x, bottomLeft.x);
    EXPECT_LT(at.x, bottomLeft.x + main->btFile->Width());
    EXPECT_EQ(runs, std::vector<int> { 1 });
    EXPECT_FALSE(menu->SubMenuControl());
    EXPECT_FALSE(TakeQuit()) << "the backstop had to end the menu";
}

TEST_F(FileMenuTest, BeforeAReadTheEntriesAreDisabledAndEscClosesTheMenu)
{
    CreateMain();
    main->Show();
    bars::TdxBarPopupMenu* menu = main->PopupMenu;
    int runs = 0;
    main->tbLoadSettings->OnClick = [&runs](rtl::TObject*) { ++runs; };
    int closeUps = 0;
    menu->OnCloseUp = [&closeUps](rtl::TObject*) { ++closeUps; };
    menu->OnPopup = [&](rtl::TObject*) {
        Click(Entry(0));
        win::InputKey(win::VK_ESCAPE, true);
        win::InputKey(win::VK_ESCAPE, false);
        Backstop();
    };
    PressFileButton();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(closeUps, 1);
    EXPECT_FALSE(menu->SubMenuControl());
    EXPECT_FALSE(TakeQuit()) << "Esc did not close the menu";
}

// A message that comes while the file menu is open (a read that failed, a worker's fault) is a
// dialog the window owns: the menu closes as the dialog takes the activation, and the keys reach
// the dialog instead of the menu.
TEST_F(FileMenuTest, AMessageThatComesWhileTheMenuIsOpenClosesItAndTakesTheKeys)
{
    CreateMain();
    main->Show();
    vcl::SetMessageDlgHandler(nullptr);
    static std::function<void()> showMessage;
    bool menuOpenUnderTheMessage = true;
    std::string focused;
    int answer = -1;
    showMessage = [&] {
        int idles = 0;
        vcl::Application()->OnIdle = [&](rtl::TObject*) {
            vcl::TCustomForm* box = nullptr;
            for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
                if (vcl::Screen()->Forms(i)->Caption() == "Error")
                    box = vcl::Screen()->Forms(i);
            if (!box)
                return;
            if (++idles == 1) {
                menuOpenUnderTheMessage = bars::ActiveBarControl() != nullptr;
                vcl::TWinControl* control = vcl::TWinControl::FindControl(win::GetFocus());
                focused = control ? control->ClassName() + " " + control->Caption() : "nothing";
                win::InputKey(win::VK_RETURN, true);
                win::InputKey(win::VK_RETURN, false);
            } else {
                box->SetModalResult(vcl::mrAbort); // the key went elsewhere: the test ends the box
            }
            win::PostMessage(box->Handle(), win::WM_NULL, 0, 0);
        };
        answer = vcl::MessageDlg("Tavrinox 0 is not communicating", vcl::mtError, { vcl::mbOK }, 0);
        vcl::Application()->OnIdle = nullptr;
        Backstop();
    };
    main->PopupMenu->OnPopup = [](rtl::TObject*) {
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            showMessage();
        });
        win::AdvanceClock(win::USER_TIMER_MINIMUM);
    };
    PressFileButton();
    main->PopupMenu->OnPopup = nullptr;
    showMessage = nullptr;
    EXPECT_FALSE(menuOpenUnderTheMessage);
    EXPECT_EQ(focused, "TButton OK");
    EXPECT_EQ(answer, vcl::mrOk) << "Return did not answer the message";
    EXPECT_FALSE(main->PopupMenu->SubMenuControl());
    EXPECT_FALSE(TakeQuit()) << "the backstop had to end the menu";
}

} // namespace
} // namespace apptest
