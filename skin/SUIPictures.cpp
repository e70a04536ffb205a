// The pictures of the five built-in styles, drawn by our own small painter when they are first
// needed and put into the program's bitmap table as BMP files under their resource names.

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/NamedBitmaps.h"
#include "skin/SUIPicturesDraw.h"
#include "skin/SUIThemes.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace skin {

namespace pictures {

using art::Hex;

namespace {

// Colours as 0xRRGGBB.
const Palette kWinXP {
    .prefix = "WINXP",
    .background = Hex(0xEFEBDE),
    .border = Hex(0x1C4E8F),
    .face0 = Hex(0xF7F7F4),
    .face1 = Hex(0xD9D7CE),
    .hot0 = Hex(0xFBFCFE),
    .hot1 = Hex(0xDCE3EC),
    .glow = Hex(0x79A7E2),
    .down0 = Hex(0xD8D6CC),
    .down1 = Hex(0xF1F0EB),
    .accent = Hex(0x2A9D2A),
    .title0 = Hex(0x2D72E0),
    .title1 = Hex(0x0A48B8),
    .titleButton = Hex(0x2F6FE4),
    .radius = 3.5f,
    .buttonW = 18,
    .buttonH = 21,
};

// Designated initialisers must follow Palette's declaration order. Fields left out take Palette's
// own defaults.
const Palette kDeepBlue {
    .prefix = "DEEPBLUE",
    .background = Hex(0xE8E8E8),
    .border = Hex(0x1B3A6B),
    .face0 = Hex(0xE9F0FA),
    .face1 = Hex(0xB9CCE8),
    .hot0 = Hex(0xF3F8FE),
    .hot1 = Hex(0xC9DBF4),
    .glow = Hex(0x4F86D4),
    .down0 = Hex(0xA9C1E4),
    .down1 = Hex(0xD2E0F3),
    .accent = Hex(0x1B3A6B),
    .title0 = Hex(0x335A97),
    .title1 = Hex(0x14305E),
    .titleButton = Hex(0x3D67AA),
    .radius = 3.0f,
    .buttonW = 74,
    .buttonH = 21,
};

// The only palette that sets its own check box and radio button sizes; the others use Palette's
// defaults for these.
const Palette kMacOS {
    .prefix = "MACOS",
    .keyedButton = true,
    .background = Hex(0xE7E7E7),
    .border = Hex(0x7E7E7E),
    .face0 = Hex(0xF4F4F4),
    .face1 = Hex(0xD8D8D8),
    .hot0 = Hex(0xC5DDF6),
    .hot1 = Hex(0x93BDEB),
    .glow = Hex(0x5E95D8),
    .down0 = Hex(0x9CC3EE),
    .down1 = Hex(0x5E98DE),
    .accent = Hex(0x3A76C4),
    .title0 = Hex(0xEDEDED),
    .title1 = Hex(0xC9C9C9),
    .titleButton = Hex(0xB9B9B9),
    .radius = 11.0f,
    .glass = true,
    .buttonW = 84,
    .buttonH = 23,
    .checkW = 15,
    .checkH = 17,
    .radioW = 16,
    .radioH = 17,
};

const Palette kProtein {
    .prefix = "PROTEIN",
    .keyedTitleButton = true,
    .background = Hex(0xFBFBFB),
    .border = Hex(0x8E8E96),
    .face0 = Hex(0xFAFAFA),
    .face1 = Hex(0xDCDCE2),
    .hot0 = Hex(0xF6F6FF),
    .hot1 = Hex(0xD9DBF6),
    .glow = Hex(0x5A5DD8),
    .down0 = Hex(0xCFD0E4),
    .down1 = Hex(0xECECF6),
    .accent = Hex(0x2D30C4),
    .title0 = Hex(0x5F62D9),
    .title1 = Hex(0x2D30C4),
    .titleButton = Hex(0x4B4ED0),
    .radius = 3.0f,
    .buttonW = 74,
    .buttonH = 21,
};

// Sets both keyed flags and glass, so its buttons and title buttons are both finished with a key.
const Palette kBlueGlass {
    .prefix = "BLUEGLASS",
    .keyedButton = true,
    .keyedTitleButton = true,
    .background = Hex(0xE7E7E7),
    .border = Hex(0x2F5E9E),
    .face0 = Hex(0xD6E7FB),
    .face1 = Hex(0xA9CAF1),
    .hot0 = Hex(0xE4F0FE),
    .hot1 = Hex(0xB8D6F8),
    .glow = Hex(0xFFFFFF),
    .down0 = Hex(0xA5C4EA),
    .down1 = Hex(0x82ABE2),
    .accent = Hex(0x2F5E9E),
    .title0 = Hex(0x6C9AD8),
    .title1 = Hex(0x2F5E9E),
    .titleButton = Hex(0x4F7FC4),
    .radius = 5.0f,
    .glass = true,
    .buttonW = 77,
    .buttonH = 27,
};

// Each picture is drawn when a control first asks for it: a program shows one or two of the
// styles, and drawing all of them would cost every start.
void AddLazyPicture(std::string name, std::function<gdi::Surface()> draw)
{
    // The draw function is moved into the maker, which turns the drawn surface into BMP bytes at
    // 24 bits per pixel whenever the table calls it.
    gdi::RegisterNamedBitmapMaker(name, [draw = std::move(draw)] { return gdi::WriteBmp(draw(), 24); });
}

void AddStyle(const Palette& p)
{
    // Names are the prefix, "_" and a suffix, e.g. "DEEPBLUE_BUTTON". The lambdas capture the
    // palette by reference, so it must outlive the table; the namespace-scope palettes do.
    const std::string s = std::string(p.prefix) + "_";
    AddLazyPicture(s + "BUTTON", [&p] { return ButtonStrip(p); });
    AddLazyPicture(s + "CHECKBOX", [&p] { return CheckStrip(p, p.checkW, p.checkH); });
    AddLazyPicture(s + "RADIOBUTTON", [&p] { return RadioStrip(p, p.radioW, p.radioH); });
    AddLazyPicture(s + "TITLEBTN", [&p] { return TitleButtons(p); });
    // The title is drawn in three pieces, all 29 high: left 35 wide, client 37, right 35. The last
    // argument picks which end gets a frame line (see TitlePiece).
    AddLazyPicture(s + "TITLE_LEFT", [&p] { return TitlePiece(p, 35, 29, -1); });
    AddLazyPicture(s + "TITLE_CLIENT", [&p] { return TitlePiece(p, 37, 29, 0); });
    AddLazyPicture(s + "TITLE_RIGHT", [&p] { return TitlePiece(p, 35, 29, 1); });
    AddLazyPicture(s + "PROGRESSBAR", [&p] { return ProgressTile(p); });
    AddLazyPicture(s + "TRACKBAR_BAR", [&p] { return TrackBar(p); });
    AddLazyPicture(s + "TRACKBAR_SLIDER", [&p] { return TrackSlider(p, false); });
    AddLazyPicture(s + "TRACKBAR_SLIDER_V", [&p] { return TrackSlider(p, true); });
    AddLazyPicture(s + "SCROLLBAR_BUTTON", [&p] { return ScrollBarButtons(p); });
    AddLazyPicture(s + "SCROLLBAR_TRACK", [&p] { return ScrollThumb(p); });
    // The check list strip uses a fixed 11 x 11 cell whatever the palette's check box size.
    AddLazyPicture(s + "CHECKLIST", [&p] { return CheckStrip(p, 11, 11); });
    AddLazyPicture(s + "TAB", [&p] { return Tab(p); });
    AddLazyPicture(s + "TAB_LINE", [&p] { return TabLine(p); });
    AddLazyPicture(s + "SIDECHENNEL_HANDLE", [&p] { return SideChannelHandle(p); });
    AddLazyPicture(s + "SIDECHENNEL_BAR", [&p] { return SideChannelBar(p); });
}

} // namespace

} // namespace pictures

void RegisterSUIPictures()
{
    static std::once_flag once;
    // call_once makes a second call register nothing, even when two first calls race.
    std::call_once(once, [] {
        using namespace pictures;
        // Each palette registers 18 names, giving 90 here, and ten shared names follow.
        for (const Palette* p : { &kMacOS, &kWinXP, &kDeepBlue, &kProtein, &kBlueGlass })
            AddStyle(*p);
        // Only some styles get these extra pictures. "MORE_SCROLLBUTTON" is drawn with the
        // DeepBlue palette.
        AddLazyPicture("MACOS_SCROLLBUTTON", [] { return ScrollButtons(kMacOS, 18); });
        AddLazyPicture("WINXP_SCROLLBUTTON", [] { return ScrollButtons(kWinXP, 18); });
        AddLazyPicture("MORE_SCROLLBUTTON", [] { return ScrollButtons(kDeepBlue, 18); });
        // The MacOS and WinXP combo buttons differ in height: 17 against 18.
        AddLazyPicture("MACOS_COMBOBOX_BUTTON", [] { return ComboButton(kMacOS, 16, 17, false); });
        AddLazyPicture("WINXP_COMBOBOX_BUTTON", [] { return ComboButton(kWinXP, 16, 18, false); });
        AddLazyPicture("MACOS_COMBOBOX_BUTTON_DISABLED", [] { return ComboButton(kMacOS, 16, 17, true); });
        AddLazyPicture("WINXP_COMBOBOX_BUTTON_DISABLED", [] { return ComboButton(kWinXP, 16, 18, true); });
        // The panel button is drawn with the WinXP palette for every style.
        AddLazyPicture("PANEL_BUTTON", [] { return PanelButton(kWinXP); });
        AddLazyPicture("DBNAV_BUTTON", [] { return NavigatorGlyphs(); });
        AddLazyPicture("MSNPOPFORM", [] { return MSNPopBackground(); });
    });
}

} // namespace skin
