// Three USB masters on one driver, each used by its own thread as the port workers use them,
// while the driver's list of open converters is shared.

#include "devicelink/MbusRtuOverUSBMasterProtocol.h"
#include "tests/support/FtdiFakeTree.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace devicelink;
using testsupport::FtdiFakeTree;
using testsupport::UnitSimulator;

namespace {

TEST(UsbThreads, EachWorkerTalksToItsOwnUnit)
{
    constexpr int kUnits = 3;
    constexpr int kReads = 40;
    std::array<std::unique_ptr<UnitSimulator>, kUnits> units;
    FtdiFakeTree tree;
    for (int i = 0; i < kUnits; ++i) {
        units[i] = std::make_unique<UnitSimulator>();
        units[i]->SetRegister(27, static_cast<uint16_t>(100 + i));
        tree.Add(i, { "Tavrinox", units[i]->DevicePath() });
    }
    io::FtdiDriver driver(tree.SysfsRoot(), tree.DevDir());

    std::array<std::unique_ptr<MbusRtuOverUSBMasterProtocol>, kUnits> masters;
    for (auto& m : masters) {
        m = std::make_unique<MbusRtuOverUSBMasterProtocol>(driver);
        ASSERT_EQ(m->OpenByDescriptions(kUnitConverterDescriptions, 4, 57600, 8, 1, 0, 0), 0)
            << m->OpenErrorText();
    }

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> workers;
    for (int i = 0; i < kUnits; ++i) {
        workers.emplace_back([&, i] {
            for (int n = 0; n < kReads; ++n) {
                int16_t type = 0;
                if (masters[i]->ReadHoldingRegisters(1, 28, &type, 1) != 0 || type < 100 || type > 102)
                    ++wrong;
                else if (n == 0 && type != 100 + i) // the converters were taken in tty order
                    ++wrong;
            }
        });
    }
    // Meanwhile the user-interface thread looks at the converters and tries one more open.
    MbusRtuOverUSBMasterProtocol extra(driver);
    for (int n = 0; n < 5; ++n)
        EXPECT_NE(extra.OpenByDescription("Tavrinox", 57600, 8, 1, 0, 0), 0);
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < kUnits; ++i)
        EXPECT_EQ(units[i]->RequestCount(), static_cast<size_t>(kReads));
}

} // namespace
