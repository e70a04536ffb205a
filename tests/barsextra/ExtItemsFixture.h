/*
 * Builds on the popup-menu fixture by starting the extension items, then adds a toolbar component
 * owned by the form and an item-links list the fixture owns, with that toolbar as its owner. Items
 * go on the bar through OnBar or into the menu through InMenu. ShowBar asks the links for their
 * bar window and then parents, shows, lays out and paints it. Picture copies a screen region
 * around a window from a display snapshot. TearDown drops the links before the extension items
 * shut down.
 */
#pragma once

// The extra item kinds on the main window's command menu (PopupMenuFixture) and on a toolbar-like
// bar window that lays its controls out in one row and paints them, under the headless display.

#include "bars/BarPainterAccess.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLinks.h"
#include "barsextra/dxBarExtItems.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/base/Rects.h"
#include "tests/bars/PopupMenuFixture.h"

#include <algorithm>
#include <memory>
#include <set>

namespace barsextra::testing {

using namespace bars;

// A horizontal toolbar's window: the controls in one row from the left, 2 pixels apart.
class TRowBar : public TCustomdxBarControl, public IdxBarToolbarWindow {
    VCL_DECLARE_CLASS(TRowBar, TCustomdxBarControl)
    using TCustomdxBarControl::TCustomdxBarControl;
    bool Vertical() const override { return false; }
    bool RotateWhenVertical() const override { return false; }
    bool ShowsRecentItemsOnly() const override { return false; }
    void BarGetFocus(TdxBarItemControl*) override { }

    // Works in two passes. The first finds the tallest control so that every item rect gets one
    // height; the second places the rects left to right. Links without a control are skipped.
    // Example: widths 30 and 40 with height 22 give x 2..32 and 34..74 at y 2..24, and bounds of
    // 76 by 26.
    void Layout()
    {
        // Drawing constants and controls must exist before any control is asked for its width or
        // height.
        CalcDrawingConsts();
        CreateControls();
        int x = 2, height = 0;
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control())
                height = std::max(height, c->Height(ptHorz));
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control()) {
                const int w = c->Width(ptHorz);
                c->SetItemRect({ x, 2, x + w, 2 + height });
                x += w + 2;
            }
        SetBounds(0, 0, x, height + 4);
    }
    // Positions in ItemLinks, not in the placed row, of the links Paint draws as hot.
    std::set<int> hot;

protected:
    void Paint() override
    {
        win::RECT all = ClientRect();
        // The whole client area is filled first, so the 2-pixel gaps and the margins show the
        // toolbar brush.
        win::FillRect(Canvas()->Handle(), &all, ToolbarBrushOf(this)); // as a toolbar of the painter
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control())
                c->Paint(Canvas(), c->ItemRect(), ptHorz, hot.count(i) > 0);
    }
};

class TRowToolbar : public vcl::TComponent, public IdxBarToolbar {
public:
    using vcl::TComponent::TComponent;
    TCustomdxBarControl* CreateToolbarControl(TdxBarManager*, TdxBarItemLinks* links) override
    {
        // The bar window is owned by this component's owner, so it belongs to the form and shows
        // the given links.
        return vcl::Create<TRowBar>(Owner(), links);
    }
    bool ToolbarLockUpdate() const override { return false; }
};

class ExtItemsFixture : public bars::testing::PopupMenuFixture {
protected:
    void SetUp() override
    {
        PopupMenuFixture::SetUp();
        dxBarExtItemsStartup();
        manager_->CalcButtonsConsts();
        toolbar_ = vcl::Create<TRowToolbar>(form_);
        links_ = std::make_unique<TdxBarItemLinks>(manager_);
        links_->SetOwner(toolbar_);
    }
    void TearDown() override
    {
        // The links are released before the extension items shut down, the reverse of the order in
        // SetUp.
        links_.reset();
        dxBarExtItemsShutdown();
        PopupMenuFixture::TearDown();
    }
    // The toolbar's window on the form, laid out.
    TRowBar* ShowBar()
    {
        auto* bar = dynamic_cast<TRowBar*>(links_->CreateBarControl());
        bar->SetParent(form_);
        bar->Show();
        // Layout runs after Show, and Update then flushes the pending paint, so a snapshot taken
        // next sees the drawn controls.
        bar->Layout();
        bar->Update();
        return bar;
    }
    TdxBarItemLink* OnBar(TdxBarItem* item)
    {
        TdxBarItemLink* link = links_->Add();
        link->SetItem(item);
        return link;
    }
    TdxBarItemLink* InMenu(TdxBarItem* item)
    {
        TdxBarItemLink* link = menu_->ItemLinks()->Add();
        link->SetItem(item);
        return link;
    }
    // The screen under a window, grown by `margin`.
    std::unique_ptr<gdi::Surface> Picture(win::HWND window, int margin = 4) const
    {
        win::RECT r {};
        win::GetWindowRect(window, &r);
        win::InflateRect(&r, margin, margin);
        const auto screen = display_->Snapshot();
        // Clamping keeps the copy inside the snapshot. For a window at x=2 with margin 4, the left
        // edge becomes 0 rather than -2, so the picture is 2 pixels narrower on that side.
        r.left = std::max<int>(r.left, 0);
        r.top = std::max<int>(r.top, 0);
        r.right = std::min<int>(r.right, screen->Width());
        r.bottom = std::min<int>(r.bottom, screen->Height());
        auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < out->Height(); ++y)
            for (int x = 0; x < out->Width(); ++x)
                out->At(x, y) = screen->At(r.left + x, r.top + y);
        return out;
    }

    TRowToolbar* toolbar_ = nullptr;
    std::unique_ptr<TdxBarItemLinks> links_;
};

} // namespace barsextra::testing
