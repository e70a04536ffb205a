#pragma once

// The drawing layer's late-bound exports: AlphaBlend, GradientFill and TransparentBlt under the
// module "msimg32", where the libraries look them up by name. Idempotent; the window system calls
// it when it starts and a library may call it before its own look-up.

namespace win {

void RegisterMsimg32Exports();

} // namespace win
