#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
}

namespace io {

struct XmlTree;
class IXMLNodeList;

// Node kinds, numbered as the document object model numbers them (an element is 1).
enum TNodeType {
    ntReserved = 0,
    ntElement = 1,
    ntAttribute = 2,
    ntText = 3,
    ntCData = 4,
    ntEntityRef = 5,
    ntEntity = 6,
    ntProcessingInstr = 7,
    ntComment = 8,
    ntDocument = 9,
    ntDocType = 10,
    ntDocFragment = 11,
    ntNotation = 12,
};

// A reference to one node of a document. Copies are cheap and refer to the same node, so a change
// made through one is seen through all; every reference shares ownership of the parsed tree, so a
// node stays valid after the document object that loaded it is gone (loading another file into that
// document gives it a new tree and leaves existing references on the old one). A default-constructed
// reference is null; using a null reference raises EXMLDocError instead of crashing.
// Not safe to use from two threads at once.
class IXMLNode {
public:
    IXMLNode() = default;
    IXMLNode(std::shared_ptr<XmlTree> tree, pugi::xml_node_struct* node);

    explicit operator bool() const noexcept { return node_ != nullptr; }
    bool IsNull() const noexcept { return node_ == nullptr; }

    // The element's tag; "#text", "#comment", "#cdata-section" or "#document" for the other kinds.
    std::string GetNodeName() const;
    TNodeType GetNodeType() const;
    IXMLNodeList GetChildNodes() const;

    bool HasAttribute(std::string_view name) const;
    // The attribute's text; empty when the node has no such attribute (test with HasAttribute).
    std::string GetAttribute(std::string_view name) const;
    // Sets or adds the attribute; a new attribute goes after the existing ones.
    void SetAttribute(std::string_view name, std::string_view value);
    // Integers are written in decimal. (Booleans have no overload: say "true" or "false".)
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) void SetAttribute(
        std::string_view name, T value)
    {
        SetAttribute(name, std::string_view(std::to_string(value)));
    }

    // Appends a new element at the end of this node's children and returns it.
    IXMLNode AddChild(std::string_view name);

    friend bool operator==(const IXMLNode& a, const IXMLNode& b) noexcept { return a.node_ == b.node_; }

private:
    pugi::xml_node_struct* Checked() const;

    std::shared_ptr<XmlTree> tree_;
    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace io
