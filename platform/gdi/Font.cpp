/*
 * The font object behind HFONT. It keeps a copy of the caller's LOGFONT and realises it into a
 * FontFace only on the first call to Face, caching the result in a mutable member. Stock fonts are
 * built from fixed LOGFONT descriptions. SelectedFace resolves the font selected into a DC and
 * falls back to the stock system font's face.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/rtl/Exceptions.h"
#include "platform/base/Kernel.h"

#include <cstring>

namespace gdi {

namespace {

// A negative height asks for an em height and a positive one for a cell height; the stock fonts
// below use both kinds.
win::LOGFONT MakeLogFont(int height, win::LONG weight, const char* face, win::BYTE pitchAndFamily = 0)
{
    win::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = win::ANSI_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

} // namespace

Font::Font(const win::LOGFONT& logFont)
    : logFont_(logFont)
{
    // The face name is a C string of at most 31 bytes.
    logFont_.lfFaceName[sizeof logFont_.lfFaceName - 1] = '\0';
}

int Font::Describe(int size, void* buffer) const
{
    return DescribeRecord(&logFont_, static_cast<int>(sizeof logFont_), size, buffer);
}

const std::shared_ptr<FontFace>& Font::Face() const
{
    // If the fallback also fails, face_ stays empty, so every later call tries to realise the face
    // again.
    if (!face_) {
        try {
            face_ = FontFace::Realize(logFont_);
        } catch (const rtl::Exception&) {
            // A broken or vanished font file must not take the drawing down with it: the
            // dialog face stands in; with no usable font at all the face stays empty.
            try {
                win::LOGFONT fallback = StockLogFont(win::DEFAULT_GUI_FONT);
                // The fallback keeps the requested height, so text drawn with it stays close to
                // the size that was asked for.
                fallback.lfHeight = logFont_.lfHeight;
                face_ = FontFace::Realize(fallback);
            } catch (const rtl::Exception&) {
                face_.reset();
            }
        }
    }
    return face_;
}

win::LOGFONT StockLogFont(int stockIndex)
{
    // Several fixed-pitch stock indexes share one description, and any unknown index gets the
    // system font's description.
    switch (stockIndex) {
    case win::DEFAULT_GUI_FONT:
        return MakeLogFont(-11, win::FW_NORMAL, "MS Shell Dlg");
    case win::ANSI_VAR_FONT:
        return MakeLogFont(-11, win::FW_NORMAL, "MS Sans Serif", win::VARIABLE_PITCH | win::FF_SWISS);
    case win::ANSI_FIXED_FONT:
    case win::OEM_FIXED_FONT:
    case win::SYSTEM_FIXED_FONT:
        return MakeLogFont(-13, win::FW_NORMAL, "Courier New", win::FIXED_PITCH | win::FF_MODERN);
    case win::SYSTEM_FONT:
    case win::DEVICE_DEFAULT_FONT:
    default:
        return MakeLogFont(16, win::FW_BOLD, "System", win::VARIABLE_PITCH | win::FF_SWISS);
    }
}

std::unique_ptr<GdiObject> MakeStockFont(int stockIndex)
{
    // Only the listed stock indexes produce a font object; any other index yields null.
    switch (stockIndex) {
    case win::DEFAULT_GUI_FONT:
    case win::ANSI_VAR_FONT:
    case win::ANSI_FIXED_FONT:
    case win::OEM_FIXED_FONT:
    case win::SYSTEM_FIXED_FONT:
    case win::SYSTEM_FONT:
    case win::DEVICE_DEFAULT_FONT:
        return std::make_unique<Font>(StockLogFont(stockIndex));
    default:
        return nullptr;
    }
}

std::shared_ptr<FontFace> SelectedFace(DeviceContext& dc)
{
    // A selected font whose face cannot be realised falls through to the system font as well.
    if (auto* font = ObjectTable::FindAs<Font>(win::HGDIOBJ(dc.State().font)); font && font->Face())
        return font->Face();
    if (auto* stock = ObjectTable::FindAs<Font>(win::GetStockObject(win::SYSTEM_FONT)))
        return stock->Face();
    return nullptr;
}

} // namespace gdi

namespace win {

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // The Font keeps its own copy of the LOGFONT, so the caller's struct need not outlive this
    // call.
    return HFONT(gdi::ObjectTable::Add(std::make_unique<gdi::Font>(*logFont)));
}

} // namespace win
