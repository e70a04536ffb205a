// Replaces the global allocation functions so that a benchmark can read the heap bytes in use and
// their peak. Link it into one benchmark program only.

#include "bench/settings/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation carries its size in a 16-byte prefix so that frees can be counted.
namespace {

std::atomic<long long> g_live { 0 };
std::atomic<long long> g_peak { 0 };

} // namespace

namespace heapcounter {

long long Live() noexcept
{
    return g_live.load();
}

long long Peak() noexcept
{
    return g_peak.load();
}

void ResetPeak() noexcept
{
    g_peak = g_live.load();
}

void* Alloc(std::size_t size)
{
    void* raw = std::malloc(size + 16);
    if (!raw)
        return nullptr;
    *static_cast<std::size_t*>(raw) = size;
    const long long live = g_live += static_cast<long long>(size);
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) { }
    return static_cast<char*>(raw) + 16;
}

void Free(void* p)
{
    if (!p)
        return;
    void* raw = static_cast<char*>(p) - 16;
    g_live -= static_cast<long long>(*static_cast<std::size_t*>(raw));
    std::free(raw);
}

} // namespace heapcounter

void* operator new(std::size_t size)
{
    if (void* p = heapcounter::Alloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    heapcounter::Free(p);
}
void operator delete[](void* p) noexcept
{
    heapcounter::Free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    heapcounter::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    heapcounter::Free(p);
}

