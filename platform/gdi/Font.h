#pragma once

// The font drawing object behind HFONT: the LOGFONT it was made from, realised into a face on
// first use.

#include "platform/gdi/FontFace.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/TextTypes.h"

#include <memory>

namespace gdi {

class DeviceContext;

class Font : public GdiObject {
public:
    explicit Font(const win::LOGFONT& logFont);

    win::DWORD Type() const override { return win::OBJ_FONT; }
    int Describe(int size, void* buffer) const override;

    const win::LOGFONT& LogFont() const { return logFont_; }
    // The realised face (a face that cannot be opened falls back to the dialog face); null
    // only when no font can be opened at all.
    const std::shared_ptr<FontFace>& Face() const;

private:
    win::LOGFONT logFont_;
    mutable std::shared_ptr<FontFace> face_;
};

// The LOGFONT of a stock font (SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ...).
win::LOGFONT StockLogFont(int stockIndex);
// The stock font objects, for the object table.
std::unique_ptr<GdiObject> MakeStockFont(int stockIndex);

// The face of the font selected into a DC (the system font when none is); null when no font
// can be opened at all, and the text calls then fail.
std::shared_ptr<FontFace> SelectedFace(DeviceContext& dc);

} // namespace gdi

namespace win {

HFONT CreateFontIndirect(const LOGFONT* logFont);
inline HFONT CreateFontIndirectA(const LOGFONT* logFont)
{
    return CreateFontIndirect(logFont);
}

} // namespace win
