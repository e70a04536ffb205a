// Loading the definition file as the program does at start-up (once per port index), for the sample
// and for a generated definition ten times its size. Besides time, each benchmark reports the peak of
// heap bytes in use during one load and the bytes the loaded definitions keep.

#include "bench/settings/HeapCounter.h"
#include "settings/Devices.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>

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
// A file removed when the program ends.
struct TTempFile {
    std::string path;
    ~TTempFile()
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

const std::string& LargePath()
{
    static const TTempFile file = [] {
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
        return TTempFile { file };
    }();
    return file.path;
}

void LoadThreePorts(benchmark::State& state, const std::string& path)
{
    pugi::set_memory_management_functions(heapcounter::Alloc, heapcounter::Free);
    long long peak = 0;
    long long kept = 0;
    for (auto _ : state) {
        const long long base = heapcounter::Live();
        heapcounter::ResetPeak();
        {
            settings::TDevices devices;
            for (int port = 0; port < 3; ++port)
                devices.LoadFromFile(path, port);
            benchmark::DoNotOptimize(devices.GetCount());
            kept = heapcounter::Live() - base;
        }
        peak = heapcounter::Peak() - base;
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
