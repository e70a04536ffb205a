#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"

#include <string>

// TBitBtn: a push button with a picture, drawn by the control itself (owner-drawn over the
// standard class), and the picture-and-caption layout that speed buttons share with it.
namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// The face a glyph strip has a picture for: 0 up, 1 disabled, 2 pressed, 3 held down.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// Draws a glyph strip's picture for `state` and the caption inside `area`: side by side (or one
// above the other) `spacing` apart, `margin` from the edge the glyph faces, or centred together
// when margin is -1. The glyph's transparent colour is left out; without a picture of its own a
// disabled glyph is drawn embossed.
void DrawGlyphAndCaption(win::HDC dc, const win::RECT& area, TBitmap* glyph, int numGlyphs,
    TButtonState state, const std::string& caption, TButtonLayout layout, int margin, int spacing);

// The number of pictures in a glyph strip: its width over its height when that is a whole
// number from 1 to 4, else `current` unchanged.
int GlyphCountOf(const TBitmap& glyph, int current);

class TBitBtn : public TButton {
    VCL_DECLARE_CLASS(TBitBtn, TButton)

    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;
    static void Publish(TPublisher<TBitBtn>& p);

    TBitBtnKind Kind() const noexcept { return kind_; }
    // A standard kind sets the caption, the modal result and whether the button is the
    // default or the cancel one.
    void SetKind(TBitBtnKind kind);
    TBitmap* Glyph() const { return glyph_.get(); }
    // A strip whose width is a whole number (up to 4) of its height sets NumGlyphs.
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const noexcept { return numGlyphs_; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const noexcept { return layout_; }
    void SetLayout(TButtonLayout value);
    int Margin() const noexcept { return margin_; }
    void SetMargin(int value);
    int Spacing() const noexcept { return spacing_; }
    void SetSpacing(int value);

    void Click() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void SetButtonStyle(bool isDefault) override;
    virtual void DrawItem(const win::DRAWITEMSTRUCT& item);

private:
    TBitBtnKind kind_ = bkCustom;
    TOwned<TBitmap> glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    bool showDefault_ = false;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
VCL_ENUM_NAMES(vcl::TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive")
VCL_ENUM_NAMES(vcl::TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
    "bkAbort", "bkRetry", "bkIgnore", "bkAll")
