/*
 * Implements IXMLNodeList as a handle to a shared State: the parent node, its tree and a cached
 * vector of child pointers. Every accessor first calls Current, which rescans the parent's
 * children if the tree's generation has moved since the last scan. The accessor then indexes or
 * searches that vector.
 */
#include "platform/io/XmlNodeList.h"

#include "platform/io/XmlError.h"
#include "platform/io/XmlTree.h"

#include <vector>

namespace io {

struct IXMLNodeList::State {
    std::shared_ptr<XmlTree> tree;
    pugi::xml_node_struct* parent = nullptr;
    // The index of the children, valid while tree->generation equals `generation`.
    mutable std::vector<pugi::xml_node_struct*> children;
    mutable std::uint64_t generation = 0;
    mutable bool built = false;
};

IXMLNodeList::IXMLNodeList(std::shared_ptr<XmlTree> tree, pugi::xml_node_struct* parent)
    : state_(std::make_shared<State>())
{
    state_->tree = std::move(tree);
    state_->parent = parent;
}

const IXMLNodeList::State& IXMLNodeList::Current() const
{
    // A default-constructed list has no state and reads as empty: its count is 0 and every index
    // is out of bounds.
    static const State empty;
    if (!state_)
        return empty;
    const State& s = *state_;
    // The generation belongs to the whole tree, so a child added anywhere in it forces a rescan.
    // For example, a list scanned at generation 3 rescans once an AddChild makes it 4.
    if (!s.built || s.generation != s.tree->generation) {
        s.children.clear();
        for (pugi::xml_node child : pugi::xml_node(s.parent).children())
            s.children.push_back(child.internal_object());
        s.generation = s.tree->generation;
        s.built = true;
    }
    return s;
}

int IXMLNodeList::GetCount() const
{
    return static_cast<int>(Current().children.size());
}

IXMLNode IXMLNodeList::GetNode(int index) const
{
    const State& s = Current();
    // Both ends are checked: with 3 children, both -1 and 3 raise the list index error.
    if (index < 0 || static_cast<std::size_t>(index) >= s.children.size())
        rtl::ThrowListIndexError(index);
    return IXMLNode(s.tree, s.children[static_cast<std::size_t>(index)]);
}

IXMLNode IXMLNodeList::FindNode(std::string_view name) const
{
    const State& s = Current();
    for (pugi::xml_node_struct* raw : s.children) {
        const pugi::xml_node child(raw);
        // Text, comment and other non-element children never match, and the name comparison is
        // exact.
        if (child.type() == pugi::node_element && name == child.name())
            return IXMLNode(s.tree, raw);
    }
    return {};
}

IXMLNode IXMLNodeList::GetNode(std::string_view name) const
{
    IXMLNode node = FindNode(name);
    if (!node)
        throw EXMLDocError("Node \"" + std::string(name) + "\" not found");
    return node;
}

} // namespace io
