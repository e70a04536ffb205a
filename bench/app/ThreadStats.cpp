/*
 * Walks the threads under /proc/self/task, taking each one's name and context-switch counts from
 * status and its CPU ticks from stat. Threads named like the relay and simulator threads are
 * skipped entirely. Every other thread's user and system time goes into cpuSeconds, and its
 * switches are counted only when it is not the main thread.
 */
#include "bench/app/ThreadStats.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace benchsupport {

namespace {

bool StandsInForTheWire(const std::string& name)
{
    return name == "pacing-relay" || name == "unit-sim";
}

} // namespace

ThreadStats ProgramThreads()
{
    ThreadStats out;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    // With the error code, an unreadable directory ends the loop at once, leaving every total at
    // zero.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream statusFile(task.path() / "status");
        std::string line, name;
        uint64_t switches = 0, voluntary = 0;
        while (std::getline(statusFile, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                voluntary = std::stoull(line.substr(line.find(':') + 1));
                switches += voluntary;
            } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::stoull(line.substr(line.find(':') + 1));
        }
        if (StandsInForTheWire(name))
            continue;
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // After the command name in parentheses: state is field 3, utime 14, stime 15.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        unsigned long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoul(field);
            else if (i == 15)
                stime = std::stoul(field);
        }
        // Ticks become seconds: at 100 ticks a second, utime 180 and stime 70 give 2.5 s.
        out.cpuSeconds += static_cast<double>(utime + stime) / static_cast<double>(ticks);
        // The main thread's task directory is named by the process id, so this test leaves it out
        // of the switch counts.
        if (task.path().filename() != self) {
            out.workerSwitches += switches;
            out.workerWakeups += voluntary;
        }
    }
    return out;
}

} // namespace benchsupport
