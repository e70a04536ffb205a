// The fixed pictures of the skinned forms: the maximised MDI child's three glyphs for the menu
// bar (minimise, restore, close, on the key colour) and the two tiles the MacOS and Protein forms
// are painted with.

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/NamedBitmaps.h"
#include "skin/SUIArt.h"
#include "skin/SUIFormBorder.h"

#include <array>
#include <mutex>
#include <vector>

namespace skin {

namespace {

using art::Hex;

// Three 16 x 16 frames: minimise, restore, close, crisp black on the key colour.
gdi::Surface MDIControlGlyphs()
{
    art::Picture pic(48, 16);
    const art::Rgb ink = Hex(0x000000);
    pic.SetOrigin(0, 0, 16, 16);
    pic.Fill(art::Rect(4, 10, 11, 12), ink);
    pic.SetOrigin(16, 0, 16, 16);
    // The window behind: its top bar and right edge show above and beside the front one.
    pic.Fill(art::Rect(6, 2, 13, 4), ink);
    pic.Fill(art::Rect(12, 2, 13, 9), ink);
    pic.Fill(art::Rect(10, 8, 13, 9), ink);
    pic.Fill(art::Minus(art::Rect(3, 6, 10, 13), art::Rect(4, 8, 9, 12)), ink);
    pic.SetOrigin(32, 0, 16, 16);
    pic.Fill(art::Line(4, 4, 11.5f, 11.5f, 1.6f), ink);
    pic.Fill(art::Line(11.5f, 4, 4, 11.5f, 1.6f), ink);
    return pic.Finish(true, Hex(0xFFFFFF));
}

// Fine horizontal pinstripes, light grey on white.
gdi::Surface MacFormTile()
{
    gdi::Surface s(8, 4);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.At(x, y) = y % 4 < 2 ? 0xFFECECEC : 0xFFF6F6F6;
    return s;
}

// A soft diagonal weave in pale blue-grey.
gdi::Surface ProteinFormTile()
{
    gdi::Surface s(8, 8);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.At(x, y) = (x + y) % 8 < 4 ? 0xFFDCE2EA : 0xFFE6EBF1;
    return s;
}

} // namespace

void RegisterSUIFormPictures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const std::array<const char*, 3> names { "MDI_CONTROL_BUTTON", "MACOS_FORM_BACKGROUND",
            "PROTEIN_FORM_BACKGROUND" };
        static const std::array<std::vector<uint8_t>, 3> files { gdi::WriteBmp(MDIControlGlyphs(), 24),
            gdi::WriteBmp(MacFormTile(), 24), gdi::WriteBmp(ProteinFormTile(), 24) };
        std::array<gdi::NamedBitmap, 3> entries;
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = { names[i], files[i].data(), files[i].size() };
        gdi::RegisterNamedBitmaps(entries);
    });
}

} // namespace skin
