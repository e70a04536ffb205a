#include "barsextra/dxBarExtPictures.h"

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/gdi/Surface.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace barsextra {

namespace {

struct ExtPictureInk {
    char key;
    win::COLORREF color;
};

// '.' is the transparent background (a colour none of the pictures uses).
constexpr ExtPictureInk kExtPictureInks[] = {
    { '.', win::RGB(255, 0, 255) },
    { '#', win::RGB(0, 0, 0) },
    { 'g', win::RGB(128, 128, 128) },
    { 's', win::RGB(192, 192, 192) },
    { 'n', win::RGB(0, 0, 128) },
    { 'b', win::RGB(0, 0, 255) },
    { 'r', win::RGB(255, 0, 0) },
    { 'm', win::RGB(128, 0, 0) },
    { 'G', win::RGB(0, 128, 0) },
    { 'l', win::RGB(0, 255, 0) },
    { 'y', win::RGB(255, 255, 0) },
    { 'w', win::RGB(255, 255, 255) },
    { 't', win::RGB(0, 128, 128) },
};

// Two letters T, the grey one behind and above the dark one: an outline font. The dark letter has
// a white rim, so that it stays legible on a highlighted row of the list.
constexpr const char* kTrueTypeArt[13] = {
    "ggggggg......",
    "g..g..g......",
    "...gwwwwwwwww",
    "...gwnnnnnnnw",
    "...gwnwwnwwnw",
    "..gggwwwnwwww",
    ".......wnw...",
    ".......wnw...",
    ".......wnw...",
    "......wwnww..",
    "......wnnnw..",
    "......wwwww..",
    ".............",
};

// A square-cut letter A with a white rim: a bitmap (printer or screen) font.
constexpr const char* kNonTrueTypeArt[13] = {
    ".............",
    "....wwwww....",
    "...ww###ww...",
    "..ww##w##ww..",
    "..w##www##w..",
    "..w##www##w..",
    "..w#######w..",
    "..w##www##w..",
    ".ww##w.w##ww.",
    ".w###w.w###w.",
    ".wwwww.wwwww.",
    ".............",
    ".............",
};

// Four colour chips in a frame over a black bar: the colour combo.
constexpr const char* kColorComboArt[16] = {
    "................",
    "................",
    ".gggggggggggggg.",
    ".gwwwwwwwwwwwwg.",
    ".gwrrrw.wlllwwg.",
    ".gwrrrw.wlllwwg.",
    ".gwrrrw.wlllwwg.",
    ".gwwwwwwwwwwwwg.",
    ".gwbbbwwwyyywwg.",
    ".gwbbbwwwyyywwg.",
    ".gwbbbwwwyyywwg.",
    ".gwwwwwwwwwwwwg.",
    ".gggggggggggggg.",
    "................",
    ".##############.",
    "................",
};

// A large A and a small a: the font name combo.
constexpr const char* kFontNameComboArt[16] = {
    "................",
    "................",
    "....nn..........",
    "....nn..........",
    "...nnnn.........",
    "...n..n.........",
    "..nn..nn........",
    "..nn..nn...ggg..",
    "..nnnnnn..g...g.",
    ".nn....nn.....g.",
    ".nn....nn..gggg.",
    ".nn....nn.g...g.",
    "nnn....nnn.gggg.",
    "................",
    "................",
    "................",
};

// A calendar sheet with red rings and a dark day grid: the date combo.
constexpr const char* kDateComboArt[16] = {
    "................",
    "...r...r...r....",
    ".mmrmmmrmmmrmmm.",
    ".mmrmmmrmmmrmmm.",
    ".gwwwwwwwwwwwwg.",
    ".gw##w##w##w#wg.",
    ".gwwwwwwwwwwwwg.",
    ".gw##w##w##w#wg.",
    ".gwwwwwwwwwwwwg.",
    ".gw##w##wbbw#wg.",
    ".gwwwwwwwbbwwwg.",
    ".gw##w##w##wwwg.",
    ".gwwwwwwwwwwwwg.",
    ".gggggggggggggg.",
    "................",
    "................",
};

// A framed picture (a sun over green hills) with a drop-down arrow beside it: the image combo.
constexpr const char* kImageComboArt[16] = {
    "................",
    "................",
    "gggggggggg......",
    "gbbbbbbbbg......",
    "gbbyybbbbg......",
    "gbbyybbbbg......",
    "gbbbbbbbbg......",
    "gbbbbGGbbg.#####",
    "gbbGGGGGbg..###.",
    "gGGGGGGGGg...#..",
    "gGGGGGGGGg......",
    "gggggggggg......",
    "................",
    "................",
    "................",
    "................",
};

// A root with two branches on dotted lines, and a drop-down arrow: the tree view combo.
constexpr const char* kTreeViewComboArt[16] = {
    "................",
    "................",
    ".nnn............",
    ".nnn............",
    "..g.............",
    "..g.bbb.........",
    "..ggbbb.........",
    "..g.............",
    "..g.............",
    "..g.bbb.........",
    "..ggbbb...#####.",
    "...........###..",
    "............#...",
    "................",
    "................",
    "................",
};

win::COLORREF ExtPictureInkOf(char key)
{
    for (const ExtPictureInk& ink : kExtPictureInks)
        if (ink.key == key)
            return ink.color;
    return kExtPictureInks[0].color;
}

template<size_t Rows> gdi::Surface ExtPictureFromArt(const char* const (&art)[Rows])
{
    const int width = static_cast<int>(std::char_traits<char>::length(art[0]));
    gdi::Surface surface(width, static_cast<int>(Rows));
    for (int y = 0; y < static_cast<int>(Rows); ++y)
        for (int x = 0; x < width; ++x)
            surface.At(x, y) = gdi::PixelFromColor(ExtPictureInkOf(art[y][x]));
    return surface;
}

struct ExtPictureStore {
    std::deque<std::string> names;
    std::deque<std::vector<uint8_t>> files;
    std::vector<gdi::NamedBitmap> entries;

    void Add(std::string name, const gdi::Surface& picture)
    {
        names.push_back(std::move(name));
        files.push_back(gdi::WriteBmp(picture, 4));
        entries.push_back({ names.back().c_str(), files.back().data(), files.back().size() });
    }
};

} // namespace

void RegisterExtItemPictures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static ExtPictureStore store; // the table keeps pointers into it for the program's life
        store.Add("DXBARTRUETYPEFONT", ExtPictureFromArt(kTrueTypeArt));
        store.Add("DXBARNONTRUETYPEFONT", ExtPictureFromArt(kNonTrueTypeArt));
        store.Add("DXBARCOLORCOMBO", ExtPictureFromArt(kColorComboArt));
        store.Add("DXBARFONTNAMECOMBO", ExtPictureFromArt(kFontNameComboArt));
        store.Add("DXBARDATECOMBO", ExtPictureFromArt(kDateComboArt));
        store.Add("DXBARIMAGECOMBO", ExtPictureFromArt(kImageComboArt));
        store.Add("DXBARTREEVIEWCOMBO", ExtPictureFromArt(kTreeViewComboArt));
        gdi::RegisterNamedBitmaps(store.entries);
    });
}

} // namespace barsextra
