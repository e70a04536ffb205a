#pragma once

// The serial manager's world as its tests see it: three register stores, the call wrapper, a
// private settings store and the stand-ins of tests/support/SerialLinkDoubles.h. Units are
// simulated on pseudo-terminals, reached as COM ports through the settings store's device map or
// as USB converters of a made-up sysfs tree.

#include "devicelink/ModbusHandler.h"
#include "platform/io/FtdiDriver.h"
#include "tests/support/SerialLinkDoubles.h"
#include "tests/support/UnitSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <memory>
#include <string>
#include <vector>

namespace serialtest {

using namespace devicelink;
using namespace testsupport;

// The program's shared objects around one serial manager, created as the main window creates
// them and freed in its order: the manager first, then the stores and the call wrapper.
class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcl::SetMainThread();
        for (int i = 0; i < 3; ++i) {
            stores[i] = std::make_unique<TRegisterDataStore>(handler);
            stores[i]->SetHost(&window);
            window.stores[i] = stores[i].get();
        }
    }
    void TearDown() override
    {
        manager.reset();
        while (vcl::CheckSynchronize()) { }
    }

    // Creates the manager and frees it (stopping its workers) when it goes: declared after the
    // units, drivers and devices that the workers use, so that they outlive the workers however
    // the test ends.
    class Scope {
    public:
        explicit Scope(SerialLinkTest& test, io::FtdiDriver* usbDriver = nullptr)
            : test_(test)
        {
            test_.Manager(usbDriver);
        }
        ~Scope() { test_.manager.reset(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SerialLinkTest& test_;
    };

    TSerialManager& Manager(io::FtdiDriver* usbDriver = nullptr)
    {
        if (!manager) {
            TSerialLinks links;
            links.handler = &handler;
            for (int i = 0; i < 3; ++i)
                links.stores[i] = stores[i].get();
            links.host = &window;
            links.usbDriver = usbDriver;
            manager = std::make_unique<TSerialManager>(links);
            window.manager = manager.get();
        }
        return *manager;
    }

    // Units on COM0.. through the device map, with the device types given.
    void UseComPorts(const std::vector<testsupport::UnitSimulator*>& units)
    {
        registry.SetConnectionType(1);
        for (size_t i = 0; i < units.size(); ++i)
            registry.MapCom(static_cast<int>(i), units[i]->DevicePath());
    }

    // Connects a device as the main window does: progress handler, reset, add.
    void Connect(FakeDevice& device)
    {
        TRegisterDataStore& store = *stores[device.GetPortIndex()];
        store.SetProgressHandler([](rtl::TObject*, const std::string&, bool, int) {});
        store.Reset();
        Manager().AddDevice(device);
    }

    TModbusHandler handler;
    std::array<std::unique_ptr<TRegisterDataStore>, 3> stores;
    FakeWindow window;
    PrivateRegistry registry;
    std::unique_ptr<TSerialManager> manager;
};

} // namespace serialtest
