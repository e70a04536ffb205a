// Start-up of the program's main window on the headless display: the application object, the
// form read from its resource, the definitions loaded for three ports, the window shown and
// painted; and the resident memory the process holds once it is up. Only the process's first
// iteration is a start-up as a user meets it (fonts, pictures and definitions read for the first
// time): cold_ms, with rss_before_bytes and rss_started_bytes around it. The benchmark library calls
// the function more than once (it first works out the iteration count), so these are kept from the
// first call; the warm iterations after it show what repeats.

#include "app/Main.h"
#include "app/Startup.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/base/Environment.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_StartupToMainWindowPainted(benchmark::State& state)
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    auto display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1280, 1024 });
    win::SetDisplayBackend(display.get());
    app::StartLibraries();
    vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
    // The process's first iteration, whichever call of this function ran it.
    static const long before = ResidentBytes();
    static long after = 0;
    static double coldMs = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vcl::Application()->Initialize();
        app::TfmMain* form = nullptr;
        vcl::Application()->CreateForm(form);
        form->Show();
        win::UpdateWindow(form->Handle());
        vcl::Application()->ProcessMessages();
        state.PauseTiming();
        if (coldMs < 0) {
            coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            after = ResidentBytes();
        }
        vcl::DoneApplication();
        state.ResumeTiming();
    }
    state.counters["cold_ms"] = coldMs;
    state.counters["rss_before_bytes"] = static_cast<double>(before);
    state.counters["rss_started_bytes"] = static_cast<double>(after);
    app::StopLibraries();
    win::ResetWindowSystem();
    win::SetDisplayBackend(nullptr);
    display.reset();
    win::ResetEnvironment();
}
BENCHMARK(BM_StartupToMainWindowPainted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
