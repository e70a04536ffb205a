/*
 * Hands out sequence and group IDs from two program-wide atomic counters, or from a reserved block
 * while the calling thread has a block scope open. Scopes form a per-thread stack linked through
 * outer_: construction pushes a scope and destruction pops it. They must therefore end on the same
 * thread, in the reverse order of their creation.
 */
#include "settings/DefinitionIds.h"

namespace settings {

namespace {

std::atomic<int> nextSequenceId { 0 };
std::atomic<int> nextGroupId { 0 };
thread_local TDefinitionIdScope* innermostIdScope = nullptr;

} // namespace

TDefinitionIds NextDefinitionIds() noexcept
{
    return { nextSequenceId.load(), nextGroupId.load() };
}

TDefinitionIds ReserveDefinitionIds(TDefinitionIds counts) noexcept
{
    // fetch_add returns the values from before the add, so the caller gets the first IDs of its
    // block. Example: counters at 10 and 3 with counts {5,2} return {10,3} and leave 15 and 5.
    return { nextSequenceId.fetch_add(counts.settings), nextGroupId.fetch_add(counts.groups) };
}

TDefinitionIdScope::TDefinitionIdScope() noexcept
    : fromBlock_(false)
    , next_ {}
    , outer_(std::exchange(innermostIdScope, this))
{
}

TDefinitionIdScope::TDefinitionIdScope(TDefinitionIds first) noexcept
    : fromBlock_(true)
    , next_(first)
    , outer_(std::exchange(innermostIdScope, this))
{
}

TDefinitionIdScope::~TDefinitionIdScope()
{
    innermostIdScope = outer_;
}

int TDefinitionIdScope::Take(int TDefinitionIds::*kind, std::atomic<int>& counter) noexcept
{
    // The innermost block scope supplies the ID. Every open scope, block or not, counts the take,
    // so an outer counting scope also sees the IDs taken inside nested ones.
    TDefinitionIdScope* block = innermostIdScope;
    while (block && !block->fromBlock_)
        block = block->outer_;
    const int id = block ? (block->next_.*kind)++ : counter.fetch_add(1);
    for (TDefinitionIdScope* scope = innermostIdScope; scope; scope = scope->outer_)
        ++(scope->taken_.*kind);
    return id;
}

int TakeSequenceId() noexcept
{
    return TDefinitionIdScope::Take(&TDefinitionIds::settings, nextSequenceId);
}

int TakeGroupId() noexcept
{
    return TDefinitionIdScope::Take(&TDefinitionIds::groups, nextGroupId);
}

const TDefinitionIds* TBuiltDefinitions::Find(const io::IXMLNode& settingsNode) const noexcept
{
    // The search is linear and returns the first entry whose node compares equal to settingsNode.
    for (const auto& [node, counts] : built_)
        if (node == settingsNode)
            return &counts;
    return nullptr;
}

void TBuiltDefinitions::Add(const io::IXMLNode& settingsNode, TDefinitionIds counts)
{
    built_.emplace_back(settingsNode, counts);
}

} // namespace settings
