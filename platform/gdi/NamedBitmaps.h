#pragma once

// Bitmaps by name: the program's bitmaps compiled into it (BMP file bytes registered under
// their resource names), the system bitmaps by number, files; and copies of bitmaps.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace gdi {

struct NamedBitmap {
    const char* name; // compared without regard to case
    const uint8_t* bmp; // the BMP file's bytes, which must outlive the program's use of them
    size_t size;
};

// Adds entries to the table (a later entry of the same name replaces an earlier one).
void RegisterNamedBitmaps(std::span<const NamedBitmap> entries);
// Adds a name whose BMP bytes are made by `make` when the name is first looked up and then kept
// for the program's life: a program that registers many pictures pays only for those it shows.
// A later entry of the same name replaces this one, as above.
void RegisterNamedBitmapMaker(const std::string& name, std::function<std::vector<uint8_t>()> make);
// The registered BMP bytes of a name, or an empty span. Any thread; makes the bytes of a name
// registered with a maker on its first look-up.
std::span<const uint8_t> FindNamedBitmap(const std::string& name);

} // namespace gdi

namespace win {

inline constexpr UINT OBM_CHECKBOXES = 32759;

// A bitmap of the program's table (instance ignored: one program), or a system bitmap by number
// (OBM_CHECKBOXES: the 4 x 3 cells of check boxes, radio buttons and three-state boxes in the
// states normal, checked, pushed, pushed and checked). Null with the last error set when absent.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
HBITMAP LoadBitmapA(HINSTANCE instance, UINT id);

// IMAGE_BITMAP only: from the table, or from a file with LR_LOADFROMFILE; cx, cy (non-zero)
// stretch it; LR_CREATEDIBSECTION gives a DIB section, LR_MONOCHROME a monochrome bitmap.
HGDIOBJ LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);

// IMAGE_BITMAP only: a new bitmap with the pixels of the old, stretched to cx x cy when those are
// non-zero, in the kind the flags ask for; LR_COPYDELETEORG frees the original.
HGDIOBJ CopyImage(HGDIOBJ image, UINT type, int cx, int cy, UINT flags);

} // namespace win
