// Text drawing and measuring of TcxCanvas with the library's text flags.
#include "lookandfeel/cxCanvas.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/TextTypes.h"

namespace lookandfeel {

using namespace vcl;

TSize TcxCanvas::TextExtent(const std::string& text)
{
    return canvas_->TextExtent(text);
}

// Measures the text for the library flags within r's width, then moves the measured rectangle
// inside r's original size by the alignment flags and hands it back in r.
void TcxCanvas::TextExtent(const std::string& text, TRect& r, int flags)
{
    const int width = cxRectWidth(r), height = cxRectHeight(r);
    win::UINT format = cxFlagsToDTFlags(flags);
    // A zero or negative width with text to measure is widened to one pixel before measuring.
    if (width < 1 && !text.empty())
        r.right = r.left + 1;
    TRect measured = r;
    canvas_->Font(); // the font is made current by the measuring call below
    win::SelectObject(Handle(), Font()->Handle());
    // DT_CALCRECT only measures, and vertical centring is applied by hand below. A failed measure
    // leaves a zero-sized rectangle at r's top-left.
    if (cxDrawText(Handle(), text, measured, (format & ~win::DT_VCENTER) | win::DT_CALCRECT) == 0)
        measured = cxRectSetSize(measured, 0, 0);
    canvas_->Refresh();
    // Example: if r is 100 wide and the text 40, DT_CENTER moves the result right by 30 and
    // DT_RIGHT by 60.
    const int dx = width - cxRectWidth(measured), dy = height - cxRectHeight(measured);
    if (format & win::DT_CENTER)
        measured = cxRectOffset(measured, dx / 2, 0);
    else if (format & win::DT_RIGHT)
        measured = cxRectOffset(measured, dx, 0);
    if (format & win::DT_VCENTER)
        measured = cxRectOffset(measured, 0, dy / 2);
    else if (format & win::DT_BOTTOM)
        measured = cxRectOffset(measured, 0, dy);
    r = measured;
}

int TcxCanvas::FontHeight(const TFont* font)
{
    // The given font stays selected in this canvas afterwards. "Qq" is measured so that the height
    // covers a capital and a descender.
    SetFont(font);
    return TextHeight("Qq");
}

void TcxCanvas::AlignMultiLineTextRectVertically(TRect& r, const std::string& text, TcxAlignmentVert alignment,
    bool wordBreak, bool showPrefix, bool enabled, bool dontBreakChars)
{
    // Top alignment and any other value leave r untouched.
    if (alignment != vaBottom && alignment != vaCenter)
        return;
    // Disabled text is drawn twice, one pixel apart, so one pixel is kept out of the measured
    // width and added below the text.
    const int d = enabled ? 0 : 1;
    int flags = CXTO_LEFT | CXTO_TOP;
    if (wordBreak)
        flags |= CXTO_WORDBREAK;
    if (showPrefix)
        flags |= CXTO_SHOWPREFIX;
    if (dontBreakChars)
        flags |= CXTO_DONT_BREAK_INSIDE_WORDS;
    TRect measured { 0, 0, cxRectWidth(r) - d, 0 };
    TextExtent(text, measured, flags);
    const int textHeight = cxRectHeight(measured);
    // Example: r.top 0, r.bottom 100 and text 30 high give a centred top of 35. vaBottom gives 70
    // when enabled and 69 when not.
    if (alignment == vaBottom)
        r.top = r.bottom - (d + textHeight);
    else
        r.top = (r.top + r.bottom - textHeight) / 2;
}

void TcxCanvas::DrawTextCore(const std::string& text, TRect r, int flags, int d)
{
    const TSize size = TextExtent(text);
    // Clipping is dropped only when the single-line extent fits r both ways.
    if (size.cx <= cxRectWidth(r) && size.cy <= cxRectHeight(r))
        flags |= CXTO_NOCLIP;
    // Single-line text without prefixes or ellipses is positioned here and written with
    // cxExtTextOut; everything else goes through cxDrawText.
    const bool plain = (flags & CXTO_SINGLELINE)
        && !(flags & (CXTO_SHOWPREFIX | CXTO_END_ELLIPSIS | CXTO_PATH_ELLIPSIS));
    win::SelectObject(Handle(), Font()->Handle());
    win::SetTextColor(Handle(), ColorToRGB(Font()->Color()));
    // A clear brush makes the text background transparent; otherwise the brush colour fills behind
    // the glyphs.
    win::SetBkMode(Handle(), Brush()->Style() == bsClear ? win::TRANSPARENT : win::OPAQUE);
    win::SetBkColor(Handle(), ColorToRGB(Brush()->Color()));
    if (plain) {
        TPoint at { r.left, r.top };
        if (size.cx < cxRectWidth(r)) {
            // d pulls right and bottom alignment in by one pixel for the disabled copies. For
            // example, r.right 100, width 40 and d 1 give x 59.
            if (flags & CXTO_RIGHT)
                at.x = r.right - size.cx - d;
            else if (flags & CXTO_CENTER_HORIZONTALLY)
                at.x = (r.left + r.right - size.cx) / 2;
        }
        if (size.cy < cxRectHeight(r)) {
            if (flags & CXTO_BOTTOM)
                at.y = r.bottom - size.cy - d;
            else if (flags & CXTO_CENTER_VERTICALLY)
                at.y = (r.top + r.bottom - size.cy) / 2;
        }
        cxExtTextOut(Handle(), text, at, r, (flags & CXTO_NOCLIP) ? 0 : win::ETO_CLIPPED);
    } else {
        // Multi-line text aligned to the bottom or centre first has its rectangle top moved, using
        // the measured wrapped height.
        if (!(flags & CXTO_SINGLELINE) && (flags & (CXTO_BOTTOM | CXTO_CENTER_VERTICALLY)))
            AlignMultiLineTextRectVertically(r, text, (flags & CXTO_BOTTOM) ? vaBottom : vaCenter,
                flags & CXTO_WORDBREAK, flags & CXTO_SHOWPREFIX, d == 0, flags & CXTO_DONT_BREAK_INSIDE_WORDS);
        cxDrawText(Handle(), text, r, cxFlagsToDTFlags(flags));
    }
    canvas_->Refresh();
}

void TcxCanvas::DrawTexT(const std::string& text, const TRect& r, int flags, bool enabled)
{
    if (text.empty())
        return;
    // Enabled text is drawn once with no offset.
    if (enabled) {
        DrawTextCore(text, r, flags, 0);
        return;
    }
    // Disabled text is drawn as a highlight copy one pixel right and down, then as a shadow copy
    // at r. The brush is cleared so that the second pass doesn't paint over the first, and the
    // brush style and font colour are put back after.
    const TBrushStyle style = Brush()->Style();
    const TColor color = Font()->Color();
    Brush()->SetStyle(bsClear);
    Font()->SetColor(clBtnHighlight);
    DrawTextCore(text, cxRectOffset(r, 1, 1), flags, 1);
    Font()->SetColor(clBtnShadow);
    DrawTextCore(text, r, flags, 1);
    if (Brush()->Style() != style)
        Brush()->SetStyle(style);
    Font()->SetColor(color);
}

void TcxCanvas::GetTextStringsBounds(
    const std::string& text, const TRect& r, int flags, bool enabled, std::vector<TRect>& bounds)
{
    // Fills bounds with one rectangle per line, placed as the text would be drawn. Lines are
    // broken here, each takes the "Qq" height, and empty text leaves bounds empty.
    bounds.clear();
    if (text.empty())
        return;
    TRect area = r;
    // Disabled text keeps back the pixel its offset copy needs, as DrawTexT does.
    if (!enabled) {
        --area.right;
        --area.bottom;
    }
    TRect whole = area;
    TextExtent(text, whole, flags & ~(CXTO_CENTER_VERTICALLY | CXTO_BOTTOM));
    int top = area.top;
    if (!(flags & CXTO_SINGLELINE) && (flags & (CXTO_BOTTOM | CXTO_CENTER_VERTICALLY))) {
        TRect aligned = area;
        AlignMultiLineTextRectVertically(aligned, text, (flags & CXTO_BOTTOM) ? vaBottom : vaCenter,
            flags & CXTO_WORDBREAK, flags & CXTO_SHOWPREFIX, enabled, flags & CXTO_DONT_BREAK_INSIDE_WORDS);
        top = aligned.top;
    } else if (flags & CXTO_SINGLELINE) {
        top = whole.top;
    }
    // Break the text the way word breaking does: at line ends, and where a line grows too wide
    // back to its last space (dropped, unless the text is single-line).
    std::vector<std::string> lines;
    const bool single = flags & CXTO_SINGLELINE;
    const bool wrap = (flags & CXTO_WORDBREAK) && !single;
    const int width = cxRectWidth(area);
    std::string rest = text;
    while (true) {
        size_t end = single ? rest.size() : rest.find('\n');
        std::string line = rest.substr(0, end);
        // A line ending in CR LF loses its CR, so it doesn't add to the measured width.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // When a line is too wide, everything before its last space becomes a line and the loop
        // goes on with the rest. For example, "aaa bbb ccc" yields "aaa bbb" and then tests "ccc".
        while (wrap && TextWidth(line) > width) {
            const size_t space = line.rfind(' ');
            // A line with no space, or only a leading one, is kept as wide as it is.
            if (space == std::string::npos || space == 0)
                break;
            lines.push_back(line.substr(0, space));
            line = line.substr(space + 1);
        }
        lines.push_back(line);
        // A trailing newline still yields one more, empty, line: "ab\n" gives "ab" and "".
        if (end == std::string::npos || end >= rest.size())
            break;
        rest = rest.substr(end + 1);
    }
    const int lineHeight = TextHeight("Qq");
    for (const std::string& line : lines) {
        const int w = TextWidth(line);
        int left = area.left;
        // Each line is placed by its own width; right alignment puts its end at area.right.
        if (flags & CXTO_RIGHT)
            left = area.right - w;
        else if (flags & CXTO_CENTER_HORIZONTALLY)
            left = (area.left + area.right - w) / 2;
        bounds.push_back(cxRectBounds(left, top, w, lineHeight));
        top += lineHeight;
    }
}

} // namespace lookandfeel
