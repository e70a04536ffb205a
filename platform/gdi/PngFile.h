#pragma once

#include "platform/gdi/Surface.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

// PNG output for tests and snapshots. Without alpha the file is RGB (GDI leaves the alpha byte
// of what it draws at 0, which would make an RGBA file look empty).
std::vector<uint8_t> EncodePng(const Surface& surface, bool withAlpha = false);
// Throws rtl::Exception when the file cannot be written.
void WritePng(const Surface& surface, const std::string& path, bool withAlpha = false);
// Any PNG, as straight-alpha BGRA; throws rtl::Exception with libpng's reason when unreadable.
std::unique_ptr<Surface> DecodePng(const uint8_t* data, size_t size);

} // namespace gdi
