// A full read of a realistic image (800 coils and 1,000 holding registers) by the register store,
// through a relay that passes bytes no faster than a 57600-baud line. Reported beside the time:
// the wire-time floor of the read's frames, and the CPU time the reading thread spends meanwhile
// (it should spend almost all of the read waiting for the line, not spinning).
//
//   build/release/bench/devicelink/bench_register_store --benchmark_repetitions=3
//
// BM_MasterRunsOnly makes the same requests straight through the master, so the difference is
// what the store itself costs.

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/UnitSimulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <stdexcept>

using namespace devicelink;

namespace {

constexpr int kCoils = 800;
constexpr int kRegisters = 1000;

double ThreadCpuSeconds()
{
    timespec ts {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Characters on the wire for a read of count items in runs of at most limit: each request is 8
// bytes; each reply is slave, function, byte count, the data and the CRC.
long WireCharacters(int count, int limit, int bytesPerItemTimes8)
{
    long chars = 0;
    for (int left = count; left > 0; left -= limit) {
        const int run = std::min(left, limit);
        chars += 8 + 5 + (run * bytesPerItemTimes8 + 7) / 8;
    }
    return chars;
}

// Argument 0: a re-read (one worker turn, no reports); 1: the first read after connecting (one
// run per turn, each report taken as the window would).
void BM_StoreFullRead(benchmark::State& state)
{
    const bool firstRead = state.range(0) != 0;
    testsupport::PacingRelay relay(57600);
    testsupport::UnitSimulator unit(relay.EndB(), testsupport::RegisterMap::Full());
    MbusRtuMasterProtocol master;
    master.SetRetryCount(1);
    if (master.OpenPort(relay.EndA().c_str(), 57600, 8, 1, 0) != 0)
        throw std::runtime_error("cannot open the relay's end");
    TModbusHandler handler;
    TRegisterDataStore store(handler, &master);
    if (firstRead)
        store.SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});

    const long chars = WireCharacters(kCoils, TRegisterDataStore::kMaxCoilRun, 1)
        + WireCharacters(kRegisters, TRegisterDataStore::kMaxRegisterRun, 16);
    const double floorSeconds
        = static_cast<double>(chars) * std::chrono::duration<double>(relay.CharacterTime()).count();

    double cpu = 0;
    double wall = 0;
    int turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.Reset();
        for (int i = 1; i <= kCoils; ++i)
            store.AddCoil(i);
        for (int i = 1; i <= kRegisters; ++i)
            store.AddHoldingRegister(i);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        store.StartRead();
        while (store.GetState() == StoreState::Read) {
            store.ReadAll(nullptr);
            benchmark::DoNotOptimize(store.GetProgress());
            ++turns;
        }
        cpu += ThreadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!store.IsTransferComplete())
            state.SkipWithError("the read did not complete");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wire_floor_ms"] = floorSeconds * 1e3;
    state.counters["over_floor"] = wall / n / floorSeconds;
    state.counters["worker_cpu_ms"] = cpu / n * 1e3;
    state.counters["worker_cpu_share"] = cpu / wall;
    state.counters["turns"] = static_cast<double>(turns) / n;
}

// The same 21 requests straight through the master, without the store: what the line costs.
void BM_MasterRunsOnly(benchmark::State& state)
{
    testsupport::PacingRelay relay(57600);
    testsupport::UnitSimulator unit(relay.EndB(), testsupport::RegisterMap::Full());
    MbusRtuMasterProtocol master;
    master.SetRetryCount(1);
    if (master.OpenPort(relay.EndA().c_str(), 57600, 8, 1, 0) != 0)
        throw std::runtime_error("cannot open the relay's end");
    int32_t bits[kCoils];
    int16_t words[TRegisterDataStore::kMaxRegisterRun];
    double cpu = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuSeconds();
        int failures = master.ReadCoils(1, 1, bits, kCoils) != 0;
        for (int first = 1; first <= kRegisters; first += TRegisterDataStore::kMaxRegisterRun)
            failures
                += master.ReadHoldingRegisters(1, first, words, TRegisterDataStore::kMaxRegisterRun) != 0;
        cpu += ThreadCpuSeconds() - cpuStart;
        if (failures)
            state.SkipWithError("a request failed");
    }
    state.counters["worker_cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
}

BENCHMARK(BM_MasterRunsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StoreFullRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
