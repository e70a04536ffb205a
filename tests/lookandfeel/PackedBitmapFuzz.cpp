// Feeds arbitrary bytes to the packed bitmap-data reader (it must answer the data, "not packed"
// or EReadError, never read out of range), and checks that packing the same bytes and unpacking
// them gives them back.
#include "lookandfeel/cxPackedBitmapData.h"

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    const std::span<const uint8_t> bytes(data, size);
    const std::vector<uint8_t> packets = lookandfeel::cxPackBytes(bytes);
    if (lookandfeel::cxUnpackBytes(packets) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
