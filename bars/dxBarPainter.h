#pragma once

// The painters of bars, menus and item controls. A painter has no state: each painter class is
// one instance, reached through its Painter() singleton, and a bar manager keeps a pointer to the
// one its style chooses. Every operation takes what it draws or measures as arguments.

namespace bars {

class TdxBarManager;

// The base painter: the plain look and the sizes every other painter starts from.
class TdxBarItemControlPainter {
public:
    virtual ~TdxBarItemControlPainter() = default;
    static const TdxBarItemControlPainter* Painter();

    // Space before the grip of a docked toolbar, and the grip's width (0: no grip).
    virtual int BeforeFingersSize() const { return 0; }
    virtual int FingersSize() const { return 0; }
    // Width of a drop-down button's arrow part: the manager's arrow width (doubled for large
    // icons), made odd.
    virtual int RealButtonArrowWidth(const TdxBarManager* manager) const;
    virtual int RealLargeButtonArrowWidth(const TdxBarManager* manager) const;
    // Left indent of a group separator in a sub-menu.
    virtual int SubMenuBeginGroupIndent() const { return 0; }
    // A glyph-only toolbar button is this much larger than its glyph.
    virtual int ButtonBorderHeight() const { return 6; }
    virtual int ButtonBorderWidth() const { return 7; }

protected:
    TdxBarItemControlPainter() = default;
};

using TdxBarPainterClass = const TdxBarItemControlPainter*;

} // namespace bars
