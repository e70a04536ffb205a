#pragma once

// The first entry of an MDI frame's main menu bar while its active child is maximised: it stands
// for the child's system menu. The frame's manager makes it in the framework's internal item list
// and frees it with that list. User-interface thread only.

#include "bars/dxBarSubItem.h"
#include "platform/base/Types.h"

namespace bars {

class TSystemMenuSubItem : public TCustomdxBarSubItem {
    VCL_DECLARE_CLASS(TSystemMenuSubItem, TCustomdxBarSubItem)
    explicit TSystemMenuSubItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TSystemMenuSubItem>&) { }

    // The MDI child whose system menu the entry stands for.
    win::HWND Window() const { return window_; }
    void SetWindow(win::HWND window) { window_ = window; }

private:
    win::HWND window_ {};
};

} // namespace bars
