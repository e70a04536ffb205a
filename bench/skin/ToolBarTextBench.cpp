// Taking the accelerator marks out of a caption: one pass over the text, so the cost grows with
// its length alone (the complexity fit should come out as O(N)), even for a text of nothing but
// marks.

#include "skin/SUIToolBar.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RemoveAmpersands(benchmark::State& state)
{
    const std::string marks(static_cast<size_t>(state.range(0)), '&');
    for (auto _ : state)
        benchmark::DoNotOptimize(skin::RemoveAmpersands(marks));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveAmpersands)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity();

void BM_ReplaceAllSubStrGrowing(benchmark::State& state)
{
    const std::string marks(static_cast<size_t>(state.range(0)), '&');
    for (auto _ : state)
        benchmark::DoNotOptimize(skin::ReplaceAllSubStr(marks, "&", "&&"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceAllSubStrGrowing)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity();

} // namespace

BENCHMARK_MAIN();
