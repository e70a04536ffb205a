/*
 * Checks the Office 11 colour module against a ThemeFake theme service and a memory DC. It covers
 * which scheme the theme file name, colour name and reported OS major version select, and the
 * colours and tube factor each scheme assigns. It also covers the system-colour values used
 * without visual styles, the high-contrast tests, the reference counting of shared brushes and
 * bitmaps, and the gradient, tube, finger and arrow drawing routines. Tests call Start before
 * using the module, and TearDown finalises once per Start. The environment is reset on both sides,
 * so version, system colours and hidden exports set by one test never reach the next.
 */
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxOffice11Glyphs.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gradient.h"
#include "platform/base/Environment.h"
#include "platform/base/Modules.h"
#include "platform/base/SysColors.h"
#include "platform/win/ThemeFake.h"
#include "platform/base/Version.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace lookandfeel;
using win::RGB;

namespace {

// A 32-bit memory DC cleared to a colour no routine draws.
class Pixels {
public:
    // Selects a width by height 32-bit bitmap into a new memory DC and paints all of it
    // kBackground, so CountNot(kBackground) counts exactly the pixels a routine under test
    // touched.
    Pixels(int width, int height)
        : width_(width)
        , height_(height)
    {
        dc_ = win::CreateCompatibleDC({});
        bitmap_ = win::CreateBitmap(width, height, 1, 32, nullptr);
        // The previously selected object is kept so the destructor can select it back before
        // deleting the bitmap, since GDI will not delete a bitmap still selected into a DC.
        old_ = win::SelectObject(dc_, bitmap_);
        const win::RECT all { 0, 0, width, height };
        FillRectByColor(dc_, all, kBackground);
    }
    ~Pixels()
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    win::HDC dc() const { return dc_; }
    // GetPixel returns a COLORREF, 0x00BBGGRR, the same layout as a plain TColor, so results
    // compare directly with RGB(...) values and the dxOffice11 colour variables.
    TColor At(int x, int y) const { return static_cast<TColor>(win::GetPixel(dc_, x, y)); }
    // Visits every pixel with one GetPixel each, counting those that differ from c.
    int CountNot(TColor c) const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += At(x, y) != c;
        return n;
    }
    static constexpr TColor kBackground = 0x123456;

private:
    int width_, height_;
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

class Office11Test : public ::testing::Test {
protected:
    // Each test starts with a ThemeFake reporting the Luna file; tests change fileName, colorName
    // or active through fake_, which stays usable because the service keeps the object until
    // TearDown installs nullptr.
    void SetUp() override
    {
        win::ResetEnvironment();
        auto fake = std::make_unique<win::ThemeFake>();
        fake_ = fake.get();
        fake_->fileName = "C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
        win::SetThemeService(std::move(fake));
    }
    void TearDown() override
    {
        // Finalises Office 11 before the theme manager, the reverse of Start's order, once per
        // Start; a test that never calls Start finalises nothing.
        while (started_-- > 0) {
            dxOffice11Finalize();
            dxThemeManagerFinalize();
        }
        win::SetThemeService(nullptr);
        win::ResetEnvironment();
    }
    void Start()
    {
        dxThemeManagerInitialize();
        dxOffice11Initialize();
        ++started_;
    }
    win::ThemeFake* fake_ = nullptr;
    int started_ = 0;
};

TEST_F(Office11Test, SchemeDetection)
{
    Start();
    // Each row sets theme file, colour name and reported major version, then expects a scheme.
    // Matching ignores case in both names; with major 5 an unknown colour or a non-Luna file gives
    // schUnknown, while with major 6 the Other file still gives schMetallic from its colour name.
    const struct {
        const char* file;
        const char* color;
        int major;
        TOffice11Scheme scheme;
    } cases[] = {
        { "C:\\Themes\\Luna\\Luna.msstyles", "NormalColor", 5, schNormalColor },
        { "C:\\Themes\\Luna\\LUNA.MSSTYLES", "homestead", 5, schHomestead },
        { "luna.msstyles", "Metallic", 5, schMetallic },
        { "luna.msstyles", "Sunset", 5, schUnknown },
        { "C:\\Themes\\Royale.msstyles", "NormalColor", 5, schUnknown },
        { "C:\\Themes\\Other.msstyles", "METALLIC", 6, schMetallic },
    };
    for (const auto& c : cases) {
        fake_->fileName = c.file;
        fake_->colorName = c.color;
        // Minor 1 and build 2600 stay fixed; only the major version varies between rows.
        win::SetReportedVersion(win::VER_PLATFORM_WIN32_NT, static_cast<win::DWORD>(c.major), 1, 2600);
        RefreshOffice11Colors();
        EXPECT_EQ(GetOffice11Scheme(), c.scheme) << c.file << " " << c.color;
        // IsXPStandardScheme is true exactly when one of the three named schemes was detected.
        EXPECT_EQ(IsXPStandardScheme(), c.scheme != schUnknown);
    }
    // After ChangeTheme(false) the same Luna file and NormalColor name that gave schNormalColor
    // above yield schUnknown.
    fake_->ChangeTheme(false);
    fake_->fileName = "luna.msstyles";
    fake_->colorName = "NormalColor";
    RefreshOffice11Colors();
    EXPECT_EQ(GetOffice11Scheme(), schUnknown);
    EXPECT_FALSE(IsXPStandardScheme());
}

TEST_F(Office11Test, SchemeColoursGoToTheirVariables)
{
    Start();
    // Each row binds a colour variable to its expected TColor (0x00BBGGRR) in the NormalColor,
    // Homestead and Metallic schemes. Several derived rows repeat earlier ones in all three
    // schemes: the splitter colour equals NavPaneHeaderColor1, GroupRowSeparatorColor equals
    // BarBorderColors[1], BarFloatingBorderColor3 equals ToolbarsColor1 and DropDownBorderColor2
    // equals MenuColor.
    const struct {
        const char* name;
        const TColor* variable;
        TColor normal, homestead, metallic;
    } table[] = {
        { "ToolbarsColor1", &dxOffice11ToolbarsColor1, 0xFEECDD, 0xDEF7F4, 0xFAF4F3 },
        { "ToolbarsColor2", &dxOffice11ToolbarsColor2, 0xE2A981, 0x91C6B7, 0xB59799 },
        { "DockColor1", &dxOffice11DockColor1, 0xF5BE9E, 0xA7D9D9, 0xE5D7D7 },
        { "DockColor2", &dxOffice11DockColor2, 0xF9DAC3, 0xE4F0F2, 0xF7F3F3 },
        { "BarMarkColors2[0]", &dxOffice11BarMarkColors2[0], 0x913500, 0x6B7760, 0x927476 },
        { "BarMarkColors1[0]", &dxOffice11BarMarkColors1[0], 0xF1A675, 0x8CC2B0, 0xC8B2B3 },
        { "BarMarkColors2[1]", &dxOffice11BarMarkColors2[1], 0x76C1FF, 0x76C1FF, 0x76C1FF },
        { "BarMarkColors1[1]", &dxOffice11BarMarkColors1[1], 0xD3F8FF, 0xD3F8FF, 0xD3F8FF },
        { "BarMarkColors2[2]", &dxOffice11BarMarkColors2[2], 0x98DDFF, 0x98DDFF, 0x98DDFF },
        { "BarMarkColors1[2]", &dxOffice11BarMarkColors1[2], 0x5295FE, 0x5295FE, 0x5295FE },
        { "BarBorderColors[0]", &dxOffice11BarBorderColors[0], 0x9C613B, 0x588060, 0x947C7C },
        { "BarBorderColors[1]", &dxOffice11BarBorderColors[1], 0xE0A47B, 0x8FC4B5, 0xB09193 },
        { "BarFingerColor1", &dxOffice11BarFingerColor1, 0x764127, 0x335E51, 0x755454 },
        { "BarFingerColor2", &dxOffice11BarFingerColor2, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF },
        { "BarSeparatorColor1", &dxOffice11BarSeparatorColor1, 0xCB8C6A, 0x588060, 0x8F6D6E },
        { "BarSeparatorColor2", &dxOffice11BarSeparatorColor2, 0xFFF9F1, 0xDEF7F4, 0xFFFFFF },
        { "BarFloatingBorderColor1", &dxOffice11BarFloatingBorderColor1, 0xC9662A, 0x5E8674, 0x99797A },
        { "BarFloatingBorderColor2", &dxOffice11BarFloatingBorderColor2, 0xF9DBC4, 0xADDEE1, 0xE4DADB },
        { "DropDownBorderColor1", &dxOffice11DropDownBorderColor1, 0x962D00, 0x5E8D75, 0x947C7C },
        { "MenuColor", &dxOffice11MenuColor, 0xF6F6F6, 0xEEF4F4, 0xFFFAFD },
        { "ToolbarSelectedColor", &dxOffice11ToolbarSelectedColor, 0xC2EEFF, 0xC2EEFF, 0xC2EEFF },
        { "SelectedBorderColor", &dxOffice11SelectedBorderColor, 0x800000, 0x385D3F, 0x6F4B4B },
        { "SelectedColor1", &dxOffice11SelectedColor1, 0xCCF4FF, 0xCCF4FF, 0xCCF4FF },
        { "SelectedColor2", &dxOffice11SelectedColor2, 0x91D0FF, 0x91D0FF, 0x91D0FF },
        { "SelectedDownColor1", &dxOffice11SelectedDownColor1, 0x8ED3FF, 0x8ED3FF, 0x8ED3FF },
        { "SelectedDownColor2", &dxOffice11SelectedDownColor2, 0x4E91FE, 0x4E91FE, 0x4E91FE },
        { "OwnerControlDownedColor", &dxOffice11OwnerControlDownedColor, 0xFCE1CB, 0xB6E3D8, 0xE7D3D6 },
        { "DownedColor", &dxOffice11DownedColor, 0x6FC0FF, 0x6FC0FF, 0x6FC0FF },
        { "DownedSelectedColor", &dxOffice11DownedSelectedColor, 0x3E80FE, 0x3E80FE, 0x3E80FE },
        { "DetachableColor", &dxOffice11DetachableColor, 0xF0C7A9, 0x9FD4C5, 0xD3C0C0 },
        { "TextEnabledColor", &dxOffice11TextEnabledColor, 0x000000, 0x000000, 0x000000 },
        { "TextDisabledColor", &dxOffice11TextDisabledColor, 0x8D8D8D, 0x8D8D8D, 0x8D8D8D },
        { "GroupColor", &dxOffice11GroupColor, 0xFBDABE, 0x91BAAF, 0xEBE5E5 },
        { "DayNavigatorSelectedColor", &dxOffice11DayNavigatorSelectedColor, 0x94E6FB, 0x94E6FB, 0x94E6FB },
        { "OutlookControlColor", &dxOffice11OutlookControlColor, 0xFADAC4, 0xE4F1F2, 0xF7F3F3 },
        { "OutlookBorderColor", &dxOffice11OutlookBorderColor, 0x962D00, 0x588060, 0x947C7C },
        { "GroupRowTextColor", &dxOffice11GroupRowTextColor, 0xB96837, 0x548973, 0x916F70 },
        { "NavPaneBorder", &dxOffice11NavPaneBorder, 0x962D00, 0x5E8D75, 0x947C7C },
        { "NavPaneGroupCaptionColor1", &dxOffice11NavPaneGroupCaptionColor1, 0xFBE5D3, 0xDBF5F2, 0xF8F1F0 },
        { "NavPaneGroupCaptionColor2", &dxOffice11NavPaneGroupCaptionColor2, 0xE4AE88, 0x97C9BC, 0xBA9EA0 },
        { "NavPaneGroupCaptionHotColor1", &dxOffice11NavPaneGroupCaptionHotColor1, 0xDCFFFF, 0xDCFFFF,
            0xDCFFFF },
        { "NavPaneGroupCaptionHotColor2", &dxOffice11NavPaneGroupCaptionHotColor2, 0x5BC0F7, 0x5BC0F7,
            0x5BC0F7 },
        { "NavPaneGroupCaptionPressedColor1", &dxOffice11NavPaneGroupCaptionPressedColor1, 0x94E6FB, 0x94E6FB,
            0x94E6FB },
        { "NavPaneGroupCaptionPressedColor2", &dxOffice11NavPaneGroupCaptionPressedColor2, 0x1595EE, 0x1595EE,
            0x1595EE },
        { "NavPaneGroupCaptionPressedHotColor1", &dxOffice11NavPaneGroupCaptionPressedHotColor1, 0x087FE8,
            0x087FE8, 0x087FE8 },
        { "NavPaneGroupCaptionPressedHotColor2", &dxOffice11NavPaneGroupCaptionPressedHotColor2, 0x7CDAF7,
            0x7CDAF7, 0x7CDAF7 },
        { "NavPaneHeaderColor1", &dxOffice11NavPaneHeaderColor1, 0xD68759, 0x82C0AF, 0xBFA7A8 },
        { "NavPaneHeaderColor2", &dxOffice11NavPaneHeaderColor2, 0x933803, 0x447A63, 0x916F70 },
        { "NavPaneHeaderFontColor", &dxOffice11NavPaneHeaderFontColor, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF },
        // Derived in every scheme.
        { "NavPaneSplitterColor1", &dxOffice11NavPaneSplitterColor1, 0xD68759, 0x82C0AF, 0xBFA7A8 },
        { "GroupIndentColor", &dxOffice11GroupIndentColor, 0xC9EEFD, 0xC9EEFD, 0xC9EEFD },
        { "GroupRowSeparatorColor", &dxOffice11GroupRowSeparatorColor, 0xE0A47B, 0x8FC4B5, 0xB09193 },
        { "BarFloatingBorderColor3", &dxOffice11BarFloatingBorderColor3, 0xFEECDD, 0xDEF7F4, 0xFAF4F3 },
        { "DropDownBorderColor2", &dxOffice11DropDownBorderColor2, 0xF6F6F6, 0xEEF4F4, 0xFFFAFD },
        { "InPlaceSubItemTextColor", &dxOffice11InPlaceSubItemTextColor, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF },
    };
    // Only colorName changes here; with the fixture's Luna file it selects each scheme, which the
    // ASSERT confirms before any colour is compared.
    const struct {
        const char* color;
        TOffice11Scheme scheme;
        int tube;
    } schemes[] = { { "NormalColor", schNormalColor, 41 }, { "Homestead", schHomestead, 125 },
        { "Metallic", schMetallic, 40 } };
    for (const auto& s : schemes) {
        fake_->colorName = s.color;
        RefreshOffice11Colors();
        ASSERT_EQ(GetOffice11Scheme(), s.scheme);
        // Homestead's factor of 125 is the largest of the three, which the tube-gradient test
        // relies on for its overflow case.
        EXPECT_EQ(dxOffice11TubeFactor, s.tube);
        for (const auto& row : table) {
            const TColor expected = s.scheme == schNormalColor ? row.normal
                : s.scheme == schHomestead                     ? row.homestead
                                                               : row.metallic;
            EXPECT_EQ(*row.variable, expected) << s.color << " " << row.name;
        }
        // mid(BarMarkColors1[0], ToolbarsColor1, 90) for the normal colours: 0xF1A675 / 0xFEECDD.
        if (s.scheme == schNormalColor) {
            // Per channel with MulDiv rounding: red 117 * 90 / 100 = 105 plus 221 * 10 / 100 = 22
            // gives 127; green 149 + 24 = 173; blue 217 + 25 = 242.
            EXPECT_EQ(dxOffice11BarBorderMarkColors[0], static_cast<TColor>(RGB(127, 173, 242)));
        }
    }
}

TEST_F(Office11Test, WithoutVisualStylesTheColoursComeFromTheSystemColours)
{
    // Visual styles are off before Start, so RefreshOffice11Colors builds the colours from the
    // system colours set below rather than from a scheme table.
    fake_->active = false;
    Start();
    const int indices[]
        = { win::COLOR_BTNFACE, win::COLOR_WINDOW, win::COLOR_BTNSHADOW, win::COLOR_HIGHLIGHT };
    const win::COLORREF colours[]
        = { RGB(200, 200, 200), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 200) };
    // Button face becomes a 200 grey, window white, shadow a 100 grey and highlight a blue; other
    // system colours keep their reset values.
    win::SetSysColors(4, indices, colours);
    RefreshOffice11Colors();
    EXPECT_FALSE(IsXPStandardScheme());
    // DockColor1 holds the clBtnFace system-colour constant itself, not its RGB value, and
    // SelectedBorderColor likewise holds clHighlight.
    EXPECT_EQ(dxOffice11DockColor1, vcl::clBtnFace);
    // mid(face, win, 20): MulDiv(255, 80, 100) + MulDiv(200, 20, 100) = 204 + 40.
    EXPECT_EQ(dxOffice11DockColor2, static_cast<TColor>(RGB(244, 244, 244)));
    EXPECT_EQ(dxOffice11SelectedBorderColor, vcl::clHighlight);
    // With no scheme detected the tube factor is 75.
    EXPECT_EQ(dxOffice11TubeFactor, 75);
    // Face-derived captions: 128 + 200 * 127 div 255 = 227; 200 + 4 - 800 div 255 = 201.
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionColor1, static_cast<TColor>(RGB(227, 227, 227)));
    EXPECT_EQ(dxOffice11NavPaneGroupCaptionColor2, static_cast<TColor>(RGB(201, 201, 201)));
    // The non-recent indent colour is 92 per cent ToolbarsColor1 and 8 per cent black, whatever
    // ToolbarsColor1 works out to from the system colours.
    EXPECT_EQ(dxOffice11MenuNonRecentIndentColor1, GetMiddleRGB(dxOffice11ToolbarsColor1, 0, 92));
}

TEST_F(Office11Test, HighContrastTestsAndSelectedFrame)
{
    Start();
    CreateOffice11Colors();
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_BTNTEXT, win::COLOR_HIGHLIGHTTEXT };
    // A black face with yellow button text and green highlight text counts as high contrast black
    // and as IsHighContrast2; the white set below, with black text, counts as white only.
    const win::COLORREF black[] = { 0, RGB(255, 255, 0), RGB(0, 255, 0) };
    win::SetSysColors(3, indices, black);
    EXPECT_TRUE(IsHighContrastBlack());
    EXPECT_TRUE(IsHighContrast2());
    EXPECT_FALSE(IsHighContrastWhite());
    Pixels p(6, 6);
    // The frame runs along the edge in the highlight-text colour, green here, and leaves the
    // inside, such as (2, 2), untouched.
    Office11FrameSelectedRect(p.dc(), win::RECT { 0, 0, 6, 6 });
    EXPECT_EQ(p.At(0, 0), static_cast<TColor>(RGB(0, 255, 0)));
    EXPECT_EQ(p.At(2, 2), Pixels::kBackground);

    const win::COLORREF white[] = { RGB(255, 255, 255), 0, 0 };
    win::SetSysColors(3, indices, white);
    EXPECT_TRUE(IsHighContrastWhite());
    EXPECT_FALSE(IsHighContrastBlack());
    EXPECT_FALSE(IsHighContrast2());
    ReleaseOffice11Colors();
}

TEST_F(Office11Test, BrushesAndBitmapsAreCountedAndShared)
{
    Start();
    // Start alone creates no brushes; the handles stay null until CreateOffice11Colors.
    EXPECT_FALSE(dxOffice11MenuBrush);
    CreateOffice11Colors();
    CreateOffice11Colors();
    // Each Create raises the count by one while the GDI objects are shared, which is why several
    // brush variables below hold the same handle.
    EXPECT_EQ(Office11ColorsRefCount(), 2);
    ASSERT_TRUE(dxOffice11MenuBrush);
    // The drop-down border brush 2 is the menu brush, matching DropDownBorderColor2 == MenuColor
    // in the scheme table.
    EXPECT_EQ(dxOffice11DropDownBorderBrush2, dxOffice11MenuBrush);
    EXPECT_EQ(dxOffice11DetachableSelectedBrush, dxOffice11ToolbarSelectedBrush);
    EXPECT_EQ(dxOffice11StaticBorderBrush, dxOffice11DropDownBorderBrush1);
    ASSERT_NE(dxOffice11SubMenuExpandBitmap, nullptr);
    EXPECT_EQ(dxOffice11ExpandButtonBitmap1->Width(), kExpandButtonGlyphSize);

    const win::HBRUSH before = dxOffice11MenuBrush;
    fake_->colorName = "Homestead";
    RefreshOffice11Colors();
    // Refreshing while the colours are created renews the brushes from the new scheme, so the
    // handle changes.
    EXPECT_NE(dxOffice11MenuBrush, before); // renewed with the new colours
    EXPECT_EQ(dxOffice11MenuColor, 0xEEF4F4);

    // The first release only drops the count to 1; the second frees the brushes and bitmaps and
    // nulls their variables, while colour values such as MenuColor keep the last scheme.
    ReleaseOffice11Colors();
    EXPECT_TRUE(dxOffice11MenuBrush);
    ReleaseOffice11Colors();
    EXPECT_FALSE(dxOffice11MenuBrush);
    EXPECT_EQ(dxOffice11SubMenuExpandBitmap, nullptr);
    EXPECT_EQ(dxOffice11MenuColor, 0xEEF4F4); // the values stay
    ReleaseOffice11Colors(); // an extra release changes nothing
    // The count does not go below zero after the surplus release.
    EXPECT_EQ(Office11ColorsRefCount(), 0);
}

TEST_F(Office11Test, SubMenuExpandBitmapTakesTheToolbarGradient)
{
    Start();
    CreateOffice11Colors();
    vcl::TBitmap* b = dxOffice11SubMenuExpandBitmap;
    ASSERT_NE(b, nullptr);
    // ScanLine pixels are 0x00RRGGBB, so the mask drops the top byte and magenta 0xFF00FF marks
    // the transparent pixels.
    auto rgb = [&](int x, int y) { return b->ScanLine(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(rgb(0, 0), 0xFF00FFu); // the transparent corner stays
    std::set<uint32_t> seen;
    // Swaps red and blue to turn a TColor into the scan-line layout, e.g. 0xFEECDD becomes
    // 0xDDECFE.
    const auto argb = [](TColor c) {
        const auto v = static_cast<uint32_t>(c);
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    };
    // Only membership in the set is checked, not positions, so the test proves both gradient ends
    // and black occur somewhere in the glyph.
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            seen.insert(rgb(x, y));
    EXPECT_TRUE(seen.count(0)); // the chevrons stay black
    EXPECT_TRUE(seen.count(argb(dxOffice11ToolbarsColor1))); // lightest shade
    EXPECT_TRUE(seen.count(argb(dxOffice11ToolbarsColor2))); // darkest shade
    ReleaseOffice11Colors();
}

// The parameter says whether msimg32's GradientFill export is available; false forces the
// band-drawing path.
class GradientTest : public Office11Test, public ::testing::WithParamInterface<bool> { };

TEST_P(GradientTest, FillGradientRect)
{
    const bool bound = GetParam();
    // The export is hidden before Start, and the ASSERT checks IsGradientFillBound reports the
    // same state.
    if (!bound)
        win::SetExportAvailable("msimg32", "GradientFill", false);
    Start();
    ASSERT_EQ(IsGradientFillBound(), bound);
    const TColor c1 = RGB(0, 0, 0), c2 = RGB(255, 128, 0);

    Pixels empty(4, 4);
    // A rectangle with left equal to right has no width and draws nothing.
    FillGradientRect(empty.dc(), win::RECT { 2, 0, 2, 4 }, c1, c2, true);
    EXPECT_EQ(empty.CountNot(Pixels::kBackground), 0);

    Pixels one(4, 4);
    // One column wide: all four pixels of the column are drawn, and they take c1.
    FillGradientRect(one.dc(), win::RECT { 1, 0, 2, 4 }, c1, c2, true);
    EXPECT_EQ(one.At(1, 2), c1);
    EXPECT_EQ(one.CountNot(Pixels::kBackground), 4);

    Pixels solid(8, 8);
    // clBtnFace as a system-colour constant and as its RGB are the same colour, so the fill is
    // uniform from corner to corner.
    FillGradientRect(solid.dc(), win::RECT { 0, 0, 8, 8 }, vcl::clBtnFace,
        static_cast<TColor>(vcl::ColorToRGB(vcl::clBtnFace)), false);
    EXPECT_EQ(solid.At(0, 0), static_cast<TColor>(vcl::ColorToRGB(vcl::clBtnFace)));
    EXPECT_EQ(solid.At(7, 7), solid.At(0, 0));

    Pixels wide(300, 2);
    const win::RECT all { 0, 0, 300, 2 };
    // Black to RGB(255, 128, 0): the red channel, the low byte of TColor, climbs from 0 at x = 0
    // to at least 250 at x = 299.
    FillGradientRect(wide.dc(), all, c1, c2, true);
    EXPECT_EQ(wide.At(0, 0), c1);
    EXPECT_GE(wide.At(299, 0) & 0xFF, 250);
    std::set<TColor> distinct;
    for (int x = 0; x < 300; ++x)
        distinct.insert(wide.At(x, 1));
    EXPECT_GE(distinct.size(), 200u);
    // Only the band path is checked pixel by pixel against GetGradientColorRect; with GradientFill
    // bound only the looser counts above apply.
    if (!bound) {
        EXPECT_EQ(distinct.size(), 256u); // 256 bands over 300 pixels
        // The band fill and its colour query agree everywhere.
        for (int x = 0; x < 300; ++x)
            EXPECT_EQ(wide.At(x, 0), GetGradientColorRect(all, x, c1, c2, true)) << x;
    }

    Pixels vertical(2, 50);
    FillGradientRect(vertical.dc(), win::RECT { 0, 0, 2, 50 }, c1, c2, false);
    EXPECT_EQ(vertical.At(0, 0), c1);
    // Vertical runs top to bottom, so red at y = 10 is below red at y = 40.
    EXPECT_LT(vertical.At(0, 10) & 0xFF, vertical.At(0, 40) & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(BoundAndBands, GradientTest, ::testing::Values(true, false));

TEST_F(Office11Test, TubeGradientGuardsTinyRectanglesAndChannelOverflow)
{
    Start();
    fake_->colorName = "Homestead"; // the steepest tube factor
    RefreshOffice11Colors();
    Pixels p(40, 40);
    // Zero width draws nothing, as with FillGradientRect.
    FillTubeGradientRect(p.dc(), win::RECT { 5, 0, 5, 10 }, 0, 0xFFFFFF, true);
    EXPECT_EQ(p.CountNot(Pixels::kBackground), 0);
    FillTubeGradientRect(p.dc(), win::RECT { 0, 0, 1, 10 }, 0, 0xFFFFFF, true);
    // One pixel across is the middle colour: 0 - MulDiv(0 - 255, 125, 200) = 159.
    EXPECT_EQ(p.At(0, 5), static_cast<TColor>(RGB(159, 159, 159)));
    // From black to white with factor 125 the end colours fall outside 0..255 before clamping.
    FillTubeGradientRect(p.dc(), win::RECT { 0, 20, 40, 30 }, 0xFFFFFF, 0, false);
    // Vertical from white at the top: the first row is still pure white after the out-of-range end
    // colours are clamped.
    EXPECT_EQ(p.At(20, 20), static_cast<TColor>(0xFFFFFF));
    for (int y = 20; y < 30; ++y) {
        const TColor c = p.At(10, y);
        EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << y; // still a grey: no channel wrapped
    }
    // Equal end colours give a solid fill right up to the last column, x = 9.
    FillTubeGradientRect(p.dc(), win::RECT { 0, 32, 10, 34 }, 0x00FF00, 0x00FF00, true);
    EXPECT_EQ(p.At(9, 33), static_cast<TColor>(0x00FF00));
}

TEST_F(Office11Test, FingerElementsAlwaysDrawOneDot)
{
    Start();
    CreateOffice11Colors();
    Pixels p(12, 12);
    // The length 2 is no multiple of 4: the cell moves down by one.
    Office11DrawFingerElements(p.dc(), win::RECT { 0, 0, 2, 2 }, true);
    EXPECT_EQ(p.At(0, 0), Pixels::kBackground);
    EXPECT_EQ(p.At(0, 1), dxOffice11BarFingerColor1);
    EXPECT_EQ(p.At(1, 2), dxOffice11BarFingerColor1);
    EXPECT_EQ(p.At(2, 3), dxOffice11BarFingerColor2); // the highlight peeks out below right
    // The total of 7 includes the highlight at (2, 3), outside the 2 by 2 rectangle.
    EXPECT_EQ(p.CountNot(Pixels::kBackground), 7);
    ReleaseOffice11Colors();
}

TEST_F(Office11Test, ItemArrowIsATriangleInTheTextColour)
{
    Start();
    CreateOffice11Colors();
    Pixels p(20, 20);
    Office11DrawItemArrow(p.dc(), win::RECT { 0, 0, 20, 20 }, true, true, false);
    // s = 20 - 8 = 12, size 5: a row of 9 pixels from x = 5 narrowing to its middle over 5 rows.
    int top = -1, bottom = -1;
    for (int y = 0; y < 20; ++y)
        if (p.At(9, y) == dxOffice11TextEnabledColor) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_EQ(bottom - top + 1, 5);
    int row = 0;
    for (int x = 0; x < 20; ++x)
        row += p.At(x, top) == dxOffice11TextEnabledColor;
    // The top row has the full 9-pixel width, so the wide side is at the top and the triangle
    // narrows downward.
    EXPECT_EQ(row, 9);

    Pixels q(20, 20);
    // With the first two flags false the arrow still draws, and every changed pixel is in
    // dxOffice11TextDisabledColor.
    Office11DrawItemArrow(q.dc(), win::RECT { 0, 0, 20, 20 }, false, false, false);
    EXPECT_GT(q.CountNot(Pixels::kBackground), 0);
    EXPECT_EQ(q.CountNot(Pixels::kBackground), [&] {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                n += q.At(x, y) == dxOffice11TextDisabledColor;
        return n;
    }());
    ReleaseOffice11Colors();
}

} // namespace
