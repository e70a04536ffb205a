/*
 * Cursor identifiers in two ranges, 4001–4007 for the grid and 4301–4304 for the pivot grid, apart
 * from the 2100–2114 ids that control start-up puts in the screen's cursor table.
 */
#pragma once

// Cursor identifiers of the look-and-feel library's own cursors.
namespace lookandfeel {

inline constexpr int crcxGridHorzSize = 4001;
inline constexpr int crcxGridVertSize = 4002;
inline constexpr int crcxGridRemove = 4003;
inline constexpr int crcxGridNoDrop = 4004;
inline constexpr int crcxGridDrag = 4005;
inline constexpr int crcxGridMultiDrag = 4006;
inline constexpr int crcxGridSelectRow = 4007;
inline constexpr int crcxPivotGridArrow = 4301;
inline constexpr int crcxPivotGridHorzSize = 4302;
inline constexpr int crcxPivotGridNoDrop = 4303;
inline constexpr int crcxPivotGridRemove = 4304;

} // namespace lookandfeel
