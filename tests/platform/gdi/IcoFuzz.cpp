// Feeds arbitrary bytes to the icon-file reader: it must answer pictures or an IcoError, never
// read out of range; every picture it answers has a mask for each pixel.
#include "platform/gdi/IcoFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::vector<gdi::IconFrame> frames = gdi::ReadIco(data, size);
        for (const gdi::IconFrame& f : frames) {
            const size_t pixels = static_cast<size_t>(f.color->Width()) * static_cast<size_t>(f.color->Height());
            if (f.mask.size() != pixels)
                std::abort();
            volatile uint32_t sum = 0;
            for (int y = 0; y < f.color->Height(); ++y)
                for (int x = 0; x < f.color->Width(); ++x)
                    sum = sum + f.color->At(x, y);
        }
        (void)gdi::BestFrame(frames, 16, 16);
    } catch (const gdi::IcoError&) {
    }
    return 0;
}
