/*
 * Keeps a font description and builds a GDI font from it on demand. Each setter that affects the
 * handle goes through Modify, which notifies listeners around the change and drops the current
 * HFONT. The next Handle call then builds a fresh one from LogFont. Size and Height convert
 * through PixelsPerInch, and SetHandle reads a description back from a handle it is given.
 */
#include "platform/vcl/Font.h"

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/ClassFactory.h"

#include <array>
#include <cstring>

namespace vcl {

VCL_IMPLEMENT_CLASS(TFont)

namespace {

// Maps charset constants to the names used in form resources.
const std::array kCharsetIdents = {
    TIdentMapEntry { win::ANSI_CHARSET, "ANSI_CHARSET" },
    TIdentMapEntry { win::DEFAULT_CHARSET, "DEFAULT_CHARSET" },
    TIdentMapEntry { win::SYMBOL_CHARSET, "SYMBOL_CHARSET" },
    TIdentMapEntry { win::SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET" },
    TIdentMapEntry { win::HANGUL_CHARSET, "HANGEUL_CHARSET" },
    TIdentMapEntry { win::GB2312_CHARSET, "GB2312_CHARSET" },
    TIdentMapEntry { win::CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET" },
    TIdentMapEntry { win::GREEK_CHARSET, "GREEK_CHARSET" },
    TIdentMapEntry { win::TURKISH_CHARSET, "TURKISH_CHARSET" },
    TIdentMapEntry { win::HEBREW_CHARSET, "HEBREW_CHARSET" },
    TIdentMapEntry { win::ARABIC_CHARSET, "ARABIC_CHARSET" },
    TIdentMapEntry { win::BALTIC_CHARSET, "BALTIC_CHARSET" },
    TIdentMapEntry { win::RUSSIAN_CHARSET, "RUSSIAN_CHARSET" },
    TIdentMapEntry { win::THAI_CHARSET, "THAI_CHARSET" },
    TIdentMapEntry { win::EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET" },
    TIdentMapEntry { win::OEM_CHARSET, "OEM_CHARSET" },
};

} // namespace

TIdentMap CharsetIdents()
{
    return kCharsetIdents;
}

TFont::TFont() = default;

// The font owns any handle it holds, whether built by Handle or taken by SetHandle, and deletes it
// here.
TFont::~TFont()
{
    FreeHandle();
}

void TFont::Publish(TPublisher<TFont>& p)
{
    p.Property("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdents());
    p.Property("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdents());
    p.Property("Height", &TFont::Height, &TFont::SetHeight);
    p.Property("Name", &TFont::Name, &TFont::SetName);
    p.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    // Size is derived from Height, so only Height is written to resources.
    p.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    p.Property("Style", &TFont::Style, &TFont::SetStyle);
}

// Const because handle_ is mutable, which lets const Handle build the font lazily.
void TFont::FreeHandle() const
{
    if (handle_ != win::HFONT()) {
        win::DeleteObject(handle_);
        handle_ = win::HFONT();
    }
}

// The order matters: the handle is freed before the fields change, so Handle cannot return a font
// built from the old description.
void TFont::Modify(const std::function<void()>& change)
{
    Changing();
    FreeHandle();
    change();
    Changed();
}

// Assigning a font to itself is a no-op, which skips the change notifications.
void TFont::Assign(const rtl::TPersistent* source)
{
    if (auto* f = dynamic_cast<const TFont*>(source)) {
        if (f == this)
            return;
        Modify([&] {
            name_ = f->name_;
            height_ = f->height_;
            style_ = f->style_;
            color_ = f->color_;
            charset_ = f->charset_;
            pitch_ = f->pitch_;
            // Keep the point size when the two fonts measure at different resolutions.
            if (f->pixelsPerInch_ != pixelsPerInch_)
                height_ = -rtl::MulDiv(f->Size(), pixelsPerInch_, 72);
        });
        return;
    }
    inherited::Assign(source);
}

win::LOGFONT TFont::LogFont() const
{
    win::LOGFONT lf;
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    lf.lfPitchAndFamily = pitch_ == fpFixed ? win::FIXED_PITCH
        : pitch_ == fpVariable              ? win::VARIABLE_PITCH
                                            : win::DEFAULT_PITCH;
    // At most sizeof lfFaceName - 1 characters of the name are copied.
    std::strncpy(lf.lfFaceName, name_.c_str(), sizeof lf.lfFaceName - 1);
    return lf;
}

// The handle is built once from LogFont and reused until a change drops it.
win::HFONT TFont::Handle() const
{
    if (handle_ == win::HFONT()) {
        const win::LOGFONT lf = LogFont();
        handle_ = win::CreateFontIndirect(&lf);
    }
    return handle_;
}

void TFont::SetHandle(win::HFONT handle)
{
    // Freeing the old handle would delete the one being taken over.
    if (handle == handle_)
        return;
    win::LOGFONT lf;
    // A handle counts as described only when GetObject fills a whole LOGFONT. Otherwise Modify
    // still runs: the held handle is freed and the fields stay, so the next Handle call builds a
    // new font from them, and the given handle is not taken.
    const bool described
        = handle != win::HFONT() && win::GetObject(handle, sizeof lf, &lf) == static_cast<int>(sizeof lf);
    Modify([&] {
        if (described) {
            name_ = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
            height_ = lf.lfHeight;
            style_ = {};
            if (lf.lfWeight >= win::FW_BOLD)
                style_.Include(fsBold);
            if (lf.lfItalic)
                style_.Include(fsItalic);
            if (lf.lfUnderline)
                style_.Include(fsUnderline);
            if (lf.lfStrikeOut)
                style_.Include(fsStrikeOut);
            charset_ = lf.lfCharSet;
            // The low two bits of lfPitchAndFamily hold the pitch.
            const int pitch = lf.lfPitchAndFamily & 3;
            pitch_ = pitch == win::FIXED_PITCH ? fpFixed
                : pitch == win::VARIABLE_PITCH ? fpVariable
                                               : fpDefault;
            handle_ = handle;
        }
    });
}

void TFont::SetName(const std::string& name)
{
    // An empty name is ignored, so the font always keeps a face name.
    if (name.empty() || name == name_)
        return;
    Modify([&] { name_ = name; });
}

void TFont::SetHeight(int height)
{
    if (height == height_)
        return;
    Modify([&] { height_ = height; });
}

// Negative heights give positive sizes: -16 at 96 ppi is 12 points.
int TFont::Size() const
{
    return -rtl::MulDiv(height_, 72, pixelsPerInch_);
}

// Goes through SetHeight, so a size that maps to the current height changes nothing.
void TFont::SetSize(int points)
{
    SetHeight(-rtl::MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style.Bits() == style_.Bits())
        return;
    Modify([&] { style_ = style; });
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    // The colour is not part of the handle; only listeners need to know.
    Changing();
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == charset_)
        return;
    Modify([&] { charset_ = charset; });
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == pitch_)
        return;
    Modify([&] { pitch_ = pitch; });
}

} // namespace vcl
