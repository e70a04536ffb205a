#pragma once

// Middle-button auto-scrolling of a TcxControl: an elliptical window with the direction bitmap at
// the start point, a 20 ms timer that scrolls faster the farther the pointer goes, and cursors
// that show the direction. The control owns it while it runs; freeing it ends the mode (timer and
// window destroyed, capture released, screen cursor restored). User-interface thread only.

#include "lookandfeel/cxControl.h"
#include "lookandfeel/cxMessageWindow.h"

namespace lookandfeel {

inline constexpr win::UINT cxAutoScrollInterval = 20;

class TcxAutoScroller {
public:
    TcxAutoScroller(TcxControl* control, const TPoint& start);
    ~TcxAutoScroller();
    TcxAutoScroller(const TcxAutoScroller&) = delete;
    TcxAutoScroller& operator=(const TcxAutoScroller&) = delete;

    // The mouse and key messages of the control while the mode runs; true when taken.
    bool HandleMessage(vcl::TMessage& message);
    win::HWND Window() const noexcept { return window_; }
    TcxDirection Direction() const noexcept { return direction_; }
    int Speed() const noexcept { return speed_; }

private:
    void Tick();
    void Track(const win::POINT& screen);
    int CursorId() const;

    TcxControl* control_;
    TPoint start_;
    bool horizontal_;
    bool vertical_;
    win::SIZE size_ {};
    win::HBITMAP bitmap_;
    win::HWND window_;
    vcl::TOwned<TcxTimer> timer_;
    TcxDirection direction_ = dirNone;
    int speed_ = 0;
    int counter_ = 0;
    bool moved_ = false;
    vcl::TCursor savedCursor_;
};

} // namespace lookandfeel
