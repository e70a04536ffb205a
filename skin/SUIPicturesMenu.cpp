// The fixed pictures of the skinned menus: the check mark (black on white, white being the
// see-through colour of the lists that hold it) and the two MacOS menu backgrounds, which the menus
// cut to a row's height and stretch across it.

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/NamedBitmaps.h"
#include "skin/SUIArt.h"
#include "skin/SUIMenu.h"

#include <array>
#include <mutex>
#include <vector>

namespace skin {

namespace {

using art::Hex;

// A crisp mark: anti-aliased edges would leave a light fringe once white is keyed out.
gdi::Surface MenuCheckMark()
{
    gdi::Surface s(16, 16);
    s.Fill(0xFFFFFFFF);
    // The short stroke falls from (4, 7) to (6, 9); the long one rises from there to (11, 4).
    constexpr int thickness = 3;
    auto dot = [&](int x, int y) {
        for (int t = 0; t < thickness; ++t)
            s.At(x, y + t) = 0xFF000000;
    };
    for (int x = 4; x <= 6; ++x)
        dot(x, 7 + (x - 4));
    for (int x = 7; x <= 11; ++x)
        dot(x, 8 - (x - 7));
    return s;
}

// Fine grey pinstripes on white, one stripe every other row.
gdi::Surface MacMenuBackground()
{
    gdi::Surface s(16, 20);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.At(x, y) = y % 2 ? 0xFFF4F4F4 : 0xFFFDFDFD;
    return s;
}

// The highlight of a chosen entry: a glassy blue, lighter at the top.
gdi::Surface MacMenuSelection()
{
    art::Picture pic(16, 20);
    pic.Fill(art::Rect(0, 0, 16, 20),
        art::Glass(0, 9, 20, Hex(0x7DB2F0), Hex(0x4C8FE2), Hex(0x2F74D6), Hex(0x4E91E6)));
    pic.Fill(art::Rect(0, 0, 16, 1), Hex(0x2A63B8), 0.6f);
    pic.Fill(art::Rect(0, 19, 16, 20), Hex(0x1E56A8), 0.6f);
    return pic.Finish(false, Hex(0xFFFFFF));
}

} // namespace

void RegisterSUIMenuPictures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const std::array<const char*, 3> names { "MENU_CHECKED", "MACOS_MENU_BAR",
            "MACOS_MENU_SELECT" };
        static const std::array<std::vector<uint8_t>, 3> files { gdi::WriteBmp(MenuCheckMark(), 24),
            gdi::WriteBmp(MacMenuBackground(), 24), gdi::WriteBmp(MacMenuSelection(), 24) };
        std::array<gdi::NamedBitmap, 3> entries;
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = { names[i], files[i].data(), files[i].size() };
        gdi::RegisterNamedBitmaps(entries);
    });
}

} // namespace skin
