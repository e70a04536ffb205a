// Sizing an edit item's width on a toolbar in customizing mode: the zones at the ends of the
// selected edit item, the drag with an inverted frame over the window, and the width it leaves.

#include "bars/BarGlobals.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarWinControl.h"
#include "platform/base/InputState.h"
#include "platform/base/Rects.h"
#include "platform/base/WindowStyles.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

// The width of the zone at each end of the edit item that sizes it.
constexpr int kEditSizingZone = 7;
// The narrowest edit field the drag leaves, its caption apart.
constexpr int kEditSizingMinWidth = 20;

} // namespace

TdxBarEditControl* TdxBarControl::EditSizingControl() const
{
    TdxBarManager* manager = BarManager();
    if (!manager || !manager->GetIsCustomizing())
        return nullptr;
    auto* edit = dynamic_cast<TdxBarEditControl*>(SelectedControl());
    return edit && edit->ItemLink() ? edit : nullptr;
}

bool TdxBarControl::CheckEditSizingZone(win::POINT p)
{
    editSizing_ = false;
    TdxBarEditControl* edit = EditSizingControl();
    if (!edit)
        return false;
    const win::RECT r = edit->ItemLink()->ItemRect();
    if (p.y < r.top || p.y >= r.bottom)
        return false;
    if (p.x >= r.left && p.x < r.left + kEditSizingZone) {
        editSizing_ = true;
        editSizingAtRight_ = false;
    } else if (p.x >= r.right - kEditSizingZone && p.x < r.right) {
        editSizing_ = true;
        editSizingAtRight_ = true;
    }
    return editSizing_;
}

void TdxBarControl::SetEditSizingCursor()
{
    win::SetCursor(vcl::Screen()->Cursors(crdxBarEditSizing));
}

void TdxBarControl::DrawEditSizingFrame(int width)
{
    TdxBarEditControl* edit = EditSizingControl();
    if (!edit || !HandleAllocated())
        return;
    win::RECT r = edit->ItemLink()->ItemRect();
    const int extent = width + edit->GetCaptionWidth();
    if (editSizingAtRight_)
        r.right = r.left + extent;
    else
        r.left = r.right - extent;
    // Over the whole top-level window, children included: the frame may stick out of the bar
    // (only top-level windows reach the display), and drawing it twice gives the pixels back.
    const win::HWND top = win::GetAncestor(WindowHandle(), win::GA_ROOT);
    win::RECT topRect {};
    win::GetWindowRect(top, &topRect);
    win::MapWindowPoints(WindowHandle(), win::HWND(), reinterpret_cast<win::POINT*>(&r), 2);
    win::OffsetRect(&r, -topRect.left, -topRect.top);
    const win::HDC dc = win::GetDCEx(top, win::HRGN(), win::DCX_WINDOW | win::DCX_CACHE);
    const int w = r.right - r.left, h = r.bottom - r.top;
    win::PatBlt(dc, r.left, r.top, w, 2, win::DSTINVERT);
    win::PatBlt(dc, r.left, r.bottom - 2, w, 2, win::DSTINVERT);
    win::PatBlt(dc, r.left, r.top + 2, 2, h - 4, win::DSTINVERT);
    win::PatBlt(dc, r.right - 2, r.top + 2, 2, h - 4, win::DSTINVERT);
    win::ReleaseDC(top, dc);
}

bool TdxBarControl::EditSizingMouseMove(win::POINT p)
{
    if (!editSizing_ || !HandleAllocated() || win::GetCapture() != WindowHandle())
        return false;
    TdxBarEditControl* edit = EditSizingControl();
    if (!edit)
        return true;
    const win::RECT r = edit->ItemLink()->ItemRect();
    const int width
        = std::max(kEditSizingMinWidth, (editSizingAtRight_ ? p.x - r.left : r.right - p.x) - edit->GetCaptionWidth());
    if (width == editSizingWidth_)
        return true;
    if (editSizingWidth_ == 0) {
        // The selection frame would sit under the sizing frame: the item shows without it.
        edit->Repaint();
        win::UpdateWindow(WindowHandle());
    } else {
        DrawEditSizingFrame(editSizingWidth_);
    }
    editSizingWidth_ = width;
    DrawEditSizingFrame(editSizingWidth_);
    return true;
}

bool TdxBarControl::EditSizingButtonUp()
{
    if (!editSizing_ || !HandleAllocated() || win::GetCapture() != WindowHandle())
        return false;
    const int width = std::exchange(editSizingWidth_, 0);
    TdxBarEditControl* edit = EditSizingControl();
    if (width != 0 && edit) {
        DrawEditSizingFrame(width);
        TdxBarItemLink* link = edit->ItemLink();
        if (link->Width() == width)
            edit->Repaint();
        else
            link->SetUserWidth(width);
    }
    editSizing_ = false;
    win::ReleaseCapture();
    return true;
}

void TdxBarControl::EndEditSizing()
{
    if (!editSizing_)
        return;
    editSizing_ = false;
    if (const int width = std::exchange(editSizingWidth_, 0); width != 0) {
        // The frame is erased with the side it was drawn for.
        editSizing_ = true;
        DrawEditSizingFrame(width);
        editSizing_ = false;
        if (TdxBarEditControl* edit = EditSizingControl())
            edit->Repaint();
    }
}

} // namespace bars
