#pragma once

// The painters of the Customize dialog's command list: each entry looks like a menu entry of the
// bar manager being customised. One stateless painter per look (Standard, Flat, Office 11, XP)
// over a base; each is a single instance reached through Painter(), and the dialog picks one from
// the manager's bar painter. Every operation draws on the list's canvas and leaves its font,
// brush and pen colours changed (the list restores brush and pen); the colours are always asked
// of the same painter again, so a look that replaces only the colour operations colours the
// inherited drawing too. User-interface thread only.

#include "platform/vcl/Graphics.h"
#include "platform/base/Rects.h"

#include <string>

namespace vcl {
class TCanvas;
}
namespace bars {
class TdxBarItem;
class TdxBarManager;
} // namespace bars

namespace barsextra {

class TdxBarCustomizingFormPainter {
public:
    TdxBarCustomizingFormPainter(const TdxBarCustomizingFormPainter&) = delete;
    TdxBarCustomizingFormPainter& operator=(const TdxBarCustomizingFormPainter&) = delete;
    virtual ~TdxBarCustomizingFormPainter() = default;
    static const TdxBarCustomizingFormPainter* Painter();

    // A filled triangle pointing right, 7 rows high, its tip at (x + 3, y + 3).
    virtual void DrawSubItemArrow(vcl::TCanvas* canvas, int x, int y, bool selected) const;
    // The background of an entry.
    virtual vcl::TColor BrushColors(bool selected, bars::TdxBarItem* item) const;
    virtual void DrawButtonOrSubItem(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const;
    virtual void DrawEditOrCombo(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const;
    virtual void DrawFocusedRect(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item) const;
    // The text colour of an entry.
    virtual vcl::TColor FontColors(bool selected) const;

protected:
    TdxBarCustomizingFormPainter() = default;
    // The text in one line, vertically centred in r.
    static void DrawEntryText(vcl::TCanvas* canvas, win::RECT r, const std::string& text);
};

class TdxBarCustomizingFormStandardPainter : public TdxBarCustomizingFormPainter {
public:
    static const TdxBarCustomizingFormStandardPainter* Painter();
    void DrawFocusedRect(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item) const override;

protected:
    TdxBarCustomizingFormStandardPainter() = default;
};

class TdxBarCustomizingFormFlatPainter : public TdxBarCustomizingFormPainter {
public:
    static const TdxBarCustomizingFormFlatPainter* Painter();
    vcl::TColor BrushColors(bool selected, bars::TdxBarItem* item) const override;
    void DrawButtonOrSubItem(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    void DrawEditOrCombo(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    vcl::TColor FontColors(bool selected) const override;

protected:
    TdxBarCustomizingFormFlatPainter() = default;
};

class TdxBarCustomizingFormOffice11Painter : public TdxBarCustomizingFormFlatPainter {
public:
    static const TdxBarCustomizingFormOffice11Painter* Painter();
    vcl::TColor BrushColors(bool selected, bars::TdxBarItem* item) const override;
    void DrawButtonOrSubItem(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    void DrawEditOrCombo(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    vcl::TColor FontColors(bool selected) const override;

protected:
    TdxBarCustomizingFormOffice11Painter() = default;
};

class TdxBarCustomizingFormXPPainter : public TdxBarCustomizingFormPainter {
public:
    static const TdxBarCustomizingFormXPPainter* Painter();
    void DrawButtonOrSubItem(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    void DrawEditOrCombo(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item,
        const std::string& text, bool selected) const override;
    void DrawFocusedRect(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarItem* item) const override;

protected:
    TdxBarCustomizingFormXPPainter() = default;
};

using TdxBarCustomizingFormPainterClass = const TdxBarCustomizingFormPainter*;

// The dialog painter that matches the manager's bar painter: XP, Office 11, Flat, else Standard
// (also without a manager).
TdxBarCustomizingFormPainterClass dxBarCustomizingFormPainterOf(const bars::TdxBarManager* manager);

} // namespace barsextra
