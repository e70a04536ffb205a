/*
 * Reads and writes BMP files, both from memory and on disk. ReadBmp checks the 14-byte file header
 * and passes the info header to ParseDibHeader. It then finds where the pixel rows start and
 * decodes them with DecodeDib into a new Surface. ReadBmpFile loads the whole file into a byte
 * vector and then calls ReadBmp. WriteBmp builds a bottom-up DibFormat, collects a colour table
 * for depths of 8 bits or less, encodes the rows with EncodeDib and puts a file header and a
 * 40-byte info header in front; WriteBmpFile writes those bytes to disk. Every failure throws
 * DibError.
 */
#include "platform/gdi/BmpFile.h"

#include "platform/gdi/LittleEndian.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace gdi {

namespace {

// Size of the BMP file header: the "BM" signature, the file size, a reserved field and the pixel
// offset.
constexpr size_t kFileHeader = 14;
// Upper limit of 1 GiB on files read from disk, checked before the read buffer is allocated.
constexpr size_t kMaxFile = size_t(1) << 30;

// Appends the low 16 bits, low byte first; any higher bits are dropped.
void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Little-endian in two halves, low half first, so 0x12345678 is written as 78 56 34 12.
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

} // namespace

BmpImage ReadBmp(const uint8_t* data, size_t size)
{
    // The data must cover the file header plus four more bytes before any header field is read.
    if (!data || size < kFileHeader + 4)
        throw DibError("Not a bitmap file: too short");
    if (data[0] != 'B' || data[1] != 'M')
        throw DibError("Not a bitmap file");
    // The pixel offset is stored in bytes 10 to 13 of the file header.
    const uint32_t offset = Read32(data + 10);
    size_t used = 0;
    const DibFormat f = ParseDibHeader(data + kFileHeader, size - kFileHeader, &used);
    // The pixel rows start at the file's offset (or right after the colour table when the
    // offset is 0, as some writers leave it).
    const size_t start = offset ? offset : kFileHeader + used;
    // Once start is known to lie between the end of the headers and the end of the data, size -
    // start below cannot wrap.
    if (start < kFileHeader + used || start > size)
        throw DibError("Bitmap pixel offset is out of the file");
    const size_t need = f.ImageBytes();
    // Written as size - start < need rather than start + need > size, so a huge ImageBytes value
    // cannot overflow the test.
    if (size - start < need)
        throw DibError("Bitmap pixel data is truncated");
    BmpImage image;
    image.pixels = std::make_unique<Surface>(f.width, f.height);
    image.bitCount = f.bitCount;
    DecodeDib(f, data + start, *image.pixels);
    // Only 32-bit pixels carry a fourth byte. The break leaves the row, and the outer loop's
    // condition then stops the scan at the first pixel whose top byte is non-zero.
    if (f.bitCount == 32) {
        for (int y = 0; y < f.height && !image.hasAlpha; ++y)
            for (int x = 0; x < f.width; ++x)
                if (image.pixels->At(x, y) >> 24) {
                    image.hasAlpha = true;
                    break;
                }
    }
    return image;
}

BmpImage ReadBmpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DibError("Cannot open \"" + path + "\"");
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg reports -1 on failure, so a negative length counts as unreadable and is rejected here.
    if (length < 0 || static_cast<uint64_t>(length) > kMaxFile)
        throw DibError("Bitmap file \"" + path + "\" is too large");
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        throw DibError("Cannot read \"" + path + "\"");
    return ReadBmp(bytes.data(), bytes.size());
}

std::vector<uint8_t> WriteBmp(const Surface& surface, int bitCount)
{
    DibFormat f;
    f.width = surface.Width();
    f.height = surface.Height();
    f.bitCount = bitCount;
    f.bottomUp = true;
    // The depth is checked before the size, so an unsupported depth is reported even when the
    // surface is also empty.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        throw DibError("Unsupported bitmap depth " + std::to_string(bitCount));
    if (f.width <= 0 || f.height <= 0)
        throw DibError("Bitmap size out of range");
    // Collects the distinct colours without their top byte and throws as soon as there are more
    // than 2^bitCount; at 8 bits, the 257th distinct colour throws.
    if (bitCount <= 8) {
        std::set<Pixel> colours;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                colours.insert(surface.At(x, y) & 0xFFFFFF);
                if (colours.size() > (size_t(1) << bitCount))
                    throw DibError("Too many colours for " + std::to_string(bitCount) + " bits per pixel");
            }
        // Keeps the black, white order when the picture uses only those two. Any other colour
        // replaces the table with the set's colours in ascending order, so a picture that is
        // entirely 0x0000FF gets the one-entry table {0x0000FF}.
        if (bitCount == 1 && colours.size() <= 2) {
            f.palette = { 0x000000, 0xFFFFFF }; // black and white first, as monochrome bitmaps have them
            for (Pixel c : colours)
                if (c != 0 && c != 0xFFFFFF)
                    f.palette = std::vector<Pixel>(colours.begin(), colours.end());
        } else {
            // std::set iterates in ascending order, so the colour table is sorted by value.
            f.palette.assign(colours.begin(), colours.end());
        }
    }
    const std::vector<uint8_t> rows = EncodeDib(surface, f);
    const uint32_t tableBytes = static_cast<uint32_t>(f.palette.size() * 4);
    // Pixel data follows the 14-byte file header, the 40-byte info header and 4 bytes per table
    // entry; 3 colours at 8 bits give 14 + 40 + 12 = 66.
    const uint32_t offset = static_cast<uint32_t>(kFileHeader + 40 + tableBytes);
    std::vector<uint8_t> out;
    out.reserve(offset + rows.size());
    out.push_back('B');
    out.push_back('M');
    // The file size field, followed by the four reserved bytes written as zero.
    Put32(out, offset + static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, offset);
    // Info header size 40, then width and height; a positive height marks the rows as bottom-up.
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(f.width));
    Put32(out, static_cast<uint32_t>(f.height));
    // One plane, then the depth and uncompressed BI_RGB.
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitCount));
    Put32(out, win::BI_RGB);
    Put32(out, static_cast<uint32_t>(rows.size()));
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    // Colours used equals the table length; "important colours" is 0.
    Put32(out, static_cast<uint32_t>(f.palette.size()));
    Put32(out, 0);
    for (Pixel c : f.palette)
        Put32(out, c & 0xFFFFFF);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

void WriteBmpFile(const Surface& surface, int bitCount, const std::string& path)
{
    const std::vector<uint8_t> bytes = WriteBmp(surface, bitCount);
    // trunc replaces any existing file rather than overwriting only its start.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out
        || !out.write(
            reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw DibError("Cannot write \"" + path + "\"");
}

} // namespace gdi
