// tav_unitsim: a simulated unit on a pseudo-terminal, for running the program without hardware.
//
//   tav_unitsim [--map FILE] [--slave N] [--link PATH] [--paced] [--log]
//
// Prints the device path to open (as COMn in the device map, or directly), then serves until
// interrupted. --link also makes PATH a symbolic link to that device; --paced puts a 57600-baud
// pacing relay in front of the unit; --log prints every request as it comes, before the unit
// answers it (a test reading the output knows that a reply the program has is counted).

#include "tests/support/PacingRelay.h"
#include "tests/support/UnitSimulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

void OnSignal(int)
{
    stopping = 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: tav_unitsim [--map FILE] [--slave N] [--link PATH] [--paced] [--log]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string mapFile;
    std::string link;
    int slave = 1;
    bool paced = false;
    bool log = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--map" && i + 1 < argc)
            mapFile = argv[++i];
        else if (arg == "--slave" && i + 1 < argc)
            slave = std::atoi(argv[++i]);
        else if (arg == "--link" && i + 1 < argc)
            link = argv[++i];
        else if (arg == "--paced")
            paced = true;
        else if (arg == "--log")
            log = true;
        else
            return Usage();
    }
    if (slave < 1 || slave > 247)
        return Usage();
    try {
        testsupport::RegisterMap map = mapFile.empty() ? testsupport::RegisterMap::Full()
                                                       : testsupport::RegisterMap::LoadFile(mapFile);
        std::unique_ptr<testsupport::PacingRelay> relay;
        std::unique_ptr<testsupport::UnitSimulator> unit;
        if (paced) {
            relay = std::make_unique<testsupport::PacingRelay>();
            unit = std::make_unique<testsupport::UnitSimulator>(relay->EndB(), std::move(map), slave);
        } else {
            unit = std::make_unique<testsupport::UnitSimulator>(std::move(map), slave);
        }
        if (log)
            unit->SetRequestListener([](const testsupport::LoggedRequest& r) {
                std::printf("slave %d function %d address %d quantity %d%s\n", r.slave, r.function, r.address,
                    r.quantity, r.crcOk ? "" : " (bad CRC)");
                std::fflush(stdout);
            });
        const std::string device = relay ? relay->EndA() : unit->DevicePath();
        if (!link.empty()) {
            ::unlink(link.c_str());
            if (::symlink(device.c_str(), link.c_str()) != 0) {
                std::fprintf(stderr, "tav_unitsim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
                return 1;
            }
        }
        std::printf("%s\n", device.c_str());
        std::fflush(stdout);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        while (!stopping)
            ::usleep(50000);
        if (!link.empty())
            ::unlink(link.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tav_unitsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
