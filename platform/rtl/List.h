#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

// TList: an ordered list of untyped pointers; the list never owns what they point to unless a
// descendant's Notify frees it. Bad indexes raise EListError ("List index out of bounds (%d)").
namespace rtl {

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; answers its former index or -1.
    int Remove(void* item);
    // Removes the first occurrence without the deletion notice; answers it or nullptr.
    void* Extract(void* item);
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    int IndexOf(const void* item) const noexcept;
    void* First() const;
    void* Last() const;
    // Removes every nullptr.
    void Pack();
    // Sorts by compare(a, b) < 0 meaning a first; equal items keep their order.
    void Sort(const std::function<int(void*, void*)>& compare);

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Growing fills with nullptr; shrinking deletes the items beyond the new count.
    void SetCount(int count);
    int Capacity() const noexcept { return static_cast<int>(items_.capacity()); }
    void SetCapacity(int capacity);

    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }
    template<class T> T* ItemAs(int index) const { return static_cast<T*>(Items(index)); }

    // The underlying order, for range-for loops.
    const std::vector<void*>& List() const noexcept { return items_; }

protected:
    virtual void Notify(void* item, TListNotification action);
    [[noreturn]] static void Error(const char* message, int64_t value);

private:
    void CheckIndex(int index) const;
    std::vector<void*> items_;
};

} // namespace rtl
