/*
 * Builds pen objects and the API calls that create them. The Pen constructor clamps the width and
 * colour, and gives one-pixel styled pens the on/off dash runs that drawing code reads through
 * Dashes(). CreatePen, CreatePenIndirect and ExtCreatePen check their arguments, build a Pen and
 * register it in the object table to get a handle. ExtCreatePen marks the pen extended, which
 * changes its reported type and the record Describe fills, and it may replace the dash runs with
 * runs the caller gives.
 */
#include "platform/gdi/Pen.h"

#include "platform/base/Kernel.h"

namespace gdi {

// A negative width becomes 0. The colour keeps only its low 24 bits, so any flag bits in the top
// byte of a COLORREF are dropped.
Pen::Pen(int style, int width, win::COLORREF color, bool extended)
    : style_(style)
    , width_(width < 0 ? 0 : width)
    , color_(color & 0x00FFFFFF)
    , extended_(extended)
{
    // Styled lines exist only one pixel wide; wider pens with these styles draw solid.
    const bool thin = width_ <= 1;
    // Dash runs alternate on and off, starting with on: a PS_DASH pen of width 1 draws 18 pixels
    // and then skips 6. PS_ALTERNATE gets its runs at any width, and every other style leaves
    // dashes_ empty, which means solid.
    switch (Style()) {
    case win::PS_DASH:
        if (thin)
            dashes_ = { 18, 6 };
        break;
    case win::PS_DOT:
        if (thin)
            dashes_ = { 3, 3 };
        break;
    case win::PS_DASHDOT:
        if (thin)
            dashes_ = { 9, 6, 3, 6 };
        break;
    case win::PS_DASHDOTDOT:
        if (thin)
            dashes_ = { 9, 3, 3, 3, 3, 3 };
        break;
    case win::PS_ALTERNATE:
        dashes_ = { 1, 1 };
        break;
    default:
        break;
    }
}

std::unique_ptr<Pen> Pen::DcPen()
{
    // A DC pen stores no colour of its own, because PenInk uses the DC's current pen colour
    // whenever dcPen_ is set.
    auto p = std::make_unique<Pen>(win::PS_SOLID, 0, 0);
    p->dcPen_ = true;
    return p;
}

int Pen::Describe(int size, void* buffer) const
{
    // Extended pens describe themselves as an EXTLOGPEN. Plain pens use a LOGPEN, whose width goes
    // in x with y left at 0.
    if (extended_) {
        win::EXTLOGPEN e;
        e.elpPenStyle = static_cast<win::DWORD>(style_);
        e.elpWidth = static_cast<win::DWORD>(width_);
        e.elpColor = color_;
        return DescribeRecord(&e, sizeof e, size, buffer);
    }
    win::LOGPEN lp;
    lp.lopnStyle = static_cast<win::UINT>(style_);
    lp.lopnWidth = { width_, 0 };
    lp.lopnColor = color_;
    return DescribeRecord(&lp, sizeof lp, size, buffer);
}

} // namespace gdi

namespace win {

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only the style bits are kept, so any end-cap, join or type bits passed here are dropped
    // before the Pen is built.
    const int s = style & PS_STYLE_MASK;
    // Styles numbered above PS_INSIDEFRAME fail, and so does PS_USERSTYLE, which needs the run
    // list that only ExtCreatePen accepts.
    if (s > PS_INSIDEFRAME || s == PS_USERSTYLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return HPEN(gdi::ObjectTable::Add(std::make_unique<gdi::Pen>(s, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) || width > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const int s = static_cast<int>(style) & PS_STYLE_MASK;
    const bool geometric = (style & PS_TYPE_MASK) == static_cast<DWORD>(PS_GEOMETRIC);
    // Cosmetic pens must be exactly one unit wide, and PS_ALTERNATE is accepted only for cosmetic
    // pens.
    if ((!geometric && width != 1) || (s == PS_ALTERNATE && geometric)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // A BS_NULL brush makes the pen PS_NULL whatever style was asked for. Otherwise the full style
    // word is kept, cap and join bits included.
    auto pen = std::make_unique<gdi::Pen>(brush->lbStyle == BS_NULL ? PS_NULL : static_cast<int>(style),
        static_cast<int>(width), brush->lbColor, true);
    if (s == PS_USERSTYLE) {
        if (styleCount == 0 || styleCount > 16 || !styles) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return {};
        }
        std::vector<int> dashes;
        int total = 0;
        for (DWORD i = 0; i < styleCount; ++i) {
            // Each run is capped at 0xFFFF, and a list whose runs are all zero is refused.
            const int run = static_cast<int>(std::min<DWORD>(styles[i], 0xFFFF));
            dashes.push_back(run);
            total += run;
        }
        if (total == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return {};
        }
        // An odd count is repeated once so that on and off keep alternating across repeats: {4, 2,
        // 1} becomes {4, 2, 1, 4, 2, 1}, and the second pass is 4 off, 2 on, 1 off.
        if (dashes.size() % 2)
            dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        pen->SetUserStyle(std::move(dashes));
    }
    return HPEN(gdi::ObjectTable::Add(std::move(pen)));
}

} // namespace win
