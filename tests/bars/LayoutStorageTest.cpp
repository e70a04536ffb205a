// The user's toolbar layout stored in the settings store's registry, in an ini file and in a
// stream, read back the same; the ini text as the format fixes it; stored layouts that are broken
// or hostile loading at once and sanely; a form storing its layout when it closes.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/base/Environment.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Window.h"
#include "tests/platform/rtl/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace bars;

constexpr const char* kKey = "\\Software\\Tavrinox\\Layout";

// Each test gets a freshly reset environment and a registry backed by a file in its own temporary
// folder. It also gets an 800x600 headless display and a shown form holding a flat-style manager
// filled by Populate, so every test starts from the same known layout.
class LayoutStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Global window and environment state is reset before anything is created, so nothing left
        // by an earlier test leaks into this one.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The registry lives in the file "registry" inside the temp folder;
        // BrokenStoredLayoutsLoadSanely restores a sound layout by copying a saved file over this
        // exact path.
        registryFile_ = std::make_unique<rtl::ScopedRegistryFile>(dir_ / "registry");
        // The 800x600 size is the screen that AStoredLayoutNeverMakesABarUnusable measures a
        // floating bar's window against.
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        // Registering the classes lets form text read later create a manager, buttons and
        // sub-items by their class names.
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarButton::StaticClass(), TdxBarSubItem::StaticClass() });
        // The form and manager names make up the "LayoutForm.Manager." prefix of every section the
        // ini text is checked for. The form is shown so that bars get their windows.
        vcl::Application()->CreateForm(form_);
        form_->SetName("LayoutForm");
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetName("Manager");
        manager_->SetStyle(bmsFlat);
        Populate();
    }
    // Teardown runs in reverse order: the application goes before the bars library, and the
    // display backend is unset before the display it points to is destroyed.
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        registryFile_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // The button is owned by the form and its name doubles as its caption; Populate later finds
    // buttons through the manager by that name.
    TdxBarButton* Button(const std::string& name)
    {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetName(name);
        button->SetCaption(name);
        return button;
    }
    // Two toolbars (one docked, one floating) and a named sub-menu, with per-link settings.
    void Populate()
    {
        TdxBar* tools = manager_->Bars()->Add();
        tools->SetCaption("Tools");
        for (const char* name : { "Open", "Save", "Print" })
            tools->ItemLinks()->Add()->SetItem(Button(name));
        TdxBarItemLinks* links = tools->ItemLinks();
        // The link at index 1 ("Save") and the link at index 2 ("Print") each get several user
        // overrides, so their stored UserDefine carries more than one flag.
        links->Items(1)->SetBeginGroup(true);
        links->Items(1)->SetUserCaption("Store");
        links->Items(2)->SetUserPaintStyle(psCaptionGlyph);
        links->Items(2)->SetUserWidth(64);
        tools->SetDockingStyle(dsTop);
        tools->SetVisible(true);

        // The Palette bar floats at 300,200 and is never docked; the round-trip test expects that
        // NeverDocked state to survive a load.
        TdxBar* floating = manager_->Bars()->Add();
        floating->SetCaption("Palette");
        floating->ItemLinks()->Add()->SetItem(Button("Pen"));
        floating->ItemLinks()->Add()->SetItem(Button("Brush"));
        floating->SetDockingStyle(dsNone);
        floating->SetFloatLeft(300);
        floating->SetFloatTop(200);
        floating->SetVisible(true);

        // FileMenu sits on no bar. Its links reuse the Open and Print buttons, and the registry
        // keeps them under their own SubItem_FileMenu key.
        auto* file = vcl::Create<TdxBarSubItem>(form_);
        file->SetName("FileMenu");
        file->SetCaption("File");
        file->ItemLinks()->Add()->SetItem(manager_->GetItemByName("Open"));
        file->ItemLinks()->Add()->SetItem(manager_->GetItemByName("Print"));
        file->ItemLinks()->Items(1)->SetBeginGroup(true);
    }
    // What a layout keeps, as text.
    std::string Describe() const
    {
        std::ostringstream out;
        out << "hints " << manager_->ShowHint() << manager_->ShowShortCutInHint() << " large " << manager_->LargeIcons()
            << " animations " << manager_->MenuAnimations() << " recent " << manager_->MenusShowRecentItemsFirst()
            << "\n";
        for (int i = 0; i < manager_->Bars()->Count(); ++i) {
            TdxBar* bar = manager_->Bars()->Items(i);
            out << bar->Caption() << " style " << bar->DockingStyle() << " row " << bar->Row() << " visible "
                << bar->Visible() << " float " << bar->FloatLeft() << "," << bar->FloatTop() << " never docked "
                << bar->NeverDocked() << "\n";
            DescribeLinks(out, bar->ItemLinks());
        }
        auto* file = static_cast<TdxBarSubItem*>(manager_->GetItemByName("FileMenu"));
        out << "FileMenu\n";
        DescribeLinks(out, file->ItemLinks());
        return out.str();
    }
    // Each link gets one line. UserDefine is printed as its raw bits, so any flag that is lost or
    // added changes the text.
    static void DescribeLinks(std::ostringstream& out, TdxBarItemLinks* links)
    {
        for (int j = 0; j < links->Count(); ++j) {
            TdxBarItemLink* link = links->Items(j);
            out << "  " << link->Item()->Name() << " group " << link->StoredBeginGroup() << " defines "
                << link->UserDefine().Bits() << " caption '" << link->UserCaption() << "' style "
                << link->UserPaintStyle() << " width " << link->UserWidth() << " visible " << link->Visible() << "\n";
        }
    }
    // The user rearranges everything.
    void Rearrange()
    {
        TdxBar* tools = manager_->Bars()->Items(0);
        // Freeing the first link moves "Save" to index 0; the next two lines then clear the group
        // mark and overrides that Populate gave it.
        vcl::Free(tools->ItemLinks()->Items(0));
        tools->ItemLinks()->Items(0)->SetBeginGroup(false);
        tools->ItemLinks()->Items(0)->SetUserDefine({});
        tools->SetDockingStyle(dsLeft);
        manager_->Bars()->Items(1)->SetVisible(false);
        manager_->SetShowHint(false);
        manager_->SetMenuAnimations(maSlide);
        static_cast<TdxBarSubItem*>(manager_->GetItemByName("FileMenu"))->ItemLinks()->Clear();
    }
    // The stream form of a layout is ini text; TheIniTextIsTheFormatsOwn inspects exactly this
    // string.
    std::string SaveStreamText()
    {
        rtl::TStringStream stream;
        manager_->SaveToStream(stream);
        return stream.DataString();
    }
    void LoadStreamText(const std::string& text)
    {
        rtl::TStringStream stream(text);
        manager_->LoadFromStream(stream);
    }

    // dir_ is declared first, so it is built first and destroyed last, after the registry file and
    // display that live inside or beside it.
    TempDir dir_;
    std::unique_ptr<rtl::ScopedRegistryFile> registryFile_;
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    // form_ and manager_ do not own anything; the application frees the form, and the form frees
    // the manager, in DoneApplication.
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

// The text file under tests/golden, compared byte for byte; TAV_UPDATE_GOLDEN=1 rewrites it.
::testing::AssertionResult MatchesGoldenText(const std::string& text, const std::string& name)
{
    // TAV_SOURCE_DIR is fixed at build time, so the golden file is read from the source tree, not
    // from the build folder.
    const std::string path = std::string(TAV_SOURCE_DIR) + "/tests/golden/" + name;
    // In update mode the file is rewritten and the check passes without comparing anything.
    if (const char* update = std::getenv("TAV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // Binary mode keeps the CR LF line ends exactly as the stream wrote them.
        std::ofstream(path, std::ios::binary) << text;
        return ::testing::AssertionSuccess();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ::testing::AssertionFailure() << path << " is missing";
    std::ostringstream golden;
    golden << file.rdbuf();
    if (golden.str() == text)
        return ::testing::AssertionSuccess();
    // On a mismatch the new text is printed whole so it can be compared by eye against the stored
    // file.
    return ::testing::AssertionFailure() << "differs from " << path << ":\n" << text;
}

TEST_F(LayoutStorageTest, ALayoutComesBackTheSameFromEveryStore)
{
    // The path is joined onto the temp folder and converted to a string for the ini API.
    const std::string iniFile = dir_ / "layout.ini";
    struct Store {
        const char* name;
        std::function<void()> save, load;
    };
    // streamText is captured by reference: the save lambda fills it and the load lambda reads it
    // back.
    std::string streamText;
    const Store stores[] = {
        { "registry", [&] { manager_->SaveToRegistry(kKey); }, [&] { manager_->LoadFromRegistry(kKey); } },
        { "ini file", [&] { manager_->SaveToIniFile(iniFile); }, [&] { manager_->LoadFromIniFile(iniFile); } },
        { "stream", [&] { streamText = SaveStreamText(); }, [&] { LoadStreamText(streamText); } },
    };
    const std::string original = Describe();
    // Each store saves from the layout restored by the previous round, so every store is tested
    // against the same original.
    for (const Store& store : stores) {
        store.save();
        Rearrange();
        // If Rearrange left the text unchanged, the equality after loading would prove nothing, so
        // that case stops the test.
        ASSERT_NE(Describe(), original) << store.name;
        store.load();
        EXPECT_EQ(Describe(), original) << store.name;
        // Loading must create the floating bar's window again after Rearrange hid the bar.
        EXPECT_TRUE(manager_->Bars()->Items(1)->Control()) << store.name << ": the floating toolbar has its window";
        // A double click still docks it on a new last row.
        EXPECT_TRUE(manager_->Bars()->Items(1)->NeverDocked()) << store.name;
        // Tools was docked when saved, so it must not come back as never docked.
        EXPECT_FALSE(manager_->Bars()->Items(0)->NeverDocked()) << store.name;
    }
}

TEST_F(LayoutStorageTest, TheIniTextIsTheFormatsOwn)
{
    const std::string text = SaveStreamText();
    // Sections are named from the form and the manager, and the stream text uses CR LF line ends.
    EXPECT_NE(text.find("[LayoutForm.Manager.Main]\r\n"), std::string::npos) << "CR LF, the form and manager prefix";
    // No link has a glyph here, and the stream text never carries one anyway.
    EXPECT_EQ(text.find("UserGlyph"), std::string::npos);
    EXPECT_TRUE(MatchesGoldenText(text, "bars/layout.ini"));

    // Other managers' sections in the same file are left alone.
    const std::string iniFile = dir_ / "shared.ini";
    // Another manager's section is seeded first. Saving twice checks that a repeated save leaves
    // it alone as well.
    std::ofstream(iniFile, std::ios::binary) << "[OtherForm.Manager.Main]\r\nBarCount=7\r\n\r\n";
    manager_->SaveToIniFile(iniFile);
    manager_->SaveToIniFile(iniFile);
    rtl::TMemIniFile ini(iniFile);
    EXPECT_EQ(ini.ReadInteger("OtherForm.Manager.Main", "BarCount", 0), 7);
    // Two bars, Tools and Palette, make a BarCount of 2.
    EXPECT_EQ(ini.ReadInteger("LayoutForm.Manager.Main", "BarCount", 0), 2);
}

TEST_F(LayoutStorageTest, TheRegistryLayoutKeepsItsTypesAndOtherSettings)
{
    // A foreign subkey named Window and a leftover Bar5 key are planted before saving. Saving must
    // keep the first and remove the second, since there are only two bars.
    rtl::TRegistry reg;
    reg.OpenKey(std::string(kKey) + "\\Window", true);
    reg.WriteInteger("Left", 10);
    reg.CloseKey();
    reg.OpenKey(std::string(kKey) + "\\Bar5", true);
    reg.WriteString("Caption", "stale");
    reg.CloseKey();
    // Without the leading and with a trailing backslash it is the same key.
    manager_->SaveToRegistry("Software\\Tavrinox\\Layout\\");

    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadInteger("BarCount"), 2);
    EXPECT_TRUE(reg.KeyExists("Window")) << "a foreign subkey survives";
    EXPECT_FALSE(reg.KeyExists("Bar5")) << "no stale bar keys";
    EXPECT_TRUE(reg.KeyExists("SubItem_FileMenu"));
    // The relative path opens beneath the key that is already open. ItemLink1 is the "Save" link,
    // which Populate gave a group mark and the caption "Store".
    ASSERT_TRUE(reg.OpenKey("Bar0\\ItemLink1", false));
    // UserDefine is stored as a single binary byte, while BeginGroup is stored as an integer.
    EXPECT_EQ(reg.GetDataType("UserDefine"), rtl::TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataSize("UserDefine"), 1);
    EXPECT_EQ(reg.ReadString("UserCaption"), "Store");
    EXPECT_EQ(reg.GetDataType("BeginGroup"), rtl::TRegDataType::rdInteger);
    reg.CloseKey();
    // The absolute path reopens the foreign key to check that its value is untouched.
    ASSERT_TRUE(reg.OpenKey(std::string(kKey) + "\\Window", false));
    EXPECT_EQ(reg.ReadInteger("Left"), 10);
}

TEST_F(LayoutStorageTest, AUserGlyphTravelsInTheRegistryOnly)
{
    // A 16x16 bitmap with one red pixel at (3,4) lets the registry round trip be checked pixel by
    // pixel.
    vcl::TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->SetPixels(3, 4, vcl::clRed);
    manager_->Bars()->Items(0)->ItemLinks()->Items(0)->SetUserGlyph(&glyph);
    manager_->SaveToRegistry(kKey);
    // The stream text is taken from the same state as the registry save, glyph included.
    const std::string text = SaveStreamText();
    // Clearing the overrides means the udGlyph flag can only come back from the load.
    manager_->Bars()->Items(0)->ItemLinks()->Items(0)->SetUserDefine({});

    manager_->LoadFromRegistry(kKey);
    TdxBarItemLink* link = manager_->Bars()->Items(0)->ItemLinks()->Items(0);
    EXPECT_TRUE(link->UserDefine().Contains(udGlyph));
    ASSERT_EQ(link->UserGlyph()->Width(), 16);
    EXPECT_EQ(link->UserGlyph()->Canvas()->Pixels(3, 4), vcl::clRed);

    // Loading the stream text after the registry load shows that the stream replaces the loaded
    // glyph with an empty one while keeping its flag.
    LoadStreamText(text);
    link = manager_->Bars()->Items(0)->ItemLinks()->Items(0);
    EXPECT_TRUE(link->UserDefine().Contains(udGlyph)) << "the flag comes back";
    EXPECT_TRUE(link->UserGlyph()->Empty()) << "the glyph does not";
}

// A stored layout that is broken or hostile: each loads at once, the rest of the layout comes
// back, and nothing is left half-made.
TEST_F(LayoutStorageTest, BrokenStoredLayoutsLoadSanely)
{
    using Reg = rtl::TRegistry;
    // inKey wraps a change so that it runs inside a subkey of kKey. A failed ASSERT returns only
    // from the inner lambda, so the rest of that case still runs.
    auto inKey = [](const std::string& sub, std::function<void(Reg&)> change) {
        return [sub, change](Reg& reg) {
            ASSERT_TRUE(reg.OpenKey(std::string(kKey) + sub, false)) << sub;
            change(reg);
            reg.CloseKey();
        };
    };
    // Each case corrupts the registry copy and, when it has ini lines, the ini text too. The same
    // check then runs after each of the two loads.
    struct Case {
        const char* name;
        std::function<void(Reg&)> corruptRegistry;
        // name=value lines replaced in the ini text (section, name, value).
        std::vector<std::tuple<std::string, std::string, std::string>> corruptIni;
        std::function<void(TdxBarManager*)> check;
    };
    auto toolsBar = [](TdxBarManager* m) { return m->Bars()->Items(0); };
    const Case cases[] = {
        { "BarCount -1 touches no bar", inKey("", [](Reg& r) { r.WriteInteger("BarCount", -1); }),
            { { "Main", "BarCount", "-1" } },
            [&](TdxBarManager* m) {
                EXPECT_EQ(m->Bars()->Count(), 2);
                EXPECT_EQ(toolsBar(m)->DockingStyle(), dsLeft) << "the rearranged bar stays";
            } },
        { "BarCount 2^31-1 reads the two bars there are",
            inKey("", [](Reg& r) { r.WriteInteger("BarCount", INT_MAX); }), { { "Main", "BarCount", "2147483647" } },
            [](TdxBarManager* m) {
                EXPECT_EQ(m->Bars()->Count(), 2);
                EXPECT_TRUE(m->Bars()->Items(1)->Visible());
            } },
        { "BarCount -2^31", inKey("", [](Reg& r) { r.WriteInteger("BarCount", INT_MIN); }),
            { { "Main", "BarCount", "-2147483648" } }, [](TdxBarManager* m) { EXPECT_EQ(m->Bars()->Count(), 2); } },
        { "ItemLinkCount 2^31-1 reads the links there are",
            inKey("\\Bar0", [](Reg& r) { r.WriteInteger("ItemLinkCount", INT_MAX); }),
            { { "Bar0", "ItemLinkCount", "2147483647" } },
            [&](TdxBarManager* m) { EXPECT_EQ(toolsBar(m)->ItemLinks()->Count(), 3); } },
        { "ItemLinkCount -1 leaves the bar empty",
            inKey("\\Bar0", [](Reg& r) { r.WriteInteger("ItemLinkCount", -1); }), { { "Bar0", "ItemLinkCount", "-1" } },
            [&](TdxBarManager* m) {
                EXPECT_EQ(toolsBar(m)->ItemLinks()->Count(), 0);
                EXPECT_EQ(toolsBar(m)->DockingStyle(), dsTop) << "the bar's own values still apply";
            } },
        { "docking style 7 is ignored", inKey("\\Bar0", [](Reg& r) { r.WriteInteger("DockingStyle", 7); }),
            { { "Bar0", "DockingStyle", "7" } },
            [&](TdxBarManager* m) { EXPECT_EQ(toolsBar(m)->DockingStyle(), dsLeft); } },
        { "docking style -1 is ignored", inKey("\\Bar0", [](Reg& r) { r.WriteInteger("DockingStyle", -1); }),
            { { "Bar0", "DockingStyle", "-1" } },
            [&](TdxBarManager* m) { EXPECT_EQ(toolsBar(m)->DockingStyle(), dsLeft); } },
        { "menu animations 9 and paint style 7 are ignored",
            [&](Reg& r) {
                inKey("", [](Reg& k) { k.WriteInteger("MenuAnimations", 9); })(r);
                inKey("\\Bar0\\ItemLink2", [](Reg& k) { k.WriteInteger("UserPaintStyle", 7); })(r);
            },
            { { "Main", "MenuAnimations", "9" }, { "Bar0.ItemLink2", "UserPaintStyle", "7" } },
            [&](TdxBarManager* m) {
                EXPECT_EQ(m->MenuAnimations(), maSlide);
                EXPECT_LE(toolsBar(m)->ItemLinks()->Items(2)->UserPaintStyle(), psCaptionGlyph);
            } },
        { "UserDefine 255 keeps its four flags",
            inKey("\\Bar0\\ItemLink0",
                [](Reg& r) {
                    const uint8_t all = 255;
                    r.WriteBinaryData("UserDefine", &all, 1);
                }),
            { { "Bar0.ItemLink0", "UserDefine", "255" } },
            [&](TdxBarManager* m) { EXPECT_EQ(toolsBar(m)->ItemLinks()->Items(0)->UserDefine().Bits() & ~0x0Full, 0u); } },
        { "Row 2e9 loads into a row that exists", inKey("\\Bar0", [](Reg& r) { r.WriteInteger("Row", 2000000000); }),
            { { "Bar0", "Row", "2000000000" } },
            [&](TdxBarManager* m) {
                EXPECT_LE(toolsBar(m)->Row(), 2);
                EXPECT_EQ(toolsBar(m)->DockingStyle(), dsTop);
            } },
        { "a broken bitmap drops the glyph and its flag",
            inKey("\\Bar0\\ItemLink0",
                [](Reg& r) {
                    const uint8_t defines = 2;
                    r.WriteBinaryData("UserDefine", &defines, 1);
                    const char junk[] = "BM\x10\x00\x00\x00garbage that is no bitmap";
                    r.WriteBinaryData("UserGlyph", junk, sizeof junk);
                }),
            {}, [&](TdxBarManager* m) {
                TdxBarItemLink* link = toolsBar(m)->ItemLinks()->Items(0);
                EXPECT_FALSE(link->UserDefine().Contains(udGlyph));
                EXPECT_TRUE(link->UserGlyph()->Empty());
            } },
        { "a missing bar in the middle is skipped",
            [&](Reg& r) {
                r.DeleteKey(std::string(kKey) + "\\Bar0");
                inKey("", [](Reg& k) { k.WriteInteger("BarCount", 4); })(r);
                r.OpenKey(std::string(kKey) + "\\Bar3", true);
                r.WriteString("Caption", "Beyond");
                r.CloseKey();
            },
            { { "Main", "BarCount", "4" }, { "Bar0", "Row", "-1000" }, { "Bar3", "Row", "0" } },
            [](TdxBarManager* m) {
                EXPECT_EQ(m->Bars()->Count(), 2) << "no bar is made for an index past a gap";
                EXPECT_FALSE(m->Bars()->Items(0)->Visible()) << "the missing bar stays hidden";
                EXPECT_TRUE(m->Bars()->Items(1)->Visible());
            } },
        { "a missing required value makes the bar visible and ends it",
            inKey("\\Bar1", [](Reg& r) { r.DeleteValue("FloatLeft"); }), {},
            [](TdxBarManager* m) {
                EXPECT_TRUE(m->Bars()->Items(1)->Visible());
                EXPECT_EQ(m->Bars()->Items(1)->Caption(), "Palette");
            } },
    };
    // The sound layout is stored once; each case starts from a copy of the store's file (every
    // write to the store is a whole, flushed file).
    const std::string sound = SaveStreamText();
    manager_->SaveToRegistry(kKey);
    const std::string soundRegistry = dir_ / "registry.sound";
    std::filesystem::copy_file(dir_ / "registry", soundRegistry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy goes to a temporary name and is then renamed over "registry", replacing the
        // store's file in one step.
        std::filesystem::copy_file(soundRegistry, dir_ / "registry.next");
        std::filesystem::rename(dir_ / "registry.next", dir_ / "registry");
        // Rearranging before corrupting lets each check tell a rejected stored value from one that
        // was applied.
        Rearrange();
        {
            rtl::TRegistry reg;
            c.corruptRegistry(reg);
        }
        manager_->LoadFromRegistry(kKey);
        c.check(manager_);
        // Ini text, where the case has one.
        if (!c.corruptIni.empty()) {
            // The sound layout is loaded first, so the later Rearrange starts from the same state
            // as in the registry pass.
            LoadStreamText(sound);
            // The ini object has an empty file name and is filled from the stream, so it works in
            // memory only.
            rtl::TMemIniFile ini("");
            rtl::TStringStream saved(sound);
            ini.LoadFromStream(saved);
            for (const auto& [section, name, value] : c.corruptIni)
                ini.WriteString("LayoutForm.Manager." + section, name, value);
            rtl::TStringStream corrupt;
            ini.SaveToStream(corrupt);
            Rearrange();
            LoadStreamText(corrupt.DataString());
            c.check(manager_);
        }
        // A sound layout for the next case.
        vcl::Free(form_);
        manager_ = nullptr;
        vcl::Application()->CreateForm(form_);
        form_->SetName("LayoutForm");
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetName("Manager");
        manager_->SetStyle(bmsFlat);
        Populate();
    }
}

// The form text puts a %s placeholder at the manager's property level, where each test inserts its
// storage settings. The Tools bar in the text holds the Open and Close links.
const char* const kStoringForm = R"(object StoringForm: TForm
  Left = 0
  Top = 0
  Width = 500
  Height = 300
  object Manager: TdxBarManager
    Bars = <
      item
        Caption = 'Tools'
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = Open
            Visible = True
          end
          item
            Item = Close
            Visible = True
          end>
        Name = 'Tools'
        Row = 0
        UseRecentItems = False
        Visible = True
      end>
    Categories.Strings = (
      'Default')
    %s
    object Open: TdxBarButton
      Caption = 'Open'
      Category = 0
    end
    object Close: TdxBarButton
      Caption = 'Close'
      Category = 0
    end
  end
end
)";

// For each store, the form is opened and its layout changed, then the form is freed, which stores
// the layout. Reopening the form must apply the stored layout over the values in the form text.
TEST_F(LayoutStorageTest, AFormStoresItsLayoutWhenItClosesAndComesBackTheSame)
{
    const std::string iniFile = dir_ / "form.ini";
    const std::string settings[] = { "StoreInRegistry = True\n    RegistryPath = '\\Software\\Tavrinox\\Form'",
        "StoreInIniFile = True\n    IniFileName = '" + iniFile + "'" };
    for (const std::string& storage : settings) {
        SCOPED_TRACE(storage);
        std::string text = kStoringForm;
        text.replace(text.find("%s"), 2, storage);
        auto open = [&] {
            // TCreateNew makes an empty form, which the text read on the next line then fills.
            auto* form = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
            vcl::ReadComponentResText(form, text);
            form->Show();
            return form;
        };
        vcl::TForm* form = open();
        auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
        ASSERT_TRUE(manager);
        TdxBar* tools = manager->Bars()->Items(0);
        tools->SetDockingStyle(dsBottom);
        vcl::Free(tools->ItemLinks()->Items(0));
        // Freeing the form is what writes the layout to the store.
        vcl::Free(form);
        form = open();
        manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
        tools = manager->Bars()->Items(0);
        // The stored values must win over the text's dsTop and its two links, and the docked
        // window must follow them.
        EXPECT_EQ(tools->DockingStyle(), dsBottom);
        ASSERT_EQ(tools->ItemLinks()->Count(), 1);
        EXPECT_EQ(tools->ItemLinks()->Items(0)->Item()->Name(), "Close");
        ASSERT_TRUE(tools->Control());
        EXPECT_EQ(tools->Control()->DockingStyle(), dsBottom);
        vcl::Free(form);
    }
}

// The form is freed while its window and dock sites go; a store that cannot be written is
// skipped there, and the other store is still written.
TEST_F(LayoutStorageTest, AFormWhoseLayoutCannotBeStoredClosesAndStoresWhatItCan)
{
    // The three cases are a missing ini folder (the registry must still be written), an unwritable
    // registry (the ini file must still be written) and a caption containing a line break, which
    // must not stop the form from closing.
    const std::string goodIni = dir_ / "good.ini";
    const std::string missingDir = dir_ / "missing";
    struct Case {
        const char* name;
        std::string storage;
        std::string caption;
        bool brokenRegistry;
    };
    const Case cases[] = {
        { "the ini file's folder is missing",
            "StoreInRegistry = True\n    RegistryPath = '\\Software\\Tavrinox\\Form'\n    StoreInIniFile = "
            "True\n    "
            "IniFileName = '"
                + missingDir + "/form.ini'",
            "Tools", false },
        { "the registry store cannot be written",
            "StoreInRegistry = True\n    RegistryPath = '\\Software\\Tavrinox\\Form'\n    StoreInIniFile = "
            "True\n    "
            "IniFileName = '"
                + goodIni + "'",
            "Tools", true },
        { "a caption with a line break", "StoreInIniFile = True\n    IniFileName = '" + goodIni + "'",
            "Two\nlines", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // good.ini is removed first so each case's existence check sees only its own write.
        std::filesystem::remove(goodIni);
        std::string text = kStoringForm;
        text.replace(text.find("%s"), 2, c.storage);
        auto* form = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
        vcl::ReadComponentResText(form, text);
        form->Show();
        auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
        ASSERT_TRUE(manager);
        manager->Bars()->Items(0)->SetCaption(c.caption);
        // The unwritable registry file, placed in a folder that does not exist, is in force only
        // while the form is freed.
        std::unique_ptr<rtl::ScopedRegistryFile> unwritable;
        if (c.brokenRegistry)
            unwritable = std::make_unique<rtl::ScopedRegistryFile>(missingDir + "/registry");
        // The handle is taken before freeing so the check below can confirm the window really went
        // away.
        const win::HWND wnd = form->Handle();
        vcl::Free(form);
        EXPECT_FALSE(win::IsWindow(wnd));
        unwritable.reset();
        if (c.brokenRegistry) {
            EXPECT_TRUE(std::filesystem::exists(goodIni)) << "the ini file is still written";
        }
        // Only the missing-ini-folder case checks the registry, which that case can still write.
        if (std::string(c.name).starts_with("the ini")) {
            rtl::TRegistry reg;
            EXPECT_TRUE(reg.OpenKey("\\Software\\Tavrinox\\Form", false)) << "the registry is still written";
        }
    }
}

// Whatever sizes and places a stored layout asks for, every bar stays within reach: a floating
// bar on the screen with its caption and close button, the main menu shown.
TEST_F(LayoutStorageTest, AStoredLayoutNeverMakesABarUnusable)
{
    // An edit becomes Palette's third link (index 2, after Pen and Brush) with a width of 64,
    // which the huge width below overrides.
    auto* edit = vcl::Create<TdxBarEdit>(form_);
    edit->SetName("UnitEdit");
    edit->SetCaption("Unit");
    TdxBar* palette = manager_->Bars()->Items(1);
    TdxBarItemLink* field = palette->ItemLinks()->Add();
    field->SetItem(edit);
    field->SetUserWidth(64);
    const std::string sound = SaveStreamText();
    rtl::TMemIniFile ini("");
    rtl::TStringStream saved(sound);
    ini.LoadFromStream(saved);
    const std::string bar1 = "LayoutForm.Manager.Bar1";
    // The float position lies beyond the 800x600 screen, and the sizes and widths are around 1e9,
    // far beyond any screen.
    ini.WriteInteger(bar1, "FloatLeft", 5000);
    ini.WriteInteger(bar1, "FloatTop", 4000);
    ini.WriteInteger(bar1, "FloatClientWidth", 1000000000);
    ini.WriteInteger(bar1, "FloatClientHeight", 1000000000);
    ini.WriteInteger(bar1 + ".ItemLink2", "UserWidth", 1000000000);
    ini.WriteInteger("LayoutForm.Manager.Bar0", "DockedLeft", 1000000000);
    rtl::TStringStream huge;
    ini.SaveToStream(huge);
    LoadStreamText(huge.DataString());
    ASSERT_TRUE(palette->Visible());
    ASSERT_TRUE(palette->Control());
    win::RECT r {};
    win::GetWindowRect(palette->Control()->Handle(), &r);
    // The work area is the headless display's full 800x600 from SetUp.
    const win::RECT work { 0, 0, 800, 600 };
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.right, work.right) << "the close button is on the screen";
    EXPECT_LE(r.bottom, work.bottom);
    EXPECT_LE(palette->ItemLinks()->Items(2)->UserWidth(), 400);
    EXPECT_LE(manager_->Bars()->Items(0)->DockedLeft(), 800);

    // A layout naming no bar, in either store, keeps the main menu.
    TdxBar* menu = manager_->Bars()->Items(0);
    // Marking Tools as the main menu is what keeps it shown when a layout names no bar.
    menu->SetIsMainMenu(true);
    // The layout holds only a Main section with BarCount 2 and no bar sections, so no bar data is
    // read for either bar.
    LoadStreamText("[LayoutForm.Manager.Main]\r\nBarCount=2\r\n\r\n");
    EXPECT_TRUE(menu->Visible()) << "the main menu stays";
    EXPECT_FALSE(palette->Visible());
    // The menu is hidden first, so the registry load has to show it again.
    menu->SetVisible(false);
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger("BarCount", 0);
    }
    manager_->LoadFromRegistry(kKey);
    EXPECT_TRUE(menu->Visible()) << "the main menu stays";
}

// The form carries its four dock site sizes even without toolbars; a bar never docked is stored
// as docked at the top, its side by default.
TEST_F(LayoutStorageTest, TheFormCarriesItsDockSizesAndANewBarDocksAtTheTop)
{
    // A form with only an empty manager and no bars must still write its dock sizes.
    auto* bare = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
    bare->SetName("BareForm");
    auto* empty = vcl::Create<TdxBarManager>(bare);
    empty->SetName("EmptyManager");
    EXPECT_NE(vcl::WriteComponentResText(bare).find("DockControlHeights = ("), std::string::npos);
    vcl::Free(bare);

    TdxBar* fresh = manager_->Bars()->Add();
    fresh->SetCaption("Fresh");
    EXPECT_EQ(fresh->DockedDockingStyle(), dsTop);
    // The new bar's docked style is written to the ini text as a number, 2 here, right after its
    // caption.
    EXPECT_NE(SaveStreamText().find("[LayoutForm.Manager.Bar2]\r\nCaption=Fresh\r\nDockedDockingStyle=2\r\n"),
        std::string::npos);
}

} // namespace
