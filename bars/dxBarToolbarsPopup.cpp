#include "bars/dxBarToolbarsPopup.h"

#include "bars/BarItemServices.h"
#include "bars/dxBarItemLinks.h"
#include "platform/classes/ClassFactory.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarToolbarsPopup)

namespace {

// The internal items of an earlier popup go before the new ones are made.
std::unique_ptr<TdxBarItemLinks> FreshLinks(TdxBarManager* manager)
{
    ClearInternalItemList();
    return std::make_unique<TdxBarItemLinks>(manager);
}

} // namespace

TdxBarToolbarsPopup::TdxBarToolbarsPopup(TdxBarManager* manager)
    : TdxBarToolbarsPopup(manager, FreshLinks(manager))
{
}

TdxBarToolbarsPopup::TdxBarToolbarsPopup(TdxBarManager* manager, std::unique_ptr<TdxBarItemLinks> links)
    : TdxBarSubMenuControl(links.get())
    , links_(std::move(links))
{
    links_->SetOwner(this);
    if (manager)
        manager->CreateToolbarsPopupList(links_.get());
    links_->SetBarControl(this);
}

TdxBarToolbarsPopup::~TdxBarToolbarsPopup()
{
    // The links go while the window still stands, so their controls leave a whole window.
    DetachItemLinks();
    links_.reset();
}

void ShowToolbarsPopup(TdxBarManager* manager, win::POINT screen)
{
    if (!manager)
        return;
    auto* popup = vcl::Create<TdxBarToolbarsPopup>(manager);
    if (popup->ItemLinks()->Count() == 0) {
        vcl::Free(popup);
        return;
    }
    manager->HideAll();
    popup->SetLeft(screen.x);
    popup->SetTop(screen.y);
    popup->SetAnimate(true);
    popup->Show();
}

} // namespace bars
