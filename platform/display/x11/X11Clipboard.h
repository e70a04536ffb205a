#pragma once

// The CLIPBOARD selection of the X display: the text we offer while we own it, served to other
// programs as they ask for it, and the text another owner offers, asked for and waited on.
//
// Private to the X11 display: called under its mutex, from whichever thread sets or reads the
// clipboard and from the thread that takes the server's events (Serve, Cleared).

#include "platform/display/x11/X11Connection.h"

#include <optional>
#include <string>

namespace win::x11 {

class X11Clipboard {
public:
    explicit X11Clipboard(X11Connection& x)
        : x_(x)
    {
    }

    // Takes the selection with this text; false when the server did not give it to us.
    bool Set(const std::string& text);
    // Ours, or the owner's as UTF-8 (Latin-1 converted); nullopt when nobody offers text or the
    // owner does not answer within a second.
    std::optional<std::string> Get();
    // Another program asks for what we offer.
    void Serve(const XSelectionRequestEvent& r);
    // Another owner took the selection.
    void Cleared(const XSelectionClearEvent& e);

private:
    std::optional<std::string> Read(Atom target);

    X11Connection& x_;
    std::optional<std::string> text_; // while we own CLIPBOARD
};

} // namespace win::x11
