#pragma once

// The register store of each port, as the settings reach it: a setting's device index (the port
// index 0 to 2) selects the store that mirrors its unit. The main window binds its three stores
// when it creates them and unbinds them before it frees them; tests bind their own.
//
// Binding happens on the user-interface thread while no worker runs; the settings look the store
// up on either thread.

namespace devicelink {
class TRegisterDataStore;
}

namespace settings {

inline constexpr int kPortCount = 3;

// Binds (or, with nullptr, unbinds) the store of a port. A port outside 0 .. 2 is ignored.
void BindRegisterStore(int portIndex, devicelink::TRegisterDataStore* store) noexcept;
// The store bound to the port, or nullptr when none is (or the port is out of range).
devicelink::TRegisterDataStore* RegisterStoreOf(int portIndex) noexcept;

} // namespace settings
