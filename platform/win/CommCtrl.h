#pragma once

// The common-controls library's start-up call. Our common controls are part of the window system,
// so this only makes sure it runs (its window classes and late-bound exports exist).

namespace win {

void InitCommonControls();

} // namespace win
