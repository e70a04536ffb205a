/*
 * Compares a rendered surface with a golden PNG. ReadPng opens the file and hands it to Decode,
 * which uses libpng to turn the file into tightly packed 8-bit RGB rows. MatchesGolden packs the
 * surface's pixels the same way, checks the sizes, then compares FNV-1a hashes of both byte arrays
 * and scans for the first differing pixel only when the hashes differ. With TAV_UPDATE_GOLDEN set
 * to exactly "1" the surface is written as the new golden file instead. On a size or content
 * mismatch the actual picture is also saved in the working directory.
 */
#include "tests/support/golden/Golden.h"

#include "platform/gdi/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace golden {

namespace {

// The decoded golden picture: rgb holds width * height * 3 bytes, row after row, red first in each
// pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Only plain data in this frame: libpng leaves it by longjmp on a damaged file.
bool Decode(FILE* f, Picture* out, std::vector<uint8_t>* buffer)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp also returns nonzero later, when libpng longjmps back on an error from any png call
    // below; that branch frees both structs and reports failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Palette and low-bit grey are expanded to 8 bits, 16-bit channels are cut to 8, alpha is
    // dropped and grey is copied to three channels, so an accepted picture has three bytes per
    // pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Applies the transforms to info, so the row size read next describes the transformed rows.
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The width test runs first, so w * 3 is only computed for w up to 16384 and cannot overflow;
    // the row-size test rejects any layout the transforms left at other than three bytes per
    // pixel.
    if (w > 16384 || h > 16384 || png_get_rowbytes(png, info) != w * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // buffer belongs to ReadPng's frame, so a longjmp out of png_read_row leaves no C++ object in
    // this frame to destroy.
    buffer->resize(static_cast<size_t>(w) * h * 3);
    for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, buffer->data() + static_cast<size_t>(y) * w * 3, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    return true;
}

bool ReadPng(const std::string& path, Picture* out)
{
    // fclose runs on every return path, including a failed decode.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f)
        return false;
    std::vector<uint8_t> buffer;
    if (!Decode(f.get(), out, &buffer))
        return false;
    // out->rgb is only filled once decoding has fully succeeded.
    out->rgb = std::move(buffer);
    return true;
}

// FNV-1a over 64 bits: each byte is XORed in, then multiplied by the FNV prime. Passing the
// previous result as h continues one hash across calls.
uint64_t Fnv(const uint8_t* data, size_t n, uint64_t h = 1469598103934665603ull)
{
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v)
{
    // Sixteen hex digits plus the terminator fit in 20 bytes.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

} // namespace

// Hashes the pixels three bytes at a time, chained through h, which gives the same value as one
// Fnv call over the packed RGB array that MatchesGolden builds. Red is taken from bits 16 to 23,
// green from 8 to 15, blue from 0 to 7, and the top byte is dropped.
uint64_t Checksum(const gdi::Surface& surface)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const gdi::Pixel p = surface.At(x, y);
            const uint8_t rgb[3]
                = { static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p) };
            h = Fnv(rgb, 3, h);
        }
    return h;
}

::testing::AssertionResult MatchesGolden(const gdi::Surface& surface, const std::string& name)
{
    const std::string path = std::string(TAV_GOLDEN_DIR) + "/" + name + ".png";
    const char* update = std::getenv("TAV_UPDATE_GOLDEN");
    // Only the exact string "1" updates; any other value, "true" included, compares.
    if (update && std::string(update) == "1") {
        // Names with slashes, such as "gdi/edges", need their subdirectory.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        gdi::WritePng(surface, path);
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    Picture expected;
    if (!ReadPng(path, &expected))
        return ::testing::AssertionFailure()
            << "no readable golden file " << path << " (run scripts/update-golden to create it)";
    std::vector<uint8_t> actual;
    actual.reserve(static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.Height()) * 3);
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const gdi::Pixel p = surface.At(x, y);
            actual.push_back(static_cast<uint8_t>(p >> 16));
            actual.push_back(static_cast<uint8_t>(p >> 8));
            actual.push_back(static_cast<uint8_t>(p));
        }
    const uint64_t want = Fnv(expected.rgb.data(), expected.rgb.size());
    const uint64_t got = Fnv(actual.data(), actual.size());
    std::ostringstream why;
    if (expected.width != surface.Width() || expected.height != surface.Height()) {
        why << name << ": size " << surface.Width() << "x" << surface.Height() << ", golden "
            << expected.width << "x" << expected.height;
    } else if (want != got) {
        // This only runs when the sizes match, so expected.rgb has as many bytes as actual. For
        // example, with width 10, i = 36 is pixel 12, which is reported as (2,1).
        for (size_t i = 0; i < actual.size(); i += 3) {
            if (actual[i] != expected.rgb[i] || actual[i + 1] != expected.rgb[i + 1]
                || actual[i + 2] != expected.rgb[i + 2]) {
                const int x = static_cast<int>((i / 3) % static_cast<size_t>(surface.Width()));
                const int y = static_cast<int>((i / 3) / static_cast<size_t>(surface.Width()));
                char buf[96];
                std::snprintf(buf, sizeof buf,
                    "first difference at (%d,%d): #%02x%02x%02x, golden #%02x%02x%02x", x, y, actual[i],
                    actual[i + 1], actual[i + 2], expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2]);
                why << name << ": checksum " << Hex(got) << ", golden " << Hex(want) << "; " << buf;
                break;
            }
        }
    } else {
        // Only a match returns here; both mismatch branches fall through and save the picture.
        return ::testing::AssertionSuccess() << name << " checksum " << Hex(got);
    }
    // Leave the actual picture next to the test for inspection.
    std::string saved = name;
    // "gdi/edges" becomes "gdi_edges.actual.png" in the working directory.
    for (char& c : saved)
        if (c == '/')
            c = '_';
    saved += ".actual.png";
    // A failed write is ignored, so the failure is still reported, just without the picture's
    // path.
    try {
        gdi::WritePng(surface, saved);
        why << " (actual picture: " << std::filesystem::absolute(saved).string() << ")";
    } catch (const std::exception&) {
    }
    return ::testing::AssertionFailure() << why.str();
}

} // namespace golden
