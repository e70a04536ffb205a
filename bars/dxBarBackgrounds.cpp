/*
 * Keeps the two owned bitmaps a bar manager tiles behind its bars and sub-menus, and passes
 * changes of the bar picture on to the manager as a style change. The constructor points the bar
 * bitmap's change event at Changed, and the destructor detaches it again. Sub-menu assignments get
 * no such handler. Assign from another instance copies both pictures through the same setters.
 */
#include "bars/dxBarBackgrounds.h"

#include "bars/dxBarManager.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarBackgrounds)

TdxBarBackgrounds::TdxBarBackgrounds(TdxBarManager* manager)
    : manager_(manager)
    , bar_(vcl::MakeOwned<vcl::TBitmap>())
    , subMenu_(vcl::MakeOwned<vcl::TBitmap>())
{
    // The lambda captures this, so the destructor must clear the handler before the object is
    // gone.
    bar_->OnChange = [this](rtl::TObject*) { Changed(); };
}

TdxBarBackgrounds::~TdxBarBackgrounds()
{
    bar_->OnChange = nullptr;
}

void TdxBarBackgrounds::Publish(vcl::TPublisher<TdxBarBackgrounds>& p)
{
    using B = TdxBarBackgrounds;
    p.Property("Bar", &B::Bar, &B::SetBar);
    p.Property("SubMenu", &B::SubMenu, &B::SetSubMenu);
}

void TdxBarBackgrounds::SetBar(vcl::TBitmap* bitmap)
{
    const bool hasPicture = bitmap && !bitmap->Empty();
    // If either side holds a picture, the assign runs with the handler in place, so the bitmap's
    // change notice reaches Changed.
    if (hasPicture || !bar_->Empty()) {
        bar_->Assign(bitmap);
        // The bitmap's own change notice ran the style change already when it had one to give.
        return;
    }
    // Empty over empty: nothing to show, nothing to repaint.
    vcl::TNotifyEvent handler = std::move(bar_->OnChange);
    bar_->OnChange = nullptr;
    // The guard puts the handler back even if Assign throws; without it the bar bitmap would stop
    // reporting changes for good.
    rtl::ScopeExit restoreHandler([&] { bar_->OnChange = std::move(handler); });
    bar_->Assign(bitmap);
}

void TdxBarBackgrounds::SetSubMenu(vcl::TBitmap* bitmap)
{
    subMenu_->Assign(bitmap);
}

void TdxBarBackgrounds::Assign(const rtl::TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TdxBarBackgrounds*>(source)) {
        SetBar(other->Bar());
        SetSubMenu(other->SubMenu());
        return;
    }
    vcl::TPersistent::Assign(source);
}

vcl::TPersistent* TdxBarBackgrounds::GetOwner() const
{
    // May be null, which Changed checks before calling the manager.
    return manager_;
}

void TdxBarBackgrounds::Changed()
{
    if (manager_)
        manager_->StyleChanged();
}

} // namespace bars
