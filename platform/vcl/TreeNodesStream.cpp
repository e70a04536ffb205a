// The nodes of a tree view in form resources.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/TreeNodes.h"
#include "platform/vcl/TreeView.h"

#include <algorithm>

namespace vcl {

namespace {

// The version word that opens the Data property; ReadData refuses any other value, so a change to
// the record layout needs a new number here.
constexpr uint32_t kFormat = 1;
// A node's record without its text: level, three indexes and the text's length.
constexpr int64_t kRecordSize = 5 * 4;

// Assembles the four bytes lowest first, so the data is little-endian on any host; WriteU32 lays
// them out the same way.
uint32_t ReadU32(rtl::TStream& stream)
{
    uint8_t b[4];
    stream.ReadBuffer(b, 4);
    return uint32_t { b[0] } | uint32_t { b[1] } << 8 | uint32_t { b[2] } << 16 | uint32_t { b[3] } << 24;
}

void WriteU32(rtl::TStream& stream, uint32_t v)
{
    const uint8_t b[4] = { static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24) };
    stream.WriteBuffer(b, 4);
}

// Every refusal goes through here as an EReadError. ReadData collects into a local vector, so
// streamed_ is untouched when one is raised.
[[noreturn]] void Malformed(const char* what)
{
    throw rtl::EReadError(std::string("Tree nodes: ") + what);
}

} // namespace

void TTreeNodes::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // Data is stored only when there are live nodes or streamed ones not yet added; an empty tree
    // writes nothing.
    filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); },
        Count() > 0 || !streamed_.empty());
}

void TTreeNodes::ReadData(rtl::TStream& stream)
{
    const int64_t size = stream.Size();
    auto remaining = [&] { return size - stream.Position(); };
    if (ReadU32(stream) != kFormat)
        Malformed("unknown format");
    const uint32_t count = ReadU32(stream);
    // Every record takes its fixed part at least: a count beyond that is a lie.
    if (count > static_cast<uint64_t>(remaining()) / static_cast<uint64_t>(kRecordSize))
        Malformed("more nodes than data");
    std::vector<StreamedNode> nodes;
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        StreamedNode n;
        n.level = ReadU32(stream);
        // The first node is a top-level one; each next one is at most one level deeper.
        if (n.level > (nodes.empty() ? 0 : nodes.back().level + 1))
            Malformed("a node below no parent");
        n.imageIndex = static_cast<int32_t>(ReadU32(stream));
        n.selectedIndex = static_cast<int32_t>(ReadU32(stream));
        n.stateIndex = static_cast<int32_t>(ReadU32(stream));
        const uint32_t length = ReadU32(stream);
        // The length is checked against the bytes left before resize, so a bogus length cannot
        // make a huge allocation.
        if (static_cast<int64_t>(length) > remaining())
            Malformed("a text longer than the data");
        n.text.resize(length);
        stream.ReadBuffer(n.text.data(), length);
        nodes.push_back(std::move(n));
    }
    if (remaining() != 0)
        Malformed("data after the last node");
    streamed_ = std::move(nodes);
    // Without a window the nodes wait in streamed_ until CreateWnd calls AddStreamed.
    if (owner_->HandleAllocated())
        AddStreamed();
}

void TTreeNodes::WriteData(rtl::TStream& stream) const
{
    std::vector<StreamedNode> nodes;
    // A live tree is written from its nodes depth first; otherwise the pending streamed nodes are
    // written back, so a form saved before its window exists keeps them.
    if (owner_->HandleAllocated()) {
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
            nodes.push_back({ static_cast<uint32_t>(n->Level()), n->ImageIndex(), n->SelectedIndex(),
                n->StateIndex(), n->Text() });
    } else {
        nodes = streamed_;
    }
    WriteU32(stream, kFormat);
    WriteU32(stream, static_cast<uint32_t>(nodes.size()));
    for (const StreamedNode& n : nodes) {
        WriteU32(stream, n.level);
        // Negative indexes such as the -1 of stateIndex go out as their two's complement and come
        // back through ReadData's cast to int32_t.
        WriteU32(stream, static_cast<uint32_t>(n.imageIndex));
        WriteU32(stream, static_cast<uint32_t>(n.selectedIndex));
        WriteU32(stream, static_cast<uint32_t>(n.stateIndex));
        WriteU32(stream, static_cast<uint32_t>(n.text.size()));
        stream.WriteBuffer(n.text.data(), static_cast<int64_t>(n.text.size()));
    }
}

void TTreeNodes::AddStreamed()
{
    if (streamed_.empty())
        return;
    // streamed_ is emptied before any node is added, so a nested call finds nothing to add again.
    const std::vector<StreamedNode> nodes = std::move(streamed_);
    streamed_.clear();
    BeginUpdate();
    // EndUpdate runs even when adding a node throws.
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    std::vector<TTreeNode*> parents; // the last node of each level so far
    for (const StreamedNode& s : nodes) {
        // Example: levels 0, 1, 1, 0 give A at the top, B and C under A (resize(1) keeps only A),
        // then D at the top again after resize(0).
        parents.resize(s.level);
        TTreeNode* node = AddChild(parents.empty() ? nullptr : parents.back(), s.text);
        node->SetImageIndex(s.imageIndex);
        node->SetSelectedIndex(s.selectedIndex);
        node->SetStateIndex(s.stateIndex);
        parents.push_back(node);
    }
}

} // namespace vcl
