#pragma once

#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace golden {

// A checksum of the colour bytes (the alpha byte is left out, as in the golden files).
uint64_t Checksum(const gdi::Surface& surface);

// Compares the surface's colours with tests/golden/<name>.png (name like "gdi/edges"). On a
// difference the failure gives both checksums, the first differing pixel and where the actual
// picture was written (next to the test's working directory). With TAV_UPDATE_GOLDEN=1 in the
// environment the golden file is written instead and the comparison passes.
::testing::AssertionResult MatchesGolden(const gdi::Surface& surface, const std::string& name);

} // namespace golden

#define EXPECT_GOLDEN(surface, name) EXPECT_TRUE(::golden::MatchesGolden((surface), (name)))
