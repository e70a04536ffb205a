/*
 * Image lists of equal-sized cells, each cell a colour surface and a transparency mask, kept as
 * owned ImageList objects in a handle table. Bitmaps added are cut into cells row by row. After
 * every change, Rebuild copies all cells side by side into the strip bitmaps that
 * ImageList_GetImageInfo hands out. Drawing writes straight into the device context's surface:
 * 32-bit cells carrying alpha are blended, and other cells are drawn through the mask and a
 * background colour. Lists can be written to and read back from a stream in a tagged little-endian
 * format, with the same size bounds as creation.
 */
#include "platform/gdi/ImageList.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LittleEndian.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/SysColor.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <array>

namespace gdi {

namespace {

// The images sit side by side in the strip bitmaps, which are at most this wide.
constexpr int kMaxStripWidth = 1 << 15;

// An image of the list: its colour pixels and its mask (true = transparent).
struct Image {
    Surface pixels;
    std::vector<uint8_t> transparent;
};

// Owns its cells and the strip bitmaps; the destructor deletes the strips, so handles from
// GetImageInfo end with the list.
class ImageList {
public:
    ImageList(int cx, int cy, win::UINT flags)
        : cx_(cx)
        , cy_(cy)
        , flags_(flags)
    {
        // The strips start at 1x1 so their handles exist before any image; Rebuild gives them
        // their real size.
        strip_ = win::CreateBitmap(1, 1, 1, 32, nullptr);
        // No mask strip is made without ILC_MASK, and Rebuild then skips the mask.
        if (HasMask())
            maskStrip_ = win::CreateBitmap(1, 1, 1, 1, nullptr);
    }
    ~ImageList()
    {
        win::DeleteObject(strip_);
        win::DeleteObject(maskStrip_);
    }

    int Cx() const { return cx_; }
    int Cy() const { return cy_; }
    win::UINT Flags() const { return flags_; }
    bool HasMask() const { return flags_ & win::ILC_MASK; }
    // The colour-depth bits are compared with bit 0 cleared; only an exact match keeps the alpha
    // byte of added pixels.
    bool Color32() const { return (flags_ & 0xFE) == win::ILC_COLOR32; }
    std::vector<Image>& Images() { return images_; }
    // Background used by ImageList_Draw for masked pixels; CLR_NONE leaves them transparent.
    win::COLORREF bk = win::CLR_NONE;

    // The cells of a picture, cut row by row.
    std::vector<Image> Cut(const Surface& pic, const Surface* mask, bool monoPicture) const
    {
        std::vector<Image> out;
        // Partial cells are dropped: a 50-wide picture in a 16-wide list gives 3 columns and
        // ignores the last 2 pixels, and a picture smaller than one cell gives none.
        const int cols = pic.Width() / cx_, rows = pic.Height() / cy_;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // The mask starts all opaque, so without a mask bitmap, or without ILC_MASK, every
                // pixel is drawn.
                Image im { Surface(cx_, cy_), std::vector<uint8_t>(static_cast<size_t>(cx_ * cy_), 0) };
                for (int y = 0; y < cy_; ++y)
                    for (int x = 0; x < cx_; ++x) {
                        const int sx = c * cx_ + x, sy = r * cy_ + y;
                        Pixel p = pic.At(sx, sy);
                        // Alpha is cleared for monochrome pictures and for lists that are not
                        // 32-bit, so drawing never treats their pixels as alpha.
                        if (monoPicture || !Color32())
                            p &= 0x00FFFFFF;
                        im.pixels.At(x, y) = p;
                        // Contains guards a mask smaller than the picture, whose uncovered pixels
                        // stay opaque; any non-black mask pixel means transparent.
                        if (mask && HasMask() && mask->Contains(sx, sy))
                            im.transparent[static_cast<size_t>(y * cx_ + x)]
                                = (mask->At(sx, sy) & 0xFFFFFF) ? 1 : 0;
                    }
                out.push_back(std::move(im));
            }
        return out;
    }

    // Keeps the strip bitmaps (what GetImageInfo hands out) in step with the images.
    void Rebuild()
    {
        // An empty list still keeps strips one cell wide rather than zero wide.
        const int n = std::max<int>(1, static_cast<int>(images_.size()));
        Surface& s = ObjectTable::FindAs<Bitmap>(strip_)->Pixels();
        s.Resize(n * cx_, cy_);
        Surface* m = maskStrip_ ? &ObjectTable::FindAs<Bitmap>(maskStrip_)->Pixels() : nullptr;
        // Newly added mask area starts white; each cell then writes white for transparent and
        // black for opaque.
        if (m)
            m->Resize(n * cx_, cy_, kMonoWhite);
        for (size_t i = 0; i < images_.size(); ++i)
            for (int y = 0; y < cy_; ++y)
                for (int x = 0; x < cx_; ++x) {
                    // Cell i occupies strip columns i*cx to i*cx+cx-1.
                    s.At(static_cast<int>(i) * cx_ + x, y) = images_[i].pixels.At(x, y);
                    if (m)
                        m->At(static_cast<int>(i) * cx_ + x, y)
                            = images_[i].transparent[static_cast<size_t>(y * cx_ + x)] ? kMonoWhite
                                                                                       : kMonoBlack;
                }
    }

    win::HBITMAP Strip() const { return strip_; }
    win::HBITMAP MaskStrip() const { return maskStrip_; }

private:
    int cx_, cy_;
    win::UINT flags_;
    std::vector<Image> images_;
    win::HBITMAP strip_;
    win::HBITMAP maskStrip_;
};

win::HandleTable<ImageList>& Lists()
{
    static win::HandleTable<ImageList> lists;
    return lists;
}

ImageList* FindList(win::HIMAGELIST h)
{
    ImageList* l = Lists().Find(h.raw());
    // Every lookup failure sets the last error, so callers only return their failure value.
    if (!l)
        win::SetLastError(win::ERROR_INVALID_HANDLE);
    return l;
}

bool ValidIndex(ImageList& l, int i)
{
    return i >= 0 && i < static_cast<int>(l.Images().size());
}

// Example: weight 128 averages, so channels 200 and 100 give (200*128+100*128)>>8 = 150; the alpha
// byte of the result is always 0.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weightA) // per channel, weights of 256
{
    uint32_t r = 0;
    for (int c = 0; c < 24; c += 8)
        r |= ((((a >> c) & 0xFF) * weightA + ((b >> c) & 0xFF) * (256 - weightA)) >> 8) << c;
    return r;
}

// The saved form: a tag and version, then little-endian 32-bit fields, then per image its
// pixels row by row (32-bit BGRA) and its mask one byte per pixel.
constexpr std::array<uint8_t, 4> kStreamTag { 'T', 'I', 'L', 1 };

bool Put32(win::IStream& s, uint32_t v)
{
    // Lowest byte first, the order the stream format uses.
    const uint8_t b[4] = { static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24) };
    return s.Write(b, 4) == 4;
}

bool Get32(win::IStream& s, uint32_t& v)
{
    uint8_t b[4];
    // A short read fails the whole read, leaving v unchanged.
    if (s.Read(b, 4) != 4)
        return false;
    v = Read32(b);
    return true;
}

} // namespace

} // namespace gdi

namespace win {

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    // The initial and grow counts are ignored; the 4096 side bound is also enforced by
    // ImageList_Read.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return HIMAGELIST(gdi::Lists().Add(std::make_unique<gdi::ImageList>(cx, cy, flags)));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return gdi::Lists().Remove(list.raw()) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    gdi::ImageList* l = gdi::FindList(list);
    // A bad handle also gives 0, told apart only by the last error.
    return l ? static_cast<int>(l->Images().size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l || !cx || !cy)
        return FALSE;
    *cx = l->Cx();
    *cy = l->Cy();
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    gdi::ImageList* l = gdi::FindList(list);
    auto* img = gdi::ObjectTable::FindAs<gdi::Bitmap>(image);
    if (!l || !img)
        return -1;
    // A null or unknown mask handle adds the cells fully opaque.
    auto* msk = gdi::ObjectTable::FindAs<gdi::Bitmap>(mask);
    auto cells = l->Cut(img->Pixels(), msk ? &msk->Pixels() : nullptr, img->Monochrome());
    // All or nothing: no cell is added unless every one fits in the strip's width limit; 16-wide
    // cells allow at most 32768/16 = 2048 images.
    if (cells.empty()
        || (l->Images().size() + cells.size()) * static_cast<size_t>(l->Cx()) > gdi::kMaxStripWidth)
        return -1;
    // Returns the index of the first new cell; the others follow it in row order.
    const int first = static_cast<int>(l->Images().size());
    for (auto& c : cells)
        l->Images().push_back(std::move(c));
    l->Rebuild();
    return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    gdi::ImageList* l = gdi::FindList(list);
    auto* img = gdi::ObjectTable::FindAs<gdi::Bitmap>(image);
    if (!l || !img)
        return -1;
    const gdi::Surface& pic = img->Pixels();
    // CLR_DEFAULT takes the picture's top-left pixel as the key colour.
    const gdi::Pixel key = (maskColor == CLR_DEFAULT && pic.Width() > 0 && pic.Height() > 0)
        ? pic.At(0, 0) & 0xFFFFFF
        : gdi::PixelFromColor(maskColor);
    gdi::Surface mask(pic.Width(), pic.Height());
    gdi::Surface colours(pic.Width(), pic.Height());
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            // The comparison ignores alpha, so a key pixel matches whatever its alpha byte holds.
            const bool clear = (pic.At(x, y) & 0xFFFFFF) == key;
            mask.At(x, y) = clear ? gdi::kMonoWhite : gdi::kMonoBlack;
            // Key pixels are zeroed in the copy, so they are black even where no mask hides them.
            colours.At(x, y) = clear ? 0 : pic.At(x, y);
        }
    // Lists without ILC_MASK get no mask, and their key pixels are drawn as black.
    auto cells = l->Cut(colours, l->HasMask() ? &mask : nullptr, img->Monochrome());
    if (cells.empty()
        || (l->Images().size() + cells.size()) * static_cast<size_t>(l->Cx()) > gdi::kMaxStripWidth)
        return -1;
    const int first = static_cast<int>(l->Images().size());
    for (auto& c : cells)
        l->Images().push_back(std::move(c));
    l->Rebuild();
    return first;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    gdi::ImageList* l = gdi::FindList(list);
    auto* img = gdi::ObjectTable::FindAs<gdi::Bitmap>(image);
    if (!l || !img || !gdi::ValidIndex(*l, index))
        return FALSE;
    auto* msk = gdi::ObjectTable::FindAs<gdi::Bitmap>(mask);
    // Only the first cell of the picture replaces the image; any other cells are discarded.
    auto cells = l->Cut(img->Pixels(), msk ? &msk->Pixels() : nullptr, img->Monochrome());
    if (cells.empty())
        return FALSE;
    l->Images()[static_cast<size_t>(index)] = std::move(cells.front());
    l->Rebuild();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l)
        return FALSE;
    // Index -1 clears the list; otherwise later images shift down by one index.
    if (index == -1) {
        l->Images().clear();
    } else {
        if (!gdi::ValidIndex(*l, index))
            return FALSE;
        l->Images().erase(l->Images().begin() + index);
    }
    l->Rebuild();
    return TRUE;
}

BOOL ImageList_DrawEx(
    HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style)
{
    gdi::ImageList* l = gdi::FindList(list);
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!l || !d || !gdi::ValidIndex(*l, index))
        return FALSE;
    const gdi::Image& im = l->Images()[static_cast<size_t>(index)];
    // dx and dy can only clip the drawn area, never enlarge it; 0 or less draws the whole cell.
    const int w = dx > 0 ? std::min(dx, l->Cx()) : l->Cx();
    const int h = dy > 0 ? std::min(dy, l->Cy()) : l->Cy();
    // Pixels are written one to one from this origin, so the cell is never stretched.
    const POINT o = d->LogicalToSurface(POINT { x, y });
    gdi::Canvas canvas(*d);
    gdi::Surface& out = canvas.Target();
    const bool maskOnly = style & ILD_MASK && !(style & ILD_IMAGE);
    // A background of CLR_NONE is transparent even without ILD_TRANSPARENT.
    const bool transparent = (style & ILD_TRANSPARENT) || bk == CLR_NONE;
    bool alpha = false;
    // One nonzero alpha byte in the cell switches the whole cell to blending, and only in 32-bit
    // lists.
    if (l->Color32() && !maskOnly)
        for (int yy = 0; yy < l->Cy() && !alpha; ++yy)
            for (int xx = 0; xx < l->Cx(); ++xx)
                if (im.pixels.At(xx, yy) >> 24) {
                    alpha = true;
                    break;
                }
    // ILD_BLEND50 mixes image and highlight half and half; ILD_BLEND25 keeps 192 of 256 of the
    // image, and 50 wins when both are set.
    const uint32_t blendWeight = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 192 : 256;
    // The blend colour: the selection's highlight unless one is given.
    const gdi::Pixel highlight
        = gdi::PixelFromColor(fg == CLR_DEFAULT || fg == CLR_NONE ? gdi::SysColorRef(COLOR_HIGHLIGHT) : fg);
    const gdi::Pixel bkPixel
        = bk == CLR_DEFAULT ? gdi::PixelFromColor(gdi::SysColorRef(COLOR_WINDOW)) : gdi::PixelFromColor(bk);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const int sx = o.x + xx, sy = o.y + yy;
            // Pixels clipped by the device context are skipped and left untouched.
            if (!canvas.Visible(sx, sy))
                continue;
            const bool clear = im.transparent[static_cast<size_t>(yy * l->Cx() + xx)] != 0;
            gdi::Pixel& dst = out.At(sx, sy);
            if (maskOnly) {
                // Mask-only drawing writes white for transparent pixels and black for opaque ones.
                dst = clear ? 0x00FFFFFF : 0;
                continue;
            }
            gdi::Pixel p = im.pixels.At(xx, yy);
            if (alpha) {
                // 32-bit images with their own alpha blend over the destination (straight alpha).
                const uint32_t a = p >> 24;
                // Alpha cells ignore the mask: alpha 0 leaves the destination, and other values
                // mix with it.
                if (a == 0)
                    continue;
                if (blendWeight < 256)
                    p = (p & 0xFF000000) | gdi::Blend(p, highlight, blendWeight);
                gdi::Pixel r = 0;
                for (int c = 0; c < 24; c += 8)
                    r |= ((((p >> c) & 0xFF) * a + ((dst >> c) & 0xFF) * (255 - a) + 127) / 255) << c;
                dst = r;
                continue;
            }
            // Only masked lists have transparent pixels here; they take the background colour
            // unless drawing is transparent.
            if (clear && l->HasMask()) {
                if (!transparent)
                    dst = bkPixel;
                continue;
            }
            if (blendWeight < 256)
                p = gdi::Blend(p, highlight, blendWeight);
            // A monochrome target gets each pixel converted, and any other target gets the colour
            // without alpha.
            dst = d->Monochrome() ? gdi::MonoFromColor(p) : (p & 0x00FFFFFF);
        }
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l)
        return FALSE;
    // Uses the list's stored background; CLR_DEFAULT as the foreground makes blends use the
    // highlight colour.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, l->bk, CLR_DEFAULT, style);
}

BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags)
{
    gdi::ImageList* d = gdi::FindList(dst);
    gdi::ImageList* s = gdi::FindList(src);
    // Both indices must exist and both lists must have the same cell size.
    if (!d || !s || !gdi::ValidIndex(*d, iDst) || !gdi::ValidIndex(*s, iSrc) || d->Cx() != s->Cx()
        || d->Cy() != s->Cy())
        return FALSE;
    auto& a = d->Images()[static_cast<size_t>(iDst)];
    auto& b = s->Images()[static_cast<size_t>(iSrc)];
    // Swapping exchanges whole cells and can work across two lists of the same size.
    if (flags & ILCF_SWAP) {
        std::swap(a, b);
    } else {
        // The copy overwrites the target's mask and pixel rows in place, leaving the source
        // unchanged.
        a.transparent = b.transparent;
        for (int y = 0; y < d->Cy(); ++y)
            std::copy(b.pixels.Row(y), b.pixels.Row(y) + d->Cx(), a.pixels.Row(y));
    }
    // Both lists are rebuilt so their strips match the cells; the same list is rebuilt once.
    d->Rebuild();
    if (s != d)
        s->Rebuild();
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l || !info || !gdi::ValidIndex(*l, index))
        return FALSE;
    // The strips still belong to the list, so the caller must not delete them.
    info->hbmImage = l->Strip();
    info->hbmMask = l->MaskStrip();
    // Example: index 2 of a 16x16 list gives the rectangle from (32,0) to (48,16) within the
    // strip.
    info->rcImage = { index * l->Cx(), 0, (index + 1) * l->Cx(), l->Cy() };
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l)
        return CLR_NONE;
    const COLORREF old = l->bk;
    l->bk = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    gdi::ImageList* l = gdi::FindList(list);
    return l ? l->bk : CLR_NONE;
}

BOOL ImageList_Write(HIMAGELIST list, IStream* stream)
{
    gdi::ImageList* l = gdi::FindList(list);
    if (!l || !stream)
        return FALSE;
    if (stream->Write(gdi::kStreamTag.data(), gdi::kStreamTag.size()) != gdi::kStreamTag.size())
        return FALSE;
    // Header order: cx, cy, flags, background, image count; ImageList_Read expects exactly this
    // order.
    const uint32_t head[] = { static_cast<uint32_t>(l->Cx()), static_cast<uint32_t>(l->Cy()), l->Flags(),
        l->bk, static_cast<uint32_t>(l->Images().size()) };
    for (uint32_t v : head)
        if (!gdi::Put32(*stream, v))
            return FALSE;
    std::vector<uint8_t> pixels(static_cast<size_t>(l->Cx()) * 4);
    for (const gdi::Image& im : l->Images()) {
        for (int y = 0; y < l->Cy(); ++y) {
            for (int x = 0; x < l->Cx(); ++x) {
                const gdi::Pixel p = im.pixels.At(x, y);
                // Byte c takes bits 8c to 8c+7, so each pixel is written lowest byte first.
                for (int c = 0; c < 4; ++c)
                    pixels[static_cast<size_t>(x * 4 + c)] = static_cast<uint8_t>(p >> (8 * c));
            }
            if (stream->Write(pixels.data(), pixels.size()) != pixels.size())
                return FALSE;
        }
        // The mask follows each image's pixel rows as cx*cy bytes.
        if (stream->Write(im.transparent.data(), im.transparent.size()) != im.transparent.size())
            return FALSE;
    }
    return TRUE;
}

HIMAGELIST ImageList_Read(IStream* stream)
{
    if (!stream)
        return {};
    std::array<uint8_t, 4> tag {};
    uint32_t cx = 0, cy = 0, flags = 0, bk = 0, count = 0;
    if (stream->Read(tag.data(), tag.size()) != tag.size() || tag != gdi::kStreamTag
        || !gdi::Get32(*stream, cx) || !gdi::Get32(*stream, cy) || !gdi::Get32(*stream, flags)
        || !gdi::Get32(*stream, bk) || !gdi::Get32(*stream, count))
        return {};
    // The same bounds as a list made or grown here, so that no count in the data allocates more.
    if (cx == 0 || cy == 0 || cx > 4096 || cy > 4096
        || static_cast<uint64_t>(count) * cx > gdi::kMaxStripWidth)
        return {};
    // Stored flags are used unchanged, so ILC_MASK in the data decides whether a mask strip
    // exists.
    auto l = std::make_unique<gdi::ImageList>(static_cast<int>(cx), static_cast<int>(cy), flags);
    l->bk = bk;
    std::vector<uint8_t> row(static_cast<size_t>(cx) * 4);
    for (uint32_t i = 0; i < count; ++i) {
        gdi::Image im { gdi::Surface(static_cast<int>(cx), static_cast<int>(cy)),
            std::vector<uint8_t>(static_cast<size_t>(cx) * cy) };
        for (int y = 0; y < static_cast<int>(cy); ++y) {
            // A short read returns null, and the unique_ptr frees the partly read list.
            if (stream->Read(row.data(), row.size()) != row.size())
                return {};
            for (int x = 0; x < static_cast<int>(cx); ++x)
                im.pixels.At(x, y) = gdi::Read32(&row[static_cast<size_t>(x) * 4]);
        }
        if (stream->Read(im.transparent.data(), im.transparent.size()) != im.transparent.size())
            return {};
        // Any nonzero mask byte counts as transparent and is stored as 1.
        for (uint8_t& t : im.transparent)
            t = t ? 1 : 0;
        l->Images().push_back(std::move(im));
    }
    // The strips are built once, after all images are read.
    l->Rebuild();
    return HIMAGELIST(gdi::Lists().Add(std::move(l)));
}

HIMAGELIST ImageList_LoadImageA(
    HINSTANCE instance, const char* name, int cx, int grow, COLORREF maskColor, UINT type, UINT flags)
{
    // Only bitmaps are accepted, and a cell width is required.
    if (type != IMAGE_BITMAP || cx <= 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return {};
    }
    const HBITMAP bmp = HBITMAP(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, flags));
    if (!bmp)
        return {};
    BITMAP bm;
    // The bitmap's height becomes the cell height, so one row of cells is expected.
    GetObject(bmp, sizeof bm, &bm);
    const HIMAGELIST list = ImageList_Create(
        cx, bm.bmHeight, (maskColor != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32, bm.bmWidth / cx, grow);
    if (list) {
        if (maskColor != CLR_NONE)
            ImageList_AddMasked(list, bmp, maskColor);
        else
            ImageList_Add(list, bmp, {});
    }
    // The loaded bitmap is deleted because the list holds copies of its pixels.
    DeleteObject(bmp);
    return list;
}

} // namespace win
