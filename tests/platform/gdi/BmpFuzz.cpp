// Feeds arbitrary bytes to the BMP reader: it must answer a picture or a DibError, never read
// out of range.
#include "platform/gdi/BmpFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const gdi::BmpImage image = gdi::ReadBmp(data, size);
        // Touch every pixel so that a wrong size shows up under the sanitizers.
        volatile uint32_t sum = 0;
        for (int y = 0; y < image.pixels->Height(); ++y)
            for (int x = 0; x < image.pixels->Width(); ++x)
                sum = sum + image.pixels->At(x, y);
    } catch (const gdi::DibError&) {
    }
    return 0;
}
