// The record navigator's glyphs: ten 16 x 16 pictures on the key colour, in the order the
// navigator's buttons stand.

#include "skin/SUIPicturesDraw.h"

namespace skin::pictures {

using namespace art;

gdi::Surface NavigatorGlyphs()
{
    constexpr int kSize = 16;
    const Rgb ink = Hex(0x23395B);
    const Rgb go = Hex(0x2A8A2A);
    const Rgb stop = Hex(0xC23B2E);
    Picture pic(kSize * 10, kSize);
    auto frame = [&](int index) { pic.SetOrigin(index * kSize, 0, kSize, kSize); };

    frame(0); // first: a bar and an arrow to it
    pic.Fill(Rect(3, 3.5f, 5, 12.5f), ink);
    pic.Fill(Triangle(12, 3.5f, 12, 12.5f, 5.5f, 8), ink);
    frame(1); // prior
    pic.Fill(Triangle(10.5f, 3.5f, 10.5f, 12.5f, 4.5f, 8), ink);
    frame(2); // next
    pic.Fill(Triangle(5.5f, 3.5f, 5.5f, 12.5f, 11.5f, 8), ink);
    frame(3); // last
    pic.Fill(Triangle(4, 3.5f, 4, 12.5f, 10.5f, 8), ink);
    pic.Fill(Rect(11, 3.5f, 13, 12.5f), ink);
    frame(4); // insert
    pic.Fill(Union(Rect(7, 3, 9, 13), Rect(3, 7, 13, 9)), ink);
    frame(5); // delete
    pic.Fill(Rect(3, 7, 13, 9), ink);
    frame(6); // edit: a pencil
    pic.Fill(Line(4.5f, 11.5f, 11.5f, 4.5f, 2.6f), ink);
    pic.Fill(Triangle(2.5f, 13.5f, 3.2f, 10.2f, 5.8f, 12.8f), ink);
    frame(7); // post: a tick
    pic.Fill(Union(Line(3, 8.5f, 6.5f, 12, 2.2f), Line(6.5f, 12, 13, 4, 2.2f)), go);
    frame(8); // cancel: a cross
    pic.Fill(Union(Line(4, 4, 12, 12, 2.2f), Line(12, 4, 4, 12, 2.2f)), stop);
    frame(9); // refresh: a ring with an arrowhead
    pic.Fill(Minus(Minus(Circle(8, 8, 5.6f), Circle(8, 8, 3.6f)), Rect(8, 0, 16, 7)), ink);
    pic.Fill(Triangle(8.5f, 0.8f, 8.5f, 7.2f, 13, 4), ink);
    return pic.Finish(true, Hex(0xE8E8E8));
}

} // namespace skin::pictures
