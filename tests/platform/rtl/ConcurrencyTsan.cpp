// The run time's shared state used from several threads at once: the settings store (worker threads
// read the device map while the user-interface thread writes settings), and the locale and clock
// that tests and the user-interface thread replace while workers format numbers and times.
#include "TempDir.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistryStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Concurrency, RegistryWritersAndReadersShareTheStore)
{
    TempDir dir;
    rtl::ScopedRegistryFile file(dir / "registry");
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Shared", true));
        reg.WriteInteger("Ready", 1);
    }
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t, &failures] {
            rtl::TRegistry reg;
            if (!reg.OpenKey("\\Software\\Shared", false)) {
                ++failures;
                return;
            }
            for (int i = 0; i < 10; ++i) {
                reg.WriteInteger("T" + std::to_string(t) + "_" + std::to_string(i), i);
                if (reg.ReadInteger("Ready") != 1)
                    ++failures;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Shared", false));
    EXPECT_EQ(reg.ReadInteger("T2_9"), 9);
}

TEST(Concurrency, LocaleAndClockChangeWhileOthersFormat)
{
    std::atomic<bool> stop { false };
    std::thread worker([&] {
        while (!stop) {
            const std::string s = rtl::Format("%0.2f", { 2.5 });
            EXPECT_TRUE(s == "2.50" || s == "2,50") << s;
            rtl::FormatDateTime("hh:nn", rtl::Now());
        }
    });
    rtl::LocaleInfo comma;
    comma.decimalSeparator.assign(1, ',');
    for (int i = 0; i < 200; ++i) {
        rtl::ScopedLocale locale(i % 2 ? comma : rtl::LocaleInfo {});
        rtl::ScopedClock clock([i] { return 45000.0 + i; });
    }
    stop = true;
    worker.join();
}

} // namespace
