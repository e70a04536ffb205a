#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <vector>

namespace gdi {

// A recorded path: figures of points in device units. Curves arrive already flattened.
class Path {
public:
    struct Figure {
        std::vector<win::POINT> points;
        bool closed = false;
    };

    bool Recording() const { return recording_; }
    void SetRecording(bool on) { recording_ = on; }

    void MoveTo(win::POINT p);
    void LineTo(win::POINT p);
    void AddPolygon(const std::vector<win::POINT>& points);
    void CloseFigure();
    const std::vector<Figure>& Figures() const { return figures_; }
    bool Empty() const { return figures_.empty(); }

private:
    std::vector<Figure> figures_;
    bool recording_ = true;
};

} // namespace gdi

namespace win {

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokePath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
// Replaces the path by the outline the current pen would paint, as polygons.
BOOL WidenPath(HDC dc);
HRGN PathToRegion(HDC dc);
BOOL SelectClipPath(HDC dc, int mode);

} // namespace win
