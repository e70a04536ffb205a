#include "tests/app/AppFixture.h"

#include "app/Startup.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/FormStream.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Thread.h"
#include "platform/win/Clock.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <chrono>

namespace apptest {

void AppFixture::SetUp()
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    win::UseVirtualClock(1000);
    registry = std::make_unique<testsupport::PrivateRegistry>();
    registry->SetConnectionType(1);
    app::StartLibraries();
    vcl::Application()->Initialize();
    vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
    vcl::Application()->SetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
        messages.push_back(text);
        return 1;
    });
    vcl::SetMessageDlgHandler([this](const std::string& text, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
        messages.push_back(text);
        return vcl::mrOk;
    });
}

void AppFixture::TearDown()
{
    if (main)
        vcl::Free(main);
    main = nullptr;
    vcl::DoneApplication();
    vcl::SetMessageDlgHandler(nullptr);
    app::TfmMain::SetDefinitionPath("");
    app::StopLibraries();
    units.clear();
    registry.reset();
    win::UseRealClock();
    win::ResetWindowSystem();
    win::ResetEnvironment();
}

testsupport::UnitSimulator& AppFixture::AddUnit(int port, const std::string& mapFile)
{
    auto map = testsupport::RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/" + mapFile);
    units.push_back(std::make_unique<testsupport::UnitSimulator>(std::move(map)));
    registry->MapCom(port, units.back()->DevicePath());
    return *units.back();
}

app::TfmMain* AppFixture::CreateMain()
{
    vcl::Application()->CreateForm(main);
    return main;
}

bool AppFixture::PumpUntil(const std::function<bool()>& done)
{
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, 5, win::QS_ALLINPUT);
        vcl::Application()->ProcessMessages();
        vcl::CheckSynchronize();
    }
    return true;
}

void AppFixture::Advance(unsigned ms)
{
    win::AdvanceClock(ms);
    vcl::Application()->ProcessMessages();
    vcl::CheckSynchronize();
    vcl::Application()->ProcessMessages();
}

} // namespace apptest
