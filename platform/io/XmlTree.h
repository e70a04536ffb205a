#pragma once

// Private to the XML units: the parsed tree that a document and all node references share.

#include <pugixml.hpp>

#include <cstdint>

namespace io {

struct XmlTree {
    pugi::xml_document doc;
    // Bumped whenever a node gains a child, so that cached child lists know to rebuild.
    std::uint64_t generation = 0;
};

} // namespace io
