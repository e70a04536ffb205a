/*
 * Google Test cases that check the bar manager from outside, through its methods, its published
 * properties and forms read from text. The fixture builds a fresh environment, window system and
 * application for each test and starts the bar unit. TearDown undoes these steps in reverse and
 * finalizes the theme manager once for each StartThemes call that is still open. Some tests read
 * forms from text, so the classes those forms name are registered before the stream is read. Some
 * tests stop and restart the application or the bar unit partway through, and they leave both
 * running again so that TearDown can shut them down.
 */
#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxResourceStrings.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/PropInfo.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/ThemeFake.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bars;

// Fixture shared by every test below; its only state is the count of theme-manager starts that
// TearDown still has to finalize.
class BarManagerTest : public ::testing::Test {
protected:
    // Resets the environment and window system before the application and bar unit start, so each
    // test begins with no windows or managers left by an earlier test.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        // The manager and image list classes are registered so that forms read from text can
        // create them by name.
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), vcl::TImageList::StaticClass() });
    }
    // Ends the application first, so the forms and the managers they own are freed while the bar
    // unit is still running.
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        // Resource strings that tests override are reset here, so an override does not reach the
        // next test.
        lookandfeel::cxResetResourceStrings();
        // Post-decrement loop: with themesStarted_ at 2 the body runs twice and the counter ends
        // at -1, so each start is matched by exactly one finalize.
        while (themesStarted_-- > 0)
            lookandfeel::dxThemeManagerFinalize();
        // The theme service is cleared only after the theme manager has been finalized against it.
        win::SetThemeService(nullptr);
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // The application creates and owns the form. The first form made this way becomes the main
    // form that an ownerless manager binds to.
    vcl::TForm* NewForm()
    {
        vcl::TForm* form = nullptr;
        vcl::Application()->CreateForm(form);
        return form;
    }
    // Installs a fake theme service whose active flag and every listed theme class open or fail
    // together, then starts the theme manager against it.
    void StartThemes(bool available)
    {
        auto fake = std::make_unique<win::ThemeFake>();
        fake->active = available;
        for (const char* cls :
            { "ComboBox", "Edit", "Progress", "Rebar", "ScrollBar", "Spin", "Status", "ToolBar", "Window" })
            fake->SetOpens(cls, available);
        win::SetThemeService(std::move(fake));
        lookandfeel::dxThemeManagerInitialize();
        ++themesStarted_;
    }
    // Number of theme-manager starts not yet finalized; StartThemes raises it and the restart in
    // the paint style test lowers it by hand.
    int themesStarted_ = 0;
};

// With no owner, the manager takes the application's main form as both MainForm and Owner and
// registers as that form's manager. Freeing the form frees the manager and empties the global
// list.
TEST_F(BarManagerTest, WithoutOwnerItBindsToTheMainFormAndDiesWithIt)
{
    vcl::TForm* main = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(nullptr);
    EXPECT_EQ(manager->MainForm(), main);
    EXPECT_EQ(manager->Owner(), main);
    EXPECT_EQ(GetBarManagerByForm(main), manager);
    // The weak link reports whether the manager still exists once its owning form has been freed.
    vcl::TWeakLink<TdxBarManager> link(manager);
    vcl::Free(main);
    EXPECT_FALSE(link.Alive());
    EXPECT_TRUE(dxBarManagerList().empty());
    EXPECT_EQ(GetBarManagerByForm(nullptr), nullptr);
}

// The bad-owner text is overridden so that its message can be compared. The duplicate-manager text
// is compared with its literal wording instead.
TEST_F(BarManagerTest, OwnerChecksRaiseTheTableTexts)
{
    lookandfeel::cxSetResourceString(&dxSBAR_BARMANAGERBADOWNER, "needs a form");
    try {
        vcl::Create<TdxBarManager>(nullptr);
        ADD_FAILURE() << "no main form";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "needs a form");
    }
    // A plain component is refused as owner too, and the failed construction leaves nothing in the
    // owner's component list.
    auto owner = vcl::MakeOwned<vcl::TComponent>(nullptr);
    EXPECT_THROW(vcl::Create<TdxBarManager>(owner.get()), rtl::Exception);
    EXPECT_EQ(owner->ComponentCount(), 0);

    vcl::TForm* form = NewForm();
    vcl::Create<TdxBarManager>(form);
    try {
        // A second manager on the same form is refused; the form keeps only the first one and the
        // global list holds one entry.
        vcl::Create<TdxBarManager>(form);
        ADD_FAILURE() << "second manager";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "A Form should contain only a single TdxBarManager");
    }
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(dxBarManagerList().size(), 1u);
}

// Reads each published ordinal property through RTTI and compares it with the table. Booleans,
// enums and colours all compare as ordinal values, which is why the table uses int64_t.
TEST_F(BarManagerTest, PublishedDefaultsAndClampsAsATable)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    struct Default {
        const char* name;
        int64_t value;
    };
    const Default defaults[] = {
        { "AllowCallFromAnotherForm", 0 },
        { "AllowReset", 1 },
        { "AlwaysMerge", 0 },
        { "AlwaysSaveText", 0 },
        { "AutoDockColor", 1 },
        { "AutoHideEmptyBars", 0 },
        { "Scaled", 1 },
        { "ButtonArrowWidth", 11 },
        { "CanCustomize", 1 },
        { "FlatCloseButton", 0 },
        { "HelpContext", 0 },
        { "HideFloatingBarsWhenInactive", 1 },
        { "ImageListBkColor", vcl::clFuchsia },
        { "LargeButtonArrowWidth", 13 },
        { "LargeIcons", 0 },
        { "MakeDisabledImagesFaded", 0 },
        { "MenuAnimations", maNone },
        { "MenusShowRecentItemsFirst", 1 },
        { "MostRecentItemsPercents", 95 },
        { "NotDocking", 0 },
        { "ShowCloseButton", 0 },
        { "ShowFullMenusAfterDelay", 1 },
        { "ShowHelpButton", 0 },
        { "ShowHint", 1 },
        { "ShowHintForDisabledItems", 1 },
        { "ShowShortCutInHint", 0 },
        { "StoreInIniFile", 0 },
        { "StoreInRegistry", 0 },
        { "StretchGlyphs", 1 },
        { "Style", bmsEnhanced },
        { "SunkenBorder", 0 },
        { "UseF10ForMenu", 1 },
        { "UseFullReset", 0 },
        { "UseLargeImagesForLargeIcons", 0 },
        { "UseSystemFont", 1 },
        { "WaitForDockingTime", 21 },
    };
    for (const Default& d : defaults)
        EXPECT_EQ(vcl::GetOrdProp(manager, d.name), d.value) << d.name;

    struct Set {
        const char* name;
        int64_t value;
        int64_t stored;
    };
    // Rows run in order, each setting a value and giving what is stored afterwards. Out-of-range
    // arrow widths and docking times are ignored: ButtonArrowWidth 1 leaves 11 and
    // WaitForDockingTime -1 leaves 21. MostRecentItemsPercents 150 is clamped to 100 rather than
    // kept at 95.
    const Set sets[] = {
        { "ButtonArrowWidth", 1, 11 },
        { "ButtonArrowWidth", 2, 2 },
        { "LargeButtonArrowWidth", 1, 13 },
        { "LargeButtonArrowWidth", 15, 15 },
        { "WaitForDockingTime", -1, 21 },
        { "WaitForDockingTime", 0, 0 },
        { "MostRecentItemsPercents", 150, 100 },
        { "MostRecentItemsPercents", 40, 40 },
    };
    for (const Set& s : sets) {
        vcl::SetOrdProp(manager, s.name, s.value);
        EXPECT_EQ(vcl::GetOrdProp(manager, s.name), s.stored) << s.name << " := " << s.value;
    }

    // The dock colour follows the form until it is set.
    manager->MainForm()->SetColor(vcl::clRed);
    // While AutoDockColor is on, the dock colour is read from the form.
    EXPECT_EQ(manager->DockColor(), vcl::clRed);
    // Setting the dock colour by hand turns AutoDockColor off, so the manual colour wins over the
    // red form.
    manager->SetDockColor(vcl::clBtnFace);
    EXPECT_FALSE(manager->AutoDockColor());
    EXPECT_EQ(manager->DockColor(), vcl::clBtnFace);
}

// In both checked cases the button width is the glyph size plus 7: 16 gives 23 and 24 gives 31.
TEST_F(BarManagerTest, ButtonMetricsFollowIconsAndArrowWidth)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    EXPECT_EQ(manager->GlyphSize(), 16);
    EXPECT_EQ(manager->ButtonWidth(), 23);
    EXPECT_EQ(manager->ButtonHeight(), 22);
    EXPECT_EQ(manager->RealButtonArrowWidth(), 11);

    // Large icons with no large image list fall back to 32-pixel glyphs.
    manager->SetUseLargeImagesForLargeIcons(true);
    manager->SetLargeIcons(true);
    EXPECT_EQ(manager->GlyphSize(), 32) << "no large images: 32 pixels";
    // With large icons the real arrow width is twice ButtonArrowWidth made odd: 11 gives 22, so
    // 23; 12 gives 24, so 25.
    EXPECT_EQ(manager->RealButtonArrowWidth(), 23) << "22 is even";
    auto* large = vcl::Create<vcl::TImageList>(manager->MainForm());
    large->SetWidth(24);
    large->SetHeight(24);
    // A 24-pixel large list sets the glyph size to its own width.
    manager->SetLargeImages(large);
    EXPECT_EQ(manager->GlyphSize(), 24);
    EXPECT_EQ(manager->ButtonWidth(), 31);
    // Freeing the list clears the manager's reference to it, so LargeImages does not dangle.
    vcl::Free(large);
    EXPECT_EQ(manager->LargeImages(), nullptr) << "a freed list is forgotten";
    manager->SetButtonArrowWidth(12);
    EXPECT_EQ(manager->RealButtonArrowWidth(), 25);
    // The large arrow width stays at the default 13 no matter what ButtonArrowWidth is set to.
    EXPECT_EQ(manager->GetRealLargeButtonArrowWidth(), 13);
}

TEST_F(BarManagerTest, PaintStyleAndPainterWithAndWithoutVisualStyles)
{
    // Themes start unavailable, so the XP style has no visual styles behind it, yet GetPaintStyle
    // still reports bmsXP.
    StartThemes(false);
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    manager->SetStyle(bmsXP);
    EXPECT_FALSE(manager->VisualStylesAvailable());
    EXPECT_EQ(manager->GetPaintStyle(), bmsXP);
    EXPECT_TRUE(manager->PainterClass());
    // Recent items are offered under the XP style but not under the standard style.
    EXPECT_TRUE(manager->CanShowRecentItems());
    manager->SetStyle(bmsStandard);
    EXPECT_FALSE(manager->CanShowRecentItems());
    manager->SetStyle(bmsFlat);
    EXPECT_TRUE(manager->GetFlat());
    EXPECT_EQ(manager->GetPaintStyle(), bmsFlat);

    // The look-and-feel chooses while Style says so.
    manager->SetStyle(bmsUseLookAndFeel);
    // While Style is bmsUseLookAndFeel, each look-and-feel kind maps to one paint style.
    struct Case {
        lookandfeel::TcxLookAndFeelKind kind;
        TdxBarManagerStyle style;
    };
    const Case kinds[] = { { lookandfeel::lfFlat, bmsEnhanced }, { lookandfeel::lfStandard, bmsStandard },
        { lookandfeel::lfUltraFlat, bmsFlat }, { lookandfeel::lfOffice11, bmsOffice11 } };
    for (const Case& c : kinds) {
        manager->LookAndFeel()->SetKind(c.kind);
        EXPECT_EQ(manager->GetPaintStyle(), c.style) << c.kind;
    }
    manager->LookAndFeel()->SetNativeStyle(true);
    // Native style is ignored here because no visual styles exist, so the last kind set, Office11,
    // still decides.
    EXPECT_EQ(manager->GetPaintStyle(), bmsOffice11) << "no visual styles: the kind still decides";

    // Restarts the application and theme manager with themes available. The counter is lowered by
    // hand because this finalize is not left to TearDown.
    vcl::DoneApplication();
    lookandfeel::dxThemeManagerFinalize();
    --themesStarted_;
    vcl::Application()->Initialize();
    StartThemes(true);
    auto* themed = vcl::Create<TdxBarManager>(NewForm());
    EXPECT_TRUE(themed->VisualStylesAvailable());
    themed->SetStyle(bmsUseLookAndFeel);
    themed->LookAndFeel()->SetNativeStyle(true);
    // With visual styles available and native style on, the look-and-feel yields bmsXP.
    EXPECT_EQ(themed->GetPaintStyle(), bmsXP);
}

TEST_F(BarManagerTest, SettingTheFontByHandTurnsTheSystemFontOff)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    // The system's menu font is the reference that the manager's system font must match.
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    EXPECT_TRUE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), metrics.lfMenuFont.lfFaceName);
    EXPECT_TRUE(manager->MenuFontHandle());

    // Changing a font attribute by hand clears UseSystemFont. Because Scaled is on, the height
    // stays at the system menu font's height.
    manager->Font()->SetName("Courier New");
    EXPECT_FALSE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), "Courier New");
    EXPECT_EQ(manager->Font()->Height(), metrics.lfMenuFont.lfHeight) << "Scaled keeps the system height";
    win::LOGFONT menuFont;
    // The menu font handle is rebuilt from the new face. A negative LOGFONT height is a character
    // height, so the check only requires characters of at least 11 pixels.
    win::GetObject(manager->MenuFontHandle(), sizeof(menuFont), &menuFont);
    EXPECT_STREQ(menuFont.lfFaceName, "Courier New");
    EXPECT_LE(menuFont.lfHeight, -11);

    // Turning UseSystemFont back on restores the system face.
    manager->SetUseSystemFont(true);
    EXPECT_TRUE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), metrics.lfMenuFont.lfFaceName);
}

TEST_F(BarManagerTest, FlatToolbarColoursLightenTheFaceAndDarkenTheShadow)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_BTNSHADOW };
    const win::COLORREF colours[] = { win::RGB(192, 192, 192), win::RGB(128, 100, 0) };
    // Face 192 becomes 202 in each channel, and shadow (128,100,0) becomes (102,80,0), which
    // matches 80 percent of each channel rounded down.
    win::SetSysColors(2, indices, colours);
    EXPECT_EQ(manager->GetFlatToolbarsColor(), vcl::TColor(win::RGB(202, 202, 202)));
    EXPECT_EQ(manager->GetFlatToolbarsBorderColor(), vcl::TColor(win::RGB(102, 80, 0)));

    // The brushes the painters borrow were made with the old colours and follow only when the
    // manager remakes them after a colour change.
    auto colourOf = [](win::HBRUSH brush) {
        win::LOGBRUSH lb {};
        // GetObject must fill the whole LOGBRUSH, which shows the handle is a live brush.
        EXPECT_EQ(win::GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
        return lb.lbColor;
    };
    // Until RecreateToolbarsBrushes runs, the flat brush still carries the colour it had before
    // SetSysColors.
    EXPECT_NE(colourOf(manager->FlatToolbarsBrush()), win::RGB(202, 202, 202));
    manager->RecreateToolbarsBrushes();
    EXPECT_EQ(colourOf(manager->FlatToolbarsBrush()), win::RGB(202, 202, 202));
    EXPECT_EQ(colourOf(manager->FlatToolbarsBorderBrush()), win::RGB(102, 80, 0));
    // The getters are converted to RGB so that a TColor naming a system colour can be compared
    // with the brush's COLORREF.
    EXPECT_EQ(colourOf(manager->FlatToolbarsSelBrush()), vcl::ColorToRGB(manager->GetFlatToolbarsSelColor()));
    EXPECT_EQ(colourOf(manager->FlatToolbarsDownedBrush()),
        vcl::ColorToRGB(manager->GetFlatToolbarsDownedColor()));
    EXPECT_EQ(colourOf(manager->FlatToolbarsDownedSelBrush()),
        vcl::ColorToRGB(manager->GetFlatToolbarsDownedSelColor()));
    EXPECT_FALSE(manager->ThemeToolbarsBrush()) << "no visual styles here, no theme brush";
}

TEST_F(BarManagerTest, TheMainWindowsManagerStreamsIn)
{
    vcl::TForm* form = NewForm();
    // The reader can build the manager only because SetUp registered its class.
    ASSERT_TRUE(vcl::GetClass("TdxBarManager"));
    // The form is read into the existing form. Images names a component that is defined further
    // down the text, and it still resolves.
    vcl::ReadComponentResText(form, R"(object fmMain: TForm
  object dxBarManager1: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
    Categories.Strings = (
      'Default')
    Images = ImageList1
    MenusShowRecentItemsFirst = False
    Style = bmsFlat
    UseSystemFont = True
  end
  object ImageList1: TImageList
  end
end
)");
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("dxBarManager1"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Style(), bmsFlat);
    EXPECT_EQ(manager->GetPaintStyle(), bmsFlat);
    EXPECT_EQ(manager->Categories()->Count(), 1);
    EXPECT_EQ(manager->Categories()->Strings(0), "Default");
    EXPECT_EQ(manager->Images(), form->FindComponent("ImageList1"));
    EXPECT_FALSE(manager->MenusShowRecentItemsFirst());
    EXPECT_TRUE(manager->UseSystemFont()) << "the stored font came first, UseSystemFont last";
    // Read into the main form, the manager binds to that form.
    EXPECT_EQ(manager->MainForm(), form);
}

TEST_F(BarManagerTest, TheMainWindowsCommandItemsStreamInAndSwitch)
{
    // Buttons must be registered before the stream names them.
    vcl::RegisterClasses({ TdxBarButton::StaticClass() });
    vcl::TForm* form = NewForm();
    vcl::ReadComponentResText(form, R"(object fmMain: TForm
  object dxBarManager1: TdxBarManager
    Categories.Strings = (
      'Default')
    Style = bmsFlat
    UseSystemFont = True
  end
  object dxBarButton1: TdxBarButton
    Caption = 'Load settings'
    Category = 0
    Hint = 'Load settings'
    Visible = ivAlways
    ImageIndex = 0
  end
  object dxBarButton2: TdxBarButton
    Caption = 'Save settings'
    Category = 0
    Visible = ivAlways
    Enabled = False
  end
  object dxBarButton3: TdxBarButton
    Caption = 'Restore defaults'
    Category = 0
    Visible = ivInCustomizing
  end
  object dxBarButton4: TdxBarButton
    Caption = 'Stray'
    Category = 3
  end
end
)");
    // Buttons declared beside the manager on the form still join its item list, in stream order.
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("dxBarManager1"));
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ItemCount(), 4);
    EXPECT_EQ(manager->Items(3)->Category(), -1) << "a category the manager lacks is refused";
    auto* load = static_cast<TdxBarButton*>(manager->Items(0));
    EXPECT_EQ(load->Name(), "dxBarButton1");
    EXPECT_EQ(load->Category(), 0);
    EXPECT_EQ(load->ImageIndex(), 0);
    EXPECT_FALSE(manager->Items(1)->Enabled());
    EXPECT_EQ(manager->Items(2)->Visible(), ivInCustomizing);
    // An ivInCustomizing item is not actually visible outside customizing.
    EXPECT_FALSE(manager->Items(2)->GetActuallyVisible());
    int clicks = 0;
    load->OnClick = [&](rtl::TObject*) { ++clicks; };
    // A click on a disabled item does nothing, so only the click after re-enabling is counted.
    load->SetEnabled(false);
    load->Click();
    load->SetEnabled(true);
    load->Click();
    EXPECT_EQ(clicks, 1);
}

// A design environment's designer that only records what it is told.
class TRecordingDesigner : public TdxBarDesigner {
public:
    // Allows every add and delete; the delete request itself is dropped.
    bool CanAddComponent(TdxBarManager*) override { return true; }
    bool CanDeleteComponent(TdxBarManager*, vcl::TComponent*) override { return true; }
    void DeleteComponent(TdxBarManager*, rtl::TPersistent*) override { }
    // Records each manager and object pair in the order received, which lets tests check both
    // count and content.
    void SelectComponent(TdxBarManager* manager, rtl::TPersistent* object) override
    {
        selections.emplace_back(manager, object);
    }
    // Answers with the last recorded selection, or null before any has been made.
    rtl::TPersistent* SelectedComponent(TdxBarManager*) override
    {
        return selections.empty() ? nullptr : selections.back().second;
    }
    void ShowDefaultEventHandler(TdxBarItem*) override { }
    std::string UniqueName(TdxBarManager*, const std::string& baseName) override { return baseName + "1"; }

    // Every SelectComponent call the manager has made, oldest first.
    std::vector<std::pair<TdxBarManager*, rtl::TPersistent*>> selections;
};

// Installs a designer for one test.
struct DesignerScope {
    // Sets the global designer for the lifetime of the scope and clears it on exit, even when a
    // failed ASSERT leaves the test early.
    explicit DesignerScope(TdxBarDesigner* designer) { dxBarDesigner = designer; }
    ~DesignerScope() { dxBarDesigner = nullptr; }
};

TEST_F(BarManagerTest, InDesignModeTheDesignerHearsOfSelectionsAndItemsFollowTheManagersName)
{
    TRecordingDesigner designer;
    DesignerScope scope(&designer);
    vcl::TForm* form = NewForm();
    // Marking the form as designing makes the manager created on it report IsDesigning.
    form->SetDesigning(true);
    auto* manager = vcl::Create<TdxBarManager>(form);
    ASSERT_TRUE(manager->IsDesigning());
    manager->SetName("M1");
    auto named = [form](const char* name) {
        auto* item = vcl::Create<TdxBarButton>(form);
        item->SetName(name);
        return item;
    };
    TdxBarItem* open = named("M1Open");
    // The lower-case prefix m1 still matches below, so the prefix check ignores case.
    TdxBarItem* save = named("m1Save");
    // An item of the manager that the form does not own.
    vcl::TOwned<TdxBarButton> stray = vcl::MakeOwned<TdxBarButton>(nullptr);
    // This item reaches the manager even though the form does not own it, as the next check
    // confirms.
    stray->SetName("M1Stray");
    ASSERT_EQ(stray->BarManager(), manager);
    // M1 appears inside XM1Open but not at its start, so this name stays.
    TdxBarItem* prefixed = named("XM1Open");
    TdxBarItem* clash = named("M1Close");
    vcl::Create<TdxBarButton>(form)->SetName("M2Close"); // takes the name M1Close would get
    // Renaming the manager from M1 to M2 swaps the prefix on form-owned items: M1Open becomes
    // M2Open and m1Save becomes M2Save.
    manager->SetName("M2");
    EXPECT_EQ(open->Name(), "M2Open");
    EXPECT_EQ(save->Name(), "M2Save");
    EXPECT_EQ(stray->Name(), "M1Stray") << "only the form's items follow";
    EXPECT_EQ(prefixed->Name(), "XM1Open");
    EXPECT_EQ(clash->Name(), "M1Close") << "a clash keeps the item's name and the loop goes on";

    // Selecting item controls in design mode selects their items in the designer.
    TdxBarItemLinks links(manager);
    TdxBarItemLink* link = links.Add();
    link->SetItem(open);
    TdxBarItemControl control(link);
    manager->SetSelectedItem(&control);
    // The repeated selection sends nothing, and clearing the selection sends a null object.
    manager->SetSelectedItem(&control);
    manager->SetSelectedItem(nullptr);
    ASSERT_EQ(designer.selections.size(), 2u) << "an unchanged selection is not repeated";
    EXPECT_EQ(designer.selections[0], std::make_pair(manager, static_cast<rtl::TPersistent*>(open)));
    EXPECT_EQ(designer.selections[1], std::make_pair(manager, static_cast<rtl::TPersistent*>(nullptr)));
    EXPECT_EQ(manager->GetCountByCategory(0), 0) << "these items have no category";
}

TEST_F(BarManagerTest, AtRunTimeTheDesignerIsNeverCalledAndNamesStay)
{
    TRecordingDesigner designer;
    DesignerScope scope(&designer);
    vcl::TForm* form = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(form);
    manager->SetName("M1");
    auto* open = vcl::Create<TdxBarButton>(form);
    open->SetName("M1Open");
    // The form is not designing, so renaming the manager leaves item names alone.
    manager->SetName("M2");
    EXPECT_EQ(open->Name(), "M1Open");
    TdxBarItemLinks links(manager);
    TdxBarItemLink* link = links.Add();
    link->SetItem(open);
    {
        TdxBarItemControl control(link);
        manager->SetSelectedItem(&control);
        EXPECT_EQ(manager->SelectedItem(), &control);
    }
    EXPECT_EQ(manager->SelectedItem(), nullptr) << "a destroyed control is no longer selected";
    // SetSelectedItem at run time never reaches the designer.
    EXPECT_TRUE(designer.selections.empty());
}

// Counts the glyph notices the manager passes on.
class TGlyphCountingButton : public TdxBarButton {
    // Gives the class the StaticClass that RegisterClasses takes below, so the stream can create
    // it by name.
    VCL_DECLARE_CLASS(TGlyphCountingButton, TdxBarButton)
    using TdxBarButton::TdxBarButton;
    // Glyph notices received since construction.
    int glyphChanges = 0;
    // How many of those notices arrived while the manager held its update lock.
    int lockedDuringChange = 0;

protected:
    // Counts each notice and whether the manager's update lock is held at that moment, then passes
    // the notice on to the base class.
    void GlyphChanged() override
    {
        ++glyphChanges;
        if (BarManager() && BarManager()->LockUpdate())
            ++lockedDuringChange;
        TdxBarButton::GlyphChanged();
    }
};
VCL_IMPLEMENT_CLASS(TGlyphCountingButton)

TEST_F(BarManagerTest, ImageListChangesReachTheItemsThatShowAnImage)
{
    vcl::RegisterClasses({ TGlyphCountingButton::StaticClass() });
    vcl::TForm* form = NewForm();
    // Both buttons are nested inside the manager in the stream and still become its items.
    vcl::ReadComponentResText(form, R"(object fmImages: TForm
  object Manager: TdxBarManager
    Images = Images1
    object WithImage: TGlyphCountingButton
      Category = 0
      ImageIndex = 0
    end
    object WithoutImage: TGlyphCountingButton
      Category = 0
    end
  end
  object Images1: TImageList
  end
end
)");
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    // Item lookup by name ignores case.
    auto* with = static_cast<TGlyphCountingButton*>(manager->GetItemByName("withimage"));
    auto* without = static_cast<TGlyphCountingButton*>(manager->GetItemByName("WITHOUTIMAGE"));
    ASSERT_TRUE(with && without);
    auto* images = static_cast<vcl::TCustomImageList*>(form->FindComponent("Images1"));
    ASSERT_EQ(manager->Images(), images);
    // Loading may already have sent notices, so counts are taken relative to this baseline.
    const int afterLoading = with->glyphChanges;

    vcl::TBitmap image;
    image.SetSize(16, 16);
    // Adding one image sends exactly one notice, under the update lock, and only to the item that
    // has an image index.
    images->Add(&image, nullptr);
    EXPECT_EQ(with->glyphChanges, afterLoading + 1);
    EXPECT_EQ(with->lockedDuringChange, with->glyphChanges - afterLoading) << "under the update lock";
    EXPECT_FALSE(manager->LockUpdate()) << "and the lock is given back";
    EXPECT_EQ(without->glyphChanges, 0);

    // A list that goes away is forgotten, and the items hear of it.
    vcl::Free(images);
    EXPECT_EQ(manager->Images(), nullptr);
    EXPECT_EQ(with->glyphChanges, afterLoading + 2);
    EXPECT_EQ(without->glyphChanges, 0);
}

TEST_F(BarManagerTest, LookupsAnswerMissingThingsWithoutRaising)
{
    vcl::TForm* form = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(form);
    // Adds category 1, which is hidden below; category 0 already exists, since items are accepted
    // into it.
    manager->Categories()->Add("Hidden");
    auto item = [&](const char* name, int category, TdxBarItemVisible visible) {
        auto* i = vcl::Create<TdxBarButton>(form);
        i->SetName(name);
        i->SetCategory(category);
        i->SetVisible(visible);
        return static_cast<TdxBarItem*>(i);
    };
    TdxBarItem* open = item("Open", 0, ivAlways);
    TdxBarItem* secret = item("Secret", 0, ivNever);
    TdxBarItem* save = item("Save", 0, ivAlways);
    item("Other", 1, ivAlways);
    manager->SetCategoryVisible(1, false);

    EXPECT_EQ(manager->GetItemByName("oPEN"), open);
    EXPECT_EQ(manager->GetItemByName("Opened"), nullptr);
    // The list starts non-empty to show that the getters replace its contents rather than append
    // to them.
    std::vector<TdxBarItem*> list { open };
    manager->GetItemsByCategory(0, list);
    // ivNever items are left out of the visible list but kept in the full list that follows.
    EXPECT_EQ(list, (std::vector<TdxBarItem*> { open, save })) << "only what the user can see";
    manager->GetAllItemsByCategory(0, list);
    EXPECT_EQ(list, (std::vector<TdxBarItem*> { open, secret, save }));
    // An index past the last category yields an empty list.
    manager->GetAllItemsByCategory(2, list);
    EXPECT_TRUE(list.empty());
    // The count covers visible items only, Open and Save; out-of-range categories count zero.
    EXPECT_EQ(manager->GetCountByCategory(0), 2);
    EXPECT_EQ(manager->GetCountByCategory(-1), 0);
    EXPECT_EQ(manager->GetCountByCategory(5), 0);
    // The index runs over the category's visible items, so 1 is Save and Secret is skipped.
    EXPECT_EQ(manager->GetItemByCategory(0, 1), save);
    EXPECT_EQ(manager->GetItemByCategory(0, 2), nullptr);
    // The real index counts only visible categories, so a hidden one has none.
    EXPECT_EQ(manager->GetCategoryRealIndex(0), 0);
    EXPECT_EQ(manager->GetCategoryRealIndex(1), -1) << "the hidden category is not listed";

    // Order is open, secret, save, other. Moving 0 to 2 gives secret, save, open; exchanging 0 and
    // 2 then puts open first again.
    manager->MoveItem(0, 2);
    EXPECT_EQ(manager->Items(2), open);
    manager->ExchangeItems(0, 2);
    EXPECT_EQ(manager->Items(0), open);
    // Index 4 is past the last item at 3 and -1 is below zero, so both raise EListError.
    EXPECT_THROW(manager->MoveItem(0, 4), rtl::EListError);
    EXPECT_THROW(manager->ExchangeItems(-1, 0), rtl::EListError);
    EXPECT_EQ(manager->Items(0), open) << "a refused move changes nothing";
}

// The insertion mark of customizing mode, drawn on a white surface; a second identical call
// must leave the surface as it was.
TEST_F(BarManagerTest, TheDraggingMarkIsAnInvertedBeamThatASecondCallErases)
{
    // One drawing of the mark: its rectangle, the two flags, and the expected picture as rows,
    // with X for black.
    struct Case {
        win::RECT r;
        bool after;
        bool horizontal;
        std::vector<std::string> picture;
    };
    // A horizontal mark is a two-row bar with widened caps at both ends, placed in rows 0 to 5
    // when after is set and rows 2 to 7 otherwise. The vertical mark is a two-column bar with caps
    // at top and bottom.
    const Case cases[] = {
        { { 0, 0, 12, 8 }, true, true,
            { "X..........X", "XX........XX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XX........XX", "X..........X",
                "............", "............" } },
        { { 0, 0, 12, 8 }, false, true,
            { "............", "............", "X..........X", "XX........XX", "XXXXXXXXXXXX", "XXXXXXXXXXXX",
                "XX........XX", "X..........X" } },
        { { 0, 0, 8, 6 }, false, false,
            { "..XXXXXX", "...XXXX.", "....XX..", "....XX..", "...XXXX.", "..XXXXXX" } },
    };
    for (const Case& c : cases) {
        // The rectangles start at the origin, so right and bottom are the width and height.
        const int w = c.r.right, h = c.r.bottom;
        vcl::TBitmap surface;
        surface.SetSize(w, h);
        surface.Canvas()->Brush()->SetColor(vcl::clWhite);
        surface.Canvas()->FillRect({ 0, 0, w, h });
        // The mark inverts pixels, so on white it shows as black.
        DrawDraggingMark(surface.Canvas()->Handle(), c.r, c.after, c.horizontal);
        std::vector<std::string> drawn;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x)
                row += surface.Canvas()->Pixels(x, y) == vcl::clBlack ? 'X' : '.';
            drawn.push_back(row);
        }
        EXPECT_EQ(drawn, c.picture) << "after " << c.after << " horizontal " << c.horizontal;
        // Inverting the same pixels a second time turns them back to white.
        DrawDraggingMark(surface.Canvas()->Handle(), c.r, c.after, c.horizontal);
        int left = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                left += surface.Canvas()->Pixels(x, y) != vcl::clWhite;
        EXPECT_EQ(left, 0) << "the second call erases the mark";
    }
}

TEST_F(BarManagerTest, ShutDownFreesTheManagersStillAlive)
{
    vcl::TForm* plain = NewForm();
    vcl::TForm* designed = NewForm();
    designed->SetDesigning(true);
    // The managers are held only through weak links, so their destruction by shutdown can be
    // observed.
    vcl::TWeakLink<TdxBarManager> first(vcl::Create<TdxBarManager>(plain));
    vcl::TWeakLink<TdxBarManager> second(vcl::Create<TdxBarManager>(designed));
    EXPECT_EQ(GetCustomizingBarManager(), second.Get()) << "a manager in a designer counts as customizing";
    vcl::TWeakLink<vcl::TForm> form(plain);
    // Shutdown frees every live manager but not the forms that own them. The unit is started again
    // so that TearDown has a running unit to shut down.
    dxBarShutdown();
    EXPECT_FALSE(first.Alive());
    EXPECT_FALSE(second.Alive());
    EXPECT_TRUE(form.Alive()) << "the forms stay";
    EXPECT_TRUE(dxBarManagerList().empty());
    EXPECT_EQ(GetCustomizingBarManager(), nullptr);
    dxBarStartup();
}

TEST_F(BarManagerTest, PopupMenusFollowTheManagersFontAndDieWithIt)
{
    vcl::TForm* form = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(form);
    // Popup menus on the form join its manager in creation order.
    auto* shared = vcl::Create<TdxBarPopupMenu>(form);
    auto* own = vcl::Create<TdxBarPopupMenu>(form);
    own->SetUseOwnFont(true);
    own->Font()->SetName("Arial");
    ASSERT_EQ(manager->PopupMenuCount(), 2);
    EXPECT_EQ(manager->PopupMenus(0), shared);
    // An index past the last menu answers null rather than raising.
    EXPECT_EQ(manager->PopupMenus(2), nullptr);

    // Menus without their own font take the manager's new face.
    manager->Font()->SetName("Courier New");
    EXPECT_EQ(shared->Font()->Name(), "Courier New");
    EXPECT_EQ(own->Font()->Name(), "Arial") << "a menu with its own font keeps it";
    EXPECT_FALSE(AnyPopupMenuShown());

    // Freeing a menu removes it from the manager's count.
    vcl::Free(own);
    EXPECT_EQ(manager->PopupMenuCount(), 1);
    vcl::TWeakLink<TdxBarPopupMenu> menu(shared);
    vcl::TWeakLink<vcl::TForm> owner(form);
    // Freeing the manager also frees the menu that is left, but not the form.
    vcl::Free(manager);
    EXPECT_FALSE(menu.Alive()) << "the manager takes its menus before the items they show";
    EXPECT_TRUE(owner.Alive());
}

// A manager whose dispatchers are replaced: clicks of its items reach its own DoClickItem.
class CountingManager : public TdxBarManager {
public:
    using TdxBarManager::TdxBarManager;
    // Records the item, then lets the base dispatcher run, which in turn calls OnClickItem.
    void DoClickItem(TdxBarItem* item) override
    {
        clicked.push_back(item);
        TdxBarManager::DoClickItem(item);
    }
    // Items whose clicks reached this dispatcher, in order.
    std::vector<TdxBarItem*> clicked;
};

TEST_F(BarManagerTest, EveryEventIsPublishedAndTheDispatchersCallThem)
{
    vcl::TForm* form = NewForm();
    auto* manager = vcl::Create<CountingManager>(form);
    // Every event must be a published property of the manager.
    for (const char* name : { "OnBarAdd", "OnBarAfterReset", "OnBarBeforeReset", "OnBarClose", "OnBarDelete",
             "OnBarDockingStyleChange", "OnBarVisibleChange", "OnItemLinkAdd", "OnItemLinkChange",
             "OnItemLinkDelete", "OnCloseButtonClick", "OnHelpButtonClick", "OnHideCustomizingForm",
             "OnShowCustomizingForm", "OnDocking", "OnMenuMerge", "OnShowCustomizingPopup",
             "OnShowToolbarsPopup", "OnClickItem" })
        EXPECT_TRUE(vcl::IsPublishedProp(manager, name)) << name;

    std::string trace;
    // Each handler appends its word only when the sender and links are the ones passed, so the
    // trace checks the arguments as well; "? " marks a mismatch.
    manager->OnCloseButtonClick = [&](rtl::TObject* s) { trace += s == manager ? "close " : "? "; };
    manager->OnHelpButtonClick = [&](rtl::TObject* s) { trace += s == manager ? "help " : "? "; };
    TdxBarItemLinks links(manager);
    manager->OnShowCustomizingPopup = [&](TdxBarManager* s, TdxBarItemLinks* l) {
        trace += s == manager && l == &links ? "custom " : "? ";
    };
    manager->OnShowToolbarsPopup = [&](TdxBarManager* s, TdxBarItemLinks* l) {
        trace += s == manager && l == &links ? "toolbars " : "? ";
    };
    manager->DoCloseButtonClick();
    manager->DoHelpButtonClick();
    manager->DoShowCustomizingPopup(&links);
    manager->DoShowToolbarsPopup(&links);
    EXPECT_EQ(trace, "close help custom toolbars ");

    // Without handlers the dispatchers do nothing.
    manager->OnCloseButtonClick = nullptr;
    manager->OnShowToolbarsPopup = nullptr;
    manager->DoCloseButtonClick();
    // Null links with no handler assigned must not raise.
    manager->DoShowToolbarsPopup(nullptr);

    // An enabled item's click goes through the manager's dispatcher before its own handler; a
    // disabled one's does not.
    auto* button = vcl::Create<TdxBarButton>(form);
    trace.clear();
    manager->OnClickItem = [&](rtl::TObject*, TdxBarItem*) { trace += "manager "; };
    button->OnClick = [&](rtl::TObject*) { trace += "item "; };
    // The manager's handler runs before the item's own handler.
    button->Click();
    EXPECT_EQ(trace, "manager item ");
    ASSERT_EQ(manager->clicked.size(), 1u);
    EXPECT_EQ(manager->clicked[0], button);
    button->SetEnabled(false);
    button->Click();
    // A click on the disabled button does not reach the manager's dispatcher.
    EXPECT_EQ(manager->clicked.size(), 1u);
}

TEST_F(BarManagerTest, TheFormForDockingStandsInForAFormWithoutParent)
{
    vcl::TForm* host = NewForm();
    vcl::TForm* floating = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(host);
    // The hook is set with captureless lambdas, so the host reaches them through a static.
    static vcl::TCustomForm* s_host = nullptr;
    s_host = host;
    // The hook maps any form, here the floating one without a manager, to the host, and the host's
    // manager answers.
    lookandfeel::cxGetParentFormForDocking = [](vcl::TCustomForm*) { return s_host; };
    EXPECT_EQ(GetBarManagerByForm(floating), manager);
    // When the hook returns null, the lookup answers null even for the host that has a manager.
    lookandfeel::cxGetParentFormForDocking = [](vcl::TCustomForm*) -> vcl::TCustomForm* { return nullptr; };
    EXPECT_EQ(GetBarManagerByForm(host), nullptr) << "the hook's null gives null";
    // With no hook, each form answers only for itself.
    lookandfeel::cxGetParentFormForDocking = nullptr;
    EXPECT_EQ(GetBarManagerByForm(host), manager);
    EXPECT_EQ(GetBarManagerByForm(floating), nullptr);
    EXPECT_EQ(GetBarManagerByForm(nullptr), nullptr);
}

TEST_F(BarManagerTest, WhileTheApplicationEndsTheFormsLastHandlersGetAnErrorNotACrash)
{
    // A form the application frees runs its OnDestroy while there is no application: neither a
    // main form to bind a new manager to nor anyone to show a failed click.
    struct Case {
        const char* name;
        std::function<void(vcl::TForm*)> atDestroy;
        std::string error;
    };
    // Both cases run from the form's OnDestroy during DoneApplication. The first creates an
    // ownerless manager when there is no main form; the second clicks a button whose handler
    // throws. Each must arrive as an exception that the handler catches.
    const std::vector<Case> cases {
        { "a manager without owner", [](vcl::TForm*) { vcl::Create<TdxBarManager>(nullptr); },
            "needs a form" },
        { "a click that fails",
            [](vcl::TForm* form) {
                auto* button = static_cast<TdxBarButton*>(form->FindComponent("Failing"));
                button->Click();
            },
            "the click failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass so that the ownerless case raises the overridden text.
        lookandfeel::cxSetResourceString(&dxSBAR_BARMANAGERBADOWNER, "needs a form");
        vcl::TForm* form = NewForm();
        vcl::Create<TdxBarManager>(form);
        auto* button = vcl::Create<TdxBarButton>(form);
        button->SetName("Failing");
        // The handler always throws, so only the click case reaches it.
        button->OnClick = [](rtl::TObject*) { throw rtl::Exception("the click failed"); };
        std::string error = "none";
        // Catches what the case raises so the message can be compared; error stays "none" if
        // nothing is raised.
        form->OnDestroy = [&](rtl::TObject*) {
            try {
                c.atDestroy(form);
            } catch (const rtl::Exception& e) {
                error = e.Message();
            }
        };
        // Ending the application frees the form, runs its OnDestroy and removes its manager from
        // the global list.
        vcl::DoneApplication();
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(dxBarManagerList().empty());
        // Restarts the application for the next case and for TearDown.
        vcl::Application()->Initialize();
    }
}

} // namespace
