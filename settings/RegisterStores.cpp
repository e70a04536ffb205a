/*
 * Holds one atomic store pointer per port in a fixed array; binding a port outside 0 to kPortCount
 * - 1 does nothing, and looking one up yields nullptr.
 */
#include "settings/RegisterStores.h"

#include <array>
#include <atomic>

namespace settings {

namespace {

// Every port starts unbound (nullptr).
std::array<std::atomic<devicelink::TRegisterDataStore*>, kPortCount> stores {};

} // namespace

void BindRegisterStore(int portIndex, devicelink::TRegisterDataStore* store) noexcept
{
    if (portIndex >= 0 && portIndex < kPortCount)
        stores[static_cast<std::size_t>(portIndex)].store(store);
}

devicelink::TRegisterDataStore* RegisterStoreOf(int portIndex) noexcept
{
    if (portIndex < 0 || portIndex >= kPortCount)
        return nullptr;
    return stores[static_cast<std::size_t>(portIndex)].load();
}

} // namespace settings
