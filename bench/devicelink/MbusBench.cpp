// The Modbus master's costs: CRC throughput, one request and reply on a pseudo-terminal, and the
// line efficiency of reading 1000 holding registers in runs of 50 through a relay that paces the
// bytes at 57600 baud, against the wire-time floor and against a libmodbus master on the same
// link. The summary printed at the end gives both figures and their ratio.

#include "devicelink/MbusMasterFunctions.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/UnitSimulator.h"

#include <benchmark/benchmark.h>
#include <modbus/modbus.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace devicelink;

namespace {

constexpr int kRegisters = 1000;
constexpr int kRun = 50;
// Integer division: 1000 / 50 gives 20 runs, and any registers beyond a whole number of runs would
// go unread.
constexpr int kRuns = kRegisters / kRun;
constexpr double kBaud = 57600;
// Ten bits a character (a start bit plus the 8 data bits, 1 stop bit and no parity used below) is
// about 0.1736 ms, so the floor comes to 20 × 120 characters ≈ 416.7 ms.
constexpr double kCharMs = 10.0 * 1000.0 / kBaud;
// Per run: an 8-byte request and a 105-byte reply, each preceded by 3.5 characters of silence.
constexpr double kFloorMs = kRuns * ((8 + 105) + 2 * 3.5) * kCharMs;

// Filled by Report at the end of each line-efficiency benchmark and read by main for the summary;
// each stays 0 when its benchmark does not run or returns before Report.
double oursMs = 0;
double libmodbusMs = 0;

void BM_Crc16(benchmark::State& state)
{
    std::vector<uint8_t> frame(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i * 31 + 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MbusMasterFunctions::Crc16(frame.data(), static_cast<int>(frame.size()), 0xFF));
    // Bytes per iteration times iterations lets the library report the CRC's throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(8)->Arg(256);

void BM_RoundTripPty(benchmark::State& state)
{
    // The master talks straight to the simulator's pseudo-terminal with no pacing relay, so this
    // times the round trip without wire time.
    testsupport::UnitSimulator unit;
    MbusRtuMasterProtocol master;
    if (master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0) != 0) {
        state.SkipWithError("cannot open the simulator's line");
        return;
    }
    std::vector<int16_t> regs(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (master.ReadHoldingRegisters(1, 1, regs.data(), static_cast<int>(regs.size())) != 0) {
            state.SkipWithError("request failed");
            break;
        }
    }
}
BENCHMARK(BM_RoundTripPty)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Efficiency is the floor over the measured time: a 416.7 ms floor against 500 ms measured gives
// 0.833.
void Report(benchmark::State& state, double ms, double& keep)
{
    keep = ms;
    state.counters["read_ms"] = ms;
    state.counters["floor_ms"] = kFloorMs;
    state.counters["efficiency"] = kFloorMs / ms;
}

void BM_LineEfficiencyOurs(benchmark::State& state)
{
    testsupport::PacingRelay relay;
    testsupport::UnitSimulator unit(relay.EndB(), testsupport::RegisterMap::Full());
    MbusRtuMasterProtocol master;
    if (master.OpenPort(relay.EndA().c_str(), 57600, 8, 1, 0) != 0) {
        state.SkipWithError("cannot open the relay");
        return;
    }
    int16_t regs[kRun];
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kRuns; ++run) {
            // Runs start at 1, 51, …, 951; a nonzero result ends the benchmark with its error text
            // and skips Report.
            if (const int r = master.ReadHoldingRegisters(1, 1 + run * kRun, regs, kRun)) {
                state.SkipWithError(MbusMasterFunctions::ErrorText(r));
                return;
            }
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, total / static_cast<double>(state.iterations()), oursMs);
}
BENCHMARK(BM_LineEfficiencyOurs)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LineEfficiencyLibmodbus(benchmark::State& state)
{
    testsupport::PacingRelay relay;
    testsupport::UnitSimulator unit(relay.EndB(), testsupport::RegisterMap::Full());
    // 'N', 8, 1: no parity, eight data bits and one stop bit, the same ten-bit character the floor
    // assumes.
    modbus_t* ctx = modbus_new_rtu(relay.EndA().c_str(), 57600, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    // A reply may take up to one second before libmodbus gives up on it.
    modbus_set_response_timeout(ctx, 1, 0);
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        state.SkipWithError("libmodbus cannot open the relay");
        return;
    }
    uint16_t regs[kRun];
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kRuns; ++run) {
            // modbus_read_registers returns how many registers it read, so anything but 50 counts
            // as a failure.
            if (modbus_read_registers(ctx, run * kRun, kRun, regs) != kRun) {
                state.SkipWithError("libmodbus request failed");
                break;
            }
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    modbus_close(ctx);
    modbus_free(ctx);
    Report(state, total / static_cast<double>(state.iterations()), libmodbusMs);
}
BENCHMARK(BM_LineEfficiencyLibmodbus)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// A main of its own, in place of the library's macro, so the comparison can be printed after every
// benchmark has run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when both line-efficiency benchmarks recorded a time; a ratio under 1 means our
    // master was faster.
    if (oursMs > 0 && libmodbusMs > 0) {
        std::printf("\n1000 registers in runs of 50 at 57600 baud: wire-time floor %.1f ms\n", kFloorMs);
        std::printf("  our master:       %.1f ms, efficiency %.3f\n", oursMs, kFloorMs / oursMs);
        std::printf("  libmodbus master: %.1f ms, efficiency %.3f\n", libmodbusMs, kFloorMs / libmodbusMs);
        std::printf("  ours / libmodbus time ratio: %.3f\n", oursMs / libmodbusMs);
    }
    return 0;
}
