#pragma once

// The display units of velocity and pressure words. A units word is one holding register:
//   velocity ("m/sec", "ft/min"): bit 15 clear = hundredths of a metre per second, set = feet per
//     minute; bits 0-14 the magnitude.
//   pressure ("Pa", "ins Wg"): bit 15 clear = hundredths of an inch of water, set = pascal; bit 14
//     set = zero or positive, clear = negative; bits 0-13 the magnitude.
// A unit text other than the four leaves numbers unconverted (the device has no units selector).

#include <cstdint>
#include <string_view>

namespace settings {

enum class TDisplayUnit { None, MetresPerSecond, FeetPerMinute, Pascal, InchesWater };

TDisplayUnit DisplayUnitOf(std::string_view unitText) noexcept;
bool IsPressureUnit(TDisplayUnit unit) noexcept;

// The raw word as a number in the unit, kept in single precision.
float ConvertToDisplay(uint16_t raw, TDisplayUnit unit) noexcept;
// A number in the unit as a raw word (truncated toward zero). A negative velocity has no word:
// it is clamped to 0. Magnitudes beyond the word's bits are clamped to the largest one.
uint16_t ConvertToRaw(double value, TDisplayUnit unit) noexcept;
// The value compared by bound checks: velocities in whole metres per second, pressures in whole
// pascal, truncated toward zero; without a unit the low 16 bits unconverted.
double UnitsBoundValue(int value, TDisplayUnit unit) noexcept;

} // namespace settings
