#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Replaces the file's contents all at once: the data goes to a new file in the same directory, is
// flushed to disk and renamed over the old one, so that a crash leaves either the old contents or
// the new, never a part. An existing file keeps its permissions; a new one gets rw-r--r--.
// Raises EFCreateError ("Cannot create file ...") when it cannot, leaving the old file untouched.
void SaveFileAtomically(const std::string& path, std::string_view data);

// The same for a caller that words its own failure: answers 0, or the errno of the step that
// failed. A file that does not exist yet gets newFileMode.
int WriteFileAtomically(const std::string& path, std::string_view data, unsigned newFileMode = 0644);

} // namespace rtl
