/*
 * Shares AvailableWidth among items in proportion to their Width: fixed items take their own width
 * first, passes then pin each item whose share would not exceed its MinWidth to that minimum, and
 * a final pass hands the rest proportional shares; AutoWidth -1 marks an item not yet sized.
 */
#include "lookandfeel/cxAutoWidth.h"

#include "platform/rtl/Arith.h"

namespace lookandfeel {

TcxAutoWidthObject::TcxAutoWidthObject(int capacity)
{
    if (capacity > 0)
        items_.reserve(static_cast<size_t>(capacity));
}

TcxAutoWidthItem* TcxAutoWidthObject::AddItem()
{
    items_.push_back(std::make_unique<TcxAutoWidthItem>());
    return items_.back().get();
}

void TcxAutoWidthObject::Calculate()
{
    int available = AvailableWidth;
    int total = 0;
    for (auto& item : items_) {
        item->AutoWidth = -1;
        total += item->Width;
    }
    for (auto& item : items_) {
        if (item->Fixed) {
            item->AutoWidth = item->Width;
            available -= item->AutoWidth;
            total -= item->Width;
        }
    }
    // Proportional position of `sum` along the width; nothing to share when there is no total.
    auto scaled = [](int sum, int passAvailable, int passTotal) {
        return passTotal == 0 ? 0 : rtl::MulDiv(sum, passAvailable, passTotal);
    };
    bool lastPass = false;
    // Every pass that changes something pins one item at least, so this ends within
    // Count() + 2 passes.
    for (;;) {
        const int passAvailable = available;
        const int passTotal = total;
        int sum = 0;
        bool changed = false;
        for (auto& item : items_) {
            if (item->AutoWidth != -1)
                continue;
            const int share
                = scaled(sum + item->Width, passAvailable, passTotal) - scaled(sum, passAvailable, passTotal);
            if (lastPass)
                item->AutoWidth = share;
            else if (item->MinWidth >= share) {
                item->AutoWidth = item->MinWidth;
                available -= item->AutoWidth;
                total -= item->Width;
                changed = true;
            }
            sum += item->Width;
        }
        // A pass that pins nothing turns lastPass on, and the next pass sizes every remaining
        // item; it then turns lastPass off and the loop ends.
        if (!changed)
            lastPass = !lastPass;
        if (total == 0 || !(changed || lastPass))
            break;
    }
}

} // namespace lookandfeel
