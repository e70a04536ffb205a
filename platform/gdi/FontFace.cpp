/*
 * Turns a LOGFONT and a matched font file into a sized FreeType face with GDI-style metrics and
 * cached glyphs. Font files are memory-mapped once per path and shared by every face of that file.
 * Faces live in a process-wide cache keyed by the font source plus the raw LOGFONT bytes, newest
 * first, trimmed to kCacheLimit. The constructor sizes the face from lfHeight and lfWidth, chooses
 * hinting and rendering, and sets up synthetic bold plus slant or rotation. It then fills
 * TEXTMETRIC, underline and strikeout. Glyph advances and coverage bitmaps load lazily under the
 * face's mutex, and ASCII advances are also kept in atomics for lock-free reads.
 */
#include "platform/gdi/FontFace.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi {

namespace {

// A height of 0 asks for "a reasonable default": a 16-pixel cell.
constexpr int kDefaultCellHeight = 16;
// Upper bound, in pixels, for both the vertical and the horizontal em; every size computation is
// clamped to it.
constexpr int kMaxEm = 2048;
// Number of faces the cache holds before it drops the least recently used ones. Callers still
// holding a dropped face keep it alive through their shared_ptr.
constexpr size_t kCacheLimit = 64;

// Serialises creating and destroying FreeType faces on the shared library. ReadFontFile's map is
// only reached while this mutex is held, so it has no lock of its own.
std::mutex& LibraryMutex()
{
    static std::mutex m;
    return m;
}

// Initialised once through a function-local static. If FT_Init_FreeType fails, the exception
// leaves the static uninitialised, and the next call tries again.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            throw rtl::Exception("FreeType could not be initialised");
        return lib;
    }();
    return library;
}

// A font file mapped read-only. FreeType reads the tables and glyphs it needs straight from the
// page cache: a face costs no copy of its file (a few hundred kilobytes, every page of it new
// memory that the process would touch once). Installed font files are replaced, not rewritten in
// place, so the mapping stays whole.
class MappedFontFile {
public:
    // The descriptor is closed on every exit path by the ScopeExit; an existing mapping stays
    // valid after the close. An empty file leaves data_ null and size_ 0.
    explicit MappedFontFile(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw rtl::Exception("cannot read the font file \"" + path + "\"");
        const rtl::ScopeExit closeFile([fd] { ::close(fd); });
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            throw rtl::Exception("cannot read the font file \"" + path + "\"");
        // An empty file maps nothing; FreeType then refuses it like any file that is no font.
        if (info.st_size == 0)
            return;
        void* data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED)
            throw rtl::Exception("cannot read the font file \"" + path + "\"");
        data_ = static_cast<const FT_Byte*>(data);
        size_ = static_cast<size_t>(info.st_size);
    }
    ~MappedFontFile()
    {
        if (data_)
            ::munmap(const_cast<FT_Byte*>(data_), size_);
    }
    MappedFontFile(const MappedFontFile&) = delete;
    MappedFontFile& operator=(const MappedFontFile&) = delete;

    const FT_Byte* data() const noexcept { return data_; }
    size_t size() const noexcept { return size_; }

private:
    const FT_Byte* data_ = nullptr;
    size_t size_ = 0;
};

using FileBytes = std::shared_ptr<const MappedFontFile>;

// The width of the stem of 'l' as a share of the em, from the unhinted outline; 0 when the face
// has no such glyph. A sans-serif regular face's stem is about a tenth of the em, a bold one's
// a sixth.
double StemShareOfL(FT_Face face)
{
    // The glyph is loaded unscaled and unhinted, so the box is in font units. Example: a stem box
    // 205 units wide in a 2048-unit em gives 0.1.
    const FT_UInt glyph = FT_Get_Char_Index(face, 'l');
    if (glyph == 0 || face->units_per_EM == 0
        || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return 0;
    FT_BBox box {};
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return static_cast<double>(box.xMax - box.xMin) / face->units_per_EM;
}

// A face that is bold by its name and widths but drawn with regular stems (some metric twins
// are; real bold sans faces measure 0.14 and more): bold requests thicken its strokes to a bold
// stem, keeping its advances.
constexpr double kThinBoldStemShare = 0.12;
constexpr double kBoldStemShare = 0.16;


// Font files are read once; every size of a face shares the bytes.
FileBytes ReadFontFile(const std::string& path)
{
    // Entries are never removed, so every mapped file stays mapped for the life of the process.
    static std::map<std::string, FileBytes> files;
    if (auto it = files.find(path); it != files.end())
        return it->second;
    auto bytes = std::make_shared<const MappedFontFile>(path);
    files.emplace(path, bytes);
    return bytes;
}

// The weighted lower-case average that the classic average width uses (per mille).
struct LetterWeight {
    char32_t ch;
    int weight;
};
constexpr LetterWeight kLetterWeights[] = { { 'a', 64 }, { 'b', 14 }, { 'c', 27 }, { 'd', 35 }, { 'e', 100 },
    { 'f', 20 }, { 'g', 14 }, { 'h', 42 }, { 'i', 63 }, { 'j', 3 }, { 'k', 6 }, { 'l', 35 }, { 'm', 20 },
    { 'n', 56 }, { 'o', 56 }, { 'p', 17 }, { 'q', 4 }, { 'r', 49 }, { 's', 56 }, { 't', 71 }, { 'u', 31 },
    { 'v', 10 }, { 'w', 18 }, { 'x', 3 }, { 'y', 18 }, { 'z', 2 }, { ' ', 166 } };

// The average character width in font units, or 0 when a letter is missing.
double WeightedAverageUnits(FT_Face face)
{
    // The weights add up to 1000, so dividing by 1000 gives a weighted mean. A face whose listed
    // glyphs all advance 500 units averages 500.
    double sum = 0;
    for (const auto& lw : kLetterWeights) {
        const FT_UInt gi = FT_Get_Char_Index(face, lw.ch);
        if (gi == 0)
            return 0;
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &advance) != 0)
            return 0;
        sum += static_cast<double>(advance) * lw.weight;
    }
    return sum / 1000.0;
}

int RoundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}
int CeilToInt(double v)
{
    // The small subtraction keeps floating-point noise from rounding up: 7.0000000001 gives 7,
    // while 7.1 gives 8.
    return static_cast<int>(std::ceil(v - 1e-9));
}

FT_Fixed ToFixed(double v)
{
    // Converts to FreeType's 16.16 fixed point: 1.0 becomes 65536 and 0.2 becomes 13107.
    return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}

// The request is compared as raw LOGFONT bytes, so a difference in any field, such as quality or
// escapement, gives a separate face.
struct FaceKey {
    std::string path;
    int index;
    bool syntheticBold;
    bool syntheticItalic;
    std::vector<uint8_t> request;
    bool operator<(const FaceKey& o) const
    {
        return std::tie(path, index, syntheticBold, syntheticItalic, request)
            < std::tie(o.path, o.index, o.syntheticBold, o.syntheticItalic, o.request);
    }
    bool operator==(const FaceKey& o) const = default;
};

// Clears the bytes after the name's terminator, so two requests that differ only in leftover bytes
// there share one cache entry.
std::vector<uint8_t> RequestBytes(const win::LOGFONT& lf)
{
    win::LOGFONT copy = lf;
    // Bytes after the terminating zero of the face name do not count.
    char* end = std::find(copy.lfFaceName, copy.lfFaceName + sizeof copy.lfFaceName, '\0');
    std::fill(end, copy.lfFaceName + sizeof copy.lfFaceName, '\0');
    std::vector<uint8_t> bytes(sizeof copy);
    std::memcpy(bytes.data(), &copy, sizeof copy);
    return bytes;
}

// faces and order always hold the same keys; order gives the eviction sequence, with the oldest
// key at the back.
struct FaceCache {
    std::mutex mutex;
    std::map<FaceKey, std::shared_ptr<FontFace>> faces;
    std::list<FaceKey> order; // most recently used first
};

FaceCache& Cache()
{
    static FaceCache cache;
    return cache;
}

} // namespace

struct FontFace::Impl {
    // The mapping of the font file, which the face reads for as long as it lives.
    std::shared_ptr<const void> bytes;
    FT_Face face = nullptr;
    FT_Int32 loadFlags = 0;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    FT_Matrix transform { 0x10000, 0, 0, 0x10000 };
    bool transformed = false;
    // 26.6 fixed point: 64 is one pixel, so the minimum of 32 used below is half a pixel.
    FT_Pos embolden = 0; // 26.6
    // Set only for thin-stemmed faces thickened on a bold request; synthetic bold widens each
    // advance by a pixel instead.
    bool keepAdvances = false; // the face's own advances are already those of its bold

    ~Impl()
    {
        if (face) {
            std::lock_guard lock(LibraryMutex());
            FT_Done_Face(face);
        }
    }
};

// Example: 8 points gives (1536 + 72) / 144 = 11, returned as -11, an em height. A negative point
// size gives a positive cell height.
int FontHeightFromPoints(int points)
{
    // 96 / 72 with halves rounded away from zero, as MulDiv does.
    const int64_t scaled = (std::abs(static_cast<int64_t>(points)) * 96 * 2 + 72) / (72 * 2);
    const int64_t height = points < 0 ? scaled : -scaled;
    return static_cast<int>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

std::shared_ptr<FontFace> FontFace::Realize(const win::LOGFONT& request)
{
    // MatchFont chooses the file and the synthetic styles; Open then reuses or builds the sized
    // face.
    return Open(MatchFont(request), request);
}

std::shared_ptr<FontFace> FontFace::Open(const FontSource& source, const win::LOGFONT& request)
{
    FaceCache& cache = Cache();
    FaceKey key { source.path, source.index, source.syntheticBold, source.syntheticItalic,
        RequestBytes(request) };
    // The lock is held through construction, so two threads asking for the same key get one face.
    // If the constructor throws, the cache is left unchanged.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.faces.find(key); it != cache.faces.end()) {
        // A hit moves its key to the front of order, so it is the last to be evicted.
        auto pos = std::find(cache.order.begin(), cache.order.end(), key);
        cache.order.splice(cache.order.begin(), cache.order, pos);
        return it->second;
    }
    std::shared_ptr<FontFace> face(new FontFace(source, request));
    cache.faces.emplace(key, face);
    cache.order.push_front(key);
    // With 64 faces cached, the 65th insert drops the key at the back from both the list and the
    // map.
    while (cache.order.size() > kCacheLimit) {
        cache.faces.erase(cache.order.back());
        cache.order.pop_back();
    }
    return face;
}

size_t FontFace::CachedFaceCount()
{
    std::lock_guard lock(Cache().mutex);
    return Cache().faces.size();
}

void FontFace::ClearCache()
{
    std::lock_guard lock(Cache().mutex);
    // Drops only the cache's references; faces that callers still hold stay usable.
    Cache().faces.clear();
    Cache().order.clear();
}

FontFace::FontFace(const FontSource& source, const win::LOGFONT& request)
    : request_(request)
    , source_(source)
    , impl_(std::make_unique<Impl>())
{
    // Marks every ASCII advance as not yet measured, so Advance falls back to Load for the first
    // request of each.
    for (auto& a : asciiAdvances_)
        a.store(kUnknownAdvance, std::memory_order_relaxed);
    {
        std::lock_guard lock(LibraryMutex());
        const FileBytes file = ReadFontFile(source.path);
        impl_->bytes = file;
        if (FT_New_Memory_Face(Library(), file->data(), static_cast<FT_Long>(file->size()),
                source.index, &impl_->face)
            != 0) {
            // Keeps ~Impl from calling FT_Done_Face on a face that was never opened.
            impl_->face = nullptr;
            throw rtl::Exception("cannot open the font file \"" + source.path + "\"");
        }
    }
    FT_Face face = impl_->face;
    // Bitmap-only faces are rejected, because everything below scales outlines.
    if (!FT_IS_SCALABLE(face))
        throw rtl::Exception("the font file \"" + source.path + "\" has no outlines");

    const double upem = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // The OS/2 win metrics are used when present; otherwise FreeType's ascender and descender,
    // with the descender negated because FreeType gives it as negative.
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    double winDescent = os2 && (os2->usWinAscent || os2->usWinDescent) ? os2->usWinDescent : -face->descender;

    // Ascent and descent are each rounded to the nearest pixel: the 8-point dialog face
    // (height -11) gets its classic 13-pixel cell.
    const auto ascentOf = [&](int e) { return RoundToInt(winAscent * e / upem); };
    const auto descentOf = [&](int e) { return RoundToInt(winDescent * e / upem); };
    const auto cellOf = [&](int e) { return ascentOf(e) + descentOf(e); };
    // Negative heights give the em (character height), positive ones the cell height: the
    // largest em whose cell is no higher.
    int em = 0;
    if (request.lfHeight < 0) {
        // A negative lfHeight is the em itself: -11 gives an 11-pixel em.
        em = static_cast<int>(std::clamp<int64_t>(-static_cast<int64_t>(request.lfHeight), 1, kMaxEm));
    } else {
        // A positive height is a cell, and 0 means 16. The first guess scales the cell by the em
        // share of ascent plus descent; the two loops then correct it against the per-part
        // rounding, ending at the largest em whose rounded cell still fits.
        const int cell = std::min(request.lfHeight > 0 ? request.lfHeight : kDefaultCellHeight, 4 * kMaxEm);
        em = std::clamp(static_cast<int>(cell * upem / (winAscent + winDescent)), 1, kMaxEm);
        while (em > 1 && cellOf(em) > cell)
            --em;
        while (em < kMaxEm && cellOf(em + 1) <= cell)
            ++em;
    }
    emPixels_ = em;

    double averageUnits = WeightedAverageUnits(face);
    // Falls back to the OS/2 average width, then to half an em, when a weighted letter is missing.
    if (averageUnits <= 0)
        averageUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    double xEm = em;
    // A width request picks a horizontal em that makes the average width match. Example: lfWidth
    // 6, an average of 1000 units and a 2048-unit em give a horizontal em of about 12.3 pixels.
    if (request.lfWidth != 0)
        xEm = std::clamp(
            std::abs(static_cast<double>(request.lfWidth)) * upem / averageUnits, 1.0, double(kMaxEm));
    // At 72 dpi a 26.6 size maps straight to pixels, so em * 64 means em pixels.
    if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(xEm * 64)), em * 64, 72, 72) != 0)
        throw rtl::Exception("cannot size the font \"" + source.path + "\"");

    antialiased_ = request.lfQuality != win::NONANTIALIASED_QUALITY;
    // Embedded bitmaps are always skipped. Anti-aliased faces use light hinting; the others use
    // monochrome hinting and rendering.
    impl_->loadFlags = FT_LOAD_NO_BITMAP | (antialiased_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
    impl_->renderMode = antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;

    const bool bold = source.syntheticBold;
    if (bold) {
        // Synthetic bold widens strokes by a 24th of the em, at least half a pixel. Example: an
        // 11-pixel em gives 29, raised to 32; a 48-pixel em gives 128, two pixels.
        impl_->embolden = std::max<FT_Pos>(32, em * 64 / 24);
    } else if (request.lfWeight >= win::FW_SEMIBOLD) {
        const double stem = StemShareOfL(face);
        // Only faces whose stem is thinner than kThinBoldStemShare are thickened. Example: a stem
        // share of 0.10 at em 11 gives (0.16 - 0.10) * 11 * 64 ≈ 42.
        if (stem > 0 && stem < kThinBoldStemShare) {
            impl_->embolden = std::max<FT_Pos>(32, std::lround((kBoldStemShare - stem) * em * 64));
            impl_->keepAdvances = true;
        }
    }
    double xx = 1, xy = 0, yx = 0, yy = 1;
    if (source.syntheticItalic)
        xy = 0.2;
    // Escapement is in tenths of a degree, so 900 is a quarter turn; whole turns leave the matrix
    // untouched.
    if (request.lfEscapement % 3600 != 0) {
        const double angle = request.lfEscapement / 10.0 * std::numbers::pi / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        // Rotation after the slant.
        const double nxx = c * xx - s * yx, nxy = c * xy - s * yy;
        const double nyx = s * xx + c * yx, nyy = s * xy + c * yy;
        xx = nxx, xy = nxy, yx = nyx, yy = nyy;
    }
    // With an identity matrix, Load skips FT_Outline_Transform.
    impl_->transformed = xx != 1 || xy != 0 || yx != 0 || yy != 1;
    impl_->transform = { ToFixed(xx), ToFixed(xy), ToFixed(yx), ToFixed(yy) };

    const double yScale = em / upem;
    const double xScale = xEm / upem;
    win::TEXTMETRIC& tm = metrics_;
    tm.tmAscent = ascentOf(em);
    tm.tmDescent = descentOf(em);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // Internal leading is whatever the cell adds above the em, never negative.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    if (hhea) {
        // External leading is the hhea line gap, less any room the win metrics already add beyond
        // the hhea ascender and descender, scaled to pixels and floored at 0.
        const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max(0, RoundToInt(gap * yScale));
    }
    tm.tmAveCharWidth = std::max(1, RoundToInt(averageUnits * xScale));
    // Synthetic bold adds a pixel here, matching the pixel Load adds to each advance.
    tm.tmMaxCharWidth = std::max(1, CeilToInt(face->max_advance_width * xScale)) + (bold ? 1 : 0);
    tm.tmWeight = request.lfWeight != 0 ? request.lfWeight : win::FW_NORMAL;
    tm.tmItalic = request.lfItalic ? 1 : 0;
    tm.tmUnderlined = request.lfUnderline ? 1 : 0;
    tm.tmStruckOut = request.lfStrikeOut ? 1 : 0;
    FT_UInt gi = 0;
    tm.tmFirstChar = static_cast<win::DWORD>(FT_Get_First_Char(face, &gi));
    tm.tmLastChar = tm.tmFirstChar;
    // FreeType walks the charmap in ascending code order, so the last code visited is the highest.
    // A face with no mapped codes reports 0 for both.
    for (FT_ULong c = tm.tmFirstChar; gi != 0; c = FT_Get_Next_Char(face, c, &gi))
        tm.tmLastChar = static_cast<win::DWORD>(c);
    // '?' is the default character when the face maps it; otherwise the first mapped code is used.
    tm.tmDefaultChar = FT_Get_Char_Index(face, '?') ? '?' : tm.tmFirstChar;
    tm.tmBreakChar = ' ';
    const bool fixedPitch = FT_IS_FIXED_WIDTH(face);
    const std::string family = face->family_name ? face->family_name : "";
    win::BYTE familyBits = win::FF_SWISS;
    if (fixedPitch)
        familyBits = win::FF_MODERN;
    else if (family.find("Serif") != std::string::npos && family.find("Sans") == std::string::npos)
        familyBits = win::FF_ROMAN;
    // In GDI, TMPF_FIXED_PITCH set means variable pitch, so it is added only when the face is not
    // fixed-width. A family name containing "Serif" but not "Sans" is classed as roman.
    tm.tmPitchAndFamily = static_cast<win::BYTE>(
        familyBits | win::TMPF_VECTOR | win::TMPF_TRUETYPE | (fixedPitch ? 0 : win::TMPF_FIXED_PITCH));
    // DEFAULT_CHARSET is reported as ANSI_CHARSET.
    tm.tmCharSet = request.lfCharSet == win::DEFAULT_CHARSET ? win::ANSI_CHARSET : request.lfCharSet;

    // Underline: FreeType gives the centre of the stroke; keep it inside the cell.
    const int uThick = std::max(1, RoundToInt(face->underline_thickness * yScale));
    int uTop = RoundToInt(-face->underline_position * yScale - uThick / 2.0);
    uTop = std::clamp(uTop, 1, std::max(1, tm.tmDescent - uThick));
    underline_ = { uTop, uThick };
    if (os2 && os2->yStrikeoutSize > 0) {
        // The OS/2 strikeout position is above the baseline, so it is negated into the same
        // downward-positive offsets the underline uses.
        strikeout_ = { -RoundToInt(os2->yStrikeoutPosition * yScale),
            std::max(1, RoundToInt(os2->yStrikeoutSize * yScale)) };
    } else {
        // Without OS/2 data, the strike sits a third of the ascent above the baseline, with the
        // underline's thickness.
        strikeout_ = { -std::max(1, tm.tmAscent / 3), uThick };
    }
}

FontFace::~FontFace() = default;

GlyphCache::Entry& FontFace::Load(char32_t ch, bool render)
{
    GlyphCache::Entry* found = cache_.Find(ch);
    // An entry already cached is enough when only the advance is wanted, or when its bitmap
    // already exists.
    if (found && (!render || found->bitmap))
        return *found;
    GlyphCache::Entry& entry = cache_.Slot(ch);
    // Control characters (line breaks, tabs that nobody expanded) take no room and show
    // nothing, rather than the font's missing-glyph box.
    if (ch < 0x20 || ch == 0x7F) {
        entry.advance = 0;
        entry.bitmap = std::make_unique<GlyphBitmap>();
        return entry;
    }
    FT_Face face = impl_->face;
    const FT_UInt gi = FT_Get_Char_Index(face, ch);
    // A glyph that fails to load gets an empty bitmap, so later rendering calls find it done and
    // draw nothing.
    if (FT_Load_Glyph(face, gi, impl_->loadFlags) != 0) {
        entry.bitmap = std::make_unique<GlyphBitmap>();
        return entry;
    }
    FT_GlyphSlot slot = face->glyph;
    // The advance is set only on first sight, so rendering an entry measured earlier does not
    // recount it. Rounding is (26.6 + 32) >> 6: 400, which is 6.25 pixels, gives 6.
    if (!found) {
        entry.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (impl_->embolden && !impl_->keepAdvances ? 1 : 0);
    }
    if (!render)
        return entry;
    auto bitmap = std::make_unique<GlyphBitmap>();
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Emboldening comes before the transform, so the slant and rotation apply to the thickened
        // outline.
        if (impl_->embolden)
            FT_Outline_EmboldenXY(&slot->outline, impl_->embolden, 0);
        if (impl_->transformed)
            FT_Outline_Transform(&slot->outline, &impl_->transform);
    }
    if (FT_Render_Glyph(slot, impl_->renderMode) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        bitmap->left = slot->bitmap_left;
        // bitmap_top is measured upward from the baseline; the stored top points downward, like
        // the underline offsets.
        bitmap->top = -slot->bitmap_top;
        bitmap->width = static_cast<int>(bm.width);
        bitmap->height = static_cast<int>(bm.rows);
        bitmap->coverage.assign(static_cast<size_t>(bitmap->width) * bitmap->height, 0);
        for (int y = 0; y < bitmap->height; ++y) {
            // A negative pitch means FreeType stored the rows bottom-up, so row y is read from the
            // opposite end.
            const unsigned char* row = bm.pitch >= 0
                ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                : bm.buffer + static_cast<ptrdiff_t>(bm.rows - 1 - y) * -bm.pitch;
            uint8_t* out = bitmap->coverage.data() + static_cast<size_t>(y) * bitmap->width;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Monochrome rows pack eight pixels per byte, most significant bit first, and each
                // is expanded to full or zero coverage.
                for (int x = 0; x < bitmap->width; ++x)
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Pixel modes other than mono and gray leave the row at zero coverage.
                std::memcpy(out, row, static_cast<size_t>(bitmap->width));
            }
        }
    }
    entry.bitmap = std::move(bitmap);
    return entry;
}

int FontFace::Advance(char32_t ch)
{
    // Lock-free fast path for codes below the array size. The acquire load pairs with the release
    // store below, so a value seen here is fully written.
    if (ch < asciiAdvances_.size()) {
        if (const int known = asciiAdvances_[ch].load(std::memory_order_acquire); known != kUnknownAdvance)
            return known;
    }
    // Two threads can both miss and compute the advance, but both store the same value.
    std::lock_guard lock(mutex_);
    const int advance = Load(ch, false).advance;
    if (ch < asciiAdvances_.size())
        asciiAdvances_[ch].store(advance, std::memory_order_release);
    return advance;
}

const GlyphBitmap& FontFace::Glyph(char32_t ch)
{
    std::lock_guard lock(mutex_);
    return *Load(ch, true).bitmap;
}

void FontFace::Advances(std::u32string_view text, int extra, std::vector<int>& out)
{
    // Resized before the lock is taken. Each advance includes extra, so extra 1 widens every
    // character by one pixel.
    out.resize(text.size());
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = Load(text[i], false).advance + extra;
}

void FontFace::Glyphs(std::u32string_view text, std::vector<const GlyphBitmap*>& out)
{
    out.resize(text.size());
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = Load(text[i], true).bitmap.get();
}

bool FontFace::HasGlyph(char32_t ch)
{
    std::lock_guard lock(mutex_);
    // FreeType maps every unsupported code to glyph index 0, the missing glyph.
    return FT_Get_Char_Index(impl_->face, ch) != 0;
}

} // namespace gdi
