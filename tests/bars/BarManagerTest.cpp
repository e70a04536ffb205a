#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxResourceStrings.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/PropInfo.h"
#include "platform/vcl/WeakLink.h"
#include "platform/win/Environment.h"
#include "platform/win/SysColors.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/ThemeFake.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

class BarManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), vcl::TImageList::StaticClass() });
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::cxResetResourceStrings();
        while (themesStarted_-- > 0)
            lookandfeel::dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    vcl::TForm* NewForm()
    {
        vcl::TForm* form = nullptr;
        vcl::Application()->CreateForm(form);
        return form;
    }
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
    int themesStarted_ = 0;
};

TEST_F(BarManagerTest, WithoutOwnerItBindsToTheMainFormAndDiesWithIt)
{
    vcl::TForm* main = NewForm();
    auto* manager = vcl::Create<TdxBarManager>(nullptr);
    EXPECT_EQ(manager->MainForm(), main);
    EXPECT_EQ(manager->Owner(), main);
    EXPECT_EQ(GetBarManagerByForm(main), manager);
    vcl::TWeakLink<TdxBarManager> link(manager);
    vcl::Free(main);
    EXPECT_FALSE(link.Alive());
    EXPECT_TRUE(dxBarManagerList().empty());
    EXPECT_EQ(GetBarManagerByForm(nullptr), nullptr);
}

TEST_F(BarManagerTest, OwnerChecksRaiseTheTableTexts)
{
    lookandfeel::cxSetResourceString(&dxSBAR_BARMANAGERBADOWNER, "needs a form");
    try {
        vcl::Create<TdxBarManager>(nullptr);
        ADD_FAILURE() << "no main form";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "needs a form");
    }
    auto owner = vcl::MakeOwned<vcl::TComponent>(nullptr);
    EXPECT_THROW(vcl::Create<TdxBarManager>(owner.get()), rtl::Exception);
    EXPECT_EQ(owner->ComponentCount(), 0);

    vcl::TForm* form = NewForm();
    vcl::Create<TdxBarManager>(form);
    try {
        vcl::Create<TdxBarManager>(form);
        ADD_FAILURE() << "second manager";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "A Form should contain only a single TdxBarManager");
    }
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(dxBarManagerList().size(), 1u);
}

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
    EXPECT_EQ(manager->DockColor(), vcl::clRed);
    manager->SetDockColor(vcl::clBtnFace);
    EXPECT_FALSE(manager->AutoDockColor());
    EXPECT_EQ(manager->DockColor(), vcl::clBtnFace);
}

TEST_F(BarManagerTest, ButtonMetricsFollowIconsAndArrowWidth)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    EXPECT_EQ(manager->GlyphSize(), 16);
    EXPECT_EQ(manager->ButtonWidth(), 23);
    EXPECT_EQ(manager->ButtonHeight(), 22);
    EXPECT_EQ(manager->RealButtonArrowWidth(), 11);

    manager->SetUseLargeImagesForLargeIcons(true);
    manager->SetLargeIcons(true);
    EXPECT_EQ(manager->GlyphSize(), 32) << "no large images: 32 pixels";
    EXPECT_EQ(manager->RealButtonArrowWidth(), 23) << "22 is even";
    auto* large = vcl::Create<vcl::TImageList>(manager->MainForm());
    large->SetWidth(24);
    large->SetHeight(24);
    manager->SetLargeImages(large);
    EXPECT_EQ(manager->GlyphSize(), 24);
    EXPECT_EQ(manager->ButtonWidth(), 31);
    vcl::Free(large);
    EXPECT_EQ(manager->LargeImages(), nullptr) << "a freed list is forgotten";
    manager->SetButtonArrowWidth(12);
    EXPECT_EQ(manager->RealButtonArrowWidth(), 25);
    EXPECT_EQ(manager->GetRealLargeButtonArrowWidth(), 13);
}

TEST_F(BarManagerTest, PaintStyleAndPainterWithAndWithoutVisualStyles)
{
    StartThemes(false);
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    manager->SetStyle(bmsXP);
    EXPECT_FALSE(manager->VisualStylesAvailable());
    EXPECT_EQ(manager->GetPaintStyle(), bmsXP);
    EXPECT_TRUE(manager->PainterClass());
    EXPECT_TRUE(manager->CanShowRecentItems());
    manager->SetStyle(bmsStandard);
    EXPECT_FALSE(manager->CanShowRecentItems());
    manager->SetStyle(bmsFlat);
    EXPECT_TRUE(manager->GetFlat());
    EXPECT_EQ(manager->GetPaintStyle(), bmsFlat);

    // The look-and-feel chooses while Style says so.
    manager->SetStyle(bmsUseLookAndFeel);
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
    EXPECT_EQ(manager->GetPaintStyle(), bmsOffice11) << "no visual styles: the kind still decides";

    vcl::DoneApplication();
    lookandfeel::dxThemeManagerFinalize();
    --themesStarted_;
    vcl::Application()->Initialize();
    StartThemes(true);
    auto* themed = vcl::Create<TdxBarManager>(NewForm());
    EXPECT_TRUE(themed->VisualStylesAvailable());
    themed->SetStyle(bmsUseLookAndFeel);
    themed->LookAndFeel()->SetNativeStyle(true);
    EXPECT_EQ(themed->GetPaintStyle(), bmsXP);
}

TEST_F(BarManagerTest, SettingTheFontByHandTurnsTheSystemFontOff)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    EXPECT_TRUE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), metrics.lfMenuFont.lfFaceName);
    EXPECT_TRUE(manager->MenuFontHandle());

    manager->Font()->SetName("Courier New");
    EXPECT_FALSE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), "Courier New");
    EXPECT_EQ(manager->Font()->Height(), metrics.lfMenuFont.lfHeight) << "Scaled keeps the system height";
    win::LOGFONT menuFont;
    win::GetObject(manager->MenuFontHandle(), sizeof(menuFont), &menuFont);
    EXPECT_STREQ(menuFont.lfFaceName, "Courier New");
    EXPECT_LE(menuFont.lfHeight, -11);

    manager->SetUseSystemFont(true);
    EXPECT_TRUE(manager->UseSystemFont());
    EXPECT_EQ(manager->Font()->Name(), metrics.lfMenuFont.lfFaceName);
}

TEST_F(BarManagerTest, FlatToolbarColoursLightenTheFaceAndDarkenTheShadow)
{
    auto* manager = vcl::Create<TdxBarManager>(NewForm());
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_BTNSHADOW };
    const win::COLORREF colours[] = { win::RGB(192, 192, 192), win::RGB(128, 100, 0) };
    win::SetSysColors(2, indices, colours);
    EXPECT_EQ(manager->GetFlatToolbarsColor(), vcl::TColor(win::RGB(202, 202, 202)));
    EXPECT_EQ(manager->GetFlatToolbarsBorderColor(), vcl::TColor(win::RGB(102, 80, 0)));
}

TEST_F(BarManagerTest, TheMainWindowsManagerStreamsIn)
{
    vcl::TForm* form = NewForm();
    ASSERT_TRUE(vcl::GetClass("TdxBarManager"));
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
    EXPECT_EQ(manager->MainForm(), form);
}

TEST_F(BarManagerTest, TheMainWindowsCommandItemsStreamInAndSwitch)
{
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
    EXPECT_FALSE(manager->Items(2)->GetActuallyVisible());
    int clicks = 0;
    load->OnClick = [&](rtl::TObject*) { ++clicks; };
    load->SetEnabled(false);
    load->Click();
    load->SetEnabled(true);
    load->Click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
