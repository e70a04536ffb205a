/*
 * Runs a drag as one TDragSession held in a function-local static unique_ptr. Begin creates it
 * with a message-only capture window and a keyboard hook on the current thread. The capture
 * window's procedure turns mouse moves into MoveTo and a left release into Done(true); a right or
 * middle press, Escape (posted by the hook) or a lost capture become Done(false). MoveTo waits for
 * the threshold, lets the source supply a drag object through Start, and sends CM_DRAG enter,
 * leave and move to the targets FindDragTarget finds. After each call into handlers, Current() is
 * read again, since the handler may have ended the drag. TControl's members at the end turn
 * CM_DRAG into its drag events.
 */
#include "platform/vcl/DragObject.h"

#include "platform/vcl/ImageList.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

// TControl's drag members live here with the drag loop they drive.
namespace vcl {

namespace {

constexpr const char* kCaptureClass = "VclDragCapture";
// Posted to the capture window by the keyboard hook: Escape was pressed.
constexpr win::UINT kCancelMessage = win::WM_USER + 0x44;

win::LRESULT CaptureWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
win::LRESULT KeyboardHook(int code, win::WPARAM wParam, win::LPARAM lParam);

win::HWND CreateCaptureWindow()
{
    win::WNDCLASS existing;
    if (!win::GetClassInfo(win::HINSTANCE(), kCaptureClass, &existing)) {
        win::WNDCLASS wc;
        wc.lpfnWndProc = CaptureWindowProc;
        wc.lpszClassName = kCaptureClass;
        win::RegisterClass(&wc);
    }
    return win::CreateWindowEx(
        0, kCaptureClass, "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, win::HMENU(), win::HINSTANCE(), nullptr);
}

} // namespace

// The one drag under way. It lives from BeginDrag to the end of the drag; ending it first takes
// it out of reach, so that whatever the end's handlers do (begin another drag, free the source)
// finds no drag running.
class TDragSession {
public:
    // A negative threshold means the mouse's own drag threshold; `start_` is the cursor position
    // at the moment the drag begins.
    TDragSession(TControl* source, bool immediate, int threshold)
        : source_(source)
        , sourceIdentity_(source)
        , threshold_(threshold < 0 ? Mouse()->DragThreshold() : threshold)
        , immediate_(immediate)
    {
        win::GetCursorPos(&start_);
    }

    static std::unique_ptr<TDragSession>& Current()
    {
        static std::unique_ptr<TDragSession> session;
        return session;
    }

    static void Begin(TControl* source, bool immediate, int threshold)
    {
        // A Begin while a drag is already running is ignored.
        if (Current())
            return;
        Current() = std::make_unique<TDragSession>(source, immediate, threshold);
        TDragSession& s = *Current();
        s.capture_ = CreateCaptureWindow();
        s.hook_ = win::SetWindowsHookEx(
            win::WH_KEYBOARD, KeyboardHook, win::HINSTANCE(), win::GetCurrentThreadId());
        win::SetCapture(s.capture_);
        // An immediate drag starts at once at the press point, without waiting for the mouse to
        // move.
        if (immediate)
            MoveTo(s.start_);
    }

    // The mouse is at `pos` (screen coordinates).
    static void MoveTo(win::POINT pos)
    {
        TDragSession* s = Current().get();
        if (!s)
            return;
        if (!s->object_) {
            // The threshold is tested on each axis and includes its edge: with threshold 4 and a
            // start at (100, 100), a move to (104, 103) keeps waiting, while (105, 100) starts the
            // drag.
            if (!s->immediate_ && std::abs(pos.x - s->start_.x) <= s->threshold_
                && std::abs(pos.y - s->start_.y) <= s->threshold_)
                return;
            if (!s->Start())
                return;
            // Start runs the source's handler, which may have ended this session, so the pointer
            // is fetched again.
            s = Current().get();
            if (!s)
                return;
        }
        s->object_->dragPos_ = pos;
        TControl* target = FindDragTarget(pos);
        // The images follow the pointer before any target hears about the move.
        s->MoveImages(target, pos);
        TControl* old = s->object_->dragTarget_.Get();
        bool accepted = false;
        if (target != old) {
            if (old)
                s->Send(old, dmDragLeave, pos);
            // The leaving target's handler may have ended the drag.
            s = Current().get();
            if (!s)
                return;
            s->object_->dragTarget_ = target;
            // Acceptance is reset on a change of target, so the new target must accept on its own
            // enter.
            s->accepted_ = false;
            if (target)
                accepted = s->Send(target, dmDragEnter, pos);
        } else if (target) {
            accepted = s->Send(target, dmDragMove, pos);
        }
        s = Current().get();
        if (!s)
            return;
        TControl* now = s->object_->dragTarget_.Get();
        // Acceptance only holds while a target is still set; the weak link becomes null when the
        // target is freed.
        s->accepted_ = now && accepted;
        // The drag object gets the cursor position in the target's client coordinates, or in
        // screen coordinates when there is no target.
        const win::POINT local = now ? now->ScreenToClient(pos) : pos;
        s->object_->dragTargetPos_ = local;
        win::SetCursor(Screen()->Cursors(s->object_->GetDragCursor(s->accepted_, local.x, local.y)));
    }

    // Ends the drag: a drop on an accepting target when `drop`, otherwise a cancel.
    static void Done(bool drop)
    {
        // Moving the session out of Current() first means every handler below sees no drag and may
        // begin another; `s` frees the session on return.
        std::unique_ptr<TDragSession> s = std::move(Current());
        if (!s)
            return;
        // The capture and the hook are released before any handler runs.
        s->Release();
        if (!s->object_)
            return; // it never left its threshold: no drag took place
        if (TDragImageList* images = s->images_.Get())
            images->EndDrag();
        TDragObject& object = *s->object_;
        TControl* target = object.dragTarget_.Get();
        // A drop counts only with a target that accepted at the last enter or move.
        const bool accepted = drop && target && s->accepted_;
        object.cancelling_ = !accepted;
        object.dropped_ = accepted;
        // The screen's own cursor replaces the drag cursor.
        Screen()->SetCursor(Screen()->Cursor());
        const win::POINT pos = object.dragPos_;
        if (target) {
            // The target hears the leave first and then the drop or cancel; it is read again in
            // case the leave handler freed it.
            s->Send(target, dmDragLeave, pos);
            target = object.dragTarget_.Get();
        }
        if (target)
            s->Send(target, accepted ? dmDragDrop : dmDragCancel, pos);
        target = object.dragTarget_.Get();
        win::POINT at = object.dragTargetPos_;
        // On a cancel, or with no target left, the position is given in the source's client
        // coordinates, or in screen coordinates once the source is gone.
        if (!accepted || !target) {
            TControl* source = s->source_.Get();
            at = source ? source->ScreenToClient(pos) : pos;
        }
        object.Finished(accepted ? target : nullptr, at.x, at.y, accepted);
    }

    TControl* Source() const { return source_.Get(); }
    // Identity only, never reached through: a source being freed has no weak links left.
    bool IsSource(const TControl* control) const { return control == sourceIdentity_; }
    TDragObject* Object() const { return object_.get(); }
    win::HWND CaptureWindow() const { return capture_; }
    win::HHOOK Hook() const { return hook_; }

    // The destructor releases the capture and hook even when the session is freed without Done.
    ~TDragSession() { Release(); }

private:
    // The drag leaves its threshold: the source may supply the drag object.
    bool Start()
    {
        TControl* source = source_.Get();
        // A source freed before the threshold was left turns the drag into a cancel.
        if (!source) {
            Done(false);
            return false;
        }
        std::unique_ptr<TDragObject> object;
        // The weak link detects a source freed by its own OnStartDrag.
        TWeakLink<TControl> alive(source);
        source->DoStartDrag(object);
        // The handler may have freed the source or ended the drag.
        if (Current().get() != this)
            return false;
        if (!alive) {
            Done(false);
            return false;
        }
        if (!object)
            object = std::make_unique<TDragControlObject>(source);
        object_ = std::move(object);
        TDragImageList* images = object_->GetDragImages();
        // An empty image list shows nothing. A null lock window makes BeginDrag take the cursor's
        // screen position as it is.
        if (images && images->Count() > 0) {
            images_ = images;
            win::POINT at {};
            win::GetCursorPos(&at);
            images->BeginDrag(win::HWND(), at.x, at.y);
            // Marked shown because BeginDrag shows the images; the first MoveImages hides them
            // again over a control that does not show drag images.
            imagesShown_ = true;
        }
        return true;
    }

    // The images follow the pointer, and show only over a control that shows drag images.
    void MoveImages(const TControl* target, win::POINT pos)
    {
        TDragImageList* images = images_.Get();
        if (!images)
            return;
        const bool show = target && target->ControlStyle().Contains(csDisplayDragImage);
        if (show != imagesShown_) {
            imagesShown_ = show;
            if (show)
                images->ShowDragImage();
            else
                images->HideDragImage();
        }
        images->DragMove(pos.x, pos.y);
    }

    // CM_DRAG to a target; answers whether it accepts.
    bool Send(TControl* target, TDragMessage message, win::POINT pos)
    {
        TDragRec rec { pos, object_.get(), target, false };
        // A nonzero answer from the target means it accepts.
        return target->Perform(
                   CM_DRAG, static_cast<win::WPARAM>(message), reinterpret_cast<win::LPARAM>(&rec))
            != 0;
    }

    void Release()
    {
        // Handles are nulled as they are freed, so Release may run twice: from Done and again from
        // the destructor.
        if (hook_) {
            win::UnhookWindowsHookEx(hook_);
            hook_ = win::HHOOK();
        }
        if (capture_) {
            const win::HWND capture = capture_;
            // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes no longer matches
            // CaptureWindow() and is not taken as a cancel.
            capture_ = win::HWND();
            // Capture is released only while this window still holds it; another window may
            // already have taken it.
            if (win::GetCapture() == capture)
                win::ReleaseCapture();
            win::DestroyWindow(capture);
        }
    }

    TWeakLink<TControl> source_;
    const TControl* sourceIdentity_;
    std::unique_ptr<TDragObject> object_;
    TWeakLink<TDragImageList> images_;
    bool imagesShown_ = false;
    win::POINT start_ {};
    int threshold_;
    bool immediate_;
    bool accepted_ = false;
    win::HWND capture_;
    win::HHOOK hook_;
};

namespace {

win::LRESULT CaptureWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    TDragSession* s = TDragSession::Current().get();
    // Messages for another window, or arriving after the session ended, get default handling.
    if (!s || s->CaptureWindow() != hwnd)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case win::WM_MOUSEMOVE: {
        // The mouse position arrives in the capture window's client coordinates and is turned into
        // screen coordinates.
        win::POINT p { win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) };
        win::ClientToScreen(hwnd, &p);
        TDragSession::MoveTo(p);
        return 0;
    }
    case win::WM_LBUTTONUP: {
        win::POINT p { win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam) };
        win::ClientToScreen(hwnd, &p);
        // The release counts where it happens, when no move reported that point yet.
        const TDragObject* object = s->Object();
        if (!object || object->DragPos().x != p.x || object->DragPos().y != p.y)
            TDragSession::MoveTo(p);
        TDragSession::Done(true);
        return 0;
    }
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case kCancelMessage:
        TDragSession::Done(false);
        return 0;
    case win::WM_CAPTURECHANGED:
        // Another window took the mouse: the drag cannot go on.
        if (win::HWND(static_cast<uintptr_t>(lParam)) != hwnd)
            TDragSession::Done(false);
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Keys go to the focused window, not to the capture: Escape is caught on its way there. The
// cancel itself runs from the capture window, outside the hook.
win::LRESULT KeyboardHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    TDragSession* s = TDragSession::Current().get();
    // Bit 31 of lParam is the key's transition state: zero for a press.
    const bool keyDown = (static_cast<uintptr_t>(lParam) & 0x80000000u) == 0;
    // Escape is swallowed on both press and release, so the focused window never sees it while a
    // drag runs.
    if (code == win::HC_ACTION && s && wParam == win::VK_ESCAPE) {
        if (keyDown)
            win::PostMessage(s->CaptureWindow(), kCancelMessage, 0, 0);
        return 1;
    }
    return win::CallNextHookEx(s ? s->Hook() : win::HHOOK(), code, wParam, lParam);
}

} // namespace

// ---- drag objects -----------------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool accepted, int, int)
{
    return accepted ? crDrag : crNoDrop;
}

void TDragObject::Finished(rtl::TObject* target, int x, int y, bool)
{
    // The base Finished forwards the target whether or not it accepted; the control object's
    // override passes it only on acceptance.
    EndDrag(target, x, y);
}

void TDragObject::EndDrag(rtl::TObject*, int, int) { }

void TBaseDragControlObject::Finished(rtl::TObject* target, int x, int y, bool accepted)
{
    EndDrag(accepted ? target : nullptr, x, y);
}

void TBaseDragControlObject::EndDrag(rtl::TObject* target, int x, int y)
{
    // When the control is already gone, nobody hears the end.
    if (TControl* c = Control())
        c->DoEndDrag(target, x, y);
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int x, int y)
{
    TControl* c = Control();
    return accepted && c ? c->DragCursor() : TBaseDragControlObject::GetDragCursor(accepted, x, y);
}

TDragImageList* TDragControlObject::GetDragImages()
{
    TControl* c = Control();
    return c ? c->GetDragImages() : nullptr;
}

TDragObject* DragObject()
{
    // Before the threshold is left the session has no object, so this answers nullptr.
    const auto& s = TDragSession::Current();
    return s ? s->Object() : nullptr;
}

TControl* DragControl()
{
    const auto& s = TDragSession::Current();
    return s ? s->Source() : nullptr;
}

void CancelDrag()
{
    TDragSession::Done(false);
}

TControl* FindDragTarget(win::POINT pos, bool allowDisabled)
{
    win::HWND h = win::WindowFromPoint(pos);
    TWinControl* window = nullptr;
    // Climbs from the window under the point through its parents until one belongs to a framework
    // control.
    while (h && !(window = TWinControl::FindControl(h)))
        h = win::GetParent(h);
    if (!window)
        return nullptr;
    TDragRec rec { pos, DragObject(), nullptr, false };
    const win::LRESULT found = window->Perform(
        CM_DRAG, static_cast<win::WPARAM>(dmFindTarget), reinterpret_cast<win::LPARAM>(&rec));
    // A zero answer means the windowed control itself is the target.
    TControl* target = found ? reinterpret_cast<TControl*>(found) : window;
    if (!allowDisabled && !target->Enabled())
        return nullptr;
    return target;
}

// ---- the control's side -----------------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold)
{
    TDragSession::Begin(this, immediate, threshold);
}

void TControl::EndDrag(bool drop)
{
    // Only the source of the running drag can end it.
    if (Dragging())
        TDragSession::Done(drop);
}

bool TControl::Dragging() const
{
    const auto& s = TDragSession::Current();
    return s && s->IsSource(this);
}

void TControl::BeginAutoDrag()
{
    // An automatic drag waits for the mouse to leave the threshold.
    BeginDrag(false, Mouse()->DragThreshold());
}

void TControl::DoStartDrag(std::unique_ptr<TDragObject>& dragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, dragObject);
}

void TControl::DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept)
{
    // Only a control that listens can take a drop.
    accept = static_cast<bool>(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(rtl::TObject* source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(rtl::TObject* target, int x, int y)
{
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

void TControl::DoDragMsg(TMessage& m)
{
    auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
    if (!rec)
        return;
    const auto message = static_cast<TDragMessage>(m.WParam);
    if (message == dmFindTarget) {
        TControl* found = this;
        // A windowed control answers the child control at the point when there is one, otherwise
        // itself.
        if (auto* w = dynamic_cast<TWinControl*>(this))
            if (TControl* child = w->ControlAtPos(ScreenToClient(rec->Pos), false))
                found = child;
        m.Result = reinterpret_cast<win::LRESULT>(found);
        return;
    }
    // A plain control drag shows the control itself as the source.
    rtl::TObject* source = rec->Source;
    // The type check is exact: only a TDragControlObject is replaced by its control, so subclasses
    // such as TDragDockObject reach targets as themselves.
    if (rec->Source && typeid(*rec->Source) == typeid(TDragControlObject))
        source = static_cast<TDragControlObject*>(rec->Source)->Control();
    const win::POINT p = ScreenToClient(rec->Pos);
    switch (message) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        bool accept = false;
        const TDragState state
            = message == dmDragEnter ? dsDragEnter : (message == dmDragLeave ? dsDragLeave : dsDragMove);
        DragOver(source, p.x, p.y, state, accept);
        m.Result = accept ? 1 : 0;
        return;
    }
    case dmDragDrop:
        DragDrop(source, p.x, p.y);
        // The drop handler's outcome is not reported back; the answer is always zero.
        m.Result = 0;
        return;
    default:
        // dmDragCancel and any other message answer zero and raise no event.
        m.Result = 0;
        return;
    }
}

} // namespace vcl
