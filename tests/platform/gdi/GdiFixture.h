#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <string>

namespace gditest {

// A memory DC with a 32-bit bitmap of the given size, cleared to white.
class Canvas {
public:
    Canvas(int width, int height)
    {
        dc = win::CreateCompatibleDC({});
        bitmap = win::CreateBitmap(width, height, 1, 32, nullptr);
        old = win::SelectObject(dc, bitmap);
        Pixels().Fill(0x00FFFFFF);
    }
    ~Canvas()
    {
        win::SelectObject(dc, old);
        win::DeleteDC(dc);
        win::DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    gdi::Surface& Pixels() { return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels(); }
    // The colour bits of a pixel (0xRRGGBB) in surface coordinates.
    uint32_t At(int x, int y) { return Pixels().At(x, y) & 0xFFFFFF; }

    // The picture as text, one character per pixel: '.' for white, '#' for black, '?' else.
    std::string Art()
    {
        std::string s;
        for (int y = 0; y < Pixels().Height(); ++y) {
            for (int x = 0; x < Pixels().Width(); ++x) {
                const uint32_t p = At(x, y);
                s += p == 0xFFFFFF ? '.' : p == 0 ? '#' : '?';
            }
            s += '\n';
        }
        return s;
    }

    win::HDC dc;
    win::HBITMAP bitmap;
    win::HGDIOBJ old;
};

// Rows of a picture, written one string per row, as Canvas::Art shows it.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

} // namespace gditest
