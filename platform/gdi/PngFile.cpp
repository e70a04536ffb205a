/*
 * Converts between Surface pixels and PNG bytes with libpng. EncodePng unpacks each pixel into
 * 8-bit RGB or RGBA rows and passes them to Encode, which drives libpng's write calls while Append
 * gathers the output into a vector. WritePng encodes first and then writes the bytes to a file.
 * DecodePng uses libpng's simplified read calls to fill a new BGRA Surface.
 */
#include "platform/gdi/PngFile.h"

#include "platform/rtl/Exceptions.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace gdi {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the output vector that Encode installs with png_set_write_fn, so each
    // chunk libpng emits is appended in order.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void Flush(png_structp) { }

// Only plain data lives in this frame: libpng leaves it by longjmp on failure.
bool Encode(std::vector<uint8_t>* out, png_bytep* rows, png_uint_32 width, png_uint_32 height, bool withAlpha)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // On any libpng error, control comes back here with setjmp returning nonzero, and the structs
    // are freed before failure is reported. A null info struct takes the same path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> EncodePng(const Surface& surface, bool withAlpha)
{
    const size_t channels = withAlpha ? 4 : 3;
    // A surface with zero width or height still gives a valid 1 by 1 image. Its pixel keeps the
    // zero fill, which is black and, with alpha, fully transparent.
    const size_t width = static_cast<size_t>(std::max(1, surface.Width()));
    const size_t height = static_cast<size_t>(std::max(1, surface.Height()));
    std::vector<uint8_t> image(width * height * channels, 0);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) {
        rows[y] = image.data() + y * width * channels;
        // Rows past the surface height exist only in that padded case, and they keep their zeros.
        if (y >= static_cast<size_t>(surface.Height()))
            continue;
        for (int x = 0; x < surface.Width(); ++x) {
            const Pixel p = surface.At(x, static_cast<int>(y));
            uint8_t* o = rows[y] + static_cast<size_t>(x) * channels;
            // Pixels hold blue in the low byte, then green, red and alpha. So 0x80FF8000 is
            // written as R 0xFF, G 0x80, B 0x00 and, with alpha, A 0x80.
            o[0] = static_cast<uint8_t>(p >> 16);
            o[1] = static_cast<uint8_t>(p >> 8);
            o[2] = static_cast<uint8_t>(p);
            if (withAlpha)
                o[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    std::vector<uint8_t> out;
    if (!Encode(
            &out, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), withAlpha))
        throw rtl::Exception("PNG encoding failed");
    return out;
}

void WritePng(const Surface& surface, const std::string& path, bool withAlpha)
{
    const std::vector<uint8_t> bytes = EncodePng(surface, withAlpha);
    // The deleter closes the file on every exit, including the throw below. A short write counts
    // as a failure.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw rtl::Exception("Cannot write \"" + path + "\"");
}

} // namespace gdi

namespace gdi {

std::unique_ptr<Surface> DecodePng(const uint8_t* data, size_t size)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        throw rtl::Exception(std::string("Bad PNG picture: ") + image.message);
    // The format is set after the header is read and before finish_read, so libpng converts any
    // input colour type to BGRA.
    image.format = PNG_FORMAT_BGRA;
    // Pictures larger than any icon or screen are refused before their rows are allocated.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        throw rtl::Exception("Bad PNG picture: unsupported size");
    }
    auto surface = std::make_unique<Surface>(static_cast<int>(image.width), static_cast<int>(image.height));
    // libpng writes rows straight into the surface, starting at row 0 and stepping by its pitch in
    // bytes.
    if (!png_image_finish_read(&image, nullptr, surface->Row(0), static_cast<png_int_32>(surface->PitchBytes()), nullptr))
        throw rtl::Exception(std::string("Bad PNG picture: ") + image.message);
    return surface;
}

} // namespace gdi
