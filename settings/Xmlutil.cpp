/*
 * Two helpers the loaders use to read XML: one returns a required attribute's text or throws, the
 * other scans a node's element children by name.
 */
#include "settings/Xmlutil.h"

#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Exceptions.h"

namespace settings {

std::string GetXmlAttribute(const io::IXMLNode& node, std::string_view name)
{
    if (!node.HasAttribute(name))
        throw rtl::Exception("Could not find attribute \"" + std::string(name) + "\" in XML node.");
    return node.GetAttribute(name);
}

io::IXMLNode FindChildNode(const io::IXMLNode& node, std::string_view name)
{
    io::IXMLNode found;
    const io::IXMLNodeList children = node.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        io::IXMLNode child = children.GetNode(i);
        // Text, comment and other non-element nodes are skipped even when their name matches.
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == name)
            found = child;
    }
    return found;
}

} // namespace settings
