#pragma once

// The heap bytes in use in this benchmark program, counted by its replaced allocation functions.

#include <cstddef>

namespace heapcounter {

long long Live() noexcept;
long long Peak() noexcept;
// The peak starts again from what is in use now.
void ResetPeak() noexcept;
// The counting allocator itself, for libraries that take allocation hooks.
void* Alloc(std::size_t size);
void Free(void* p);

} // namespace heapcounter
