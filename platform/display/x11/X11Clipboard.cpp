/*
 * Owns or reads the CLIPBOARD selection for one X connection. Set claims ownership on the helper
 * window and keeps the text in text_; Serve answers other programs' requests from text_ while it
 * is set; Cleared drops it when ownership is lost. Get returns text_ while this helper owns the
 * selection, and otherwise asks the owner through Read, which sends a conversion request to the
 * helper window and waits for the reply. Read takes UTF-8 first and falls back to Latin-1.
 */
#include "platform/display/x11/X11Clipboard.h"

#include <X11/Xatom.h>

#include <chrono>
#include <poll.h>

namespace win::x11 {

namespace {

// Each byte of 0x80 and above becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(const unsigned char* data, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

bool X11Clipboard::Set(const std::string& text)
{
    // The text is stored before claiming, so requests arriving right after ownership is granted
    // can be served.
    text_ = text;
    XSetSelectionOwner(x_.dpy, x_.atoms.clipboard, x_.helper, CurrentTime);
    // Ownership is checked by reading it back, since the set call itself reports no refusal.
    const bool owner = XGetSelectionOwner(x_.dpy, x_.atoms.clipboard) == x_.helper;
    if (!owner)
        text_.reset();
    return owner;
}

std::optional<std::string> X11Clipboard::Get()
{
    const Window owner = XGetSelectionOwner(x_.dpy, x_.atoms.clipboard);
    // While we own the selection the stored text is answered without a server round trip.
    if (owner == x_.helper && text_)
        return text_;
    if (owner == None)
        return std::nullopt;
    std::optional<std::string> text = Read(x_.atoms.utf8);
    // STRING is asked for only when the owner answers nothing as UTF8_STRING.
    if (!text)
        text = Read(XA_STRING);
    return text;
}

void X11Clipboard::Cleared(const XSelectionClearEvent& e)
{
    if (e.selection == x_.atoms.clipboard)
        text_.reset();
}

void X11Clipboard::Serve(const XSelectionRequestEvent& r)
{
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    // A requestor that names no property gets the answer in the property named by the target.
    const Atom property = r.property != None ? r.property : r.target;
    if (r.selection == x_.atoms.clipboard && text_) {
        if (r.target == x_.atoms.targets) {
            // The target list is written as 32-bit atoms; the count of 4 matches this array.
            const Atom offered[] = { x_.atoms.targets, x_.atoms.utf8, XA_STRING, x_.atoms.text };
            XChangeProperty(x_.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(offered), 4);
            reply.xselection.property = property;
        } else if (r.target == x_.atoms.utf8 || r.target == XA_STRING || r.target == x_.atoms.text) {
            // TEXT is answered as UTF8_STRING; only a STRING request gets the STRING type.
            const Atom type = r.target == XA_STRING ? XA_STRING : x_.atoms.utf8;
            XChangeProperty(x_.dpy, r.requestor, property, type, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(text_->data()), static_cast<int>(text_->size()));
            reply.xselection.property = property;
        }
    }
    // A property left as None tells the requestor the conversion was refused.
    XSendEvent(x_.dpy, r.requestor, False, NoEventMask, &reply);
}

std::optional<std::string> X11Clipboard::Read(Atom target)
{
    // Any old value is removed first so a stale property cannot be taken as the answer.
    XDeleteProperty(x_.dpy, x_.helper, x_.atoms.selectionProperty);
    XConvertSelection(x_.dpy, x_.atoms.clipboard, target, x_.atoms.selectionProperty, x_.helper, CurrentTime);
    // Flushing sends the request now; otherwise it may wait in the output buffer while we poll.
    XFlush(x_.dpy);
    // The owner is another program that may never answer: wait a bounded time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    XEvent e;
    for (;;) {
        // Only the helper's SelectionNotify is taken, leaving other queued events for the event
        // thread.
        if (XCheckTypedWindowEvent(x_.dpy, x_.helper, SelectionNotify, &e))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return std::nullopt;
        pollfd p { ConnectionNumber(x_.dpy), POLLIN, 0 };
        if (poll(&p, 1, static_cast<int>(left)) > 0)
            XEventsQueued(x_.dpy, QueuedAfterReading);
    }
    if (e.xselection.property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Passing True deletes the property as it is read, leaving the helper ready for the next
    // request.
    if (XGetWindowProperty(x_.dpy, x_.helper, x_.atoms.selectionProperty, 0, 0x1000000, True, AnyPropertyType,
            &type, &format, &count, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<std::string> text;
    // INCR (a transfer in pieces) is not taken: the text is refused rather than cut.
    if (format == 8 && type != x_.atoms.incr) {
        // STRING data is Latin-1 and is converted; other 8-bit types are taken as UTF-8 bytes
        // unchanged.
        if (type == XA_STRING)
            text = Latin1ToUtf8(data, count);
        else
            text = std::string(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
    return text;
}

} // namespace win::x11
