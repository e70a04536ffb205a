/*
 * Converts between raw units words and display numbers. DisplayUnitOf maps the selector's text to
 * a unit. ConvertToDisplay splits a word into its flag, sign and magnitude bits and scales it, and
 * ConvertToRaw builds a word back, limiting each field through Clamp. UnitsBoundValue runs
 * ConvertToDisplay with one fixed unit per kind, so bound checks compare on one scale whichever
 * unit is shown.
 */
#include "settings/UnitsConversion.h"

#include <cmath>

namespace settings {

namespace {

constexpr uint16_t kHighBit = 0x8000;
constexpr uint16_t kSignBit = 0x4000;

// Zero, negative and NaN magnitudes give 0, since the comparison is false for NaN. Others are
// truncated, so 150.9 gives 150, and anything at or above largest gives largest.
uint16_t Clamp(double magnitude, uint16_t largest) noexcept
{
    if (!(magnitude > 0))
        return 0;
    const double t = std::trunc(magnitude);
    return t >= largest ? largest : static_cast<uint16_t>(t);
}

} // namespace

TDisplayUnit DisplayUnitOf(std::string_view unitText) noexcept
{
    if (unitText == "m/sec")
        return TDisplayUnit::MetresPerSecond;
    if (unitText == "ft/min")
        return TDisplayUnit::FeetPerMinute;
    if (unitText == "Pa")
        return TDisplayUnit::Pascal;
    if (unitText == "ins Wg")
        return TDisplayUnit::InchesWater;
    return TDisplayUnit::None;
}

bool IsPressureUnit(TDisplayUnit unit) noexcept
{
    return unit == TDisplayUnit::Pascal || unit == TDisplayUnit::InchesWater;
}

float ConvertToDisplay(uint16_t raw, TDisplayUnit unit) noexcept
{
    const bool high = (raw & kHighBit) != 0;
    unsigned magnitude = raw & 0x7FFFu;
    bool negative = false;
    // Only pressure words carry a sign bit; masking it off leaves bits 0-13 as the magnitude.
    if (IsPressureUnit(unit)) {
        negative = (magnitude & kSignBit) == 0;
        magnitude &= 0xBFFFu;
    }
    double x = magnitude;
    switch (unit) {
    case TDisplayUnit::MetresPerSecond:
        x = (high ? x * 0.51 : x) * 0.01;
        break;
    case TDisplayUnit::FeetPerMinute:
        x = high ? x : x * 1.9607843137254901;
        break;
    case TDisplayUnit::Pascal:
        x = high ? x : x * 2.491;
        break;
    case TDisplayUnit::InchesWater:
        x = (high ? x * 0.40144520272982737 : x) * 0.01;
        break;
    case TDisplayUnit::None:
        // Without a unit the whole word, flag bit included, comes back unscaled.
        return static_cast<float>(raw);
    }
    return static_cast<float>(negative ? -x : x);
}

uint16_t ConvertToRaw(double value, TDisplayUnit unit) noexcept
{
    switch (unit) {
    case TDisplayUnit::MetresPerSecond:
        return Clamp(value * 100, 0x7FFF);
    case TDisplayUnit::FeetPerMinute:
        return static_cast<uint16_t>(Clamp(value, 0x7FFF) | kHighBit);
    case TDisplayUnit::InchesWater:
        // Example: -1.234 gives Clamp(123.4, 0x3FFF) = 123 with bit 14 clear, the word 0x007B,
        // which reads back as negative.
        return static_cast<uint16_t>(Clamp(std::fabs(value) * 100, 0x3FFF) | (value >= 0 ? kSignBit : 0));
    case TDisplayUnit::Pascal:
        return static_cast<uint16_t>(Clamp(std::fabs(value), 0x3FFF) | (value >= 0 ? kSignBit : 0) | kHighBit);
    case TDisplayUnit::None:
        break;
    }
    return Clamp(value, 0xFFFF);
}

double UnitsBoundValue(int value, TDisplayUnit unit) noexcept
{
    const auto raw = static_cast<uint16_t>(value & 0xFFFF);
    if (unit == TDisplayUnit::None)
        return raw;
    const TDisplayUnit compared = IsPressureUnit(unit) ? TDisplayUnit::Pascal : TDisplayUnit::MetresPerSecond;
    return std::trunc(static_cast<double>(ConvertToDisplay(raw, compared)));
}

} // namespace settings
