#pragma once

// Every text that the look-and-feel library and the toolbar and menu framework show is fetched
// here, so that an application can replace it at run time. Replacements are keyed either by the
// string-table record (cxSetResourceString) or by the source text (cxSetResourceStringNet); the
// first registration chooses the way, and mixing the two raises an exception.
// User-interface thread only: the replacement lists have no lock.

#include "platform/rtl/ResString.h"

#include <string>

namespace lookandfeel {

// The replacement registered for the record, else its string-table text. Never raises.
std::string cxGetResourceString(rtl::PResStringRec rec);
// The replacement registered for the text, else the text itself.
std::string cxGetResourceString(const std::string& text);
std::string cxGetResourceStringNet(const std::string& text);

// Registers or replaces the replacement of a record. Raises rtl::Exception after
// cxSetResourceStringNet calls.
void cxSetResourceString(rtl::PResStringRec rec, const std::string& text);
// Registers or replaces the replacement of a source text. Raises rtl::Exception after
// cxSetResourceString calls.
void cxSetResourceStringNet(const std::string& sourceText, const std::string& text);

// Forgets every replacement and the way chosen (the library's shut-down; tests).
void cxResetResourceStrings();

} // namespace lookandfeel
