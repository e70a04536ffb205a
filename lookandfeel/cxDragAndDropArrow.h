#pragma once

// The green arrow that marks where a dragged item will drop, as a window of its own beside the
// target area: its fuchsia background keyed out where the window system offers colour keys, the
// window cut to the arrow's outline otherwise. The caller creates it, calls Init for each place,
// shows and hides it and frees it. User-interface thread only.

#include "lookandfeel/cxDragArrow.h"
#include "lookandfeel/cxDragImage.h"

namespace lookandfeel {

class TcxDragAndDropArrow : public TcxDragImage {
    VCL_DECLARE_CLASS(TcxDragAndDropArrow, TcxDragImage)
    explicit TcxDragAndDropArrow(bool transparent);

    // The background is keyed out: asked for and the window system can do it.
    bool GetTransparent() const;
    virtual vcl::TColor GetImageBackColor() const { return vcl::clFuchsia; }
    // Places the arrow beside the area (in the owner control's client coordinates, screen
    // coordinates without one) and draws it.
    void Init(vcl::TControl* owner, const win::RECT& areaBounds, const win::RECT& clientRect,
        TcxArrowPlace place);

private:
    bool transparent_;
};

} // namespace lookandfeel
