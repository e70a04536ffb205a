/*
 * Parses icon and cursor files into frames. It checks the 6-byte header and the 16-byte directory
 * entries, then decodes each picture as PNG when it starts with the PNG signature, otherwise as a
 * DIB whose header height counts colour and mask rows together. Each frame ends with a
 * straight-alpha colour surface and a one-byte-per-pixel mask derived from whichever source
 * carries the shape. Cursors also take their hot spot from the directory. BestFrame then ranks
 * frames against a requested size.
 */
#include "platform/gdi/IcoFile.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/LittleEndian.h"
#include "platform/gdi/PngFile.h"

#include <cstring>
#include <limits>

namespace gdi {

namespace {

IconFrame ReadDibFrame(const uint8_t* data, size_t size)
{
    // The header gives the height of colour and mask rows together.
    if (size < 40)
        throw IcoError("Icon picture is truncated");
    // A copy, so the height field can be halved without writing to the caller's data.
    std::vector<uint8_t> header(data, data + size);
    // The header's height field sits at offset 8. A value of 64 means 32 colour rows plus 32 mask
    // rows; odd or non-positive values cannot be split and are rejected.
    const int32_t doubled = static_cast<int32_t>(Read32(data + 8));
    if (doubled <= 0 || doubled % 2 != 0)
        throw IcoError("Icon picture has a bad height");
    const int32_t height = doubled / 2;
    std::memcpy(header.data() + 8, &height, 4);
    size_t used = 0;
    DibFormat format;
    try {
        format = ParseDibHeader(header.data(), header.size(), &used);
    } catch (const DibError& e) {
        throw IcoError(std::string("Icon picture: ") + e.what());
    }
    const size_t colorBytes = format.ImageBytes();
    // Mask rows are padded to 32 bits: width 20 gives 4 bytes per row, and width 33 gives 8.
    const size_t maskStride = ((static_cast<size_t>(format.width) + 31) / 32) * 4;
    const size_t maskBytes = maskStride * static_cast<size_t>(format.height);
    if (used + colorBytes > size)
        throw IcoError("Icon picture is truncated");
    auto color = std::make_shared<Surface>(format.width, format.height);
    DecodeDib(format, data + used, *color);

    IconFrame frame;
    frame.mask.assign(static_cast<size_t>(format.width) * static_cast<size_t>(format.height), 0);
    // Some 32-bit icons leave the mask out: their alpha is the whole shape.
    if (used + colorBytes + maskBytes <= size) {
        const uint8_t* maskRows = data + used + colorBytes;
        for (int y = 0; y < format.height; ++y) {
            // Stored mask rows run bottom up, so top-down row y reads stored row height - 1 - y.
            const uint8_t* row = maskRows + static_cast<size_t>(format.height - 1 - y) * maskStride;
            for (int x = 0; x < format.width; ++x)
                frame.mask[static_cast<size_t>(y) * format.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    } else if (format.bitCount != 32) {
        throw IcoError("Icon picture is truncated");
    }
    // One non-zero alpha byte is enough to treat the alpha as the shape; the outer loop stops once
    // it is found.
    if (format.bitCount == 32)
        for (int y = 0; y < format.height && !frame.hasAlpha; ++y)
            for (int x = 0; x < format.width; ++x)
                if (color->At(x, y) >> 24) {
                    frame.hasAlpha = true;
                    break;
                }
    // Without usable alpha, the shape comes from the mask: mask 1 gives alpha 0 and mask 0 gives
    // 0xFF. A 32-bit picture with no mask and all-zero alpha comes out fully opaque, because the
    // mask was left at 0.
    if (!frame.hasAlpha)
        for (int y = 0; y < format.height; ++y)
            for (int x = 0; x < format.width; ++x)
                color->At(x, y) = (color->At(x, y) & 0x00FFFFFFu)
                    | (frame.mask[static_cast<size_t>(y) * format.width + x] ? 0u : 0xFF000000u);
    frame.color = std::move(color);
    return frame;
}

IconFrame ReadPngFrame(const uint8_t* data, size_t size)
{
    std::unique_ptr<Surface> pixels;
    try {
        pixels = DecodePng(data, size);
    } catch (const rtl::Exception& e) {
        throw IcoError(std::string("Icon picture: ") + e.what());
    }
    IconFrame frame;
    frame.hasAlpha = true;
    frame.mask.resize(static_cast<size_t>(pixels->Width()) * static_cast<size_t>(pixels->Height()));
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            frame.mask[static_cast<size_t>(y) * pixels->Width() + x] = (pixels->At(x, y) >> 24) == 0;
    frame.color = std::move(pixels);
    return frame;
}

} // namespace

std::vector<IconFrame> ReadIco(const uint8_t* data, size_t size)
{
    // The header must hold a reserved word of 0 and a type of 1 (icon) or 2 (cursor).
    if (size < 6 || Read16(data) != 0 || (Read16(data + 2) != 1 && Read16(data + 2) != 2))
        throw IcoError("Not an icon file");
    const bool cursor = Read16(data + 2) == 2;
    const size_t count = Read16(data + 4);
    if (count == 0)
        throw IcoError("Icon file holds no picture");
    // Three pictures need 6 + 3 × 16 = 54 bytes before any picture is read.
    if (6 + count * 16 > size)
        throw IcoError("Icon directory is truncated");
    std::vector<IconFrame> frames;
    frames.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + 6 + i * 16;
        const uint32_t bytes = Read32(entry + 8);
        const uint32_t offset = Read32(entry + 12);
        // Written as bytes > size - offset so that the sum cannot wrap. At least 8 bytes are
        // required so the signature comparison stays inside the picture.
        if (offset > size || bytes > size - offset || bytes < 8)
            throw IcoError("Icon picture " + std::to_string(i + 1) + " lies outside the file");
        static constexpr uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        IconFrame frame = std::memcmp(data + offset, kPngSignature, 8) == 0 ? ReadPngFrame(data + offset, bytes)
                                                                           : ReadDibFrame(data + offset, bytes);
        if (cursor)
            frame.hotSpot = { static_cast<win::LONG>(Read16(entry + 4)), static_cast<win::LONG>(Read16(entry + 6)) };
        frames.push_back(std::move(frame));
    }
    return frames;
}

size_t BestFrame(const std::vector<IconFrame>& frames, int cx, int cy)
{
    size_t best = 0;
    long bestScore = std::numeric_limits<long>::max();
    for (size_t i = 0; i < frames.size(); ++i) {
        const int w = frames[i].color->Width();
        const int h = frames[i].color->Height();
        long score;
        // Exact sizes score 0, larger frames 1 plus their excess, and smaller ones 1000000 plus
        // their shortfall. The score is then doubled, and frames without alpha add 1, so alpha
        // only breaks ties. For a 32 × 32 request, a 48 × 48 frame with alpha scores 66, and a 16
        // × 16 frame scores 2000064 or 2000065.
        if (w == cx && h == cy)
            score = 0;
        else if (w >= cx && h >= cy)
            score = 1 + (w - cx) + (h - cy); // shrinking loses less than growing
        else
            score = 1000000L + (cx - w) + (cy - h);
        score = score * 2 + (frames[i].hasAlpha ? 0 : 1);
        // A strict comparison keeps the earliest of equal scores, and an empty list answers 0.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

} // namespace gdi
