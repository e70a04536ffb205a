// Our master against an independent peer: a slave built on Debian's libmodbus, on the far end of a
// pseudo-terminal link. The master's requests must be the very bytes a libmodbus master sends for
// the same operation, and the results must agree.

#include "devicelink/MbusResult.h"
#include "devicelink/MbusRtuMasterProtocol.h"
#include "tests/support/PacingRelay.h"

#include <gtest/gtest.h>

#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

using namespace devicelink;

namespace {

constexpr int kBits = 100;
constexpr int kRegisters = 100;

// A libmodbus RTU server for slave 1 at 57600 8N1 on the given device, on a thread of its own.
class LibmodbusSlave {
public:
    explicit LibmodbusSlave(const std::string& device)
    {
        ctx_ = modbus_new_rtu(device.c_str(), 57600, 'N', 8, 1);
        if (!ctx_)
            throw std::runtime_error("modbus_new_rtu failed");
        modbus_set_slave(ctx_, 1);
        map_ = modbus_mapping_new(kBits, 0, kRegisters, 0);
        if (!map_ || modbus_connect(ctx_) != 0)
            throw std::runtime_error(std::string("libmodbus slave: ") + modbus_strerror(errno));
        modbus_set_indication_timeout(ctx_, 0, 20000);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LibmodbusSlave()
    {
        stop_ = true;
        thread_.join();
        modbus_close(ctx_);
        modbus_mapping_free(map_);
        modbus_free(ctx_);
    }

    // Only while no request is in flight.
    modbus_mapping_t& Map() { return *map_; }

private:
    void Serve()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!stop_) {
            const int rc = modbus_receive(ctx_, query);
            if (rc > 0)
                modbus_reply(ctx_, query, rc, map_);
        }
    }

    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    std::atomic<bool> stop_ { false };
    std::thread thread_;
};

// A libmodbus master on the same link, to show what the request should look like.
class LibmodbusMaster {
public:
    explicit LibmodbusMaster(const std::string& device)
    {
        ctx_ = modbus_new_rtu(device.c_str(), 57600, 'N', 8, 1);
        modbus_set_slave(ctx_, 1);
        modbus_set_response_timeout(ctx_, 0, 500000);
        if (modbus_connect(ctx_) != 0)
            throw std::runtime_error(std::string("libmodbus master: ") + modbus_strerror(errno));
    }
    ~LibmodbusMaster()
    {
        modbus_close(ctx_);
        modbus_free(ctx_);
    }
    modbus_t* operator->() { return ctx_; }
    modbus_t* get() { return ctx_; }

private:
    modbus_t* ctx_;
};

class LibmodbusInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kBits; ++i)
            slave.Map().tab_bits[i] = (i % 3 == 0) ? 1 : 0;
        for (int i = 0; i < kRegisters; ++i)
            slave.Map().tab_registers[i] = static_cast<uint16_t>(0x1111 * (i % 15) + i);
        ASSERT_EQ(master.SetTimeout(200), 0);
        ASSERT_EQ(master.OpenPort(link.EndA().c_str(), 57600, 8, 1, 0), 0);
    }

    // The request bytes of one operation by our master, then by libmodbus's.
    void ExpectSameRequest(
        const char* what, const std::function<void()>& ours, const std::function<void(modbus_t*)>& theirs)
    {
        link.TakeTraffic(true);
        ours();
        const std::vector<uint8_t> ourBytes = link.TakeTraffic(true);
        master.ClosePort();
        {
            LibmodbusMaster peer(link.EndA());
            theirs(peer.get());
        }
        const std::vector<uint8_t> theirBytes = link.TakeTraffic(true);
        EXPECT_EQ(ourBytes, theirBytes) << what;
        ASSERT_EQ(master.OpenPort(link.EndA().c_str(), 57600, 8, 1, 0), 0);
    }

    testsupport::PacingRelay link { 0 };
    LibmodbusSlave slave { link.EndB() };
    MbusRtuMasterProtocol master;
};

TEST_F(LibmodbusInterop, ReadsCoilsAndRegistersAsLibmodbusDoes)
{
    int32_t coils[37];
    ExpectSameRequest(
        "read coils", [&] { ASSERT_EQ(master.ReadCoils(1, 5, coils, 37), 0); },
        [&](modbus_t* peer) {
            uint8_t bits[37];
            ASSERT_EQ(modbus_read_bits(peer, 4, 37, bits), 37);
            for (int i = 0; i < 37; ++i)
                EXPECT_EQ(coils[i], bits[i]) << i;
        });
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(coils[i], (4 + i) % 3 == 0 ? 1 : 0) << i;

    int16_t regs[50];
    ExpectSameRequest(
        "read registers", [&] { ASSERT_EQ(master.ReadHoldingRegisters(1, 11, regs, 50), 0); },
        [&](modbus_t* peer) {
            uint16_t theirs[50];
            ASSERT_EQ(modbus_read_registers(peer, 10, 50, theirs), 50);
            for (int i = 0; i < 50; ++i)
                EXPECT_EQ(static_cast<uint16_t>(regs[i]), theirs[i]) << i;
        });
    EXPECT_EQ(static_cast<uint16_t>(regs[4]), 0x1111 * 14 + 14);
}

TEST_F(LibmodbusInterop, WritesARegisterAsLibmodbusDoes)
{
    ExpectSameRequest(
        "write register", [&] { ASSERT_EQ(master.WriteRegister(1, 35, -2), 0); },
        [&](modbus_t* peer) { ASSERT_EQ(modbus_write_register(peer, 34, 0xFFFE), 1); });
    EXPECT_EQ(slave.Map().tab_registers[34], 0xFFFE);
}

TEST_F(LibmodbusInterop, ExceptionAndSilenceFromThePeer)
{
    int16_t regs[10];
    // Past the peer's 100 registers: its exception 2.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 95, regs, 10), kMbusIllegalDataAddress);
    int32_t coils[8];
    EXPECT_EQ(master.ReadCoils(1, 101, coils, 8), kMbusIllegalDataAddress);
    EXPECT_EQ(master.WriteRegister(1, 101, 1), kMbusIllegalDataAddress);
    // Another slave's address: the peer stays silent. (It then takes the next frame on the line
    // for that slave's answer, as it would on a shared bus, so this comes last.)
    EXPECT_EQ(master.ReadHoldingRegisters(2, 1, regs, 1), kMbusReplyTimeout);
}

} // namespace
