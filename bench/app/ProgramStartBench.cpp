// The program's start-up as a user sees it: the built program started as a new process on a private
// Xvfb server, watched from the server's side through the RECORD extension, which hands over every
// request the program makes as the server takes it.
//
//   build/release/bench/app/bench_app_program_start
//
// startup_ms: from the exec to the last push of pixels (PutImage or ShmPutImage) of the first paint
// (the pushes that follow the main window's map until the program has been quiet for 500 ms),
// median of the runs. Arg 0: no unit; arg 3: three simulated units on COM0..COM2 (paced relays).
// black_pct_first_frame: the largest share, over the runs, of the main window's area that is still
// black on the screen once the server has handled the window's map and the first push after it;
// 0 when no frame shows the window unpainted. pushes/round_trips: what the first paint sent (round
// trips as the XSync requests the program made). program_cpu_ms: the program's CPU from exec
// to its end (the 500 ms of quiet after the first paint add next to nothing), median: less
// sensitive to a loaded machine than the wall time. program_page_faults: the program's page
// faults to its end, median; on a virtual machine each costs several microseconds, so new memory
// touched at start-up is a large share of its CPU, and the count hardly varies with the load.
// program_peak_rss_mb: its peak resident memory, median. The watcher pokes the server every 5 ms,
// so a push is seen within 5 ms.

#include "tests/support/PacingRelay.h"
#include "tests/support/RegisterMap.h"
#include "tests/support/UnitSimulator.h"
#include "tests/support/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Push {
    Clock::time_point at;
    int x, y, w, h;
};

// What the program asked of the server, as RECORD saw it.
struct Recorded {
    std::mutex mutex;
    int shmOpcode = -1;
    Clock::time_point mapped {};
    unsigned long window = 0;
    XID client = 0; // the program's connection, by its resource id base
    std::vector<Push> pushes; // after the map
    int syncs = 0; // GetInputFocus: what XSync sends for its round trip
    std::atomic<bool> mapSeen { false };
};

void OnRecord(XPointer closure, XRecordInterceptData* data)
{
    auto* rec = reinterpret_cast<Recorded*>(closure);
    if (data->category == XRecordFromClient && data->data) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data->data);
        const auto word = [&](int i) { return *reinterpret_cast<const uint32_t*>(bytes + i); };
        const auto half = [&](int i) { return static_cast<int>(*reinterpret_cast<const int16_t*>(bytes + i)); };
        const auto uhalf = [&](int i) { return static_cast<int>(*reinterpret_cast<const uint16_t*>(bytes + i)); };
        const auto now = Clock::now();
        std::lock_guard lock(rec->mutex);
        if (bytes[0] == X_MapWindow && !rec->mapSeen) {
            rec->window = word(4);
            rec->client = data->id_base;
            rec->mapped = now;
            rec->mapSeen = true;
        } else if (rec->mapSeen && bytes[0] == X_PutImage && word(4) == rec->window) {
            rec->pushes.push_back({ now, half(16), half(18), uhalf(12), uhalf(14) });
        } else if (rec->mapSeen && bytes[0] == rec->shmOpcode && bytes[1] == 3 && word(4) == rec->window) {
            // ShmPutImage: drawable, gc, total w/h, src x/y, src w/h, dst x/y.
            rec->pushes.push_back({ now, half(24), half(26), uhalf(20), uhalf(22) });
        } else if (rec->mapSeen && bytes[0] == X_GetInputFocus && data->id_base == rec->client) {
            ++rec->syncs;
        }
    }
    XRecordFreeData(data);
}

void WriteStore(const std::string& configHome, const std::vector<std::string>& ports)
{
    std::filesystem::create_directories(configHome + "/tavrinox-live-status");
    std::ofstream out(configHome + "/tavrinox-live-status/registry");
    out << "# Tavrinox Live Status settings store\nformat=1\n"
        << "[HKEY_CURRENT_USER\\Software\\Brenmarrow Tavrinox\\Ormvale]\n"
        << "\"ConnectionType\"=dword:00000001\n"
        << "[HKEY_CURRENT_USER\\Hardware\\DeviceMap\\SerialComm]\n";
    for (size_t i = 0; i < ports.size(); ++i)
        out << "\"COM" << i << "\"=\"" << ports[i] << "\"\n";
    out << "end\n";
}

double BlackShare(testsupport::XvfbServer& server, Display* dpy, unsigned long window)
{
    XWindowAttributes a {};
    if (!XGetWindowAttributes(dpy, window, &a))
        return 100;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    const auto shot = server.Screenshot(win::RECT { x, y, x + a.width, y + a.height });
    long black = 0;
    for (int py = 0; py < shot->Height(); ++py)
        for (int px = 0; px < shot->Width(); ++px)
            black += (shot->At(px, py) & 0xFFFFFF) == 0;
    return 100.0 * static_cast<double>(black) / std::max(1, shot->Width() * shot->Height());
}

void BM_ProgramStartToFirstPaint(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    auto server = testsupport::XvfbServer::Start({ 1280, 1024 });
    if (!server) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    std::vector<std::unique_ptr<testsupport::PacingRelay>> relays;
    std::vector<std::unique_ptr<testsupport::UnitSimulator>> sims;
    std::vector<std::string> ports;
    const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
    for (int i = 0; i < units; ++i) {
        relays.push_back(std::make_unique<testsupport::PacingRelay>());
        sims.push_back(std::make_unique<testsupport::UnitSimulator>(relays.back()->EndB(),
            testsupport::RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/" + std::string(maps[i]))));
        ports.push_back(relays.back()->EndA());
    }
    char dir[] = "/tmp/tav-start-XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    WriteStore(std::string(dir) + "/config", ports);

    Display* control = XOpenDisplay(server->Name().c_str());
    Display* data = XOpenDisplay(server->Name().c_str());
    int major = 0, minor = 0;
    if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
        state.SkipWithError("the X server offers no RECORD extension");
        return;
    }
    int shmOpcode = -1, firstEvent = 0, firstError = 0;
    XQueryExtension(control, "MIT-SHM", &shmOpcode, &firstEvent, &firstError);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("DISPLAY=" + server->Name());
    env.push_back(std::string("XDG_CONFIG_HOME=") + dir + "/config");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = TAV_PROGRAM;
    std::vector<char*> argv { program.data(), nullptr };

    std::vector<double> startups;
    std::vector<double> cpu; // the program's, to its end
    std::vector<double> faults, peakRss;
    double worstBlack = 0;
    double pushes = 0, syncs = 0;
    for (auto _ : state) {
        Recorded rec;
        rec.shmOpcode = shmOpcode;
        XRecordClientSpec clients = XRecordAllClients;
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = X_MapWindow;
        range->core_requests.last = X_GetInputFocus; // MapWindow (8) .. GetInputFocus (43)
        XRecordRange* shm = XRecordAllocRange();
        shm->ext_requests.ext_major.first = shm->ext_requests.ext_major.last = static_cast<unsigned char>(shmOpcode);
        shm->ext_requests.ext_minor.first = shm->ext_requests.ext_minor.last = 3;
        XRecordRange* put = XRecordAllocRange();
        put->core_requests.first = put->core_requests.last = X_PutImage;
        XRecordRange* ranges[] = { range, put, shm };
        XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, shmOpcode > 0 ? 3 : 2);
        XFree(range);
        XFree(put);
        XFree(shm);
        XSync(control, False);
        XRecordEnableContextAsync(data, context, OnRecord, reinterpret_cast<XPointer>(&rec));

        const auto start = Clock::now();
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        double black = -1;
        size_t seenPushes = 0;
        auto lastChange = Clock::now();
        const auto limit = start + std::chrono::seconds(30);
        while (Clock::now() < limit) {
            // RECORD holds what it intercepted until the server flushes its clients' output: a
            // request of our own makes it do so now.
            XSync(control, False);
            pollfd p { ConnectionNumber(data), POLLIN, 0 };
            ::poll(&p, 1, 5);
            XRecordProcessReplies(data);
            size_t n;
            {
                std::lock_guard lock(rec.mutex);
                n = rec.pushes.size();
            }
            if (n != seenPushes) {
                if (seenPushes == 0 && black < 0)
                    black = BlackShare(*server, control, rec.window);
                seenPushes = n;
                lastChange = Clock::now();
            }
            if (seenPushes > 0 && Clock::now() - lastChange > std::chrono::milliseconds(500))
                break;
        }
        XRecordDisableContext(control, context);
        XSync(control, False);
        XRecordProcessReplies(data);
        XRecordFreeContext(control, context);
        XSync(control, False);
        ::kill(pid, SIGTERM);
        int status = 0;
        rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        cpu.push_back(1e3 * static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + 1e-3 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
        faults.push_back(static_cast<double>(usage.ru_minflt + usage.ru_majflt));
        peakRss.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::lock_guard lock(rec.mutex);
        if (rec.pushes.empty()) {
            state.SkipWithError("the program pushed no pixels");
            break;
        }
        if (getenv("TAV_BENCH_TRACE")) {
            fprintf(stderr, "map %lx at %.1f ms, black %.1f%%\n", rec.window,
                std::chrono::duration<double, std::milli>(rec.mapped - start).count(), black);
            for (const Push& p : rec.pushes)
                fprintf(stderr, "  push %d,%d %dx%d at %.1f ms\n", p.x, p.y, p.w, p.h,
                    std::chrono::duration<double, std::milli>(p.at - start).count());
        }
        startups.push_back(std::chrono::duration<double, std::milli>(rec.pushes.back().at - start).count());
        worstBlack = std::max(worstBlack, black);
        pushes = static_cast<double>(rec.pushes.size());
        syncs = rec.syncs;
        state.SetIterationTime(startups.back() / 1e3);
    }
    XCloseDisplay(data);
    XCloseDisplay(control);
    std::filesystem::remove_all(dir);
    if (startups.empty())
        return;
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["startup_ms"] = median(startups);
    state.counters["program_cpu_ms"] = median(cpu);
    state.counters["program_page_faults"] = median(faults);
    state.counters["program_peak_rss_mb"] = median(peakRss);
    state.counters["black_pct_first_frame"] = worstBlack;
    state.counters["pushes"] = pushes;
    state.counters["round_trips"] = syncs;
}
BENCHMARK(BM_ProgramStartToFirstPaint)->Arg(0)->Arg(3)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
