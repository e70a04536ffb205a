/*
 * Starts a private Xvfb process and learns its display number through -displayfd. It keeps a
 * connection of its own (Connection) with a hidden 1x1 window, which receives clipboard
 * conversions and can own the compositor selection. Through that connection the test injects
 * pointer and key input with XTEST, remapping keycodes for symbols the keyboard lacks, reads back
 * screen and window pixels, and queries windows and properties. The clipboard is read with
 * XConvertSelection and WaitSelection, and it is served by an Owner on a second connection and
 * thread that an eventfd stops. The destructor closes the owner and the connection first, then
 * sends SIGTERM to the server and waits for it.
 */
#include "tests/support/x11/XvfbServer.h"

#include "platform/gdi/PngFile.h"
#include "platform/rtl/Exceptions.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* kXvfb = "Xvfb";

// Walks the PATH entries split at ':' and returns the first executable candidate, treating an
// empty entry as ".". For example, "/a::/b" checks /a/Xvfb, ./Xvfb and /b/Xvfb. With no PATH,
// "/usr/bin:/bin" is used.
std::optional<std::string> FindProgram(const char* name)
{
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The condition is <= so that a trailing ':' still yields one last empty entry, which means
    // the current directory.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir
            = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

// An unknown name throws instead of letting NoSymbol reach the keyboard lookup.
KeySym SymOf(const std::string& name)
{
    const KeySym s = XStringToKeysym(name.c_str());
    if (s == NoSymbol)
        throw rtl::Exception("Unknown key symbol \"" + name + "\".");
    return s;
}

// Waits for the SelectionNotify of a conversion asked by `window`, polling the connection.
bool WaitSelection(Display* dpy, Window window, XEvent* out, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (XCheckTypedWindowEvent(dpy, window, SelectionNotify, out))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        // The poll waits on the socket only for the time that is left. When data arrives,
        // XEventsQueued(QueuedAfterReading) reads it into Xlib's queue so the next
        // XCheckTypedWindowEvent can find it. Events of other types or windows stay queued.
        pollfd p { ConnectionNumber(dpy), POLLIN, 0 };
        if (poll(&p, 1, static_cast<int>(left)) > 0)
            XEventsQueued(dpy, QueuedAfterReading);
    }
}

} // namespace

// The destructor destroys the hidden window before it closes the display, and it does nothing when
// the open failed.
struct XvfbServer::Connection {
    Display* dpy = nullptr;
    Window window = 0; // receives selection conversions
    ~Connection()
    {
        if (dpy) {
            if (window)
                XDestroyWindow(dpy, window);
            XCloseDisplay(dpy);
        }
    }
};

// Serves the CLIPBOARD from its own connection and thread, as another program would.
struct XvfbServer::Owner {
    Display* dpy = nullptr;
    Window window = 0;
    std::string text;
    // An eventfd. A write to it wakes the thread's poll and ends Run.
    int stopFd = -1;
    std::thread thread;

    ~Owner()
    {
        // The thread uses both stopFd and dpy, so it is woken and joined before either is closed.
        if (thread.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] auto n = write(stopFd, &one, sizeof one);
            thread.join();
        }
        if (stopFd >= 0)
            close(stopFd);
        if (dpy) {
            XDestroyWindow(dpy, window);
            XCloseDisplay(dpy);
        }
    }

    // Answers each SelectionRequest with a SelectionNotify. For CLIPBOARD as UTF8_STRING or STRING
    // it stores the text in the requestor's property. For TARGETS it stores the list of those two
    // atoms. Any other request is refused with property None.
    void Run()
    {
        const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        const Atom targets = XInternAtom(dpy, "TARGETS", False);
        for (;;) {
            // Events Xlib has already read off the socket would not make poll report input, so the
            // queue is drained before each wait.
            while (XPending(dpy) > 0) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent reply {};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.selection == clipboard && (r.target == utf8 || r.target == XA_STRING)) {
                    // Format 8 makes the element count the byte count of the text.
                    XChangeProperty(dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                    reply.xselection.property = r.property;
                } else if (r.selection == clipboard && r.target == targets) {
                    const Atom offered[] = { utf8, XA_STRING };
                    XChangeProperty(dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
                    reply.xselection.property = r.property;
                }
                // With an empty event mask the event goes to the client that created the requestor
                // window.
                XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
                XFlush(dpy);
            }
            pollfd p[2] = { { ConnectionNumber(dpy), POLLIN, 0 }, { stopFd, POLLIN, 0 } };
            // An interrupted poll loops again, and any other failure ends the thread. A readable
            // stop descriptor ends it too.
            if (poll(p, 2, -1) < 0 && errno != EINTR)
                return;
            if (p[1].revents)
                return;
        }
    }
};

// Skipping is for a developer's machine without Xvfb. Under CI (CI=true) every test under Xvfb
// must run, so a missing Xvfb fails the test that asked for it instead of passing quietly.
std::optional<std::string> FindXvfb()
{
    auto program = FindProgram(kXvfb);
    const char* ci = getenv("CI");
    // Only the exact value "true" turns a missing Xvfb into an error; any other value keeps the
    // skip.
    if (!program && ci && std::string(ci) == "true")
        throw rtl::Exception("Xvfb is missing and CI=true: the tests under Xvfb cannot run "
                             "(install the xvfb package)");
    return program;
}

bool XvfbServer::Available()
{
    // Under CI=true this throws rather than returning false when Xvfb is absent.
    return FindXvfb().has_value();
}

// Returns null when Xvfb is not found. With screens > 1 it starts a Xinerama server whose screens
// all use the same geometry, and a screens value below 1 is treated as 1.
std::unique_ptr<XvfbServer> XvfbServer::Start(win::SIZE screen, int screens)
{
    const auto program = FindXvfb();
    if (!program)
        return nullptr;
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child; the dup2 to descriptor 3 gives the child its own
    // copy without that flag, which is the one -displayfd 3 names.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw rtl::Exception("Cannot create a pipe for Xvfb.");
    // Xvfb picks a free display number itself and writes it to the descriptor once it listens.
    const std::string geometry = std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + "x24";
    std::vector<std::string> args = { *program, "-displayfd", "3", "-nolisten", "tcp", "-noreset",
        "+extension", "MIT-SHM", "+extension", "XTEST" };
    if (screens > 1)
        args.push_back("+xinerama");
    // For screens = 2 this appends "-screen 0 G -screen 1 G", where G is the geometry.
    for (int i = 0; i < std::max(screens, 1); ++i) {
        args.push_back("-screen");
        args.push_back(std::to_string(i));
        args.push_back(geometry);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // The server's stdout and stderr go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so the read below sees end of file if Xvfb exits without
    // writing a number.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw rtl::Exception("Cannot start Xvfb.");
    }
    // The object exists before the number is read, so any throw from here on runs the destructor,
    // which terminates and reaps the child.
    std::unique_ptr<XvfbServer> server(new XvfbServer());
    server->pid_ = pid;
    server->screen_ = screen;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Reads one byte at a time until a newline, within 15 seconds overall. For example, "1\n"
    // gives the name ":1". A timeout, end of file or read failure leaves no newline and throws
    // below.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p { fds[0], POLLIN, 0 };
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n')
        throw rtl::Exception("Xvfb did not come up.");
    number.pop_back();
    server->name_ = ":" + number;
    server->x_ = std::make_unique<Connection>();
    server->x_->dpy = XOpenDisplay(server->name_.c_str());
    if (!server->x_->dpy)
        throw rtl::Exception("Cannot connect to Xvfb at " + server->name_ + ".");
    int event = 0, error = 0, major = 0, minor = 0;
    // The server must offer XTEST, because every input method here fakes events through it.
    if (!XTestQueryExtension(server->x_->dpy, &event, &error, &major, &minor))
        throw rtl::Exception("Xvfb offers no XTEST extension.");
    Display* dpy = server->x_->dpy;
    // The hidden 1x1 window at -10,-10 lies outside the visible screen.
    server->x_->window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
    return server;
}

XvfbServer::~XvfbServer()
{
    // The clipboard thread and both connections end before the server is terminated, and waitpid
    // reaps it.
    owner_.reset();
    x_.reset();
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::unique_ptr<gdi::Surface> XvfbServer::Screenshot()
{
    Display* dpy = x_->dpy;
    // XSync first, so requests already sent, by this connection at least, are drawn before the
    // screen is read.
    XSync(dpy, False);
    const Window root = DefaultRootWindow(dpy);
    XWindowAttributes a;
    XGetWindowAttributes(dpy, root, &a);
    XImage* image = XGetImage(
        dpy, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image)
        throw rtl::Exception("Cannot read the X screen.");
    auto out = std::make_unique<gdi::Surface>(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            out->At(x, y) = 0xFF000000u | static_cast<gdi::Pixel>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

// Copies one area out of a full screenshot. A negative width or height gives an empty surface, and
// pixels outside the screen stay opaque black. For example, area.left = -5 leaves the first five
// columns black.
std::unique_ptr<gdi::Surface> XvfbServer::Screenshot(const win::RECT& area)
{
    const int w = std::max(static_cast<int>(area.right - area.left), 0);
    const int h = std::max(static_cast<int>(area.bottom - area.top), 0);
    const auto screen = Screenshot();
    auto out = std::make_unique<gdi::Surface>(w, h);
    out->Fill(0xFF000000u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (screen->Contains(area.left + x, area.top + y))
                out->At(x, y) = screen->At(area.left + x, area.top + y);
    return out;
}

void XvfbServer::SaveScreenshotPng(const std::string& path)
{
    gdi::WritePng(*Screenshot(), path);
}

win::COLORREF XvfbServer::PixelAt(win::POINT p)
{
    Display* dpy = x_->dpy;
    XSync(dpy, False);
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        throw rtl::Exception("Cannot read the X screen.");
    const unsigned long v = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Red is read from bits 16–23, green from bits 8–15 and blue from bits 0–7 of the 24-bit
    // pixel.
    return win::RGB(static_cast<win::BYTE>((v >> 16) & 0xFF), static_cast<win::BYTE>((v >> 8) & 0xFF),
        static_cast<win::BYTE>(v & 0xFF));
}

void XvfbServer::MoveTo(win::POINT p)
{
    // Screen -1 means the pointer's current screen. Every input method syncs, so the server has
    // handled the event when it returns.
    XTestFakeMotionEvent(x_->dpy, -1, p.x, p.y, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::ButtonDown(int button)
{
    XTestFakeButtonEvent(x_->dpy, static_cast<unsigned>(button), True, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::ButtonUp(int button)
{
    XTestFakeButtonEvent(x_->dpy, static_cast<unsigned>(button), False, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::Click(win::POINT p, int button)
{
    MoveTo(p);
    ButtonDown(button);
    ButtonUp(button);
}

// Looks first in remapped_, then in the keyboard's own mapping. A symbol with neither goes on the
// highest keycode that has no symbol in any column and is not in remapped_, as that key's only
// symbol. The keycode is cached, and the method throws when no such key is left.
unsigned XvfbServer::KeycodeOf(const std::string& keysymName)
{
    Display* dpy = x_->dpy;
    const KeySym sym = SymOf(keysymName);
    if (auto it = remapped_.find(sym); it != remapped_.end())
        return it->second;
    if (const KeyCode code = XKeysymToKeycode(dpy, sym))
        return code;
    // A symbol the keyboard lacks goes on a key that has none, as a user's own layout would put it.
    int min = 0, max = 0;
    XDisplayKeycodes(dpy, &min, &max);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &perCode);
    if (!map)
        throw rtl::Exception("Cannot read the keyboard mapping.");
    int free = 0;
    // Searches downward from max and stops at the first free code.
    for (int code = max; code >= min && !free; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - min) * perCode + i] == NoSymbol;
        bool taken = false;
        for (const auto& [s, c] : remapped_)
            taken = taken || c == static_cast<unsigned>(code);
        if (empty && !taken)
            free = code;
    }
    XFree(map);
    if (!free)
        throw rtl::Exception("No free key to give \"" + keysymName + "\".");
    KeySym one = sym;
    XChangeKeyboardMapping(dpy, free, 1, &one, 1);
    // The sync makes the new mapping take effect on the server before a fake event uses the
    // keycode.
    XSync(dpy, False);
    remapped_[sym] = static_cast<unsigned>(free);
    return static_cast<unsigned>(free);
}

void XvfbServer::KeyDown(const std::string& keysymName)
{
    XTestFakeKeyEvent(x_->dpy, KeycodeOf(keysymName), True, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::KeyUp(const std::string& keysymName)
{
    XTestFakeKeyEvent(x_->dpy, KeycodeOf(keysymName), False, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::PressKey(const std::string& keysymName)
{
    KeyDown(keysymName);
    KeyUp(keysymName);
}

// Types each character as one key press. '/', '.', '-' and '_' use their keysym names, and any
// other character is used as a one-character keysym name, for example 'a' → "a". Uppercase letters
// and the listed symbols are pressed with Shift_L held, so '_' is typed as Shift plus
// "underscore".
void XvfbServer::Type(const std::string& text)
{
    static const std::map<char, std::string> named { { '/', "slash" }, { '.', "period" }, { '-', "minus" },
        { '_', "underscore" } };
    static constexpr std::string_view shiftedSymbols = "_~!@#$%^&*()+{}|:\"<>?";
    for (char c : text) {
        const auto it = named.find(c);
        const bool shifted
            = std::isupper(static_cast<unsigned char>(c)) || shiftedSymbols.find(c) != std::string_view::npos;
        if (shifted)
            KeyDown("Shift_L");
        PressKey(it != named.end() ? it->second : std::string(1, c));
        if (shifted)
            KeyUp("Shift_L");
    }
}

// Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager's close button does. With an empty
// mask the event goes to the client that created the window.
void XvfbServer::RequestClose(unsigned long xwindow)
{
    Display* dpy = x_->dpy;
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwindow;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, xwindow, False, NoEventMask, &e);
    XSync(dpy, False);
}

void XvfbServer::FocusWindow(unsigned long xwindow)
{
    // A window of 0 gives the focus to the root window.
    XSetInputFocus(x_->dpy, xwindow ? xwindow : DefaultRootWindow(x_->dpy), RevertToParent, CurrentTime);
    XSync(x_->dpy, False);
}

void XvfbServer::MoveWindow(unsigned long xwindow, const win::RECT& r)
{
    // The window is moved and resized directly from this connection. The RECT's right and bottom
    // are converted to width and height.
    XMoveResizeWindow(x_->dpy, xwindow, r.left, r.top, static_cast<unsigned>(r.right - r.left),
        static_cast<unsigned>(r.bottom - r.top));
    XSync(x_->dpy, False);
}

void XvfbServer::SetWorkArea(const win::RECT& work)
{
    Display* dpy = x_->dpy;
    // _NET_WORKAREA holds x, y, width and height. For example, {0, 30, 1024, 768} is stored as 0,
    // 30, 1024, 738.
    const long v[4] = { work.left, work.top, work.right - work.left, work.bottom - work.top };
    XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_WORKAREA", False), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(v), 4);
    XSync(dpy, False);
}

std::vector<long> XvfbServer::Property32(unsigned long xwindow, const std::string& name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    // Reads up to 1024 32-bit items. Xlib hands format-32 data over as one long per item, hence
    // the cast. A missing property, or one in another format, gives an empty vector.
    if (XGetWindowProperty(x_->dpy, xwindow, XInternAtom(x_->dpy, name.c_str(), False), 0, 1024, False,
            AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32)
            out.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        XFree(data);
    }
    return out;
}

std::optional<std::string> XvfbServer::PropertyText(unsigned long xwindow, const std::string& name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> out;
    // Only format-8 properties give text, and up to 1 << 20 32-bit units are read. Anything else,
    // or a missing property, gives nullopt.
    if (XGetWindowProperty(x_->dpy, xwindow, XInternAtom(x_->dpy, name.c_str(), False), 0, 1 << 20, False,
            AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 8)
            out = std::string(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return out;
}

std::string XvfbServer::AtomName(long atom)
{
    char* name = XGetAtomName(x_->dpy, static_cast<Atom>(atom));
    // An atom without a name gives an empty string.
    if (!name)
        return {};
    std::string out = name;
    XFree(name);
    return out;
}

// Lists only the viewable direct children of the root, with their geometry, WM_NAME (empty when
// absent) and override-redirect flag.
std::vector<XvfbServer::ShownWindow> XvfbServer::ShownWindows()
{
    Display* dpy = x_->dpy;
    // The program may destroy a window between the list and the questions about it: the server
    // serves nobody else meanwhile.
    XGrabServer(dpy);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<ShownWindow> out;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
        // The early return releases the grab as well. The XSync after each ungrab makes sure the
        // server has it before the method returns.
        XUngrabServer(dpy);
        XSync(dpy, False);
        return out;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        ShownWindow w;
        w.xwindow = children[i];
        w.rect = { a.x, a.y, a.x + a.width, a.y + a.height };
        w.title = PropertyText(children[i], "WM_NAME").value_or("");
        w.overrideRedirect = a.override_redirect;
        out.push_back(std::move(w));
    }
    if (children)
        XFree(children);
    XUngrabServer(dpy);
    XSync(dpy, False);
    return out;
}

bool XvfbServer::IsOverrideRedirect(unsigned long xwindow)
{
    XWindowAttributes a;
    // False when the window's attributes cannot be read; WindowDepth gives 0 in that case.
    if (!XGetWindowAttributes(x_->dpy, xwindow, &a))
        return false;
    return a.override_redirect;
}

int XvfbServer::WindowDepth(unsigned long xwindow)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_->dpy, xwindow, &a))
        return 0;
    return a.depth;
}

uint32_t XvfbServer::WindowPixel(unsigned long xwindow, win::POINT p)
{
    Display* dpy = x_->dpy;
    XSync(dpy, False);
    // The point is in the window's own coordinates, and the raw pixel value is returned without
    // conversion.
    XImage* image = XGetImage(dpy, xwindow, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        throw rtl::Exception("Cannot read the X window.");
    const auto v = static_cast<uint32_t>(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return v;
}

// Owning _NET_WM_CM_S<screen> with the hidden window makes a compositor appear present, and None
// gives the selection up. On screen 0 the name is "_NET_WM_CM_S0".
void XvfbServer::ClaimCompositor(bool claim)
{
    Display* dpy = x_->dpy;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
    XSetSelectionOwner(dpy, XInternAtom(dpy, name.c_str(), False), claim ? x_->window : None, CurrentTime);
    XSync(dpy, False);
}

// Asks for CLIPBOARD as UTF8_STRING into a property of the hidden window and waits for the reply.
// A timeout, or a reply with property None (the owner refused), gives nullopt. The property is
// deleted as it is read (delete = True), and up to 1 << 24 units are read.
std::optional<std::string> XvfbServer::ClipboardText(int timeoutMs)
{
    Display* dpy = x_->dpy;
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom property = XInternAtom(dpy, "TAV_TEST_SELECTION", False);
    XConvertSelection(dpy, clipboard, utf8, property, x_->window, CurrentTime);
    XFlush(dpy);
    XEvent e;
    if (!WaitSelection(dpy, x_->window, &e, timeoutMs) || e.xselection.property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, x_->window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
            &count, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return text;
}

void XvfbServer::OwnClipboard(const std::string& text)
{
    // The previous owner's thread is stopped and its connection closed before the new one claims
    // the selection.
    owner_.reset();
    auto o = std::make_unique<Owner>();
    // A connection of its own, so the serving thread never shares a Display with the test's
    // thread.
    o->dpy = XOpenDisplay(name_.c_str());
    if (!o->dpy)
        throw rtl::Exception("Cannot connect to Xvfb at " + name_ + ".");
    o->window = XCreateSimpleWindow(o->dpy, DefaultRootWindow(o->dpy), -10, -10, 1, 1, 0, 0, 0);
    o->text = text;
    o->stopFd = eventfd(0, EFD_CLOEXEC);
    // The selection is taken and synced before the thread starts serving requests.
    XSetSelectionOwner(o->dpy, XInternAtom(o->dpy, "CLIPBOARD", False), o->window, CurrentTime);
    XSync(o->dpy, False);
    // The raw pointer stays valid for the thread's whole life, because ~Owner joins the thread
    // before the object is freed.
    Owner* raw = o.get();
    o->thread = std::thread([raw] { raw->Run(); });
    owner_ = std::move(o);
}

} // namespace testsupport
