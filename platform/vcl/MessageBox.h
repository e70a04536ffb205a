#pragma once

#include <string>

// The framework's message box: a modal dialog with the text and one button per
// answer (OK; OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No;
// Retry, Cancel), Enter choosing the default one and Escape the cancelling one.
// Answers IDOK, IDCANCEL, ...
namespace vcl {

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

} // namespace vcl
