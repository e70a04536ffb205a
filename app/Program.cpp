#include "app/Program.h"

#include "app/Main.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/classes/FormStream.h"
#include "settings/ProgramFolder.h"

namespace app {

int WinMain()
{
    vcl::TApplication* application = vcl::Application();
    application->Initialize();
    application->SetTitle("Brenmarrow Tavrinox");
    // The program never opens help; the file is named so the application object has one.
    application->SetHelpFile(settings::ProgramFile("Help.chm"));
    TfmMain* main = nullptr;
    try {
        // Without its resource the window would come up empty.
        if (!vcl::FindFormResource(TfmMain::StaticClass()->ClassName()))
            throw rtl::Exception("The window layout " + vcl::FormResourceDir() + "/"
                + TfmMain::StaticClass()->ClassName() + ".dfm is missing.");
        application->CreateForm(main);
    } catch (const std::exception& e) {
        // Nothing is running yet: say why and end without a main window.
        application->MessageBox("Tavrinox Live Status cannot start.\n\n" + std::string(e.what()),
            application->Title(), 0x10 /* MB_ICONHAND */);
        return 1;
    } catch (...) {
        application->ShowException(rtl::Exception(""));
        return 1;
    }
    try {
        application->Run();
    } catch (const std::exception& e) {
        application->ShowException(e);
    } catch (...) {
        application->ShowException(rtl::Exception(""));
    }
    return 0;
}

} // namespace app
