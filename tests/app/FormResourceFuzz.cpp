// Feeds arbitrary text to the form reader as the program streams its form resources: into a form
// whose components are of every class the program registers (skinned controls, bars, the class
// framework's). The text either makes a form or raises, never reads out of range or leaks.
#include "app/Startup.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

struct Program {
    Program()
    {
        app::StartLibraries();
        vcl::Application()->Initialize();
        vcl::Application()->SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        // As the program ends: the libraries let go of their drawing objects while the drawing
        // layer is still there.
        std::atexit([] {
            vcl::DoneApplication();
            app::StopLibraries();
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Program program;
    vcl::TForm* form = vcl::Create<vcl::TForm>(vcl::Application());
    try {
        vcl::ReadComponentResText(form, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    vcl::Free(form);
    return 0;
}
