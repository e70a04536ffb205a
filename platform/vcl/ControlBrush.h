#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/win/Window.h"

// The brush a control's standard window paints its background with when it asks its parent for
// colours (the CTLCOLOR notifications), made again only when the control's colour changes. Owned by
// the control; used on the user-interface thread.
namespace vcl {

class TControlBrush {
public:
    TControlBrush() = default;
    TControlBrush(const TControlBrush&) = delete;
    TControlBrush& operator=(const TControlBrush&) = delete;
    ~TControlBrush();

    // Sets the DC's text and background colours and answers the brush of the background colour.
    win::LRESULT Answer(win::HDC dc, TColor background, TColor text);

private:
    win::HBRUSH brush_;
    TColor color_ = clNone;
};

} // namespace vcl
