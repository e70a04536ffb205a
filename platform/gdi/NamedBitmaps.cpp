/*
 * Keeps one table for the whole process, mapping upper-cased names to BMP bytes; the bytes are
 * either registered directly or made by a function on first look-up, and one recursive mutex
 * guards the table. LoadBitmapA and LoadImageA find bytes there or read a file, decode them with
 * ReadBmp and pass the picture to MakeBitmap. MakeBitmap creates a monochrome, DIB-section or
 * 32-bit bitmap and copies or stretches the pixels into it. CopyImage runs MakeBitmap on an
 * existing bitmap's surface. OBM_CHECKBOXES is drawn each time it is asked for, with
 * DrawFrameControl.
 */
#include "platform/gdi/NamedBitmaps.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edge.h"
#include "platform/rtl/Utf8.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace gdi {

namespace {

// Registration fills either bytes or make; FindNamedBitmap later moves make out, runs it and
// points bytes at the result.
struct NameEntry {
    std::span<const uint8_t> bytes;
    std::function<std::vector<uint8_t>()> make; // set until the bytes are made
};

std::map<std::string, NameEntry>& NameTable()
{
    // Every caller upper-cases the key, so look-ups ignore case.
    static std::map<std::string, NameEntry> table;
    return table;
}

// The bytes made on look-up; never freed, since callers keep spans into them.
std::deque<std::vector<uint8_t>>& MadeBytes()
{
    // A deque keeps its earlier vectors in place when new ones are appended, so spans already
    // handed out stay valid.
    static std::deque<std::vector<uint8_t>> made;
    return made;
}

// Recursive: a maker may look up another name while its own is being made.
std::recursive_mutex& NameTableMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// A new bitmap of the requested kind holding the picture, stretched to width x height.
win::HBITMAP MakeBitmap(const Surface& picture, bool pictureMono, int width, int height, win::UINT flags)
{
    using namespace win;
    // The result is monochrome when asked for, or when the source was 1-bit and no DIB section was
    // requested; a 1-bit BMP with flags 0 stays monochrome, but with LR_CREATEDIBSECTION it
    // becomes 32-bit.
    const bool mono = (flags & LR_MONOCHROME) || (pictureMono && !(flags & LR_CREATEDIBSECTION));
    HBITMAP result;
    if (mono) {
        result = CreateBitmap(width, height, 1, 1, nullptr);
    } else if (flags & LR_CREATEDIBSECTION) {
        BITMAPINFO bi;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = height;
        bi.bmiHeader.biBitCount = 32;
        result = CreateDIBSection({}, &bi, DIB_RGB_COLORS, nullptr, {}, 0);
    } else {
        result = CreateBitmap(width, height, 1, 32, nullptr);
    }
    if (!result)
        return {};
    Surface& out = ObjectTable::FindAs<Bitmap>(result)->Pixels();
    // At the same size the pixels are copied one by one, and each is reduced to black or white
    // when the result is monochrome.
    if (width == picture.Width() && height == picture.Height()) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.At(x, y) = mono ? MonoFromColor(picture.At(x, y)) : picture.At(x, y);
        return result;
    }
    // Stretch through two DCs so that the stretch rules are the same as StretchBlt's.
    HBITMAP src = CreateBitmap(picture.Width(), picture.Height(), 1, 32, nullptr);
    // The picture is first placed in a temporary 32-bit bitmap so that it can be selected into a
    // DC as the stretch source.
    Surface& s = ObjectTable::FindAs<Bitmap>(src)->Pixels();
    for (int y = 0; y < picture.Height(); ++y)
        std::copy(picture.Row(y), picture.Row(y) + picture.Width(), s.Row(y));
    HDC a = CreateCompatibleDC({}), b = CreateCompatibleDC({});
    const HGDIOBJ oa = SelectObject(a, src), ob = SelectObject(b, result);
    SetStretchBltMode(b, HALFTONE);
    StretchBlt(b, 0, 0, width, height, a, 0, 0, picture.Width(), picture.Height(), SRCCOPY);
    // The original objects go back into both DCs before the DCs are deleted, and the temporary
    // source is freed; only result survives.
    SelectObject(a, oa);
    SelectObject(b, ob);
    DeleteDC(a);
    DeleteDC(b);
    DeleteObject(src);
    return result;
}

win::HBITMAP FromBmp(std::span<const uint8_t> bytes, int cx, int cy, win::UINT flags)
{
    try {
        // ReadBmp throws DibError on malformed bytes, which turns into a null bitmap with
        // ERROR_INVALID_PARAMETER.
        const BmpImage image = ReadBmp(bytes.data(), bytes.size());
        // A zero size keeps the picture's own dimension.
        const int w = cx > 0 ? cx : image.pixels->Width();
        const int h = cy > 0 ? cy : image.pixels->Height();
        return MakeBitmap(*image.pixels, image.bitCount == 1, w, h, flags);
    } catch (const DibError&) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return {};
    }
}

win::HBITMAP CheckBoxes()
{
    using namespace win;
    // Thirteen-pixel cells in a 4 x 3 grid make a 52 x 39 bitmap; columns are states and rows are
    // kinds, so row 1, column 2 is the pushed radio button at (26,13)-(39,26).
    constexpr int cell = 13;
    HBITMAP bmp = CreateBitmap(4 * cell, 3 * cell, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC({});
    const HGDIOBJ old = SelectObject(dc, bmp);
    const UINT kinds[3] = { DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE };
    const UINT states[4] = { 0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            RECT r { col * cell, row * cell, (col + 1) * cell, (row + 1) * cell };
            DrawFrameControl(dc, &r, DFC_BUTTON, kinds[row] | states[col]);
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

} // namespace

void RegisterNamedBitmaps(std::span<const NamedBitmap> entries)
{
    // Entries without a name or bytes are skipped; a repeated name overwrites the earlier entry,
    // even one registered with a maker.
    std::lock_guard lock(NameTableMutex());
    for (const NamedBitmap& e : entries)
        if (e.name && e.bmp)
            NameTable()[rtl::UpperCase(e.name)] = NameEntry { std::span<const uint8_t>(e.bmp, e.size), {} };
}

void RegisterNamedBitmapMaker(const std::string& name, std::function<std::vector<uint8_t>()> make)
{
    // An empty function is ignored, which leaves any earlier entry of that name in place.
    if (!make)
        return;
    std::lock_guard lock(NameTableMutex());
    NameTable()[rtl::UpperCase(name)] = NameEntry { {}, std::move(make) };
}

std::span<const uint8_t> FindNamedBitmap(const std::string& name)
{
    std::lock_guard lock(NameTableMutex());
    const auto it = NameTable().find(rtl::UpperCase(name));
    if (it == NameTable().end())
        return {};
    // The maker is moved out and cleared before it runs, so a nested look-up of the same name on
    // the recursive mutex sees no maker and gets the still-empty span instead of recursing without
    // end.
    if (it->second.make) {
        const auto make = std::move(it->second.make);
        it->second.make = nullptr;
        // The made vector stays in MadeBytes for the program's life, so the span stored here never
        // dangles.
        const std::vector<uint8_t>& made = MadeBytes().emplace_back(make());
        it->second.bytes = std::span<const uint8_t>(made.data(), made.size());
    }
    // The span is empty when the name was registered with no bytes or its maker returned none.
    return it->second.bytes;
}

} // namespace gdi

namespace win {

HBITMAP LoadBitmapA(HINSTANCE, const char* name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // A missing name and a name with empty bytes both report ERROR_FILE_NOT_FOUND.
    const auto bytes = gdi::FindNamedBitmap(name);
    if (bytes.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    // Zero sizes and zero flags keep the picture's own size, and the result is monochrome only if
    // the BMP is 1-bit.
    return gdi::FromBmp(bytes, 0, 0, 0);
}

HBITMAP LoadBitmapA(HINSTANCE instance, UINT id)
{
    // Only OBM_CHECKBOXES with a null instance is a system bitmap; any other number is looked up
    // under its decimal text, so id 101 is found as "101".
    if (!instance && id == OBM_CHECKBOXES)
        return gdi::CheckBoxes();
    return LoadBitmapA(instance, std::to_string(id).c_str());
}

HGDIOBJ LoadImageA(HINSTANCE, const char* name, UINT type, int cx, int cy, UINT flags)
{
    if (!name || type != IMAGE_BITMAP || cx < 0 || cy < 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return {};
    }
    // Files are read directly and never enter the name table; a read or decode error is reported
    // as file-not-found.
    if (flags & LR_LOADFROMFILE) {
        try {
            const gdi::BmpImage image = gdi::ReadBmpFile(name);
            const int w = cx > 0 ? cx : image.pixels->Width();
            const int h = cy > 0 ? cy : image.pixels->Height();
            return gdi::MakeBitmap(*image.pixels, image.bitCount == 1, w, h, flags);
        } catch (const gdi::DibError&) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return {};
        }
    }
    const auto bytes = gdi::FindNamedBitmap(name);
    if (bytes.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    return gdi::FromBmp(bytes, cx, cy, flags);
}

HGDIOBJ CopyImage(HGDIOBJ image, UINT type, int cx, int cy, UINT flags)
{
    // FindAs gives null for a handle that is not a bitmap, and such a handle is rejected below.
    auto* bmp = gdi::ObjectTable::FindAs<gdi::Bitmap>(image);
    if (type != IMAGE_BITMAP || !bmp || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const gdi::Surface& s = bmp->Pixels();
    const int w = cx > 0 ? cx : s.Width();
    const int h = cy > 0 ? cy : s.Height();
    UINT kind = flags;
    if (!(flags & LR_CREATEDIBSECTION) && bmp->BitmapKind() == gdi::Bitmap::Kind::DibSection
        && !(flags & LR_MONOCHROME))
        kind |= LR_CREATEDIBSECTION; // a DIB section copies as a DIB section unless asked otherwise
    // With LR_COPYRETURNORG the original handle itself comes back when neither size nor
    // monochrome-ness would change; a 32x32 colour bitmap with cx = cy = 0 and no LR_MONOCHROME is
    // returned as is.
    if ((flags & LR_COPYRETURNORG) && w == s.Width() && h == s.Height()
        && ((kind & LR_MONOCHROME) != 0) == bmp->Monochrome())
        return image;
    const HBITMAP copy = gdi::MakeBitmap(s, bmp->Monochrome(), w, h, kind);
    // The original is deleted only once a copy exists, so a failed copy leaves it intact.
    if (copy && (flags & LR_COPYDELETEORG))
        DeleteObject(image);
    return copy;
}

} // namespace win
