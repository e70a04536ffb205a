// What the run time's hot paths cost: one settings-store write (a whole-file atomic replace with
// fsync, made when a key is closed), a store read, and the number texts that settings pages
// produce by the thousand.
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistryStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A private store in a directory of its own, filled with `values` values.
class ScratchStore {
public:
    explicit ScratchStore(int values)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-rtl-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        rtl::RegistryStore::SetFileName(dir_ + "/registry");
        rtl::TRegistry reg;
        reg.OpenKey("\\Software\\Bench", true);
        for (int i = 0; i < values; ++i)
            reg.WriteInteger("Value" + std::to_string(i), i);
    }
    ~ScratchStore()
    {
        rtl::RegistryStore::SetFileName("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

// A value written and its key closed: the file is written once.
void BM_RegistryWrite(benchmark::State& state)
{
    ScratchStore store(static_cast<int>(state.range(0)));
    rtl::TRegistry reg;
    int i = 0;
    for (auto _ : state) {
        reg.OpenKey("\\Software\\Bench", false);
        reg.WriteInteger("Value0", ++i);
        reg.CloseKey();
    }
}
BENCHMARK(BM_RegistryWrite)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Fifty values written into an open key and the key closed: still one file write.
void BM_RegistryWriteKey(benchmark::State& state)
{
    ScratchStore store(static_cast<int>(state.range(0)));
    rtl::TRegistry reg;
    int i = 0;
    for (auto _ : state) {
        reg.OpenKey("\\Software\\Bench", false);
        for (int v = 0; v < 50; ++v)
            reg.WriteInteger("Value" + std::to_string(v), ++i);
        reg.CloseKey();
    }
}
BENCHMARK(BM_RegistryWriteKey)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RegistryRead(benchmark::State& state)
{
    ScratchStore store(static_cast<int>(state.range(0)));
    rtl::TRegistry reg;
    reg.OpenKey("\\Software\\Bench", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.ReadInteger("Value0"));
}
BENCHMARK(BM_RegistryRead)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FormatUnits(benchmark::State& state)
{
    rtl::ScopedLocale locale { rtl::LocaleInfo {} };
    double v = 12.345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rtl::Format("%0.2f", { v }));
        v += 0.01;
    }
}
BENCHMARK(BM_FormatUnits);

void BM_FloatToStrAndBack(benchmark::State& state)
{
    rtl::ScopedLocale locale { rtl::LocaleInfo {} };
    double v = 1.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rtl::StrToFloat(rtl::FloatToStr(v)));
        v += 1.0;
    }
}
BENCHMARK(BM_FloatToStrAndBack);

} // namespace

BENCHMARK_MAIN();
