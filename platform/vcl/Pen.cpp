/*
 * Keeps a pen's colour, width, style and drawing mode, and builds the matching GDI pen handle only
 * when it is first needed. Every setter and Assign send their change through Modify. Modify
 * announces Changing, drops the cached handle when the change affects it, applies the change and
 * announces Changed. The mode alone keeps the handle, since it is not part of the pen object.
 * FreeHandle deletes the handle on each such change and on destruction, and SetHandle takes over
 * an existing handle and reads colour, width and style back from it.
 */
#include "platform/vcl/Pen.h"

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/classes/ClassFactory.h"

#include <array>

namespace vcl {

VCL_IMPLEMENT_CLASS(TPen)

int PenModeToRop2(TPenMode mode)
{
    // The table follows TPenMode's order, so a mode's value is its index; for example pmXor (14)
    // gives R2_XORPEN. The mask keeps any out-of-range value inside the 16 entries.
    static constexpr std::array<int, 16> kRop2 = { win::R2_BLACK, win::R2_WHITE, win::R2_NOP, win::R2_NOT,
        win::R2_COPYPEN, win::R2_NOTCOPYPEN, win::R2_MERGEPENNOT, win::R2_MASKPENNOT, win::R2_MERGENOTPEN,
        win::R2_MASKNOTPEN, win::R2_MERGEPEN, win::R2_NOTMERGEPEN, win::R2_MASKPEN, win::R2_NOTMASKPEN,
        win::R2_XORPEN, win::R2_NOTXORPEN };
    return kRop2[static_cast<size_t>(mode) & 15];
}

TPen::TPen() = default;

TPen::~TPen()
{
    // The pen owns its handle, whether made by Handle or taken over by SetHandle, so the handle is
    // deleted here.
    FreeHandle();
}

void TPen::Publish(TPublisher<TPen>& p)
{
    p.Property("Color", &TPen::Color, &TPen::SetColor).Default(clBlack).Idents(ColorIdents());
    p.Property("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
    p.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    p.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::FreeHandle() const
{
    // Resetting to null makes FreeHandle harmless to call twice and makes the next Handle call
    // build a new pen.
    if (handle_ != win::HPEN()) {
        win::DeleteObject(handle_);
        handle_ = win::HPEN();
    }
}

void TPen::Modify(bool dropHandle, const std::function<void()>& change)
{
    // Dropping the handle before the change runs means the next Handle call builds the pen from
    // the new values.
    Changing();
    if (dropHandle)
        FreeHandle();
    change();
    Changed();
}

void TPen::Assign(const rtl::TPersistent* source)
{
    if (auto* p = dynamic_cast<const TPen*>(source)) {
        // Without this check, Modify would drop the handle and fire both notifications for a
        // change that changes nothing.
        if (p == this)
            return;
        Modify(true, [&] {
            color_ = p->color_;
            width_ = p->width_;
            style_ = p->style_;
            mode_ = p->mode_;
        });
        return;
    }
    // Any source that is not a TPen goes to the inherited Assign.
    inherited::Assign(source);
}

win::HPEN TPen::Handle() const
{
    // Built on demand from style, width and colour; the mode is left out because the canvas
    // applies it as a raster operation instead.
    if (handle_ == win::HPEN())
        handle_ = win::CreatePen(static_cast<int>(style_), width_, ColorToRGB(color_));
    return handle_;
}

void TPen::SetHandle(win::HPEN handle)
{
    win::LOGPEN lp;
    // The handle counts as described only when it is non-null and GetObject filled a whole LOGPEN;
    // otherwise Modify still drops the current handle and fires both notifications, but the values
    // stay as they were and no handle is taken over.
    const bool described
        = handle != win::HPEN() && win::GetObject(handle, sizeof lp, &lp) == static_cast<int>(sizeof lp);
    Modify(true, [&] {
        if (described) {
            color_ = static_cast<TColor>(lp.lopnColor);
            width_ = lp.lopnWidth.x;
            const int style = static_cast<int>(lp.lopnStyle & win::PS_STYLE_MASK);
            // Style bits above psInsideFrame, for example a value of 7, have no TPenStyle member,
            // so they become psSolid.
            style_ = style <= psInsideFrame ? static_cast<TPenStyle>(style) : psSolid;
            // This is set inside the change, after Modify has freed the old handle, so the adopted
            // handle is not deleted at once; it is deleted on the next change or at destruction.
            handle_ = handle;
        }
    });
}

void TPen::SetColor(TColor color)
{
    if (color == color_)
        return;
    Modify(true, [&] { color_ = color; });
}

void TPen::SetWidth(int width)
{
    // Negative widths are ignored without any notification.
    if (width < 0 || width == width_)
        return;
    Modify(true, [&] { width_ = width; });
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == style_)
        return;
    Modify(true, [&] { style_ = style; });
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == mode_)
        return;
    // False keeps the handle, because the mode is not part of the GDI pen.
    Modify(false, [&] { mode_ = mode; });
}

} // namespace vcl
