#include "platform/rtl/Random.h"

#include <chrono>

namespace rtl {

namespace {

uint32_t g_seed = 0;

} // namespace

int Random(int range) noexcept
{
    g_seed = g_seed * 134775813u + 1u;
    if (range <= 0)
        return 0;
    // The high bits of the state scaled to the range: every value in it is reached.
    return static_cast<int>((static_cast<uint64_t>(g_seed) * static_cast<uint64_t>(range)) >> 32);
}

void Randomize() noexcept
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    g_seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

uint32_t RandSeed() noexcept
{
    return g_seed;
}

void SetRandSeed(uint32_t seed) noexcept
{
    g_seed = seed;
}

} // namespace rtl
