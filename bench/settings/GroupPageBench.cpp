// Showing a page of the sample definition as the program does: the definitions loaded for three
// ports, values taken from a filled register image, and one controller's live-status page laid out
// on a headless screen (its previous controls released first), the first time or again. Besides
// time, reports the peak of heap bytes in use while the page is built and the bytes the loaded
// definitions keep.

#include "bench/settings/HeapCounter.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"
#include "settings/Devices.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Setting.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::string SamplePath()
{
    return std::string(TAV_SOURCE_DIR) + "/resources/Devices.xml";
}

void BM_LoadSampleForThreePorts(benchmark::State& state)
{
    long long peak = 0, kept = 0, copies = 0;
    for (auto _ : state) {
        const long long base = heapcounter::Live();
        heapcounter::ResetPeak();
        {
            settings::TDevices devices;
            for (int port = 0; port < 3; ++port)
                devices.LoadFromFile(SamplePath(), port);
            copies = 0;
            for (int i = 0; i < devices.GetCount(); ++i)
                copies += devices.GetAt(i).GetSettings().GetGroupCount();
            kept = heapcounter::Live() - base;
        }
        peak = heapcounter::Peak() - base;
    }
    state.counters["groups"] = static_cast<double>(copies);
    state.counters["next_setting_id"] = static_cast<double>(settings::TSetting::NextSequenceId());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["kept_heap_bytes"] = static_cast<double>(kept);
}
BENCHMARK(BM_LoadSampleForThreePorts)->Unit(benchmark::kMillisecond);

void BM_ShowControllerPage(benchmark::State& state)
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    auto display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1024, 768 });
    win::SetDisplayBackend(display.get());
    vcl::Application()->Initialize();
    // A message box would wait for a user; count them instead (there should be none).
    int messages = 0;
    vcl::SetMessageDlgHandler([&messages](const std::string&, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
        ++messages;
        return 1;
    });
    {
        auto* form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetBounds(0, 0, 1000, 700);
        auto* rows = vcl::Create<vcl::TScrollBox>(form);
        rows->SetParent(form);
        rows->SetBounds(0, 100, 1000, 600);
        auto* wide = vcl::Create<vcl::TScrollBox>(form);
        wide->SetParent(form);
        wide->SetBounds(0, 0, 1000, 100);
        form->Show();

        devicelink::TModbusHandler handler;
        devicelink::TRegisterDataStore store(handler);
        settings::BindRegisterStore(0, &store);
        settings::TDevices devices;
        for (int port = 0; port < 3; ++port)
            devices.LoadFromFile(SamplePath(), port);
        settings::TSettings& s = devices.FindDevice(41, 0).GetSettings();
        s.SetRowArea(rows);
        s.SetDeviceWideArea(wide);
        s.RequestAllRegisters();
        // Every copy enabled: a full page of 50 rows.
        for (int copy = 0; copy < 250; ++copy)
            store.SetCoil(1251 + copy, 1);
        for (int g = 0; g < s.GetGroupCount(); ++g)
            s.GetGroup(g).RereadAll();

        settings::TGroup& controller1 = s.GetGroup(1);
        long long peak = 0;
        // The page's first showing, or (argument 1) the page shown again with fresh values, as
        // the window does on every re-read.
        const bool again = state.range(0) != 0;
        if (again)
            controller1.ButtonClick();
        for (auto _ : state) {
            const long long base = heapcounter::Live();
            heapcounter::ResetPeak();
            if (again)
                controller1.Redisplay();
            else
                controller1.ButtonClick();
            peak = heapcounter::Peak() - base;
        }
        state.counters["page_peak_heap_bytes"] = static_cast<double>(peak);
        state.counters["controls"] = static_cast<double>(rows->ControlCount());
        state.counters["messages"] = static_cast<double>(messages);
        s.ReleaseDisplayedPage(&controller1);
        settings::TGroup::ClearCurrentGroup();
        settings::BindRegisterStore(0, nullptr);
    }
    vcl::SetMessageDlgHandler(nullptr);
    vcl::DoneApplication();
    win::ResetWindowSystem();
    win::SetDisplayBackend(nullptr);
    display.reset();
    win::ResetEnvironment();
}
BENCHMARK(BM_ShowControllerPage)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
