/*
 * Implements IXMLNode, a handle made of a shared XmlTree and a raw pugixml node pointer. Every
 * accessor goes through Checked, which turns a null handle into EXMLDocError, and then wraps the
 * pointer in a pugi::xml_node to read or change it. AddChild bumps the tree's generation, so that
 * child lists taken earlier rebuild their index.
 */
#include "platform/io/XmlNode.h"

#include "platform/io/XmlError.h"
#include "platform/io/XmlNodeList.h"
#include "platform/io/XmlTree.h"

namespace io {

namespace {

// pugixml takes null-terminated names, and a string_view need not be terminated, so names and
// values are copied first.
std::string Str(std::string_view s)
{
    return std::string(s);
}

} // namespace

// A null node keeps no tree, so a null reference never keeps a document's memory alive.
IXMLNode::IXMLNode(std::shared_ptr<XmlTree> tree, pugi::xml_node_struct* node)
    : tree_(node ? std::move(tree) : nullptr)
    , node_(node)
{
}

pugi::xml_node_struct* IXMLNode::Checked() const
{
    if (!node_)
        throw EXMLDocError("Empty XML node reference");
    return node_;
}

std::string IXMLNode::GetNodeName() const
{
    const pugi::xml_node node(Checked());
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
        return node.name();
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    case pugi::node_document:
        return "#document";
    // The declaration is reported as "xml", while GetNodeType counts it as a processing
    // instruction.
    case pugi::node_declaration:
        return "xml";
    case pugi::node_doctype:
        return "#doctype";
    case pugi::node_null:
        break;
    }
    return {};
}

TNodeType IXMLNode::GetNodeType() const
{
    switch (pugi::xml_node(Checked()).type()) {
    case pugi::node_element:
        return ntElement;
    case pugi::node_pcdata:
        return ntText;
    case pugi::node_cdata:
        return ntCData;
    case pugi::node_comment:
        return ntComment;
    case pugi::node_document:
        return ntDocument;
    case pugi::node_pi:
    case pugi::node_declaration:
        return ntProcessingInstr;
    case pugi::node_doctype:
        return ntDocType;
    case pugi::node_null:
        break;
    }
    return ntReserved;
}

IXMLNodeList IXMLNode::GetChildNodes() const
{
    return IXMLNodeList(tree_, Checked());
}

bool IXMLNode::HasAttribute(std::string_view name) const
{
    // For a missing name pugixml answers an empty attribute object, whose value GetAttribute reads
    // as "".
    return !pugi::xml_node(Checked()).attribute(Str(name).c_str()).empty();
}

std::string IXMLNode::GetAttribute(std::string_view name) const
{
    return pugi::xml_node(Checked()).attribute(Str(name).c_str()).value();
}

void IXMLNode::SetAttribute(std::string_view name, std::string_view value)
{
    pugi::xml_node node(Checked());
    if (node.type() != pugi::node_element)
        throw EXMLDocError("Only an element can have attributes");
    const std::string key = Str(name);
    // An existing attribute is changed in place and keeps its position; only a new name is
    // appended.
    pugi::xml_attribute attr = node.attribute(key.c_str());
    if (attr.empty())
        attr = node.append_attribute(key.c_str());
    attr.set_value(Str(value).c_str());
}

IXMLNode IXMLNode::AddChild(std::string_view name)
{
    pugi::xml_node node(Checked());
    // The document node is refused too, so the root element has to be created through
    // TXMLDocument::AddChild.
    if (node.type() != pugi::node_element)
        throw EXMLDocError("Only an element can have child elements");
    pugi::xml_node child = node.append_child(Str(name).c_str());
    // Without this bump, an IXMLNodeList already built for this node would keep its old index and
    // miss the new child. SetAttribute does not bump the generation, because lists hold only
    // children.
    ++tree_->generation;
    return IXMLNode(tree_, child.internal_object());
}

} // namespace io
