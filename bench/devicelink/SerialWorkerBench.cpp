// The port workers with the whole path in the loop: serial manager, worker turns, the device list,
// the register store, the progress hand-over to the user-interface thread, against units simulated
// behind relays that pace their bytes at 57600 baud.
//
//   build/release/bench/devicelink/bench_serial_worker
//
// BM_IdleUnits: the CPU that connected, idle units cost (getrusage over 10 s): the whole process,
// the user-interface thread's share, and the rest (the workers; the simulators sleep) per unit, as
// a percentage of one core.
// BM_FirstFullRead: the first read after connecting of an 800-coil, 1000-register image (21
// requests), for one unit and for three units on three lines at once, while the user-interface
// thread paints in 8 ms slices between serving its messages; the time from connecting to the last
// store's completion over the wire-time floor (with the Modbus inter-frame gaps of 1.75 ms before
// each frame, and without them); read_over_floor: the read as the relays logged it, from the first
// request's first bit to the last reply's last bit, over the busiest line's frames at 10 bits a
// character plus the silence before each: the master's character gap (1 ms) before a request,
// the unit's 3.5 characters before its answer. The relays hold that silence, so floor and line
// agree.
// The workers' wake-ups during that read, per reply frame on the wire: wakeups_per_reply counts the
// voluntary context switches (waits that ended, not preemptions) of every thread but the
// user-interface thread and the stand-ins for the wire; it is split by what the workers were doing,
// so that the four add up to it: reply_wakeups_per_reply awaiting a reply (from the request's last
// byte written to the reply's last byte taken, the workers' own count: devicelink/WakeupMeter.h),
// gap_wakeups_per_reply keeping the silence before a request, handover_wakeups_per_reply handing
// progress to the user-interface thread, other_wakeups_per_reply the rest (locks another thread
// held, the turn's own waits). replies_over_2_wakeups_pct: the share of replies awaited with more
// than two wake-ups, the late ones; TAV_BENCH_TRACE=1 prints how many replies took 0, 1, 2, 3 and
// 4 or more.
// BM_ReportLatency: from the last byte of a unit's reply leaving the line to that run's progress
// report reaching the user-interface thread, with that thread waiting for messages (arg 0) or
// busy painting (arg 1).

#include "devicelink/ModbusHandler.h"
#include "devicelink/RtuExchange.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialManager.h"
#include "devicelink/WakeupMeter.h"
#include "bench/app/ThreadStats.h"
#include "bench/app/WakeupCounters.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/SerialLinkDoubles.h"
#include "tests/support/UnitSimulator.h"
#include "platform/vcl/ThreadMessages.h"
#include "platform/win/MessageQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>

using namespace devicelink;
using namespace testsupport;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCoils = 800;
constexpr int kRegisters = 1000;
constexpr double kCharSeconds = 10.0 / 57600.0;
constexpr double kInterFrameSeconds = 0.00175;

// Characters on the wire for a read of count items in runs of at most limit: each request is 8
// bytes; each reply is slave, function, byte count, the data and the CRC.
long WireCharacters(int count, int limit, int bitsPerItem, int& requests)
{
    long chars = 0;
    for (int left = count; left > 0; left -= limit) {
        const int run = std::min(left, limit);
        chars += 8 + 5 + (run * bitsPerItem + 7) / 8;
        ++requests;
    }
    return chars;
}

struct Floor {
    double withoutGaps = 0;
    double withGaps = 0;
};

Floor ImageFloor()
{
    int requests = 0;
    const long chars = WireCharacters(kCoils, TRegisterDataStore::kMaxCoilRun, 1, requests)
        + WireCharacters(kRegisters, TRegisterDataStore::kMaxRegisterRun, 16, requests);
    Floor f;
    f.withoutGaps = static_cast<double>(chars) * kCharSeconds;
    f.withGaps = f.withoutGaps + requests * 2 * kInterFrameSeconds;
    return f;
}

double CpuSeconds(int who)
{
    rusage u {};
    ::getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void ServeMessages()
{
    win::MSG m;
    while (win::PeekMessage(&m, win::HWND(), 0, 0, win::PM_REMOVE))
        win::DispatchMessage(&m);
    vcl::CheckSynchronize();
}

// Waits for messages and serves them until the deadline.
void ServeUntil(Clock::time_point deadline)
{
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        win::MsgWaitForMultipleObjects(
            0, nullptr, win::FALSE, static_cast<win::DWORD>(left + 1), win::QS_ALLINPUT);
        ServeMessages();
    }
}

// A window that paints a 1024x768 picture in slices of 8 ms and serves its messages in between.
class BusyPainter {
public:
    BusyPainter()
        : pixels_(1024 * 768)
    {
    }
    template<class Done> void PaintUntil(Done done)
    {
        while (!done()) {
            const auto sliceEnd = Clock::now() + std::chrono::milliseconds(8);
            while (Clock::now() < sliceEnd) {
                for (size_t i = 0; i < pixels_.size(); i += 16)
                    pixels_[i] = static_cast<uint32_t>(i * 2654435761u + frame_);
                ++frame_;
            }
            benchmark::DoNotOptimize(pixels_.data());
            ServeMessages();
        }
    }

private:
    std::vector<uint32_t> pixels_;
    uint32_t frame_ = 0;
};

// Units on COM0.. behind pacing relays, the program's stores, call wrapper and serial manager, and
// one device per port whose settings register the whole image.
class Rig {
public:
    explicit Rig(int units)
    {
        // The program's user-interface thread: the workers' calls reach it through its messages.
        vcl::ServeThreadsFromMessageLoop();
        vcl::SetMainThread();
        registry_.SetConnectionType(1);
        for (int i = 0; i < units; ++i) {
            relays_[i] = std::make_unique<PacingRelay>(57600);
            RegisterMap map = RegisterMap::Full();
            map.SetRegister(TSerialThread::kDeviceTypeRegister - 1, 41);
            sims_[i] = std::make_unique<UnitSimulator>(relays_[i]->EndB(), map);
            registry_.MapCom(i, relays_[i]->EndA());
        }
        TSerialLinks links;
        links.handler = &handler_;
        for (int i = 0; i < 3; ++i) {
            stores_[i] = std::make_unique<TRegisterDataStore>(handler_);
            stores_[i]->SetHost(&window);
            links.stores[i] = stores_[i].get();
            window.stores[i] = stores_[i].get();
            settings_[i] = std::make_unique<FakeSettings>(*stores_[i], kCoils, kRegisters);
            devices_[i] = std::make_unique<FakeDevice>(i, *settings_[i]);
        }
        links.host = &window;
        manager_ = std::make_unique<TSerialManager>(links);
        window.manager = manager_.get();
        for (int i = 0; i < units; ++i)
            manager_->StartSearch(i, 1, [](TSerialThread*, int, bool) {});
        units_ = units;
    }
    ~Rig()
    {
        manager_.reset();
        while (vcl::CheckSynchronize()) { }
    }

    // As the main window connects its units: each store reset to collect with a progress handler,
    // each device added (the ports are open from the search). Later connects only reset.
    void Connect()
    {
        for (int i = 0; i < units_; ++i) {
            stores_[i]->SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});
            stores_[i]->Reset();
            if (!added_)
                manager_->AddDevice(*devices_[i]);
        }
        added_ = true;
    }
    bool AllComplete() const
    {
        for (int i = 0; i < units_; ++i)
            if (!stores_[i]->IsTransferComplete())
                return false;
        return true;
    }
    PacingRelay& Relay(int i) { return *relays_[i]; }
    int Units() const { return units_; }

    FakeWindow window;

private:
    PrivateRegistry registry_;
    int units_ = 0;
    bool added_ = false;
    std::array<std::unique_ptr<PacingRelay>, 3> relays_;
    std::array<std::unique_ptr<UnitSimulator>, 3> sims_;
    TModbusHandler handler_;
    std::array<std::unique_ptr<TRegisterDataStore>, 3> stores_;
    std::array<std::unique_ptr<FakeSettings>, 3> settings_;
    std::array<std::unique_ptr<FakeDevice>, 3> devices_;
    std::unique_ptr<TSerialManager> manager_;
};

void BM_IdleUnits(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    Rig rig(units);
    rig.Connect();
    if (!PumpUntil([&] { return rig.AllComplete(); })) {
        state.SkipWithError("the first read did not complete");
        return;
    }
    double process = 0;
    double ui = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double processStart = CpuSeconds(RUSAGE_SELF);
        const double uiStart = CpuSeconds(RUSAGE_THREAD);
        ServeUntil(start + std::chrono::seconds(10));
        process += CpuSeconds(RUSAGE_SELF) - processStart;
        ui += CpuSeconds(RUSAGE_THREAD) - uiStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["process_pct"] = 100 * process / wall;
    state.counters["ui_thread_pct"] = 100 * ui / wall;
    state.counters["workers_pct_per_unit"] = 100 * (process - ui) / wall / units;
}

void BM_FirstFullRead(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    Rig rig(units);
    BusyPainter painter;
    const Floor floor = ImageFloor();
    double wall = 0;
    int reads = 0;
    std::vector<double> ratios;
    const double gap = RtuCharacterGap(57600) / 1000.0;
    double replies = 0, wakeups = 0;
    WakeupTally spans;
    CountWakeups(true);
    for (auto _ : state) {
        for (int i = 0; i < rig.Units(); ++i)
            rig.Relay(i).TakeFrames();
        const auto threadsBefore = benchsupport::ProgramThreads();
        const auto spansBefore = WakeupsSoFar();
        const auto start = Clock::now();
        rig.Connect();
        reads += units;
        // The stores' completions as the workers saw them, not as the painting window noticed.
        painter.PaintUntil([&] { return rig.AllComplete() && rig.window.readAgainPosts.load() >= reads; });
        const auto end = Clock::time_point(Clock::duration(rig.window.lastReadAgain.load()));
        wall += std::chrono::duration<double>(end - start).count();
        spans += WakeupsSoFar() - spansBefore;
        wakeups += static_cast<double>(benchsupport::ProgramThreads().workerWakeups - threadsBefore.workerWakeups);
        double busiest = 0;
        Clock::time_point first = Clock::time_point::max(), last {};
        for (int i = 0; i < rig.Units(); ++i) {
            const auto frames = rig.Relay(i).TakeFrames();
            const double floorSeconds = std::chrono::duration<double>(
                rig.Relay(i).WireFloor(frames, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(gap)))).count();
            for (const auto& f : frames) {
                replies += f.fromA ? 0 : 1;
                first = std::min(first, f.start);
                last = std::max(last, f.end);
            }
            busiest = std::max(busiest, floorSeconds);
        }
        if (busiest > 0)
            ratios.push_back(std::chrono::duration<double>(last - first).count() / busiest);
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        state.counters["read_over_floor"] = ratios[ratios.size() / 2];
    }
    CountWakeups(false);
    benchsupport::SetWakeupCounters(state, spans, wakeups, replies);
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = wall / n * 1e3;
    state.counters["floor_ms"] = floor.withGaps * 1e3;
    state.counters["over_floor"] = wall / n / floor.withGaps;
    state.counters["over_floor_no_gaps"] = wall / n / floor.withoutGaps;
}

void BM_ReportLatency(benchmark::State& state)
{
    const bool painting = state.range(0) != 0;
    Rig rig(1);
    BusyPainter painter;
    std::vector<double> latencies;
    rig.window.SetOnProgress([&] {
        latencies.push_back(
            std::chrono::duration<double>(Clock::now() - rig.Relay(0).LastSent(false)).count());
    });
    for (auto _ : state) {
        rig.Connect();
        if (painting)
            painter.PaintUntil([&] { return rig.AllComplete(); });
        else
            PumpUntil([&] { return rig.AllComplete(); });
    }
    rig.window.SetOnProgress(nullptr);
    if (latencies.empty()) {
        state.SkipWithError("no report arrived");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    double sum = 0;
    for (double l : latencies)
        sum += l;
    state.counters["reports"] = static_cast<double>(latencies.size());
    state.counters["mean_us"] = sum / static_cast<double>(latencies.size()) * 1e6;
    state.counters["median_us"] = latencies[latencies.size() / 2] * 1e6;
    state.counters["max_us"] = latencies.back() * 1e6;
}

BENCHMARK(BM_IdleUnits)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstFullRead)->Arg(1)->Arg(3)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportLatency)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
