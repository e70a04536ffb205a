// The program's connect command end to end on the headless display: from the connect dialog's
// Connect press to the first group shown after the first read, for one unit and for three units
// (of the sample's three device types) on three lines at once, each simulated behind a relay that
// paces its bytes at 57600 baud.
//
//   build/release/bench/app/bench_app_connect
//
// Counters: floor_ms is the wire time of the first read's frames (the bytes relayed on the
// busiest line between the search and the first group, at 10 bits a character; the lines run in
// parallel); over_floor the measured time over it. The measured time also holds the dialog's own
// 100 ms before it closes and the window's 100 ms before it shows the first group.
// read_over_floor: the read itself as the wire saw it, from the first request's first bit to the
// last reply's last bit on any line, over the busiest line's floor: its frames' characters plus the
// silence before each, the character gap the master keeps before a request (1 ms at 57600) and
// the 3.5 characters a unit keeps before its answer, which the relays hold as a real line does.
// read_over_floor_gaps_only counts only the master's gaps, as the floor once did.
// wakeups_per_reply: voluntary context switches (waits that ended) of the program's threads other
// than the user-interface thread during the read, per reply frame on the wire; switches_per_reply
// adds the forced ones, which a loaded machine adds. wakeups_per_reply is split by what the
// workers were doing when they woke, per reply frame too, so that the four add up to it:
//   reply_wakeups_per_reply: awaiting a reply, from the request's last byte written to the reply's
//     last byte taken (the workers' own count, see devicelink/WakeupMeter.h);
//   gap_wakeups_per_reply: keeping the silence before each request (the drain);
//   handover_wakeups_per_reply: handing progress over to the user-interface thread;
//   other_wakeups_per_reply: the rest (locks held by another thread, the turn's own waits).
// replies_over_2_wakeups_pct: the share of replies awaited with more than two wake-ups, the late
// ones (a reply later than its wire time makes the worker look again).
// TAV_BENCH_TRACE=1 prints, per line and round, the turnarounds on the wire: the master's (a
// reply's end to the next request's start; its floor is the 1 ms gap) and the unit's (its floor
// the 3.5-character silence), as p10/median/p90, and the time each kind spent over its floor.
//
// BM_ConnectedIdle: three units connected and read, then 10 s of nothing to do: the program's CPU
// (user-interface thread and workers, not the simulators) as a percentage of one core, and the
// workers' wake-ups per second, and the process's peak resident memory.

#include "app/Connect.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "bench/app/ThreadStats.h"
#include "bench/app/WakeupCounters.h"
#include "devicelink/RtuExchange.h"
#include "devicelink/WakeupMeter.h"
#include "platform/base/Environment.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/Thread.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UpDown.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "skin/SUIButton.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/RegisterMap.h"
#include "tests/support/SerialLinkDoubles.h"
#include "tests/support/UnitSimulator.h"
#include "tests/support/x11/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kCharSeconds = 10.0 / 57600.0;

struct PacedUnit {
    explicit PacedUnit(const std::string& mapFile)
        : unit(
            relay.EndB(), testsupport::RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/" + mapFile))
    {
    }
    testsupport::PacingRelay relay;
    testsupport::UnitSimulator unit;
};

void Serve()
{
    win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, 5, win::QS_ALLINPUT);
    vcl::Application()->ProcessMessages();
    vcl::CheckSynchronize();
}

// Serves the window until done(); throws after a minute.
template<class Done> void ServeUntil(Done done)
{
    const auto limit = Clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (Clock::now() > limit)
            throw std::runtime_error("the connect did not end");
        Serve();
    }
}

// Presses the main window's Connect; once the dialog is modal it is set to `units` and its own
// Connect is pressed (started is then set and the relays' byte counts taken); 0 cancels it.
void PressConnect(app::TfmMain& main, int units, Clock::time_point* started = nullptr,
    std::vector<uint64_t>* bytes = nullptr, const std::vector<std::unique_ptr<PacedUnit>>* lines = nullptr,
    const std::function<void()>& searched = nullptr)
{
    bool driven = false;
    vcl::Application()->OnIdle = [&](rtl::TObject*) {
        if (driven)
            return;
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
            auto* dialog = dynamic_cast<app::TfmConnect*>(vcl::Screen()->Forms(i));
            if (!dialog || !dialog->Visible())
                continue;
            driven = true;
            if (units == 0) {
                dialog->btCancelClick(dialog->btnCancel);
            } else {
                dialog->spinnerNumOfTavrinoxs->SetPosition(units);
                *started = Clock::now();
                dialog->btConnectClick(dialog->btnConnect);
                // The search is over: what the lines carry from here on is the read.
                for (size_t line = 0; line < bytes->size(); ++line)
                    (*bytes)[line] = (*lines)[line]->relay.BytesRelayed();
                if (searched)
                    searched();
            }
            win::PostMessage(dialog->Handle(), win::WM_NULL, 0, 0);
            return;
        }
    };
    main.btConnectClick(main.btConnect);
    vcl::Application()->OnIdle = nullptr;
    if (!driven)
        throw std::runtime_error("the connect dialog did not show");
}

void BM_ConnectToFirstGroupShown(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    win::ResetEnvironment();
    win::ResetWindowSystem();
    auto display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1280, 1024 });
    win::SetDisplayBackend(display.get());
    auto registry = std::make_unique<testsupport::PrivateRegistry>();
    registry->SetConnectionType(1);
    const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
    std::vector<std::unique_ptr<PacedUnit>> lines;
    for (int i = 0; i < units; ++i) {
        lines.push_back(std::make_unique<PacedUnit>(maps[i]));
        registry->MapCom(i, lines.back()->relay.EndA());
    }
    app::StartLibraries();
    vcl::Application()->Initialize();
    vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
    vcl::SetMessageDlgHandler([](const std::string&, vcl::TMsgDlgType, vcl::TMsgDlgButtons) {
        return vcl::TModalResult(vcl::mrYes);
    });
    app::TfmMain* main = nullptr;
    vcl::Application()->CreateForm(main);
    main->Show();

    double floorSeconds = 0;
    double totalSeconds = 0;
    int rounds = 0;
    std::vector<double> readRatios, gapsOnlyRatios;
    double wakeups = 0, switches = 0;
    double replies = 0;
    devicelink::WakeupTally spans;
    devicelink::CountWakeups(true);
    const double gapSeconds = devicelink::RtuCharacterGap(57600) / 1000.0;
    for (auto _ : state) {
        Clock::time_point started;
        std::vector<uint64_t> before(lines.size());
        benchsupport::ThreadStats atRead;
        devicelink::WakeupTally spansAtRead;
        Clock::time_point searchedAt;
        PressConnect(*main, units, &started, &before, &lines, [&] {
            searchedAt = Clock::now();
            for (auto& line : lines)
                line->relay.TakeFrames();
            atRead = benchsupport::ProgramThreads();
            spansAtRead = devicelink::WakeupsSoFar();
        });
        ServeUntil([&] { return main->ReadCompleteTimer->Enabled(); });
        {
            const auto atEnd = benchsupport::ProgramThreads();
            spans += devicelink::WakeupsSoFar() - spansAtRead;
            wakeups += static_cast<double>(atEnd.workerWakeups - atRead.workerWakeups);
            switches += static_cast<double>(atEnd.workerSwitches - atRead.workerSwitches);
            double busiestFloor = 0, busiestGapsOnly = 0;
            Clock::time_point first = Clock::time_point::max(), last {};
            for (auto& line : lines) {
                double gapsOnly = 0;
                const auto frames = line->relay.TakeFrames();
                const double floor = std::chrono::duration<double>(
                    line->relay.WireFloor(
                        frames, std::chrono::microseconds(devicelink::RtuCharacterGap(57600) * 1000)))
                                         .count();
                if (getenv("TAV_BENCH_TRACE") && !frames.empty()) {
                    // The turnarounds: the master's (reply end to next request) and the unit's.
                    std::vector<double> master, unit;
                    for (size_t i = 1; i < frames.size(); ++i)
                        (frames[i].fromA ? master : unit)
                            .push_back(
                                std::chrono::duration<double, std::micro>(frames[i].start - frames[i - 1].end)
                                    .count());
                    std::sort(master.begin(), master.end());
                    std::sort(unit.begin(), unit.end());
                    // The time each kind of turnaround spent over its floor, in total.
                    const double gapUs = gapSeconds * 1e6;
                    const double silenceUs
                        = std::chrono::duration<double, std::micro>(line->relay.FrameSilence()).count();
                    double masterOver = 0, unitOver = 0;
                    for (double g : master)
                        masterOver += g - std::max(gapUs, silenceUs);
                    for (double g : unit)
                        unitOver += g - silenceUs;
                    if (!master.empty() && !unit.empty())
                        fprintf(stderr,
                            "frames %zu from %.1f ms after the search, master gap p10/50/90 %.0f/%.0f/%.0f "
                            "us max %.0f (over floor %.1f ms), unit gap median %.0f us p90 %.0f max %.0f "
                            "(over floor %.1f ms)\n",
                            frames.size(),
                            std::chrono::duration<double, std::milli>(frames.front().start - searchedAt)
                                .count(),
                            master[master.size() / 10], master[master.size() / 2],
                            master[master.size() * 9 / 10], master.back(), masterOver / 1000,
                            unit[unit.size() / 2], unit[unit.size() * 9 / 10], unit.back(), unitOver / 1000);
                }
                for (const auto& f : frames) {
                    gapsOnly += static_cast<double>(f.bytes) * kCharSeconds + (f.fromA ? gapSeconds : 0);
                    replies += f.fromA ? 0 : 1;
                    first = std::min(first, f.start);
                    last = std::max(last, f.end);
                }
                busiestFloor = std::max(busiestFloor, floor);
                busiestGapsOnly = std::max(busiestGapsOnly, gapsOnly);
            }
            if (busiestFloor > 0) {
                readRatios.push_back(std::chrono::duration<double>(last - first).count() / busiestFloor);
                gapsOnlyRatios.push_back(
                    std::chrono::duration<double>(last - first).count() / busiestGapsOnly);
            }
        }
        ServeUntil([&] { return !main->ReadCompleteTimer->Enabled(); });
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        ++rounds;
        uint64_t busiest = 0;
        for (size_t line = 0; line < lines.size(); ++line)
            busiest = std::max(busiest, lines[line]->relay.BytesRelayed() - before[line]);
        floorSeconds = static_cast<double>(busiest) * kCharSeconds;
        state.PauseTiming();
        // Disconnect (the question answered Yes, the dialog cancelled) for the next round.
        PressConnect(*main, 0);
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = floorSeconds * 1e3;
    if (rounds > 0 && floorSeconds > 0)
        state.counters["over_floor"] = totalSeconds / rounds / floorSeconds;
    if (!readRatios.empty()) {
        std::sort(readRatios.begin(), readRatios.end());
        state.counters["read_over_floor"] = readRatios[readRatios.size() / 2];
        std::sort(gapsOnlyRatios.begin(), gapsOnlyRatios.end());
        state.counters["read_over_floor_gaps_only"] = gapsOnlyRatios[gapsOnlyRatios.size() / 2];
    }
    if (replies > 0)
        state.counters["switches_per_reply"] = switches / replies;
    benchsupport::SetWakeupCounters(state, spans, wakeups, replies);
    devicelink::CountWakeups(false);

    vcl::Free(main);
    vcl::DoneApplication();
    vcl::SetMessageDlgHandler(nullptr);
    app::StopLibraries();
    lines.clear();
    registry.reset();
    win::ResetWindowSystem();
    win::SetDisplayBackend(nullptr);
    display.reset();
    win::ResetEnvironment();
}
// The program's main window with `units` simulated units connected and their first read shown, on
// the headless display or on a private Xvfb server.
class ConnectedProgram {
public:
    ConnectedProgram(int units, bool onX)
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        if (onX) {
            server_ = testsupport::XvfbServer::Start({ 1280, 1024 });
            if (!server_)
                throw std::runtime_error("Xvfb is not installed");
            x11_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
            x11_->Attach();
        } else {
            headless_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 1280, 1024 });
            win::SetDisplayBackend(headless_.get());
        }
        registry_ = std::make_unique<testsupport::PrivateRegistry>();
        registry_->SetConnectionType(1);
        const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
        for (int i = 0; i < units; ++i) {
            lines_.push_back(std::make_unique<PacedUnit>(maps[i]));
            registry_->MapCom(i, lines_.back()->relay.EndA());
        }
        app::StartLibraries();
        vcl::Application()->Initialize();
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        vcl::Application()->CreateForm(main_);
        main_->Show();
        Clock::time_point started;
        std::vector<uint64_t> before(lines_.size());
        PressConnect(*main_, units, &started, &before, &lines_);
        ServeUntil([&] { return main_->ReadCompleteTimer->Enabled(); });
        ServeUntil([&] { return !main_->ReadCompleteTimer->Enabled(); });
    }
    ~ConnectedProgram()
    {
        vcl::Free(main_);
        vcl::DoneApplication();
        app::StopLibraries();
        lines_.clear();
        registry_.reset();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        x11_.reset();
        headless_.reset();
        server_.reset();
        win::ResetEnvironment();
    }
    app::TfmMain& Main() { return *main_; }
    win::x11::X11Display* X11() { return x11_.get(); }
    testsupport::XvfbServer* Server() { return server_.get(); }

private:
    std::unique_ptr<testsupport::XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> x11_;
    std::unique_ptr<win::headless::HeadlessDisplay> headless_;
    std::unique_ptr<testsupport::PrivateRegistry> registry_;
    std::vector<std::unique_ptr<PacedUnit>> lines_;
    app::TfmMain* main_ = nullptr;
};

void BM_ConnectedIdle(benchmark::State& state)
{
    ConnectedProgram program(3, false);
    for (auto _ : state) {
        const auto from = benchsupport::ProgramThreads();
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(10);
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1;
            win::MsgWaitForMultipleObjects(
                0, nullptr, win::FALSE, static_cast<win::DWORD>(left), win::QS_ALLINPUT);
            vcl::Application()->ProcessMessages();
            vcl::CheckSynchronize();
        }
        const auto to = benchsupport::ProgramThreads();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_pct_of_core"] = 100 * (to.cpuSeconds - from.cpuSeconds) / wall;
        state.counters["worker_wakeups_per_s"]
            = static_cast<double>(to.workerWakeups - from.workerWakeups) / wall;
        state.counters["worker_switches_per_s"]
            = static_cast<double>(to.workerSwitches - from.workerSwitches) / wall;
    }
    // The process's peak resident memory (the simulators and relays are a small part of it).
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            state.counters["peak_rss_mb"] = std::stod(line.substr(6)) / 1024.0;
}

// A full repaint of the main window with a unit's group page open, until the pixels are on the
// display: arg 0 the headless display (drawing only), arg 1 a private Xvfb server.
void BM_RepaintWithGroupPage(benchmark::State& state)
{
    std::unique_ptr<ConnectedProgram> program;
    try {
        program = std::make_unique<ConnectedProgram>(1, state.range(0) != 0);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const win::HWND hwnd = program->Main().Handle();
    for (auto _ : state) {
        win::RedrawWindow(hwnd, nullptr, win::HRGN(),
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN
                | win::RDW_UPDATENOW);
        vcl::Application()->ProcessMessages();
        if (auto* x = program->X11())
            x->Sync();
    }
}
// The same repaint where every pixel differs from what the display shows (as after the page
// scrolled): the window's pixels are scribbled over, untimed, before each repaint, so each push
// carries the whole window.
void BM_RepaintEveryPixelChanged(benchmark::State& state)
{
    std::unique_ptr<ConnectedProgram> program;
    try {
        program = std::make_unique<ConnectedProgram>(1, state.range(0) != 0);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const win::HWND hwnd = program->Main().Handle();
    gdi::Pixel scribble = 0xFF123456u;
    for (auto _ : state) {
        state.PauseTiming();
        win::GetTopLevelPixels(hwnd)->Fill(scribble ^= 0x00FFFFFFu);
        state.ResumeTiming();
        win::RedrawWindow(hwnd, nullptr, win::HRGN(),
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN
                | win::RDW_UPDATENOW);
        vcl::Application()->ProcessMessages();
        if (auto* x = program->X11())
            x->Sync();
    }
}
// What a user sees after shrinking the main window and enlarging it again: the pixels that differ
// from a full repaint of the same window (stale_px, 0 when every exposed and grown area was
// painted). Arg 0: the headless display, sized by the program; arg 1: Xvfb, sized from outside
// as a window manager does, compared on the server's screen.
void BM_ResizeLeavesNothingUnpainted(benchmark::State& state)
{
    const bool onX = state.range(0) != 0;
    std::unique_ptr<ConnectedProgram> program;
    try {
        program = std::make_unique<ConnectedProgram>(1, onX);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const win::HWND hwnd = program->Main().Handle();
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            Serve();
            if (auto* x = program->X11())
                x->Sync();
        }
    };
    auto place = [&](const win::RECT& r) {
        if (onX) {
            program->Server()->MoveWindow(program->X11()->XWindowOf(hwnd), r);
            const auto until = Clock::now() + std::chrono::seconds(5);
            win::RECT now {};
            do {
                settle();
                win::GetWindowRect(hwnd, &now);
            } while ((now.right - now.left != r.right - r.left || now.bottom - now.top != r.bottom - r.top)
                && Clock::now() < until);
        } else {
            win::SetWindowPos(hwnd, win::HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        }
        settle();
    };
    auto shown = [&](const win::RECT& r) -> std::unique_ptr<gdi::Surface> {
        if (onX)
            return program->Server()->Screenshot(r);
        auto pixels = win::GetTopLevelPixels(hwnd);
        auto copy = std::make_unique<gdi::Surface>(pixels->Width(), pixels->Height());
        for (int y = 0; y < pixels->Height(); ++y)
            for (int x = 0; x < pixels->Width(); ++x)
                copy->At(x, y) = pixels->At(x, y);
        return copy;
    };
    double stale = 0;
    for (auto _ : state) {
        win::RECT r {};
        win::GetWindowRect(hwnd, &r);
        place({ r.left, r.top, r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2 });
        place(r);
        const auto after = shown(r);
        win::RedrawWindow(hwnd, nullptr, win::HRGN(),
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN
                | win::RDW_UPDATENOW);
        settle();
        // On the server, the window's own pixels are what it should show; a window system that
        // did not follow the server's size leaves the rest of the area unpainted.
        const auto repainted = onX ? win::GetTopLevelPixels(hwnd) : std::shared_ptr<gdi::Surface>(shown(r));
        long differing = 0;
        for (int y = 0; y < after->Height(); ++y)
            for (int x = 0; x < after->Width(); ++x)
                differing += !repainted->Contains(x, y)
                    || (after->At(x, y) & 0xFFFFFF) != (repainted->At(x, y) & 0xFFFFFF);
        stale = static_cast<double>(differing);
    }
    state.counters["stale_px"] = stale;
}
BENCHMARK(BM_ResizeLeavesNothingUnpainted)
    ->ArgName("xvfb")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RepaintWithGroupPage)
    ->ArgName("xvfb")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RepaintEveryPixelChanged)
    ->ArgName("xvfb")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ConnectedIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ConnectToFirstGroupShown)
    ->Arg(1)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
