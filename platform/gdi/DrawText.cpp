/*
 * Every DrawText and DrawTextEx overload funnels into Draw. Draw resolves the device context and
 * its selected face, and lays the text out through LayoutDrawText with a FontMeasurer. It then
 * paints each run through a TextPainter, clipped to the context's clip and, unless DT_NOCLIP, to
 * the text rectangle. DT_CALCRECT returns right after layout, so nothing is painted. The
 * DT_MODIFYSTRING overloads lay out a copy of the caller's string, which Draw then rewrites.
 */
#include "platform/gdi/DrawText.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawTextLayout.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextRender.h"
#include "platform/gdi/TextUtf8.h"
#include "platform/base/Kernel.h"

#include <cmath>
#include <vector>

namespace win {

namespace {

// Answers 0 on failure and sets the last error: ERROR_INVALID_HANDLE for an unknown dc,
// ERROR_INVALID_PARAMETER for a null rect, and ERROR_GEN_FAILURE when no face is selected.
int Draw(HDC dc, std::string_view text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
    std::string* modify)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d || !rect) {
        SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    const auto face = gdi::SelectedFace(*d);
    if (!face) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    gdi::DcState& state = d->State();
    gdi::FontMeasurer measurer(face, state.charExtra);
    gdi::DrawTextOptions options;
    const BYTE charset = face->Metrics().tmCharSet;
    // Only the font's charset decides this, so DT_RTLREADING reorders lines only for Hebrew and
    // Arabic fonts.
    options.rightToLeft = charset == HEBREW_CHARSET || charset == ARABIC_CHARSET;
    if (params) {
        options.tabLength = params->iTabLength;
        options.leftMargin = params->iLeftMargin;
        options.rightMargin = params->iRightMargin;
    }
    const std::string_view shown = gdi::TextPrefix(text, count);
    gdi::DrawTextLayout layout = gdi::LayoutDrawText(shown, *rect, format, measurer, options);
    if (params)
        params->uiLengthDrawn = layout.charactersProcessed;
    if (modify && (format & DT_MODIFYSTRING) && layout.modified)
        *modify = layout.modifiedText + std::string(std::string_view(*modify).substr(shown.size()));
    if (format & DT_CALCRECT) {
        *rect = layout.bounds;
        return layout.height;
    }

    gdi::Region clip = d->EffectiveClip();
    if (layout.clip)
        clip.Intersect(d->LogicalToSurface(gdi::NormalizedRect(layout.clipRect)));
    gdi::TextPainter painter(*d, *face, clip);
    const TEXTMETRIC& tm = face->Metrics();
    const gdi::Pixel ink = gdi::DevicePixel(*d, state.textColor);
    const gdi::Pixel paper = gdi::DevicePixel(*d, state.bkColor);
    const auto& request = face->Request();
    const int dx = d->SurfaceDx();
    const int dy = d->SurfaceDy();
    std::vector<int> advances;
    for (const gdi::DrawTextLine& line : layout.lines) {
        // Each line's top-left is its reference point; a turned font runs from there.
        const double lx = line.x + dx + painter.Vx() * tm.tmAscent;
        const double ly = line.y + dy + painter.Vy() * tm.tmAscent;
        for (const gdi::DrawTextRun& run : line.runs) {
            // run.x is a distance along the text direction, so a turned font moves both
            // coordinates; each run's origin is rounded to whole pixels on its own.
            const double ox = std::round(lx + painter.Ux() * run.x);
            const double oy = std::round(ly + painter.Uy() * run.x);
            face->Advances(run.text, state.charExtra, advances);
            int width = 0;
            for (int a : advances)
                width += a;
            if (!layout.drawGlyphs)
                continue;
            if (state.bkMode == OPAQUE)
                painter.Band(ox, oy, 0, width, -tm.tmAscent, tm.tmHeight, paper);
            painter.Glyphs(ox, oy, run.text, advances.data(), ink);
            if (request.lfUnderline)
                painter.Band(ox, oy, 0, width, face->Underline().offset, face->Underline().thickness, ink);
            if (request.lfStrikeOut)
                painter.Band(ox, oy, 0, width, face->Strikeout().offset, face->Strikeout().thickness, ink);
        }
        // Sits outside the drawGlyphs check, so DT_PREFIXONLY still draws the underline. It is
        // placed from the line's origin, so tab-split runs do not shift it.
        if (layout.drawPrefix && line.hasPrefix) {
            painter.Band(std::round(lx), std::round(ly), line.prefixX, line.prefixWidth,
                face->Underline().offset, face->Underline().thickness, ink);
        }
    }
    return layout.height;
}

} // namespace

int DrawText(HDC dc, std::string_view text, int count, RECT* rect, UINT format)
{
    return Draw(dc, text, count, rect, format, nullptr, nullptr);
}

int DrawText(HDC dc, std::string& text, int count, RECT* rect, UINT format)
{
    if (!(format & DT_MODIFYSTRING))
        return Draw(dc, text, count, rect, format, nullptr, nullptr);
    // Draw reads the text through a string_view while it assigns to *modify; the copy keeps that
    // view valid during the assignment.
    const std::string source = text;
    return Draw(dc, source, count, rect, format, nullptr, &text);
}

int DrawTextEx(HDC dc, std::string_view text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params)
{
    return Draw(dc, text, count, rect, format, params, nullptr);
}

int DrawTextEx(HDC dc, std::string& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params)
{
    if (!(format & DT_MODIFYSTRING))
        return Draw(dc, text, count, rect, format, params, nullptr);
    const std::string source = text;
    return Draw(dc, source, count, rect, format, params, &text);
}

} // namespace win
