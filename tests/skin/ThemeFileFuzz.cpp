// The theme-file reader over arbitrary bytes: it either refuses them with its one message or loads
// entries that all lie inside the input.
#include "skin/SUIThemeFile.h"

#include "platform/rtl/Exceptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    skin::TsuiThemeFileReader reader;
    try {
        reader.LoadFromBytes(std::span(data, size));
    } catch (const rtl::Exception& e) {
        if (e.Message() != skin::kInvalidThemeFile)
            std::abort();
        return 0;
    }
    const int entries = reader.FileCount() + reader.IntegerCount() + reader.BoolCount() + reader.StrCount();
    if (entries > skin::kThemeMaxEntries || static_cast<size_t>(entries) * skin::kThemeRecordSize > size)
        std::abort();
    return 0;
}
