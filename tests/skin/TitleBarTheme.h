#pragma once

// The title-bar part of a theme file, drawn here so that tests need no picture files of their
// own: a blue caption band (left, client and right pictures) and the 18-frame caption-button strip
// (control box, help, maximise, restore, minimise, close; each normal, mouse-on, mouse-down).

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Surface.h"
#include "skin/SUIThemeFile.h"

#include <cstdint>
#include <string>

namespace skintest {

constexpr int kTitleBandHeight = 30;
constexpr int kTitleButtonSize = 17;

namespace detail {

inline uint32_t Mix(uint32_t a, uint32_t b, int num, int den)
{
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(ca + (cb - ca) * num / den) << shift;
    };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

// The caption band: light at the top, darker towards the bottom.
inline uint32_t BandAt(int y)
{
    return Mix(0xFF4C86D4, 0xFF1F55A6, y, kTitleBandHeight - 1);
}

inline std::string Save(const gdi::Surface& s, const std::string& dir, const std::string& name)
{
    const std::string path = dir + "/" + name;
    gdi::WriteBmpFile(s, 24, path);
    return path;
}

// The glyph of button group `group` (0 control box ... 5 close) at (x, y) of a frame.
inline bool GlyphAt(int group, int x, int y)
{
    const int c = kTitleButtonSize / 2;
    switch (group) {
    case 0: // control box: three menu lines
        return x >= 4 && x <= 12 && (y == 5 || y == 8 || y == 11);
    case 1: { // help: a small question mark
        static const char* rows[] = { ".XXX.", "X...X", "....X", "...X.", "..X..", ".....", "..X.." };
        const int gx = x - 6, gy = y - 4;
        return gx >= 0 && gx < 5 && gy >= 0 && gy < 7 && rows[gy][gx] == 'X';
    }
    case 2: // maximise: a window with a thick top
        return x >= 4 && x <= 12 && y >= 4 && y <= 12 && (y <= 5 || y == 12 || x == 4 || x == 12);
    case 3: { // restore: two windows
        auto box = [&](int l, int t) {
            return x >= l && x <= l + 6 && y >= t && y <= t + 6
                && (y <= t + 1 || y == t + 6 || x == l || x == l + 6);
        };
        return box(4, 6) || (box(6, 4) && !(x > 4 && x < 10 && y > 6 && y < 12));
    }
    case 4: // minimise: a bar at the bottom
        return x >= 4 && x <= 10 && y >= 11 && y <= 12;
    default: // close: a cross two pixels thick
        return x >= 4 && x <= 12 && y >= 4 && y <= 12
            && (x == y || x == y + 1 || x + y == 2 * c || x + y == 2 * c + 1);
    }
}

} // namespace detail

// Writes the pictures into `dir` and adds them, with the button placement, to `writer`.
inline void AddTitleBarPictures(skin::TsuiThemeFileWriter& writer, const std::string& dir)
{
    using detail::BandAt;
    gdi::Surface left(10, kTitleBandHeight), client(4, kTitleBandHeight), right(10, kTitleBandHeight);
    for (int y = 0; y < kTitleBandHeight; ++y) {
        for (int x = 0; x < 4; ++x)
            client.At(x, y) = BandAt(y);
        for (int x = 0; x < 10; ++x) {
            left.At(x, y) = BandAt(y);
            right.At(x, y) = BandAt(y);
        }
        // A lighter edge just inside the form's border on either side.
        if (y >= 3) {
            left.At(6, y) = detail::Mix(BandAt(y), 0xFFFFFFFF, 1, 3);
            right.At(3, y) = detail::Mix(BandAt(y), 0xFF000000, 1, 3);
        }
    }

    const int n = kTitleButtonSize;
    gdi::Surface strip(18 * n, n);
    for (int frame = 0; frame < 18; ++frame) {
        const int group = frame / 3, state = frame % 3;
        const bool close = group == 5;
        const uint32_t face[] = { close ? 0xFFC8452F : 0xFF3A72C4, close ? 0xFFE8644A : 0xFF5A92E4,
            close ? 0xFF9A2E1E : 0xFF22508E };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
                const bool corner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
                uint32_t p = detail::Mix(face[state], 0xFF000000, y, 3 * n);
                if (corner)
                    p = BandAt(y + 9); // the band behind the button's top
                else if (edge)
                    p = 0xFFE8F0FC;
                else if (detail::GlyphAt(group, x + (state == 2), y + (state == 2)))
                    p = 0xFFFFFFFF;
                strip.At(frame * n + x, y) = p;
            }
    }

    writer.AddFile("TitleBarLeftImage", detail::Save(left, dir, "title-left.bmp"));
    writer.AddFile("TitleBarClientImage", detail::Save(client, dir, "title-client.bmp"));
    writer.AddFile("TitleBarRightImage", detail::Save(right, dir, "title-right.bmp"));
    writer.AddFile("TitleBarButtonImage", detail::Save(strip, dir, "title-buttons.bmp"));
    writer.AddBool("TitleBarButtonTransparentBool", false);
    writer.AddInteger("TitleBarButtonLeftOffsetInt", 8);
    writer.AddInteger("TitleBarButtonRightOffsetInt", -9);
    writer.AddInteger("TitleBarButtonTopInt", 9);
    writer.AddInteger("FormMinWidthInt", 120);
}

} // namespace skintest
