#pragma once

// Shares an available width among columns in proportion to their widths. A column whose share
// would fall to or below its minimum keeps its minimum, fixed columns keep their width, and the
// others share what is left; the shares of one pass add up exactly.
// User-interface thread only.

#include <memory>
#include <vector>

namespace lookandfeel {

struct TcxAutoWidthItem {
    int MinWidth = 0;
    int Width = 0;
    bool Fixed = false;
    int AutoWidth = -1; // the result; -1 until calculated
};

class TcxAutoWidthObject {
public:
    explicit TcxAutoWidthObject(int capacity = 0);

    TcxAutoWidthItem* AddItem();
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TcxAutoWidthItem& Items(int index) { return *items_.at(index); }
    void Clear() { items_.clear(); }

    int AvailableWidth = 0;
    // Sets every item's AutoWidth.
    void Calculate();

private:
    std::vector<std::unique_ptr<TcxAutoWidthItem>> items_;
};

} // namespace lookandfeel
