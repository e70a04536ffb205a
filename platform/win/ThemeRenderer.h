#pragma once

// The visual styles of our own: every class, part and state the painters use, drawn
// procedurally (gradients, rounded frames) on the drawing layer, with the size, content,
// region, colour and transparency answers taken from the same geometry that draws.

#include "platform/win/ThemeService.h"

#include <memory>

namespace win {

std::unique_ptr<ThemeService> CreateThemeRenderer();

} // namespace win
