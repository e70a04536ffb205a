// DrawText's layout on any text, format and rectangle: it must end, stay in range and answer
// consistent geometry.

#include "platform/gdi/DrawTextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

gdi::FontMeasurer& Measurer()
{
    static gdi::FontMeasurer measurer(gdi::FontFace::Open(
        gdi::FontSource {
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0, "", false, false },
        [] {
            win::LOGFONT lf;
            lf.lfHeight = -11;
            return lf;
        }()));
    return measurer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    uint32_t format = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::memcpy(&format, data, 4);
    std::memcpy(&width, data + 4, 2);
    std::memcpy(&height, data + 6, 2);
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    gdi::DrawTextOptions options;
    options.tabLength = format >> 28;
    options.rightToLeft = (format & 0x08000000) != 0;
    const win::RECT rect { 3, 5, 3 + width, 5 + height };
    const auto layout = gdi::LayoutDrawText(text, rect, format & 0x003FFFFF, Measurer(), options);
    // Only a single line placed at the bottom or centre of an upside-down rectangle answers a
    // negative height (its bottom lies above the rectangle's top).
    const bool placed = (format & win::DT_SINGLELINE) && (format & (win::DT_VCENTER | win::DT_BOTTOM));
    if ((layout.height < 0 && !placed) || layout.bounds.right < layout.bounds.left
        || layout.bounds.bottom < layout.bounds.top)
        std::abort();
    for (const auto& line : layout.lines) {
        if (line.width < 0)
            std::abort();
    }
    if (layout.modified && layout.modifiedText.find("...") == std::string::npos)
        std::abort();
    return 0;
}
