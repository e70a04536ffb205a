/*
 * TDragImageList shows its drag image in a popup window of its own, made anew for each drag.
 * BeginDrag creates that window, stores the list's handle and the image index in its extra window
 * data, and places it so the hot spot sits under the given point. DragMove moves the window,
 * ShowDragImage and HideDragImage switch it on and off through `shown_`, and EndDrag destroys it.
 * The window paints the key colour first and the image over it, so whatever the image's mask
 * leaves out is keyed away and the rest is drawn translucent.
 */
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/ImageList.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

// TDragImageList's dragging: the image shows in a window of its own above every other one.
namespace vcl {

namespace {

constexpr const char* kDragImageClass = "VclDragImage";
// The colour of the pixels the image's mask leaves out; keyed out of the window.
constexpr win::COLORREF kDragImageKey = 0x00FF00FF;
// Translucent enough to see the target beneath.
constexpr win::BYTE kDragImageAlpha = 180;
// Window data: the image list's handle and the image's index.
constexpr int kDragImageListSlot = 0;
// The index slot lies one LONG_PTR after the list slot, which is why the class reserves two
// LONG_PTRs of extra window data.
constexpr int kDragImageIndexSlot = static_cast<int>(sizeof(win::LONG_PTR));

void PaintDragImage(win::HWND hwnd, win::HDC dc)
{
    win::RECT r {};
    win::GetClientRect(hwnd, &r);
    // The key brush fills the whole client area first, so the pixels that ILD_TRANSPARENT leaves
    // untouched keep the key colour and are cut out of the window.
    const win::HBRUSH key = win::CreateSolidBrush(kDragImageKey);
    win::FillRect(dc, &r, key);
    win::DeleteObject(key);
    // Reads back the handle that CreateDragImageWindow stored; with a null handle only the key
    // colour is painted, so nothing shows.
    const win::HIMAGELIST list(static_cast<uintptr_t>(win::GetWindowLongPtr(hwnd, kDragImageListSlot)));
    const int index = static_cast<int>(win::GetWindowLongPtr(hwnd, kDragImageIndexSlot));
    if (list)
        win::ImageList_Draw(list, index, dc, 0, 0, win::ILD_TRANSPARENT);
}

win::LRESULT DragImageProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (msg) {
    case win::WM_NCHITTEST:
        // The mouse reaches whatever lies beneath the image.
        return win::HTTRANSPARENT;
    case win::WM_MOUSEACTIVATE:
        return win::MA_NOACTIVATE;
    // Erasing is skipped because WM_PAINT fills the entire client area itself.
    case win::WM_ERASEBKGND:
        return 1;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        // A DC passed in wParam is painted into directly; only the window's own paint is bracketed
        // by BeginPaint and EndPaint.
        const win::HDC dc = wParam ? win::HDC(static_cast<uintptr_t>(wParam)) : win::BeginPaint(hwnd, &ps);
        PaintDragImage(hwnd, dc);
        if (!wParam)
            win::EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

win::HWND CreateDragImageWindow(win::HIMAGELIST list, int index, int width, int height)
{
    win::WNDCLASS existing;
    // The class is registered the first time a drag window is needed; later drags reuse it.
    if (!win::GetClassInfo(win::HINSTANCE(), kDragImageClass, &existing)) {
        win::WNDCLASS wc;
        wc.lpfnWndProc = DragImageProc;
        wc.cbWndExtra = 2 * static_cast<int>(sizeof(win::LONG_PTR));
        wc.lpszClassName = kDragImageClass;
        win::RegisterClass(&wc);
    }
    // The window is created without WS_VISIBLE and sized to the list's image size, so it stays
    // hidden until ShowDragImage.
    const win::HWND hwnd = win::CreateWindowEx(
        win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST
            | win::WS_EX_NOACTIVATE,
        kDragImageClass, "", win::WS_POPUP, 0, 0, width, height, win::HWND(), win::HMENU(), win::HINSTANCE(),
        nullptr);
    if (!hwnd)
        return hwnd;
    // The slots are filled before the window is first shown, so its first paint already finds the
    // list and index.
    win::SetWindowLongPtr(hwnd, kDragImageListSlot, static_cast<win::LONG_PTR>(list.raw()));
    win::SetWindowLongPtr(hwnd, kDragImageIndexSlot, index);
    // The colour key removes the background pixels, and the alpha value applies to every pixel
    // that remains.
    win::SetLayeredWindowAttributes(hwnd, kDragImageKey, kDragImageAlpha, win::LWA_COLORKEY | win::LWA_ALPHA);
    return hwnd;
}

} // namespace

TDragImageList::TDragImageList(TComponent* owner)
    : TCustomImageList(owner)
{
}

TDragImageList::~TDragImageList()
{
    // Ending the drag here keeps the window from outliving the list whose handle it stores.
    EndDrag();
}

bool TDragImageList::SetDragImage(int index, int hotSpotX, int hotSpotY)
{
    // An index out of range is refused without changing the current image or hot spot.
    if (index < 0 || index >= Count())
        return false;
    dragIndex_ = index;
    hotSpot_ = { hotSpotX, hotSpotY };
    // During a drag the window's stored index is swapped and repainted at once; the new hot spot
    // takes effect at the next move.
    if (dragWindow_) {
        win::SetWindowLongPtr(dragWindow_, kDragImageIndexSlot, index);
        win::InvalidateRect(dragWindow_, nullptr, win::FALSE);
    }
    return true;
}

void TDragImageList::SetDragCursor(TCursor cursor)
{
    dragCursor_ = cursor;
}

void TDragImageList::MoveWindowTo(int x, int y)
{
    win::POINT p { x, y };
    // With a lock window, x and y are that window's client coordinates and are turned into screen
    // ones; otherwise they are screen coordinates already.
    if (lockWindow_)
        win::ClientToScreen(lockWindow_, &p);
    // The hot spot is subtracted from the point: with a hot spot of (8, 8) and a point of (100,
    // 50), the window's top-left lands at (92, 42).
    win::SetWindowPos(dragWindow_, win::HWND_TOPMOST, p.x - hotSpot_.x, p.y - hotSpot_.y, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

bool TDragImageList::BeginDrag(win::HWND window, int x, int y)
{
    // Any earlier drag's window is destroyed first, so a list owns at most one drag window at a
    // time.
    EndDrag();
    if (dragIndex_ < 0 || dragIndex_ >= Count())
        return false;
    dragWindow_ = CreateDragImageWindow(Handle(), dragIndex_, Width(), Height());
    if (!dragWindow_)
        return false;
    // Locking to the desktop counts as no lock, so the coordinates are taken as screen
    // coordinates.
    lockWindow_ = window == win::GetDesktopWindow() ? win::HWND() : window;
    MoveWindowTo(x, y);
    ShowDragImage();
    return true;
}

bool TDragImageList::DragMove(int x, int y)
{
    if (!dragWindow_)
        return false;
    MoveWindowTo(x, y);
    return true;
}

// Without a running drag this starts one; otherwise it moves the lock to the new window,
// repositions the image and shows it.
bool TDragImageList::DragLock(win::HWND window, int x, int y)
{
    if (!dragWindow_)
        return BeginDrag(window, x, y);
    lockWindow_ = window == win::GetDesktopWindow() ? win::HWND() : window;
    MoveWindowTo(x, y);
    ShowDragImage();
    return true;
}

void TDragImageList::DragUnlock()
{
    // Unlocking only hides the image; the window and the lock stay until EndDrag.
    HideDragImage();
}

void TDragImageList::ShowDragImage()
{
    // `shown_` makes showing and hiding idempotent, and both do nothing when no drag runs.
    if (!dragWindow_ || shown_)
        return;
    shown_ = true;
    win::ShowWindow(dragWindow_, win::SW_SHOWNOACTIVATE);
    win::UpdateWindow(dragWindow_);
}

void TDragImageList::HideDragImage()
{
    if (!dragWindow_ || !shown_)
        return;
    shown_ = false;
    win::ShowWindow(dragWindow_, win::SW_HIDE);
}

bool TDragImageList::EndDrag()
{
    if (!dragWindow_)
        return false;
    // State is cleared before the window is destroyed, so from here on the list reads as not
    // dragging.
    const win::HWND doomed = dragWindow_;
    dragWindow_ = win::HWND();
    lockWindow_ = win::HWND();
    shown_ = false;
    win::DestroyWindow(doomed);
    return true;
}

} // namespace vcl
