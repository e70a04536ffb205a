#pragma once

#include <string>

// String-table entries. A library declares each of its messages once as a record and fetches the
// text through it, so that the record (not the text) can name the message everywhere:
//
//     inline constexpr rtl::TResStringRec sdxBarCustomize { "bars", 31000, "Customize..." };
//     std::string caption = rtl::LoadResString(&sdxBarCustomize);
namespace rtl {

struct TResStringRec {
    const char* module; // the library that owns the string table
    int identifier; // unique within the module
    const char* text; // what the string table holds for the identifier
};
using PResStringRec = const TResStringRec*;

// The record's string-table text; empty for a null record or one without text.
std::string LoadResString(PResStringRec rec);

} // namespace rtl
