#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/TextTypes.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/Set.h"

#include <string>

namespace vcl {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

// A font description. Height < 0 is the character height in pixels, Size the height in points
// at PixelsPerInch. The HFONT is made on first use of Handle and dropped by every change.
class TFont : public TGraphicsObject {
    VCL_DECLARE_CLASS(TFont, TGraphicsObject)

    TFont();
    ~TFont() override;
    static void Publish(TPublisher<TFont>& p);

    void Assign(const rtl::TPersistent* source) override;

    win::HFONT Handle() const;
    // Takes over a font handle: the description is read back from it, the font owns it. The
    // handle the font already holds changes nothing.
    void SetHandle(win::HFONT handle);
    bool HandleAllocated() const { return handle_ != win::HFONT(); }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi > 0 ? ppi : 96; }

    // The LOGFONT that Handle is made from.
    win::LOGFONT LogFont() const;

private:
    void FreeHandle() const;
    void Modify(const std::function<void()>& change);

    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = win::DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int pixelsPerInch_ = 96;
    mutable win::HFONT handle_ {};
};

// The charset names of form resources (DEFAULT_CHARSET, ANSI_CHARSET, ...).
TIdentMap CharsetIdents();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
VCL_ENUM_NAMES(vcl::TFontPitch, "fpDefault", "fpVariable", "fpFixed")
