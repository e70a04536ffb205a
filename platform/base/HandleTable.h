#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace win {

// Owns objects behind generation-checked handles. A freed slot is reused only with a new
// generation, so a stale handle looks up as null instead of reaching the slot's next object.
// Not synchronised: the owner of a table decides which threads may touch it.
template<class T> class HandleTable {
public:
    HandleTable() = default;
    // Tables whose handles share one handle type (icons and cursors) tag their indexes with
    // different high bits, so that one table never finds the other's handles.
    explicit HandleTable(uint32_t indexTag)
        : tag_(indexTag)
    {
    }
    uintptr_t Add(std::unique_ptr<T> object)
    {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    T* Find(uintptr_t handle) const
    {
        const Slot* slot = SlotOf(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Takes the object out; the handle is dead from here on.
    std::unique_ptr<T> Remove(uintptr_t handle)
    {
        Slot* slot = const_cast<Slot*>(SlotOf(handle));
        if (!slot)
            return nullptr;
        auto object = std::move(slot->object);
        // A generation that wraps to 0 would make handle 0 possible; retire the slot instead.
        if (++slot->generation != 0)
            free_.push_back(static_cast<uint32_t>(slot - slots_.data()));
        return object;
    }

    template<class F> void ForEach(F&& f) const
    {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object)
                f(Encode(static_cast<uint32_t>(i), slots_[i].generation), *slots_[i].object);
    }

    size_t Count() const
    {
        size_t n = 0;
        for (const auto& s : slots_)
            n += s.object ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        uint32_t generation = 1;
    };

    static constexpr uint32_t kTagMask = 0xC0000000u;
    uintptr_t Encode(uint32_t index, uint32_t generation) const
    {
        return (static_cast<uintptr_t>(generation) << 32) | index | tag_;
    }

    const Slot* SlotOf(uintptr_t handle) const
    {
        if ((static_cast<uint32_t>(handle) & kTagMask) != tag_)
            return nullptr;
        const uint32_t index = static_cast<uint32_t>(handle & 0xFFFFFFFFu) & ~kTagMask;
        const uint32_t generation = static_cast<uint32_t>(handle >> 32);
        if (generation == 0 || index >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[index];
        if (slot.generation != generation || !slot.object)
            return nullptr;
        return &slot;
    }

    std::vector<Slot> slots_;
    uint32_t tag_ = 0;
    std::vector<uint32_t> free_;
};

} // namespace win
