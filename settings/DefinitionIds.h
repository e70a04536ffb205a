#pragma once

// The program-wide numbers of what a definition builds: every setting loaded from a <setting>
// element takes the next sequence ID, every group (and every copy of a repeated one) the next
// group ID, and settings files record both. The numbers follow the order of the builds. A build
// put off until its settings are first asked for (TDevices does so for a <settings> element it has
// built whole before) must still get the numbers it would have got in its place, so the numbers
// are reserved then as a block and handed out from the block later.
//
// Threads: any. The counters are atomics; a TDefinitionIdScope is its own thread's and acts on
// that thread's takes only.

#include "platform/io/XmlNode.h"

#include <atomic>
#include <utility>
#include <vector>

namespace settings {

struct TDefinitionIds {
    int settings = 0; // sequence IDs
    int groups = 0; // group IDs
};

// The next number of each kind (what TSetting::NextSequenceId and TGroup::NextGroupId answer).
TDefinitionIds NextDefinitionIds() noexcept;
// Advances both counters past a block of `counts` numbers; returns the first of each.
TDefinitionIds ReserveDefinitionIds(TDefinitionIds counts) noexcept;
// The next number of the kind: from the block of this thread's innermost scope that has one,
// otherwise from the program-wide counter.
int TakeSequenceId() noexcept;
int TakeGroupId() noexcept;

// While it lives, counts the numbers its thread takes; made with a block's first numbers, hands
// the thread's numbers out from the block instead of the counters.
class TDefinitionIdScope {
public:
    TDefinitionIdScope() noexcept;
    explicit TDefinitionIdScope(TDefinitionIds first) noexcept;
    ~TDefinitionIdScope();

    TDefinitionIdScope(const TDefinitionIdScope&) = delete;
    TDefinitionIdScope& operator=(const TDefinitionIdScope&) = delete;

    TDefinitionIds Taken() const noexcept { return taken_; }

private:
    friend int TakeSequenceId() noexcept;
    friend int TakeGroupId() noexcept;
    static int Take(int TDefinitionIds::*kind, std::atomic<int>& counter) noexcept;

    bool fromBlock_;
    TDefinitionIds next_;
    TDefinitionIds taken_ {};
    TDefinitionIdScope* outer_;
};

// The <settings> elements of one document that were built whole, with the numbers each build took.
class TBuiltDefinitions {
public:
    // The counts of the element's whole build; null when it was not built whole.
    const TDefinitionIds* Find(const io::IXMLNode& settingsNode) const noexcept;
    void Add(const io::IXMLNode& settingsNode, TDefinitionIds counts);
    void Clear() noexcept { built_.clear(); }

private:
    std::vector<std::pair<io::IXMLNode, TDefinitionIds>> built_;
};

} // namespace settings
