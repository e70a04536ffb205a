/*
 * Wraps the ANSI text calls of the platform's GDI for the look-and-feel library. Measuring
 * functions borrow the screen DC through ScreenDc, which selects a font and restores the DC when
 * it goes out of scope. SizedFont supplies either the caller's font handle or one from an owned
 * resized copy. cxGetTextRect narrows a wrap width by binary search over DrawText measurements.
 * cxGetTextLines breaks text greedily at whitespace, and cxGetStringAdjustedToWidth lets DrawText
 * write the ellipsis into a copy.
 */
#include "lookandfeel/cxTextRoutines.h"

#include "lookandfeel/cxCanvas.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/classes/Create.h"
#include "platform/win/Paint.h"

namespace lookandfeel {

namespace {

// Turns the -1 "whole text" marker into the text's length for calls that need an explicit count;
// other values pass through unchanged.
int Count(const std::string& text, int count)
{
    return count == -1 ? static_cast<int>(text.size()) : count;
}

// The screen's DC with a font selected for the life of the object.
class ScreenDc {
public:
    // A null window handle gives the DC of the whole screen; the destructor restores the previous
    // font before releasing the DC.
    explicit ScreenDc(win::HFONT font = {})
        : dc_(win::GetDC(win::HWND {}))
    {
        if (font)
            old_ = win::SelectObject(dc_, font);
    }
    ~ScreenDc()
    {
        if (old_)
            win::SelectObject(dc_, old_);
        win::ReleaseDC(win::HWND {}, dc_);
    }
    // Not copyable, so each DC is released exactly once.
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    win::HDC Get() const { return dc_; }

private:
    win::HDC dc_;
    win::HGDIOBJ old_;
};

// The font as the caller asks it measured: itself, or a copy at another size.
class SizedFont {
public:
    // The copy is owned by this object, so its handle stays valid only while the SizedFont lives;
    // a null font or a size of 0 keeps the caller's font untouched.
    SizedFont(const vcl::TFont* font, int size)
    {
        if (font && size != 0) {
            copy_ = vcl::MakeOwned<vcl::TFont>();
            copy_->Assign(font);
            copy_->SetSize(size);
            font = copy_.get();
        }
        handle_ = font ? font->Handle() : win::HFONT {};
    }
    win::HFONT Handle() const { return handle_; }

private:
    vcl::TOwned<vcl::TFont> copy_;
    win::HFONT handle_;
};

// Starting at height 1 lets DT_CALCRECT grow the bottom to the wrapped height; a word wider than
// `width` widens the right edge, so width 1 yields the widest word.
win::RECT MeasureWrapped(win::HDC dc, const std::string& text, int width)
{
    win::RECT r { 0, 0, width, 1 };
    cxDrawText(dc, text, r, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOFULLWIDTHCHARBREAK);
    return r;
}

} // namespace

// DrawTextA is given the count as is, -1 included.
int cxDrawText(win::HDC dc, const std::string& text, win::RECT& rect, win::UINT format, int count)
{
    return win::DrawTextA(dc, std::string_view(text), count, &rect, format);
}

bool cxExtTextOut(win::HDC dc, const std::string& text, const win::POINT& point, const win::RECT& clip,
    win::UINT options, int count)
{
    return win::ExtTextOutA(dc, point.x, point.y, options, &clip, text, Count(text, count)) != 0;
}

bool cxExtTextOut(win::HDC dc, const std::string& text, const win::POINT& point, win::UINT options, int count)
{
    return win::ExtTextOutA(dc, point.x, point.y, options, nullptr, text, Count(text, count)) != 0;
}

bool cxGetTextExtentPoint32(win::HDC dc, const std::string& text, win::SIZE& size, int count)
{
    return win::GetTextExtentPoint32A(dc, text, Count(text, count), &size) != 0;
}

int cxGetWritingDirection(win::BYTE charset, const std::string& text)
{
    if (charset == win::DEFAULT_CHARSET) {
        // DEFAULT_CHARSET is replaced by the system font's character set; if the metrics call
        // fails it stays DEFAULT_CHARSET and the answer is 0.
        ScreenDc screen(win::HFONT(win::GetStockObject(win::SYSTEM_FONT)));
        win::TEXTMETRIC metrics;
        charset = win::GetTextMetricsA(screen.Get(), &metrics) ? metrics.tmCharSet : win::DEFAULT_CHARSET;
    }
    // Text starting with a 7-bit character is always left to right; empty text is decided by the
    // character set alone.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 128)
        return 0;
    // Only these three character-set codes give right to left.
    return charset == 134 || charset == 136 || charset == 178 ? 1 : 0;
}

win::UINT cxFlagsToDTFlags(int flags)
{
    // Starts with DT_NOPREFIX so that '&' is drawn literally unless CXTO_SHOWPREFIX clears it;
    // CXTO_LEFT and CXTO_TOP need no entry because DT_LEFT and DT_TOP are zero.
    win::UINT result = win::DT_NOPREFIX;
    const struct {
        int bit;
        win::UINT dt;
    } map[] = { { CXTO_RIGHT, win::DT_RIGHT }, { CXTO_CENTER_HORIZONTALLY, win::DT_CENTER },
        { CXTO_BOTTOM, win::DT_BOTTOM }, { CXTO_CENTER_VERTICALLY, win::DT_VCENTER },
        { CXTO_SINGLELINE, win::DT_SINGLELINE }, { CXTO_NOCLIP, win::DT_NOCLIP },
        { CXTO_EXPANDTABS, win::DT_EXPANDTABS }, { CXTO_END_ELLIPSIS, win::DT_END_ELLIPSIS },
        { CXTO_CALCRECT, win::DT_CALCRECT }, { CXTO_PATH_ELLIPSIS, win::DT_PATH_ELLIPSIS } };
    for (const auto& m : map)
        if (flags & m.bit)
            result |= m.dt;
    if (flags & CXTO_SHOWPREFIX)
        result &= ~win::DT_NOPREFIX;
    // Word breaking adds DT_EDITCONTROL as well, unless the caller forbids breaking inside words.
    if (flags & CXTO_WORDBREAK) {
        result |= win::DT_WORDBREAK;
        if (!(flags & CXTO_DONT_BREAK_INSIDE_WORDS))
            result |= win::DT_EDITCONTROL;
    }
    return result;
}

win::SIZE cxTextExtent(const vcl::TFont* font, const std::string& text, int fontSize)
{
    // Declared before the DC so that it is destroyed after it: the DC puts its old font back
    // before the resized copy is freed.
    const SizedFont sized(font, fontSize);
    ScreenDc screen(sized.Handle());
    win::SIZE size {};
    cxGetTextExtentPoint32(screen.Get(), text, size);
    return size;
}

int cxTextWidth(const vcl::TFont* font, const std::string& text, int fontSize)
{
    return cxTextExtent(font, text, fontSize).cx;
}

int cxTextHeight(const vcl::TFont* font, const std::string& text, int fontSize)
{
    return cxTextExtent(font, text, fontSize).cy;
}

win::SIZE cxTextSize(win::HDC dc, const std::string& text)
{
    // One row means a single-line DT_CALCRECT measurement from an empty rectangle.
    const win::RECT r = cxGetTextRect(dc, text, 1);
    return win::SIZE { r.right - r.left, r.bottom - r.top };
}

win::RECT cxGetTextRect(win::HDC dc, const std::string& text, int rows, bool fullHeight)
{
    win::RECT result = cxEmptyRect;
    if (rows <= 0)
        return result;
    if (rows == 1) {
        cxDrawText(dc, text, result, win::DT_CALCRECT | win::DT_SINGLELINE);
    } else {
        // The height budget is `rows` lines of "Wg", whose glyphs reach above and below the
        // baseline.
        const int limit = cxTextSize(dc, "Wg").cy * rows;
        // Binary search between the widest word (low) and the one-line width (high) for the
        // narrowest width whose wrapped height fits the budget. Example: low 40, high 200, budget
        // 32: width 120 fits, so high becomes 120; 80 is too tall, so low becomes 80; this
        // continues until they differ by 1.
        int low = MeasureWrapped(dc, text, 1).right;
        int high = cxTextSize(dc, text).cx;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            if (MeasureWrapped(dc, text, middle).bottom <= limit)
                high = middle;
            else
                low = middle;
        }
        // Low is either the widest word or a width that failed, and high always fits, so low is
        // tried first and high is the fallback.
        result = MeasureWrapped(dc, text, low);
        if (result.bottom > limit)
            result = MeasureWrapped(dc, text, high);
    }
    if (fullHeight)
        result.bottom = result.top + cxTextSize(dc, "Wg").cy * rows;
    return result;
}

win::RECT cxGetTextRect(const vcl::TFont* font, const std::string& text, int rows, bool fullHeight)
{
    // With no font, the screen DC's own font is used.
    ScreenDc screen(font ? font->Handle() : win::HFONT {});
    return cxGetTextRect(screen.Get(), text, rows, fullHeight);
}

// Lines are appended without clearing the list. A word is always accepted when the line is empty,
// so a word wider than the rectangle becomes a line on its own. Example: if "ab cd" fits but "ab
// cd ef" does not, the lines are "ab cd" and "ef".
void cxGetTextLines(const std::string& text, win::HDC dc, const win::RECT& rect, rtl::TStrings* lines)
{
    const int width = rect.right - rect.left;
    // Spaces and every control character count as separators.
    auto separator = [](char c) { return static_cast<unsigned char>(c) < 33; };
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        // The next word with the separators before it.
        size_t end = pos;
        while (end < text.size() && separator(text[end]))
            ++end;
        while (end < text.size() && !separator(text[end]))
            ++end;
        const std::string candidate = line + text.substr(pos, end - pos);
        if (!line.empty() && cxTextSize(dc, candidate).cx > width) {
            lines->Add(line);
            // The new line starts at the word, without the separators that ended the last one.
            while (pos < end && separator(text[pos]))
                ++pos;
            line = text.substr(pos, end - pos);
        } else {
            line = candidate;
        }
        pos = end;
    }
    if (!line.empty())
        lines->Add(line);
}

void cxGetTextLines(const std::string& text, TcxCanvas* canvas, const win::RECT& rect, rtl::TStrings* lines)
{
    cxGetTextLines(text, canvas->Handle(), rect, lines);
}

std::string cxGetStringAdjustedToWidth(win::HDC dc, win::HFONT font, const std::string& text, int width)
{
    // Empty text or a width below 1 returns "" without touching any DC.
    if (text.empty() || width < 1)
        return std::string();
    // DrawText shortens the copy in place, so any length of text fits.
    std::string shown = text;
    win::RECT r { 0, 0, width, 32 };
    const win::UINT flags
        = win::DT_CALCRECT | win::DT_SINGLELINE | win::DT_END_ELLIPSIS | win::DT_MODIFYSTRING;
    if (!dc) {
        ScreenDc screen(font);
        win::DrawTextA(screen.Get(), shown, -1, &r, flags);
    } else {
        // A given font is selected only for the measurement and the DC's previous font is put
        // back; with no font, the DC's current one is used.
        const win::HGDIOBJ old = font ? win::SelectObject(dc, font) : win::HGDIOBJ {};
        win::DrawTextA(dc, shown, -1, &r, flags);
        if (old)
            win::SelectObject(dc, old);
    }
    return shown;
}

std::string cxGetStringAdjustedToWidth(const vcl::TFont* font, const std::string& text, int width)
{
    return cxGetStringAdjustedToWidth(win::HDC {}, font ? font->Handle() : win::HFONT {}, text, width);
}

int cxGetScreenPixelsPerInch(bool horizontal)
{
    ScreenDc screen;
    return win::GetDeviceCaps(screen.Get(), horizontal ? win::LOGPIXELSX : win::LOGPIXELSY);
}

} // namespace lookandfeel
