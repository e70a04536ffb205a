// Feeds arbitrary bytes to the packed bitmap-data reader (it must answer the data, "not packed"
// or EReadError, never read out of range), and checks that packing the same bytes and unpacking
// them gives them back.
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxPackedBitmapData.h"

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Reaches the form-resource reader of the library's bitmaps.
struct TReadable : lookandfeel::TcxBitmap {
    static void Read(lookandfeel::TcxBitmap& b, rtl::TStream& s) { (b.*(&TReadable::ReadData))(s); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream stream;
    if (size)
        stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    try {
        std::vector<uint8_t> unpacked;
        if (!lookandfeel::cxReadPacked(stream, unpacked) && stream.Position() != 0)
            std::abort(); // not packed: the stream must be put back
    } catch (const rtl::EReadError&) {
    }
    stream.SetPosition(0);
    try {
        auto bitmap = vcl::MakeOwned<lookandfeel::TcxBitmap>();
        TReadable::Read(*bitmap, stream);
        volatile uint32_t sum = 0; // every pixel, so that a wrong size shows under the sanitizers
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                sum = sum + bitmap->ScanLine(y)[x];
    } catch (const rtl::Exception&) {
    }
    const std::span<const uint8_t> bytes(data, size);
    const std::vector<uint8_t> packets = lookandfeel::cxPackBytes(bytes);
    if (lookandfeel::cxUnpackBytes(packets) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
