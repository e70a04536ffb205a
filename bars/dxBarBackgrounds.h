#pragma once

// The bitmaps a bar manager's toolbars and sub-menus tile behind their items. A new bar picture
// makes the manager run its style change so that every bar repaints with it; a new sub-menu
// picture is read the next time a sub-menu is shown.
//
// User-interface thread only; owned by the manager.

#include "platform/classes/Create.h"
#include "platform/classes/Persistent.h"

namespace vcl {
class TBitmap;
}

namespace bars {

class TdxBarManager;

class TdxBarBackgrounds : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TdxBarBackgrounds, vcl::TPersistent)

    explicit TdxBarBackgrounds(TdxBarManager* manager);
    ~TdxBarBackgrounds() override;
    static void Publish(vcl::TPublisher<TdxBarBackgrounds>& p);

    vcl::TBitmap* Bar() const { return bar_.get(); }
    // Repaints the bars unless both the old and the new picture are empty.
    void SetBar(vcl::TBitmap* bitmap);
    vcl::TBitmap* SubMenu() const { return subMenu_.get(); }
    void SetSubMenu(vcl::TBitmap* bitmap);

    void Assign(const rtl::TPersistent* source) override;
    TPersistent* GetOwner() const override;

    // Runs the manager's style change.
    void Changed();

private:
    TdxBarManager* manager_;
    vcl::TOwned<vcl::TBitmap> bar_;
    vcl::TOwned<vcl::TBitmap> subMenu_;
};

} // namespace bars
