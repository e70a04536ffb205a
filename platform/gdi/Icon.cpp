/*
 * Keeps icons in a process-wide handle table guarded by one mutex. Each entry holds one picture: a
 * colour surface, a per-pixel mask, an alpha flag and a hot spot. When the icon came from an icon
 * file or a system icon, the entry also holds the shared list of all that source's pictures. Icons
 * are made by CreateIconIndirect, the icon-file readers and the named and system loaders, all
 * ending in Add. Readers take a copy of the entry under the lock through FindIcon and work on it
 * unlocked. Named and system icons are cached in the loaded map and marked shared so DestroyIcon
 * keeps them. Drawing turns the picture into temporary bitmaps and blits them through a memory
 * device context.
 */
#include "platform/gdi/Icon.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/IcoFile.h"
#include "platform/gdi/ImageList.h"
#include "platform/rtl/Utf8.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"
#include "platform/base/SystemMetrics.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace gdi {

namespace {

using Frames = std::vector<IconFrame>;

struct IconObject {
    IconFrame frame; // what is drawn, at its own size
    std::shared_ptr<const Frames> source; // every picture of the file it came from, if any
    bool shared = false; // named and system icons outlive DestroyIcon
    // False only for cursors made by CreateIconIndirect with fIcon cleared; GetIconInfo and the
    // stretching path of CopyImage carry it over.
    bool isIcon = true;
};

// All mutable state of this file; every function here touches table, named and loaded only while
// holding mutex.
struct IconState {
    std::mutex mutex;
    // Cursors share the handle type: their table uses no tag, this one the next.
    win::HandleTable<IconObject> table { 0x40000000u };
    // Registered icon-file bytes keyed by upper-cased name; only the span is stored, so the
    // caller's bytes must stay valid.
    std::map<std::string, std::span<const uint8_t>> named;
    // Keys are NAME#CXxCY for named icons (for example APP#32x32) and #SYSTEM followed by the id
    // for system icons.
    std::map<std::string, win::HICON> loaded; // shared icons by name and size
};

IconState& State()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe, so any entry point may reach State first.
    static IconState state;
    return state;
}

win::HICON Add(IconObject object)
{
    IconState& s = State();
    std::lock_guard lock(s.mutex);
    // The table takes ownership of the object; its raw key becomes the icon handle.
    return win::HICON(s.table.Add(std::make_unique<IconObject>(std::move(object))));
}

// A copy of the object (frames are immutable and shared).
bool FindIcon(win::HICON icon, IconObject* out)
{
    IconState& s = State();
    std::lock_guard lock(s.mutex);
    const IconObject* o = s.table.Find(icon.raw());
    if (!o)
        return false;
    *out = *o;
    return true;
}

// Nearest-pixel resampling: icons are stretched only when no picture of the size exists.
IconFrame Resized(const IconFrame& in, int cx, int cy)
{
    const int w = in.color->Width();
    const int h = in.color->Height();
    // A matching size, or a non-positive side, returns the picture untouched.
    if ((cx == w && cy == h) || cx <= 0 || cy <= 0)
        return in;
    auto color = std::make_shared<Surface>(cx, cy);
    IconFrame out;
    out.hasAlpha = in.hasAlpha;
    // The hot spot scales with the picture: a 32x32 frame with hot spot (16,8) resized to 16x16
    // gets (8,4).
    out.hotSpot = { in.hotSpot.x * cx / w, in.hotSpot.y * cy / h };
    out.mask.resize(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    for (int y = 0; y < cy; ++y) {
        // Each target row maps down to source row y*h/cy: shrinking 32 to 16 takes rows 0, 2, 4
        // and so on, while growing 16 to 32 repeats each row twice.
        const int sy = y * h / cy;
        for (int x = 0; x < cx; ++x) {
            const int sx = x * w / cx;
            color->At(x, y) = in.color->At(sx, sy);
            // The mask is sampled at the same source point, so shape and colour stay aligned.
            out.mask[static_cast<size_t>(y) * cx + x] = in.mask[static_cast<size_t>(sy) * w + sx];
        }
    }
    out.color = std::move(color);
    return out;
}

win::SIZE DefaultIconSize()
{
    return { win::GetSystemMetrics(win::SM_CXICON), win::GetSystemMetrics(win::SM_CYICON) };
}

// Chooses one picture of the list, sizes it to cx x cy where a side of 0 keeps that picture's
// side, and keeps the whole list so LR_COPYFROMRESOURCE can choose again later.
win::HICON FromFrames(std::shared_ptr<const Frames> frames, int cx, int cy, bool shared)
{
    // No size asked: the file's first picture, as it was meant to be seen.
    const IconFrame& best = (*frames)[cx == 0 && cy == 0 ? 0 : BestFrame(*frames, cx, cy)];
    IconObject o;
    // Example: a chosen 32x32 picture asked at 0 x 24 becomes 32x24 by nearest-pixel stretching.
    o.frame = Resized(best, cx ? cx : best.color->Width(), cy ? cy : best.color->Height());
    o.source = std::move(frames);
    o.shared = shared;
    return Add(std::move(o));
}

// A 32-bit bitmap that the blits read: premultiplied for blending, or the plain colour.
win::HBITMAP ColorBitmap(const IconFrame& frame, bool premultiplied)
{
    const Surface& c = *frame.color;
    // The new bitmap belongs to the caller, which deletes it after the blit.
    win::HBITMAP bmp = win::CreateBitmap(c.Width(), c.Height(), 1, 32, nullptr);
    Surface& out = ObjectTable::FindAs<Bitmap>(bmp)->Pixels();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Pixel p = c.At(x, y);
            if (!premultiplied) {
                // Plain colour drops the alpha byte, and a fully transparent pixel of an alpha
                // picture is written as 0 rather than keeping its stored colour.
                out.At(x, y) = frame.hasAlpha && !(p >> 24) ? 0 : (p & 0x00FFFFFFu);
                continue;
            }
            const uint32_t a = p >> 24;
            // Rounded premultiplication: with alpha 128, a channel of 255 becomes
            // (255*128+127)/255 = 128.
            auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
            out.At(x, y) = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
        }
    return bmp;
}

// Set mask entries become white pixels of a monochrome bitmap and clear ones black; the caller
// deletes the bitmap.
win::HBITMAP MaskBitmap(const IconFrame& frame)
{
    const int w = frame.color->Width();
    const int h = frame.color->Height();
    win::HBITMAP bmp = win::CreateBitmap(w, h, 1, 1, nullptr);
    Surface& out = ObjectTable::FindAs<Bitmap>(bmp)->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.At(x, y) = frame.mask[static_cast<size_t>(y) * w + x] ? kMonoWhite : 0;
    return bmp;
}

// One picture of a system icon at a side of `size`: a framed window or a round sign in the
// classic colours, its lines one pixel wide at every size.
IconFrame SystemIconFrame(uintptr_t id, int size)
{
    auto color = std::make_shared<Surface>(size, size);
    IconFrame f;
    f.hasAlpha = true;
    // Two ids draw a window shape, and every other id draws a round sign.
    const bool window = id == win::IDI_APPLICATION || id == win::IDI_WINLOGO;
    // Each listed id picks one fill, and any other id gets the last value.
    const Pixel fill = id == win::IDI_HAND ? 0xFFFF0000u
        : id == win::IDI_EXCLAMATION       ? 0xFFFFD700u
        : id == win::IDI_QUESTION || id == win::IDI_ASTERISK ? 0xFF0000FFu
                                                             : 0xFFFFFFFFu;
    // The window: 2 of 32 in from the sides, 4 of 32 from the top and bottom, a title of 4 of 32.
    const int left = size / 16, right = size - size / 16 - 1;
    const int top = size / 8, bottom = size - size / 8 - 1;
    // For size 32: left 2, right 29, top 4, bottom 27 and titleEnd 4+191/32 = 9, so rows 5 to 8
    // inside the border take the title colour; for size 16 the title covers rows 3 and 4.
    const int titleEnd = top + (size * 5 + 31) / 32;
    // The sign: a ring three 32nds thick.
    const int outer = size - 2, inner = outer - std::max(1, size * 3 / 32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel p = 0;
            if (window) {
                if (x >= left && x <= right && y >= top && y <= bottom)
                    p = (x == left || x == right || y == top || y == bottom) ? 0xFF000000u
                        : (y < titleEnd ? 0xFF000080u : fill);
            } else {
                // Doubled offsets put the centre of an even-sized square exactly between pixels;
                // outer and inner are in the same doubled units, so for size 32 the ring runs
                // between 27 and 30.
                const int dx = 2 * x - (size - 1), dy = 2 * y - (size - 1);
                const int r2 = dx * dx + dy * dy;
                if (r2 <= outer * outer)
                    p = r2 > inner * inner ? 0xFF000000u : fill;
            }
            color->At(x, y) = p;
        }
    // The mask follows from alpha: each pixel left at 0 is transparent, so the mask and the alpha
    // agree.
    f.mask.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            f.mask[static_cast<size_t>(y) * size + x] = (color->At(x, y) >> 24) == 0;
    f.color = std::move(color);
    return f;
}

// A system icon in the large and the small size, so that a small copy is drawn, not shrunk.
Frames SystemIcon(uintptr_t id)
{
    // The 32 picture comes first, so FromFrames asked for 0 x 0 takes it.
    return Frames { SystemIconFrame(id, 32), SystemIconFrame(id, 16) };
}

} // namespace

void RegisterNamedIcons(std::span<const NamedIcon> entries)
{
    IconState& s = State();
    std::lock_guard lock(s.mutex);
    for (const NamedIcon& e : entries) {
        // Upper-casing here and in LoadIconImage makes name lookups ignore case.
        const std::string key = rtl::UpperCase(e.name);
        s.named[key] = std::span<const uint8_t>(e.ico, e.size);
        // Drops every cached size of a re-registered name so the next load reads the new bytes;
        // the prefix ends in '#', so re-registering FOO leaves FOOBAR#32x32 cached; the old
        // handles remain in the table.
        for (auto it = s.loaded.begin(); it != s.loaded.end();)
            it = it->first.rfind(key + "#", 0) == 0 ? s.loaded.erase(it) : std::next(it);
    }
}

} // namespace gdi

namespace win {

using gdi::IconFrame;
using gdi::IconObject;

HICON CreateIconIndirect(const ICONINFO* info)
{
    // A mask bitmap is required even when a colour bitmap is given.
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const auto* mask = gdi::ObjectTable::FindAs<gdi::Bitmap>(info->hbmMask);
    const auto* color = info->hbmColor ? gdi::ObjectTable::FindAs<gdi::Bitmap>(info->hbmColor) : nullptr;
    // A colour handle that is given but unknown counts as a bad handle, not as a missing colour.
    if (!mask || (info->hbmColor && !color)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    const gdi::Surface& m = mask->Pixels();
    // Without a colour bitmap the mask holds the AND rows over the XOR rows.
    const int w = m.Width();
    // Example: a 32x64 mask with no colour bitmap makes a 32x32 icon whose lower 32 rows give the
    // colour.
    const int h = color ? color->Pixels().Height() : m.Height() / 2;
    // The colour bitmap must be exactly as wide as the mask, and the mask at least as tall as the
    // colour.
    if (w <= 0 || h <= 0 || (color && (color->Pixels().Width() != w || m.Height() < h))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    IconFrame f;
    auto pixels = std::make_shared<gdi::Surface>(w, h);
    f.mask.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Any non-black mask pixel marks the icon pixel transparent.
            f.mask[static_cast<size_t>(y) * w + x] = (m.At(x, y) & 0x00FFFFFFu) != 0;
            // Without a colour bitmap, a non-black XOR row pixel becomes white and a black one
            // black.
            pixels->At(x, y) = color ? color->Pixels().At(x, y) : ((m.At(x, y + h) & 0x00FFFFFFu) ? 0xFFFFFFu : 0);
        }
    f.hasAlpha = false;
    // Alpha is detected only in a colour bitmap that is not monochrome; one nonzero alpha byte
    // anywhere marks the whole picture as alpha.
    if (color && !color->Monochrome())
        for (int y = 0; y < h && !f.hasAlpha; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels->At(x, y) >> 24) {
                    f.hasAlpha = true;
                    break;
                }
    // Without alpha, the alpha byte is rewritten from the mask: opaque where the mask is clear, 0
    // where it is set.
    if (!f.hasAlpha)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels->At(x, y) = (pixels->At(x, y) & 0x00FFFFFFu)
                    | (f.mask[static_cast<size_t>(y) * w + x] ? 0u : 0xFF000000u);
    f.color = std::move(pixels);
    // Icons always get their centre as hot spot, and only cursors use the given one.
    f.hotSpot = { static_cast<LONG>(info->fIcon ? w / 2 : static_cast<int>(info->xHotspot)),
        static_cast<LONG>(info->fIcon ? h / 2 : static_cast<int>(info->yHotspot)) };
    IconObject o;
    o.frame = std::move(f);
    o.isIcon = info->fIcon != FALSE;
    return gdi::Add(std::move(o));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    IconObject o;
    if (!info || !gdi::FindIcon(icon, &o)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = o.isIcon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(o.frame.hotSpot.x);
    info->yHotspot = static_cast<DWORD>(o.frame.hotSpot.y);
    info->hbmMask = gdi::MaskBitmap(o.frame);
    // The caller owns both new bitmaps; the alpha byte is kept only for pictures marked as alpha.
    info->hbmColor = CreateBitmap(o.frame.color->Width(), o.frame.color->Height(), 1, 32, nullptr);
    gdi::Surface& out = gdi::ObjectTable::FindAs<gdi::Bitmap>(info->hbmColor)->Pixels();
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.At(x, y) = o.frame.hasAlpha ? o.frame.color->At(x, y) : (o.frame.color->At(x, y) & 0x00FFFFFFu);
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    gdi::IconState& s = gdi::State();
    std::lock_guard lock(s.mutex);
    const IconObject* o = s.table.Find(icon.raw());
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared icon stays in the table, and the call still reports success.
    if (!o->shared)
        s.table.Remove(icon.raw());
    return TRUE;
}

HICON CopyIcon(HICON icon)
{
    IconObject o;
    if (!gdi::FindIcon(icon, &o)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    // The copy is never shared, so DestroyIcon frees it even when the original is a named or
    // system icon; the pictures themselves are shared with the original.
    o.shared = false;
    return gdi::Add(std::move(o));
}

bool GetIconSize(HICON icon, SIZE* size)
{
    IconObject o;
    if (!size || !gdi::FindIcon(icon, &o))
        return false;
    *size = { o.frame.color->Width(), o.frame.color->Height() };
    return true;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerFree, UINT flags)
{
    IconObject o;
    if (!gdi::FindIcon(icon, &o)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // DI_DEFAULTSIZE makes the system icon size, not the picture's, the size used for zero sides.
    const SIZE own = (flags & DI_DEFAULTSIZE) ? gdi::DefaultIconSize()
                                              : SIZE { o.frame.color->Width(), o.frame.color->Height() };
    if (cx == 0)
        cx = own.cx;
    if (cy == 0)
        cy = own.cy;
    // The brush fill happens even when neither DI_MASK nor DI_IMAGE is set, and is then the only
    // drawing.
    if (flickerFree) {
        const RECT r { x, y, x + cx, y + cy };
        FillRect(dc, &r, flickerFree);
    }
    if (!(flags & DI_NORMAL))
        return TRUE;
    const IconFrame& f = o.frame;
    const int w = f.color->Width();
    const int h = f.color->Height();
    HDC mem = CreateCompatibleDC(dc);
    if (!mem)
        return FALSE;
    // COLORONCOLOR drops pixels instead of mixing them when stretching; the previous mode is
    // restored before returning.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    BOOL ok = TRUE;
    // Alpha blending is used only when both parts are asked for; a single part takes the mask path
    // even for alpha pictures.
    if ((flags & DI_NORMAL) == DI_NORMAL && f.hasAlpha) {
        HBITMAP bmp = gdi::ColorBitmap(f, true);
        const HGDIOBJ old = SelectObject(mem, bmp);
        BLENDFUNCTION blend;
        blend.AlphaFormat = AC_SRC_ALPHA;
        // The whole w x h picture is stretched into cx x cy on the destination.
        ok = AlphaBlend(dc, x, y, cx, cy, mem, 0, 0, w, h, blend);
        SelectObject(mem, old);
        DeleteObject(bmp);
    } else {
        // The mask lands as black (keep nothing) and white (keep the background).
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        // SRCAND with white for transparent and black for opaque keeps the background only where
        // the icon is transparent.
        if (flags & DI_MASK) {
            HBITMAP mask = gdi::MaskBitmap(f);
            const HGDIOBJ old = SelectObject(mem, mask);
            ok = StretchBlt(dc, x, y, cx, cy, mem, 0, 0, w, h, SRCAND);
            SelectObject(mem, old);
            DeleteObject(mask);
        }
        if (ok && (flags & DI_IMAGE)) {
            HBITMAP bmp = gdi::ColorBitmap(f, false);
            const HGDIOBJ old = SelectObject(mem, bmp);
            // After the mask, SRCINVERT XORs the colour into the cleared area; with DI_IMAGE alone
            // the colour is copied over the background.
            ok = StretchBlt(dc, x, y, cx, cy, mem, 0, 0, w, h, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
            SelectObject(mem, old);
            DeleteObject(bmp);
        }
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
    SetStretchBltMode(dc, oldMode);
    DeleteDC(mem);
    return ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // Zero sizes with DI_DEFAULTSIZE draw at the system icon size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, HBRUSH(), DI_NORMAL | DI_DEFAULTSIZE);
}

HICON CreateIconFromIcoBytes(const uint8_t* data, size_t size, int cx, int cy)
{
    try {
        // Malformed bytes surface as IcoError; any other exception propagates to the caller.
        auto frames = std::make_shared<const gdi::Frames>(gdi::ReadIco(data, size));
        return gdi::FromFrames(std::move(frames), cx, cy, false);
    } catch (const gdi::IcoError&) {
        SetLastError(ERROR_INVALID_DATA);
        return {};
    }
}

HICON LoadIconImage(HINSTANCE, const char* name, int cx, int cy, UINT flags)
{
    if (!name || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // Only sides given as 0 take the system size.
    if (flags & LR_DEFAULTSIZE) {
        const SIZE d = gdi::DefaultIconSize();
        cx = cx ? cx : d.cx;
        cy = cy ? cy : d.cy;
    }
    // File loads are neither cached nor shared, so each call makes a new icon that DestroyIcon
    // frees.
    if (flags & LR_LOADFROMFILE) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return {};
        }
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return CreateIconFromIcoBytes(bytes.data(), bytes.size(), cx, cy);
    }
    gdi::IconState& s = gdi::State();
    const std::string key = rtl::UpperCase(name);
    std::span<const uint8_t> bytes;
    {
        std::lock_guard lock(s.mutex);
        // The key uses the size after defaults, so LoadIconA("app") with 32x32 system metrics
        // looks up APP#32x32.
        const std::string loadedKey = key + "#" + std::to_string(cx) + "x" + std::to_string(cy);
        // A cached handle is returned only while it is still in the table.
        if (auto it = s.loaded.find(loadedKey); it != s.loaded.end() && s.table.Find(it->second.raw()))
            return it->second;
        auto it = s.named.find(key);
        if (it == s.named.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return {};
        }
        // Only the span is taken under the lock; the bytes are parsed after unlocking.
        bytes = it->second;
    }
    std::shared_ptr<const gdi::Frames> frames;
    try {
        frames = std::make_shared<const gdi::Frames>(gdi::ReadIco(bytes.data(), bytes.size()));
    } catch (const gdi::IcoError&) {
        SetLastError(ERROR_INVALID_DATA);
        return {};
    }
    const HICON icon = gdi::FromFrames(std::move(frames), cx, cy, true);
    std::lock_guard lock(s.mutex);
    s.loaded[key + "#" + std::to_string(cx) + "x" + std::to_string(cy)] = icon;
    return icon;
}

HICON LoadIconA(HINSTANCE instance, const char* name)
{
    return LoadIconImage(instance, name, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

HICON LoadIconA(HINSTANCE instance, uintptr_t id)
{
    // An instance, or a number outside the IDI_ range, is treated as a named icon whose name is
    // the decimal number: id 101 looks up "101".
    if (instance || id < IDI_APPLICATION || id > IDI_WINLOGO)
        return LoadIconA(instance, std::to_string(id).c_str());
    gdi::IconState& s = gdi::State();
    // Each system icon is cached once per id, whatever size is later asked.
    const std::string key = "#SYSTEM" + std::to_string(id);
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.loaded.find(key); it != s.loaded.end())
            return it->second;
    }
    // Asking 0 x 0 takes the 32 picture; the 16 one stays in the source for LR_COPYFROMRESOURCE.
    const HICON icon = gdi::FromFrames(std::make_shared<const gdi::Frames>(gdi::SystemIcon(id)), 0, 0, true);
    std::lock_guard lock(s.mutex);
    s.loaded[key] = icon;
    return icon;
}

HICON CopyImage(HICON icon, UINT type, int cx, int cy, UINT flags)
{
    IconObject o;
    if ((type != IMAGE_ICON && type != IMAGE_CURSOR) || cx < 0 || cy < 0 || !gdi::FindIcon(icon, &o)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    if (flags & LR_DEFAULTSIZE) {
        const SIZE d = gdi::DefaultIconSize();
        cx = cx ? cx : d.cx;
        cy = cy ? cy : d.cy;
    }
    HICON copy;
    // The best picture of the original's source is chosen again; an icon with no source is always
    // stretched.
    if ((flags & LR_COPYFROMRESOURCE) && o.source) {
        copy = gdi::FromFrames(o.source, cx, cy, false);
    } else {
        IconObject c;
        c.frame = gdi::Resized(o.frame, cx ? cx : o.frame.color->Width(), cy ? cy : o.frame.color->Height());
        // The source travels with the copy so a later LR_COPYFROMRESOURCE copy can still choose
        // from it.
        c.source = o.source;
        c.isIcon = o.isIcon;
        copy = gdi::Add(std::move(c));
    }
    // The original is freed only after the copy exists; a shared original survives this, as in
    // DestroyIcon.
    if (flags & LR_COPYDELETEORG)
        DestroyIcon(icon);
    return copy;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy))
        return -1;
    // The list's cell size picks the best picture of the icon's source, if it has one.
    const HICON sized = CopyImage(icon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE);
    ICONINFO info;
    // GetIconInfo yields separate bitmaps, so the sized icon can be destroyed before they are
    // used.
    const bool ok = sized && GetIconInfo(sized, &info);
    if (sized)
        DestroyIcon(sized);
    if (!ok)
        return -1;
    int result = -1;
    // Index -1 appends and returns the new index; any other index must already exist.
    if (index == -1)
        result = ImageList_Add(list, info.hbmColor, info.hbmMask);
    else if (ImageList_Replace(list, index, info.hbmColor, info.hbmMask))
        result = index;
    // Both bitmaps are deleted because the list copies their pixels into its own cells.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return result;
}

} // namespace win
