#pragma once

// Internal to the window system: the process-wide state behind the HWND calls. One recursive
// mutex guards it; it is never held while a window procedure, hook or timer procedure runs, so
// that those may call anything, on any thread, and even destroy their own window. Code that
// calls out therefore keeps handles, never Window pointers, across the call.

#include "platform/base/HandleTable.h"
#include "platform/win/Hooks.h"
#include "platform/base/Kernel.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gdi {
class Surface;
class Region;
} // namespace gdi

namespace win {
class DisplayBackend;
}

namespace win::detail {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbWndExtra = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    int windows = 0; // live windows of the class
};

struct PaintState; // update region and paint flags, kept by the paint unit

struct ScrollData {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    bool set = false;
    bool disabled = false;
    UINT arrows = 0; // ESB_DISABLE_* flags of EnableScrollBar
};

// What an animated show or hide (AnimateWindow) puts on the display for one frame, over the
// window's own state; the window tree keeps the window's real place and styles meanwhile.
struct AnimationFrame {
    BYTE alpha = 255; // scales the window's own opacity
    POINT offset; // where the pixels stand, from the window's place
    std::shared_ptr<gdi::Region> shape; // what shows, window coordinates
};

struct Window {
    HWND handle;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent; // the desktop for top-level windows
    HWND owner;
    std::vector<HWND> children; // z-order, topmost first
    RECT rect; // window rectangle in the parent's client coordinates (screen for top-level)
    RECT client; // client rectangle in the same coordinates
    RECT normalRect; // the rectangle to restore from minimized or maximized
    HICON bigIcon, smallIcon; // WM_SETICON's; the window does not own them
    std::string text;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance;
    std::vector<LONG_PTR> extra;
    std::map<std::string, HANDLE> props;
    bool destroying = false;
    bool inNcCreate = false;
    // Layered attributes.
    COLORREF layerKey = 0;
    BYTE layerAlpha = 255;
    DWORD layerFlags = 0;
    bool perPixelAlpha = false; // UpdateLayeredWindow with AC_SRC_ALPHA
    std::shared_ptr<gdi::Region> shape; // window region, window coordinates
    std::shared_ptr<gdi::Surface> surface; // top-level windows: frame and client pixels
    std::optional<AnimationFrame> animation; // while AnimateWindow runs
    std::shared_ptr<PaintState> paint;
    std::array<ScrollData, 2> scroll; // SB_HORZ, SB_VERT
};

struct SentMessage {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> work; // a call run on the window's thread instead of a message
    LRESULT result = 0;
    bool done = false;
    bool failed = false;
    bool notify = false; // nobody waits
    DWORD senderThread = 0;
};

enum class RawKind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };

struct RawInput {
    RawKind kind = RawKind::MouseMove;
    bool cooked = false; // turned into msg (hit test, activation done)
    bool eaten = false; // nothing to deliver
    // Its hooks are running. A loop they start (a menu's command opening a dialog) drops it, so
    // that it reaches no window there nor after the hooks return.
    bool hooking = false;
    MSG msg;
    LRESULT hit = 0;
    POINT pt; // screen
    int button = 0; // 0 left, 1 right, 2 middle
    int wheel = 0;
    int vk = 0;
    UINT scan = 0;
    bool extended = false;
    bool layoutChar = false; // the display gave the key's character: `ch`
    char32_t ch = 0;
    DWORD time = 0;
    uint64_t serial = 0; // which input this is: inputs of one burst share time, message and window
};

// The character the display's layout gave for the key-down message last taken from the queue,
// for TranslateMessage to find again.
struct KeyChar {
    bool valid = false;
    MSG msg;
    char32_t ch = 0;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
};

struct ThreadQueue {
    DWORD thread = 0;
    int eventFd = -1;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<RawInput> input;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    bool quit = false;
    int quitCode = 0;
    std::array<BYTE, 256> keys {};
    std::vector<Timer> timers;
    int sendDepth = 0; // > 0 while a send from another thread is being served
    std::vector<std::shared_ptr<SentMessage>> serving; // the sends being served, innermost last
    DWORD lastTime = 0;
    POINT lastPos;
    KeyChar keyChar;
    // A retrieval ran the program's code (a hook, a window procedure, a call sent from another
    // thread) and found no message, or a loop's end was decided outside its own turn: the loop
    // has something to look at again, so its next wait returns at once. Owning thread only.
    bool recheck = false;
    ~ThreadQueue();
};

struct Hook {
    int id = 0;
    HOOKPROC proc = nullptr;
    DWORD thread = 0; // 0: every thread
};

struct MouseTracking {
    HWND hwnd;
    DWORD flags = 0;
};

struct ClickState {
    HWND hwnd;
    UINT message = 0;
    DWORD time = 0;
    POINT pt;
};

struct System {
    std::recursive_mutex mutex;
    HandleTable<Window> windows;
    HWND desktop;
    HWND focus;
    HWND active;
    HWND capture;
    HWND foreground;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::map<std::string, std::shared_ptr<WindowClass>> classes; // lower-case names
    ATOM nextAtom = 0xC000;
    std::map<std::string, UINT> registeredMessages;
    HandleTable<Hook> hooks;
    std::vector<HHOOK> hookOrder; // newest first
    MouseTracking tracking;
    ClickState lastClick;
    HWND lastMouseWindow; // for WM_MOUSELEAVE
    // The thread that got keyboard input last. A key that comes while no window has the focus
    // or is active (between a dialog that closes and the window it gives the activation back
    // to) still goes to it, so that its key state never keeps a released key down.
    DWORD keyThread = 0;
    DisplayBackend* backend = nullptr;
    int clockListener = 0;
};

System& Sys();

// Holds the system mutex; counts its depth so that calls out can assert it is not held.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void Unlock();
    void Relock();

private:
    bool held_ = false;
};
bool LockHeldByThisThread();

Window* Find(HWND hwnd); // lock held; null for dead handles and the desktop is found
Window* FindLive(HWND hwnd); // lock held; null also while WM_NCDESTROY has run
bool IsDesktop(HWND hwnd);
bool IsTopLevel(const Window& w);
HWND RootOf(HWND hwnd); // lock held: the top-level ancestor (itself for a top-level window)
POINT ClientOrigin(HWND hwnd); // lock held: the client area's top left in screen coordinates
POINT WindowOrigin(HWND hwnd); // lock held: the window rectangle's top left in screen coordinates
RECT ScreenRect(HWND hwnd); // lock held
bool IsVisibleChain(HWND hwnd); // lock held
std::vector<HWND> TopLevels(); // lock held, front to back

// The calling thread's queue (created on first use) and another thread's (null when none).
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOf(DWORD thread); // lock held
void Wake(ThreadQueue& q);
void WakeAll(); // lock held

// How many times the window system has called the program's code on this thread (window
// procedures, hooks, calls sent from other threads). A retrieval that finds no message compares
// it before and after: a loop whose end such code decided must not wait for input.
uint64_t& ProgramCallsOnThisThread();

// Calls a window procedure with WH_CALLWNDPROC first; lock not held.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromThisThread = true);
WNDPROC ProcOf(HWND hwnd); // takes the lock

// Sets the last error and answers the failure value.
template<class T> T Fail(DWORD error, T value = T())
{
    SetLastError(error);
    return value;
}

// Checks a handle for a call that only the owning thread may make.
enum class Access { Ok, Dead, OtherThread };
Access Check(HWND hwnd); // takes the lock

// Activates the next window when `hwnd` stops being the active one (hidden, destroyed).
void ActivateOtherWindow(HWND hwnd);
// The frame widths of a window with these styles (left, top, right, bottom).
RECT NonClientInsets(DWORD style, DWORD exStyle);
bool IsDescendantLocked(HWND ancestor, HWND hwnd); // lock held

// Queue retrieval helpers of the other units. Each answers whether it produced a message.
bool TakeInput(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, UINT remove); // lock not held
bool TakePaint(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max); // lock held
bool TakeTimer(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, UINT remove); // lock held
bool HasPaint(const ThreadQueue& q); // lock held
bool HasDueTimer(const ThreadQueue& q); // lock held
// Milliseconds until the thread's next timer is due on the real clock; -1 for none or a virtual clock.
int NextTimerWait(const ThreadQueue& q); // lock held
bool MatchesFilter(HWND msgHwnd, UINT message, HWND filter, UINT min, UINT max); // lock held
// Serves sends queued for this thread by other threads.
void ServeIncoming(ThreadQueue& q);

// Input and painting hooks of the other units, called from the tree.
void OnWindowDestroyed(HWND hwnd); // lock held: forget focus, capture, timers, tracking ...
void PurgeQueues(HWND hwnd); // lock held
void ResetInput(); // lock held
void ResetQueues(); // lock held
void ResetCaret();
void DestroyCaretOf(HWND hwnd);
void ForgetMenusOf(HWND hwnd); // its menu bar handle and system menu copy
// The window under a screen point and its hit-test code, sending WM_NCHITTEST to the windows of
// the calling thread (HTTRANSPARENT passes the point to the windows below). Lock not held.
struct Hit {
    HWND hwnd;
    LRESULT code = HTNOWHERE;
};
Hit HitTestPoint(POINT screen);
LRESULT DefHitTest(HWND hwnd, POINT screen); // takes the lock

// Painting state of a new window (and the pixels of a top-level one); lock held.
void PaintAttach(Window& w);
// Whether a window with a region covers (x, y) in window coordinates; lock held.
bool ShapeContains(const Window& w, int x, int y);
// A top-level window's pixels follow its size; lock held.
void PaintResize(Window& w);
// Invalidation after a placement change: `rdw` are RDW_ flags; rect in client coordinates of
// hwnd (null: everything). Lock not held.
void PaintInvalidate(HWND hwnd, const RECT* clientRect, UINT rdw);

// Default drawing, lock not held: the classic frame (into the window DC, or into dc), the class
// background, WM_PRINT of the children, and the brushes of WM_CTLCOLOR*.
void DrawDefaultFrame(HWND hwnd);
void DrawDefaultFrameOn(HWND hwnd, HDC dc);
bool EraseWithClassBrush(HWND hwnd, HDC dc);
void PrintChildren(HWND hwnd, HDC dc, LPARAM flags);
LRESULT DefaultControlColour(UINT message, HDC dc);
// Paint queue: the first window of the thread that needs WM_PAINT.
bool NeedsPaint(HWND hwnd); // lock held

// Display notifications for top-level windows; lock not held.
void DisplayCreate(HWND hwnd);
void DisplayDestroy(HWND hwnd);
void DisplaySync(HWND hwnd); // position, size, visibility, shape, layering
void DisplayRestack();
void InstallEnvironmentListener();
void RegisterWindowSystemExports();

} // namespace win::detail
