// The USB line beside the COM line: opening a converter by description (the list of converters
// read from sysfs at each attempt; four converters attached, the third description matching), and
// one run of 50 holding registers through a relay that passes bytes no faster than a 57600-baud
// line, by the USB master and by the COM master, against the wire-time floor of the run's frames.
//
//   build/release/bench/devicelink/bench_usb_line --benchmark_repetitions=3

#include "devicelink/MbusRtuMasterProtocol.h"
#include "devicelink/MbusRtuOverUSBMasterProtocol.h"
#include "tests/support/FtdiFakeTree.h"
#include "tests/support/PacingRelay.h"
#include "tests/support/UnitSimulator.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace devicelink;

namespace {

void BM_UsbOpenByDescriptions(benchmark::State& state)
{
    testsupport::UnitSimulator unit;
    testsupport::FtdiFakeTree tree;
    tree.Add(0, { "FT232R USB UART", "/dev/null" });
    tree.Add(1, { "USB <-> Serial", unit.DevicePath() });
    tree.Add(2, { "FT230X Basic UART", "/dev/null" });
    tree.Add(3, { "Dual RS232-HS", "/dev/null" });
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
    MbusRtuOverUSBMasterProtocol master(driver);
    for (auto _ : state) {
        if (master.OpenByDescriptions(kUnitConverterDescriptions, 4, 57600, 8, 1, 0, 0) != 0)
            throw std::runtime_error(master.OpenErrorText());
        master.ClosePort();
    }
}
BENCHMARK(BM_UsbOpenByDescriptions)->Unit(benchmark::kMicrosecond);

// Argument 0: the COM master; 1: the USB master on a converter whose tty is the relay's end.
void BM_ReadRun(benchmark::State& state)
{
    constexpr int kRun = 50;
    testsupport::PacingRelay relay(57600);
    testsupport::UnitSimulator unit(relay.EndB(), testsupport::RegisterMap::Full());
    testsupport::FtdiFakeTree tree;
    tree.Add(0, { "Tavrinox", relay.EndA() });
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());
    MbusRtuMasterProtocol com;
    MbusRtuOverUSBMasterProtocol usb(driver);
    MbusMasterFunctions* master = &com;
    com.SetRetryCount(1); // as the program runs them
    usb.SetRetryCount(1);
    if (state.range(0) == 0) {
        if (com.OpenPort(relay.EndA().c_str(), 57600, 8, 1, 0) != 0)
            throw std::runtime_error("cannot open the relay's end");
    } else {
        if (usb.OpenByDescription("Tavrinox", 57600, 8, 1, 0, 0) != 0)
            throw std::runtime_error(usb.OpenErrorText());
        master = &usb;
    }
    int16_t regs[kRun];
    for (auto _ : state) {
        if (const int r = master->ReadHoldingRegisters(1, 1, regs, kRun))
            throw std::runtime_error(MbusMasterFunctions::ErrorText(r));
    }
    // Request 8 bytes, reply 5 + 2 x 50, and 3.5 characters of silence before each frame.
    const double floorSeconds = (8 + 5 + 2 * kRun + 7.0) * 10.0 / 57600.0;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.SetLabel(state.range(0) == 0 ? "COM" : "USB");
}
BENCHMARK(BM_ReadRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
