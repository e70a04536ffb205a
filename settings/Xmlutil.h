#pragma once

#include "platform/io/XmlNode.h"

#include <string>
#include <string_view>

namespace settings {

// The text of a required attribute. A missing one raises rtl::Exception
// "Could not find attribute "<name>" in XML node.", which ends whatever load asked for it.
std::string GetXmlAttribute(const io::IXMLNode& node, std::string_view name);

// The last element child of the node with that name (a later element of the same name overrides an
// earlier one), or a null reference when there is none.
io::IXMLNode FindChildNode(const io::IXMLNode& node, std::string_view name);

} // namespace settings
