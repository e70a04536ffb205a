// The executable: the X display, the libraries, the program, and back.

#include "app/Program.h"
#include "app/Startup.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/classes/FormStream.h"
#include "platform/win/DisplayBackend.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

int main()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
            "tavrinox-live-status: no X display (DISPLAY is not set).\n"
            "Run it in a desktop session, or start a virtual one first:  Xvfb :99 &  export DISPLAY=:99\n");
        return 2;
    }
    std::unique_ptr<win::x11::X11Display> x11;
    try {
        x11 = std::make_unique<win::x11::X11Display>(display);
        x11->Attach();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrinox-live-status: cannot use the X display %s: %s\n", display, e.what());
        return 2;
    }
    app::StartLibraries();
    vcl::SetFormResourceDir(app::DefaultFormsDir());
    const int code = app::WinMain();
    vcl::DoneApplication();
    app::StopLibraries();
    win::SetDisplayBackend(nullptr);
    // The windows closed in order, but not because the user ended the program: whatever
    // supervises it must not take this for success.
    const bool lost = x11->ConnectionLost();
    x11.reset();
    return lost ? 1 : code;
}
