#pragma once

// Most-recently-used lists: adding an item that is listed already moves the listed one to the
// front. User-interface thread only.

#include "platform/rtl/Object.h"

#include <memory>
#include <vector>

namespace lookandfeel {

class TcxMRUItem : public rtl::TObject {
public:
    virtual bool Equals(const TcxMRUItem& other) const = 0;
};

class TcxMRUItems : public rtl::TObject {
public:
    // Takes the item: an equal listed item moves to the front and the new one is freed; else the
    // new one goes to the front and the list is cut to MaxCount (0 = unlimited).
    void Add(std::unique_ptr<TcxMRUItem> item);
    void Delete(int index);
    void Clear() { items_.clear(); }
    int IndexOf(const TcxMRUItem& item) const;
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TcxMRUItem& Items(int index) const { return *items_.at(index); }

    int MaxCount() const noexcept { return maxCount_; }
    // Negative values count as 0; the list is cut at once.
    void SetMaxCount(int value);

private:
    void DeleteOverMaxCount();
    std::vector<std::unique_ptr<TcxMRUItem>> items_;
    int maxCount_ = 0;
};

} // namespace lookandfeel
