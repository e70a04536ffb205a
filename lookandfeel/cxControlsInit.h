#pragma once

// Start-up and shut-down of the control services (counted, once each): the library's cursors in
// the screen's cursor table, the two registered messages, the late-bound window-system functions,
// and at shut-down the shared windows and the mouse tracking. User-interface thread only.

#include "platform/base/Types.h"

#include <functional>
#include <string>

namespace lookandfeel {

inline constexpr int crDragCopy = 2100;
inline constexpr int crFullScroll = 2101;
inline constexpr int crHorScroll = 2102;
inline constexpr int crVerScroll = 2103;
inline constexpr int crUpScroll = 2104;
inline constexpr int crRightScroll = 2105;
inline constexpr int crDownScroll = 2106;
inline constexpr int crLeftScroll = 2107;
inline constexpr int crcxRemove = 2108;
inline constexpr int crcxVertSize = 2109;
inline constexpr int crcxHorzSize = 2110;
inline constexpr int crcxDragMulti = 2111;
inline constexpr int crcxNoDrop = 2112;
inline constexpr int crcxDrag = 2113;
inline constexpr int crcxColorPicker = 2114;
inline constexpr int crcxHandPoint = -2099;

void cxControlsInitialize();
void cxControlsFinalize();

// The registered "get skinned" and "set skinned" messages (0 before start-up).
win::UINT dxWMGetSkinnedMessage();
win::UINT dxWMSetSkinnedMessage();
// SetLayeredWindowAttributes of the window system, or null where it is missing.
using TSetLayeredWindowAttributes = win::BOOL (*)(win::HWND, win::COLORREF, win::BYTE, win::DWORD);
TSetLayeredWindowAttributes cxSetLayeredWindowAttributes();

// Where shut-down reports what it found wrong (default: standard error).
void SetControlsReportHandler(std::function<void(const std::string&)> handler);

} // namespace lookandfeel
