#pragma once

// The texts of the data-aware skinned controls: the navigator's default hints and its question
// before a delete, as string-table records of the skinned control library ("skin").
//
// Callers: the record navigator, user-interface thread only (the table is constant).

#include "platform/rtl/ResString.h"

#include <string>

namespace skin {

inline constexpr rtl::TResStringRec SFirstRecord { "skin", 65398, "First record" };
inline constexpr rtl::TResStringRec SPriorRecord { "skin", 65399, "Prior record" };
inline constexpr rtl::TResStringRec SNextRecord { "skin", 65400, "Next record" };
inline constexpr rtl::TResStringRec SLastRecord { "skin", 65401, "Last record" };
inline constexpr rtl::TResStringRec SInsertRecord { "skin", 65402, "Insert record" };
inline constexpr rtl::TResStringRec SDeleteRecord { "skin", 65403, "Delete record" };
inline constexpr rtl::TResStringRec SEditRecord { "skin", 65404, "Edit record" };
inline constexpr rtl::TResStringRec SPostEdit { "skin", 65405, "Post edit" };
inline constexpr rtl::TResStringRec SCancelEdit { "skin", 65406, "Cancel edit" };
inline constexpr rtl::TResStringRec SRefreshRecord { "skin", 65376, "Refresh data" };
inline constexpr rtl::TResStringRec SDeleteRecordQuestion { "skin", 65377, "Delete record?" };

// The record of a string-table identifier of this library; null for one it does not have.
rtl::PResStringRec FindSUIDBString(int identifier);
// The text of a string-table identifier; empty for one the library does not have.
std::string LoadSUIDBString(int identifier);

} // namespace skin
