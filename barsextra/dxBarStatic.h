#pragma once

// The static text item: a label on a bar, with an optional glyph, aligned inside a fixed or
// automatic size, with indents and an optional border. It is no command: a click reaches it only
// when AllowClick is set, it has no accelerator, and keyboard navigation stops on it only while
// the manager is customizing (the mouse may select it always). The progress bar item derives from
// it and shares its sizes and border.
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarPainter.h"
#include "platform/vcl/Control.h"

namespace barsextra {

using bars::TdxBarStaticBorderStyle;

// Border widths in pixels, by style: none, lowered, raised, etched, bump.
int StaticBorderWidth(TdxBarStaticBorderStyle style);

class TdxBarStatic : public bars::TdxBarItem {
    VCL_DECLARE_CLASS(TdxBarStatic, bars::TdxBarItem)

    explicit TdxBarStatic(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarStatic>& p);

    // The indices of the four sizes, which share one setter.
    enum SizeIndex { siLeftIndent = 1, siRightIndent = 2, siWidth = 3, siHeight = 4 };

    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment v);
    bool AllowClick() const { return allowClick_; }
    void SetAllowClick(bool v) { allowClick_ = v; }
    TdxBarStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TdxBarStaticBorderStyle v);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v);
    // The size of the index; 0 for any other index.
    int GetSize(int index) const;
    // A negative value is stored as 0.
    void SetSize(int index, int value);
    int LeftIndent() const { return leftIndent_; }
    int RightIndent() const { return rightIndent_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    bool CanClicked() const override { return allowClick_; }
    bool HasAccel(bars::TdxBarItemLink*) const override { return false; }

private:
    vcl::TAlignment alignment_ = vcl::taCenter;
    bool allowClick_ = false;
    TdxBarStaticBorderStyle borderStyle_ = bars::sbsNone;
    int height_ = 0;
    int leftIndent_ = 0;
    int rightIndent_ = 0;
    bool showCaption_ = true;
    int width_ = 0;
};

class TdxBarStaticControl : public bars::TdxBarItemControl {
public:
    using bars::TdxBarItemControl::TdxBarItemControl;

    TdxBarStatic* Static() const;
    int GetSizeValue(int index) const;
    TdxBarStaticBorderStyle GetBorderStyle() const;
    int GetBorderWidth() const;

    // An empty static still takes a glyph-sized cell (a progress bar may shrink to nothing).
    virtual bool CanHaveZeroSize() const { return false; }
    virtual void DrawInterior(win::HDC dc, win::RECT r, bars::TdxBarPaintType type) const;
    virtual vcl::TAlignment GetAlignment() const;
    virtual int GetDefaultHeight() const;
    virtual int GetDefaultWidth() const;
    // The automatic width: caption, glyph cell, indents and border.
    int GetAutoWidth() const;

    int Width(bars::TdxBarPaintType type) const override;
    int Height(bars::TdxBarPaintType type) const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;

    bool CanClicked() const override;
    bool IsDestroyOnClick() const override;
    // Keyboard navigation skips the label outside customizing; the mouse does not.
    bool CanSelect() const override;
    bool CanMouseSelect() const override;
    void CaptionChanged() override;
    void GlyphChanged() override { RepaintBar(); }

    static bars::TdxBarItemControlClass StaticControlClass();

protected:
    // The glyph and the caption in r; `background` marks the static's own drawing (a descendant
    // draws them over its own background).
    void DrawGlyphAndCaption(win::HDC dc, win::RECT r, bars::TdxBarPaintType type, bool background) const;
    // The control turns with a vertical toolbar that rotates its items.
    bool Rotated() const;
};

} // namespace barsextra

VCL_ENUM_NAMES(bars::TdxBarStaticBorderStyle, "sbsNone", "sbsLowered", "sbsRaised", "sbsEtched", "sbsBump")
