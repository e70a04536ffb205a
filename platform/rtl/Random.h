#pragma once

#include <cstdint>

// The run-time library's pseudo-random numbers: one process-wide linear congruential generator,
// seeded with 0 until Randomize or SetRandSeed sets it. User-interface thread only.
namespace rtl {

// A number in [0, range); 0 when range is 0 or negative.
int Random(int range) noexcept;
// Seeds the generator from the clock.
void Randomize() noexcept;
uint32_t RandSeed() noexcept;
void SetRandSeed(uint32_t seed) noexcept;

} // namespace rtl
