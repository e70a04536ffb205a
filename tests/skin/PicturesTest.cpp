/*
 * Checks the skin's built-in pictures: each named resource loads at its expected size, and the key
 * colour appears only where it is expected. For keyed pictures the top-left pixel must be the key
 * colour; all other pictures must contain no key pixel at all. The state frames of a strip must
 * also visibly differ from one another. ExpectedPictures is the single list of names and sizes; it
 * drives the size check and the per-style golden sheets. RegisterSUIPictures is called before
 * pictures are loaded by name. A last test draws the controls' pictures through the theme
 * functions for every style and compares the result with a golden image.
 */
#include "skin/SUIPublic.h"
#include "skin/SUIThemes.h"

#include "platform/vcl/Bitmap.h"
#include "tests/skin/SkinFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skin;

// One resource name with the width and height its bitmap must load at.
struct Expected {
    std::string name;
    int width, height;
};

// Each of the five styles adds 18 names, its prefix joined by an underscore, and eight extras
// follow, giving 98 entries; only the button, check box and radio sizes differ by style.
std::vector<Expected> ExpectedPictures()
{
    std::vector<Expected> out;
    struct Style {
        const char* prefix;
        // Width then height of each of the three pictures whose size depends on the style.
        int button[2], check[2], radio[2];
    };
    const Style styles[] = {
        { "MACOS", { 252, 23 }, { 60, 17 }, { 64, 17 } },
        { "WINXP", { 54, 21 }, { 52, 13 }, { 52, 13 } },
        { "DEEPBLUE", { 222, 21 }, { 52, 13 }, { 52, 13 } },
        { "PROTEIN", { 222, 21 }, { 52, 13 }, { 52, 13 } },
        { "BLUEGLASS", { 231, 27 }, { 52, 13 }, { 52, 13 } },
    };
    for (const Style& s : styles) {
        const std::string p = std::string(s.prefix) + "_";
        out.push_back({ p + "BUTTON", s.button[0], s.button[1] });
        out.push_back({ p + "CHECKBOX", s.check[0], s.check[1] });
        out.push_back({ p + "RADIOBUTTON", s.radio[0], s.radio[1] });
        out.push_back({ p + "TITLEBTN", 378, 21 });
        out.push_back({ p + "TITLE_LEFT", 35, 29 });
        out.push_back({ p + "TITLE_CLIENT", 37, 29 });
        out.push_back({ p + "TITLE_RIGHT", 35, 29 });
        out.push_back({ p + "PROGRESSBAR", 6, 10 });
        out.push_back({ p + "TRACKBAR_BAR", 45, 8 });
        out.push_back({ p + "TRACKBAR_SLIDER", 11, 21 });
        out.push_back({ p + "TRACKBAR_SLIDER_V", 22, 11 });
        out.push_back({ p + "SCROLLBAR_BUTTON", 96, 17 });
        out.push_back({ p + "SCROLLBAR_TRACK", 21, 16 });
        out.push_back({ p + "CHECKLIST", 44, 11 });
        out.push_back({ p + "TAB", 18, 18 });
        out.push_back({ p + "TAB_LINE", 8, 1 });
        out.push_back({ p + "SIDECHENNEL_HANDLE", 8, 86 });
        out.push_back({ p + "SIDECHENNEL_BAR", 1, 21 });
    }
    out.push_back({ "MACOS_SCROLLBUTTON", 72, 18 });
    out.push_back({ "WINXP_SCROLLBUTTON", 72, 18 });
    out.push_back({ "MORE_SCROLLBUTTON", 72, 18 });
    out.push_back({ "MACOS_COMBOBOX_BUTTON", 16, 17 });
    out.push_back({ "WINXP_COMBOBOX_BUTTON", 16, 18 });
    out.push_back({ "MACOS_COMBOBOX_BUTTON_DISABLED", 16, 17 });
    out.push_back({ "WINXP_COMBOBOX_BUTTON_DISABLED", 16, 18 });
    out.push_back({ "PANEL_BUTTON", 64, 16 });
    return out;
}

constexpr uint32_t kKey = 0xFF00FF;

uint32_t Rgb(vcl::TBitmap& b, int x, int y)
{
    // The mask drops the top byte, so only the 24 colour bits are compared with the key.
    return b.ScanLine(y)[x] & 0xFFFFFF;
}

// The pictures the controls key by their top-left pixel; the rest are opaque art.
bool IsKeyed(const std::string& name)
{
    // A name ending in _TAB, such as WINXP_TAB, is keyed; WINXP_TAB_LINE ends otherwise and is
    // not.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "_TAB") == 0)
        return true;
    // These are substring matches, so RADIOBUTTON covers every style's radio strip, and
    // TRACKBAR_SLIDER also covers TRACKBAR_SLIDER_V.
    for (const char* keyed : { "MACOS_BUTTON", "BLUEGLASS_BUTTON", "RADIOBUTTON", "TRACKBAR_SLIDER",
             "PROTEIN_TITLEBTN", "BLUEGLASS_TITLEBTN", "PANEL_BUTTON", "TRACKBAR_BAR", "SCROLLBAR_TRACK" })
        if (name.find(keyed) != std::string::npos)
            return true;
    return false;
}

TEST(SkinPictures, EveryPictureExistsAtItsSizeWithTheKeyOnlyWhereItIsKeyed)
{
    for (const Expected& e : ExpectedPictures()) {
        SCOPED_TRACE(e.name);
        // Registration runs before each load in this loop, just as the other tests register before
        // their first load.
        RegisterSUIPictures();
        vcl::TBitmap b;
        b.LoadFromResourceName({}, e.name);
        ASSERT_EQ(b.Width(), e.width);
        ASSERT_EQ(b.Height(), e.height);
        int keyPixels = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                keyPixels += Rgb(b, x, y) == kKey;
        // A keyed picture needs the key at (0,0) and may contain it elsewhere; any other picture
        // must have no key pixel, so keyPixels is only checked in that branch.
        if (IsKeyed(e.name))
            EXPECT_EQ(Rgb(b, 0, 0), kKey);
        else
            EXPECT_EQ(keyPixels, 0);
    }
}

TEST(SkinPictures, StateFramesDifferFromEachOther)
{
    RegisterSUIPictures();
    for (const char* name :
        { "WINXP_BUTTON", "DEEPBLUE_BUTTON", "MACOS_BUTTON", "PROTEIN_BUTTON", "BLUEGLASS_BUTTON",
            "WINXP_CHECKBOX", "WINXP_RADIOBUTTON", "DEEPBLUE_CHECKBOX", "DEEPBLUE_RADIOBUTTON" }) {
        SCOPED_TRACE(name);
        vcl::TBitmap strip;
        strip.LoadFromResourceName({}, name);
        // Push buttons are strips of three frames; check boxes and radio buttons have four, and
        // RADIOBUTTON is excluded by the second test because it also contains BUTTON. So the
        // 54-wide WINXP_BUTTON gives 18-pixel frames, and the 52-wide WINXP_CHECKBOX gives 13.
        const int count = std::string(name).find("BUTTON") != std::string::npos
                && std::string(name).find("RADIO") == std::string::npos
            ? 3
            : 4;
        const int fw = strip.Width() / count;
        // Every pair of frames is compared once, so a strip of four gives six comparisons.
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b) {
                int differing = 0;
                for (int y = 0; y < strip.Height(); ++y)
                    for (int x = 0; x < fw; ++x)
                        differing += Rgb(strip, a * fw + x, y) != Rgb(strip, b * fw + x, y);
                // Visibly: a good share of the frame, not a stray pixel.
                EXPECT_GT(differing, fw * strip.Height() / 10) << "frames " << a + 1 << " and " << b + 1;
            }
    }
}

// Every picture of one style, magnified, on one sheet.
void StyleSheet(const std::string& prefix, const char* golden)
{
    RegisterSUIPictures();
    skintest::Sheet sheet(780, 2);
    // keep holds every surface until the function ends, after the sheet has rendered them.
    std::vector<std::unique_ptr<gdi::Surface>> keep;
    for (const Expected& e : ExpectedPictures()) {
        // A reverse search from position 0 is a prefix test. WINXP_ thus also picks up the WINXP
        // scroll and combo buttons from the extras, while MORE_SCROLLBUTTON and PANEL_BUTTON
        // appear on no sheet.
        if (e.name.rfind(prefix + "_", 0) != 0)
            continue;
        vcl::TBitmap b;
        b.LoadFromResourceName({}, e.name);
        keep.push_back(skintest::SurfaceOf(b));
        sheet.Add(*keep.back());
    }
    EXPECT_GOLDEN(*sheet.Render(), golden);
}

TEST(SkinPictures, SheetWinXP)
{
    StyleSheet("WINXP", "skin/pictures-winxp");
}
TEST(SkinPictures, SheetDeepBlue)
{
    StyleSheet("DEEPBLUE", "skin/pictures-deepblue");
}
TEST(SkinPictures, SheetMacOS)
{
    StyleSheet("MACOS", "skin/pictures-macos");
}
TEST(SkinPictures, SheetProtein)
{
    StyleSheet("PROTEIN", "skin/pictures-protein");
}
TEST(SkinPictures, SheetBlueGlass)
{
    StyleSheet("BLUEGLASS", "skin/pictures-blueglass");
}

// A button of each state, a check box and radio button of each frame and the combo button, drawn
// the way the controls draw them, for every style on its own form colour.
TEST(SkinPictures, ControlsOfEveryStyleDrawnBySpitDraw)
{
    RegisterSUIPictures();
    const TsuiUIStyle styles[] = { MacOS, WinXP, DeepBlue, Protein, BlueGlass };
    const int rowHeight = 40;
    vcl::TBitmap out;
    // Five rows of 40 make 200; each row's band runs from top - 4 to top + 36, so the bands meet
    // with no gap.
    out.SetSize(460, rowHeight * 5); // the rows fill it to the bottom
    vcl::TCanvas* c = out.Canvas();
    for (int row = 0; row < 5; ++row) {
        const TsuiUIStyle style = styles[row];
        const int top = 4 + row * rowHeight;
        c->Brush()->SetColor(GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR));
        c->FillRect({ 0, top - 4, out.Width(), top + rowHeight - 4 });
        // The style's button-transparent flag is passed on to SpitDraw for each state.
        const bool transparent = GetInsideThemeBool(style, SUI_THEME_BUTTON_TRANSPARENT_BOOL);
        for (int state = 1; state <= 3; ++state) {
            vcl::TBitmap frame, button;
            // Asks the theme for the button image with a count of 3 and the current state as the
            // index.
            GetInsideThemeBitmap(style, SUI_THEME_BUTTON_IMAGE, &frame, 3, state);
            button.SetSize(80, 27);
            button.Canvas()->Brush()->SetColor(GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR));
            button.Canvas()->FillRect({ 0, 0, 80, 27 });
            // The button is filled with the form colour first, so whatever the frame leaves
            // uncovered shows that colour in the 80 by 27 result.
            SpitDraw(&frame, button.Canvas(), { 0, 0, 80, 27 }, transparent);
            c->Draw(4 + (state - 1) * 86, top, &button);
        }
        for (int i = 0; i < 4; ++i) {
            vcl::TBitmap check, radio;
            GetInsideThemeBitmap(style, SUI_THEME_CHECKBOX_IMAGE, &check, 4, i + 1);
            GetInsideThemeBitmap(style, SUI_THEME_RADIOBUTTON_IMAGE, &radio, 4, i + 1);
            radio.SetTransparent(true);
            // Radio buttons are keyed by their top-left pixel, matching IsKeyed, so they are drawn
            // with that colour transparent; check boxes are drawn opaque.
            radio.SetTransparentColor(radio.Canvas()->Pixels(0, 0));
            c->Draw(268 + i * 20, top + 2, &check);
            c->Draw(268 + i * 20, top + 20, &radio);
        }
        // Only MacOS and WinXP have combo button pictures in the expected list, so the other rows
        // show none.
        if (style == MacOS || style == WinXP) {
            vcl::TBitmap combo;
            combo.LoadFromResourceName(
                {}, style == MacOS ? "MACOS_COMBOBOX_BUTTON" : "WINXP_COMBOBOX_BUTTON");
            c->Draw(360, top + 4, &combo);
        }
    }
    EXPECT_GOLDEN(*skintest::SurfaceOf(out), "skin/controls-by-style");
}

} // namespace
