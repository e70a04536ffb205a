#pragma once

#include "platform/io/XmlNode.h"

#include <memory>
#include <string_view>

namespace io {

// The children of one node, in document order: elements, and also the text, comment and other
// nodes between them. Like IXMLNode it is a shared reference: it follows the node it was taken from,
// so a child added later is counted. Access by index is constant time (the list keeps an index of
// the children and rebuilds it only after the tree gained a node), so the usual
// "for i < GetCount(): GetNode(i)" walk stays linear.
class IXMLNodeList {
public:
    IXMLNodeList() = default;
    IXMLNodeList(std::shared_ptr<XmlTree> tree, pugi::xml_node_struct* parent);

    int GetCount() const;
    // Raises rtl::EListError "List index out of bounds (N)" outside 0 .. GetCount() - 1.
    IXMLNode GetNode(int index) const;
    IXMLNode Get(int index) const { return GetNode(index); }
    // The first element child with that name; raises EXMLDocError when there is none.
    IXMLNode GetNode(std::string_view name) const;
    // The first element child with that name, or a null reference.
    IXMLNode FindNode(std::string_view name) const;

private:
    struct State;
    const State& Current() const;

    std::shared_ptr<State> state_;
};

} // namespace io
