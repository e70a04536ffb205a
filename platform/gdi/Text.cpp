/*
 * Implements the text metric and text output calls on a device context. Each call resolves the
 * handle, sets the last error when the handle or the selected face is missing, decodes the
 * byte-counted UTF-8 prefix into code points and gets per-character advances from the face.
 * ExtTextOut then places the reference point by the DC's alignment, optionally fills or clips to a
 * rectangle, and hands glyphs and bands to a TextPainter. With TA_UPDATECP it finally moves the
 * DC's current position.
 */
#include "platform/gdi/Text.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextRender.h"
#include "platform/gdi/TextUtf8.h"
#include "platform/base/Kernel.h"

#include <cmath>
#include <vector>

namespace win {

namespace {

gdi::DeviceContext* FindDc(HDC dc)
{
    // An unknown handle yields null and sets ERROR_INVALID_HANDLE.
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d)
        SetLastError(ERROR_INVALID_HANDLE);
    return d;
}

std::shared_ptr<gdi::FontFace> FaceOf(gdi::DeviceContext& d)
{
    // A DC without a usable face yields null and sets ERROR_GEN_FAILURE.
    auto face = gdi::SelectedFace(d);
    if (!face)
        SetLastError(ERROR_GEN_FAILURE);
    return face;
}

} // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    gdi::DeviceContext* d = FindDc(dc);
    if (!d || !metrics)
        return FALSE;
    const auto face = FaceOf(*d);
    if (!face)
        return FALSE;
    *metrics = face->Metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, std::string_view text, int count, SIZE* size)
{
    return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPoint(
    HDC dc, std::string_view text, int count, int maxExtent, int* fit, int* partialExtents, SIZE* size)
{
    gdi::DeviceContext* d = FindDc(dc);
    if (!d || !size)
        return FALSE;
    const auto face = FaceOf(*d);
    if (!face)
        return FALSE;
    // count limits the bytes taken before decoding; advances then come one per decoded character.
    const std::u32string chars = gdi::DecodeUtf8(gdi::TextPrefix(text, count));
    const int extra = d->State().charExtra;
    std::vector<int> advances;
    face->Advances(chars, extra, advances);
    int x = 0;
    int fitting = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        x += advances[i];
        if (partialExtents)
            partialExtents[i] = x;
        // fitting grows only while every earlier character also fitted, so it counts a leading
        // run. With advances 5, 5, 5 and maxExtent 12, x is 5, 10, 15 and fitting ends at 2.
        if (x <= maxExtent && fitting == static_cast<int>(i))
            ++fitting;
    }
    if (fit)
        *fit = fitting;
    *size = { x, face->Metrics().tmHeight };
    return TRUE;
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths)
{
    gdi::DeviceContext* d = FindDc(dc);
    // widths must have room for last - first + 1 entries.
    if (!d || !widths || last < first || last > 0x10FFFF) {
        // A bad handle already set its own error in FindDc, so the parameter error is set only
        // when the DC was found.
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto face = FaceOf(*d);
    if (!face)
        return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = face->Advance(static_cast<char32_t>(c));
    return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text, int count,
    const INT* spacing)
{
    gdi::DeviceContext* d = FindDc(dc);
    if (!d)
        return FALSE;
    gdi::DcState& state = d->State();
    const auto face = FaceOf(*d);
    if (!face)
        return FALSE;
    const std::u32string chars = gdi::DecodeUtf8(gdi::TextPrefix(text, count));
    std::vector<int> advances;
    // spacing must hold one entry per decoded character.
    if (spacing)
        advances.assign(spacing, spacing + chars.size());
    else
        face->Advances(chars, state.charExtra, advances);
    long width = 0;
    for (int a : advances)
        width += a;

    const UINT align = state.textAlign;
    POINT reference { x, y };
    // With TA_UPDATECP the DC's current position replaces the x and y arguments.
    if (align & TA_UPDATECP)
        reference = state.currentPos;

    gdi::Region clip = d->EffectiveClip();
    if (rect) {
        // The rectangle is normalised before being mapped into surface coordinates.
        const RECT r = d->LogicalToSurface(gdi::NormalizedRect(*rect));
        if (options & ETO_OPAQUE) {
            gdi::Canvas canvas(*d);
            canvas.Rect(r, gdi::SolidInk(*d, state.bkColor));
        }
        if (options & ETO_CLIPPED)
            clip.Intersect(r);
    }

    gdi::TextPainter painter(*d, *face, clip);
    const win::TEXTMETRIC& tm = face->Metrics();
    double along = 0;
    // Centring is tested as a whole mask before TA_RIGHT. Integer halving keeps whole pixels:
    // width 7 moves back 3.
    if ((align & TA_CENTER) == TA_CENTER)
        along
            = -static_cast<double>(width / 2); // NOLINT(bugprone-integer-division): whole pixels, as the cell
    else if (align & TA_RIGHT)
        along = -static_cast<double>(width);
    // With top alignment the baseline sits tmAscent below the reference; baseline alignment puts
    // it on the reference; bottom alignment puts it tmDescent above.
    double across = tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (align & TA_BOTTOM)
        across = -tm.tmDescent;
    const POINT s = d->LogicalToSurface(reference);
    // The origin is the surface point plus along·U plus across·V. With no escapement,
    // right-aligned text 40 wide at (100,50) with ascent 12 starts at (60,62).
    const double ox = std::round(s.x + painter.Ux() * along + painter.Vx() * across);
    const double oy = std::round(s.y + painter.Uy() * along + painter.Vy() * across);

    const int length = static_cast<int>(width);
    // The background band is skipped when ETO_OPAQUE has already filled the rectangle.
    if (state.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        painter.Band(ox, oy, 0, length, -tm.tmAscent, tm.tmHeight, gdi::DevicePixel(*d, state.bkColor));
    const gdi::Pixel ink = gdi::DevicePixel(*d, state.textColor);
    painter.Glyphs(ox, oy, chars, advances.data(), ink);
    const auto& request = face->Request();
    if (request.lfUnderline)
        painter.Band(ox, oy, 0, length, face->Underline().offset, face->Underline().thickness, ink);
    if (request.lfStrikeOut)
        painter.Band(ox, oy, 0, length, face->Strikeout().offset, face->Strikeout().thickness, ink);

    if (align & TA_UPDATECP) {
        // The current position moves to the end the text grew towards.
        double move = 0;
        // Centred text leaves the current position where it was; right-aligned text moves it
        // backwards.
        if ((align & TA_CENTER) != TA_CENTER)
            move = (align & TA_RIGHT) ? -static_cast<double>(width) : static_cast<double>(width);
        state.currentPos.x += static_cast<LONG>(std::lround(painter.Ux() * move));
        state.currentPos.y += static_cast<LONG>(std::lround(painter.Uy() * move));
    }
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, std::string_view text, int count)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

} // namespace win
