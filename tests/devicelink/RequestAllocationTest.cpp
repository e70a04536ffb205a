// A request allocates nothing: its data, the reply and the frame live in the master, and the
// line calls underneath keep nothing on the heap. Counted on the requesting thread only (the
// simulated unit's thread allocates as it pleases).

#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;

void* Allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace devicelink;
using testsupport::Fault;

TEST(MbusRequest, AllocatesNothingWhetherItSucceedsOrFails)
{
    testsupport::UnitSimulator unit;
    MbusRtuMasterProtocol master;
    ASSERT_EQ(master.SetTimeout(100), 0);
    ASSERT_EQ(master.SetRetryCount(1), 0);
    ASSERT_EQ(master.OpenPort(unit.DevicePath().c_str(), 57600, 8, 1, 0), 0);
    int16_t regs[125];
    int32_t coils[2000];
    // Faults are set up between requests, with counting off: the simulator's queue allocates.
    auto request = [&](auto call) {
        counting = true;
        const int r = call();
        counting = false;
        return r;
    };
    // The counter itself works.
    request([] {
        void* volatile p = ::operator new(16);
        ::operator delete(p);
        return 0;
    });
    ASSERT_EQ(allocations, 1);
    allocations = 0;

    unit.InjectFault(Fault(Fault::Kind::BadCrc));
    const int retried = request([&] { return master.ReadHoldingRegisters(1, 1, regs, 125); });
    unit.InjectFault(Fault(Fault::Kind::Silence), 2);
    const int timedOut = request([&] { return master.ReadHoldingRegisters(1, 1, regs, 125); });
    unit.InjectFault(Fault(Fault::Kind::Exception, 2));
    const int exception = request([&] { return master.ReadCoils(1, 1, coils, 2000); });
    const int coilsRead = request([&] { return master.ReadCoils(1, 1, coils, 2000); });
    const int written = request([&] { return master.WriteRegister(1, 35, 123); });
    const int refused = request([&] { return master.ReadCoils(1, 0, coils, 1); });

    EXPECT_EQ(retried, 0);
    EXPECT_EQ(timedOut, kMbusReplyTimeout);
    EXPECT_EQ(exception, kMbusIllegalDataAddress);
    EXPECT_EQ(coilsRead, 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(refused, kMbusIllegalArgument);
    EXPECT_EQ(allocations, 0);
}

} // namespace
