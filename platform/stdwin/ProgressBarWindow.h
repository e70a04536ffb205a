#pragma once

#include "platform/base/Types.h"

// The standard class "msctls_progress32": a bar that fills from its minimum towards its maximum,
// in blocks, or smoothly with PBS_SMOOTH, along its width or (PBS_VERTICAL) upwards.
namespace vcl {

void RegisterProgressBarClass();

// The part of a bar's inner length (the client area less the frame) that a position fills.
// Positions outside the range are clamped; an empty range fills nothing.
int ProgressFillLength(int low, int high, int pos, int length);

// The width of one block of the classic look on a bar whose inner thickness is given, and the gap
// between blocks.
int ProgressBlockSize(int thickness);
inline constexpr int kProgressBlockGap = 2;

} // namespace vcl
