// Any bytes either load or raise one of the document's exceptions; a loaded document can be walked
// in full, and what it saves loads again with the same shape.
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlError.h"
#include "platform/io/XmlNodeList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Touches every node as a loader would.
void Walk(const io::IXMLNode& node, int depth)
{
    if (depth > 200)
        return;
    (void)node.GetNodeName();
    (void)node.GetNodeType();
    (void)node.HasAttribute("name");
    (void)node.GetAttribute("value_type");
    const io::IXMLNodeList children = node.GetChildNodes();
    (void)children.FindNode("setting");
    for (int i = 0; i < children.GetCount(); ++i)
        Walk(children.GetNode(i), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IXMLDocument doc = io::NewXMLDocument();
    try {
        doc->LoadFromXML(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const io::EXMLDocError&) {
        return 0;
    }
    const io::IXMLNode root = doc->GetDocumentElement();
    if (!root)
        std::abort();
    Walk(root, 0);

    io::IXMLDocument again = io::NewXMLDocument();
    again->LoadFromXML(doc->SaveToXML());
    if (again->GetDocumentElement().GetNodeName() != root.GetNodeName())
        std::abort();
    return 0;
}
