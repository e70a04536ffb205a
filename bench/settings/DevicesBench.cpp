// Loading the definition file as the program does at start-up (once per port index), for the sample
// and for a generated definition ten times its size. Besides time, each benchmark reports the peak of
// heap bytes in use during one load and the bytes the loaded definitions keep.

#include "settings/Devices.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <regex>
#include <unistd.h>

namespace {

// Every allocation carries its size in a 16-byte prefix so that frees can be counted.
std::atomic<long long> g_live { 0 };
std::atomic<long long> g_peak { 0 };

void* CountedAlloc(std::size_t size)
{
    void* raw = std::malloc(size + 16);
    if (!raw)
        return nullptr;
    *static_cast<std::size_t*>(raw) = size;
    const long long live = g_live += static_cast<long long>(size);
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) { }
    return static_cast<char*>(raw) + 16;
}

void CountedFree(void* p)
{
    if (!p)
        return;
    void* raw = static_cast<char*>(p) - 16;
    g_live -= static_cast<long long>(*static_cast<std::size_t*>(raw));
    std::free(raw);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p) noexcept
{
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    CountedFree(p);
}

namespace {

std::string SamplePath()
{
    return std::string(TAV_SOURCE_DIR) + "/resources/Devices.xml";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The sample's devices and settings repeated ten times, each copy with its own ids.
const std::string& LargePath()
{
    static const std::string path = [] {
        const std::string sample = ReadFile(SamplePath());
        const std::size_t open = sample.find("<ruv>") + 5;
        const std::size_t close = sample.rfind("</ruv>");
        const std::string body = sample.substr(open, close - open);
        std::string large = sample.substr(0, open);
        const std::regex ids(R"re(\b(device_id|settings_id)="(\d+)")re");
        for (int copy = 0; copy < 10; ++copy) {
            std::string part;
            auto last = body.cbegin();
            for (std::sregex_iterator it(body.begin(), body.end(), ids), end; it != end; ++it) {
                part.append(last, (*it)[0].first);
                part += (*it)[1].str() + "=\"" + std::to_string(std::stoi((*it)[2].str()) + 1000 * copy)
                    + "\"";
                last = (*it)[0].second;
            }
            part.append(last, body.cend());
            large += part;
        }
        large += sample.substr(close);
        const std::string file = (std::filesystem::temp_directory_path()
            / ("tav-devices-x10-" + std::to_string(getpid()) + ".xml"))
                                     .string();
        std::ofstream(file, std::ios::binary) << large;
        std::atexit([] { std::filesystem::remove(LargePath()); });
        return file;
    }();
    return path;
}

void LoadThreePorts(benchmark::State& state, const std::string& path)
{
    pugi::set_memory_management_functions(CountedAlloc, CountedFree);
    long long peak = 0;
    long long kept = 0;
    for (auto _ : state) {
        const long long base = g_live.load();
        g_peak = base;
        {
            settings::TDevices devices;
            for (int port = 0; port < 3; ++port)
                devices.LoadFromFile(path, port);
            benchmark::DoNotOptimize(devices.GetCount());
            kept = g_live.load() - base;
        }
        peak = g_peak.load() - base;
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["kept_heap_bytes"] = static_cast<double>(kept);
}

void BM_LoadSample(benchmark::State& state)
{
    LoadThreePorts(state, SamplePath());
}
BENCHMARK(BM_LoadSample)->Unit(benchmark::kMicrosecond);

void BM_LoadTenTimesSample(benchmark::State& state)
{
    LoadThreePorts(state, LargePath());
}
BENCHMARK(BM_LoadTenTimesSample)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
