#include "lookandfeel/cxObjectLinks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lookandfeel {

namespace {

// Links not yet removed own their memory here, so a link outlives its object's clearing until
// its holder removes it; `live` lists the links whose Ref is still set.
struct TcxObjectLinkController {
    std::vector<std::unique_ptr<TcxObjectLink>> links;
    std::vector<TcxObjectLink*> live;
};

std::unique_ptr<TcxObjectLinkController> controller;

} // namespace

TcxObjectLink* cxAddObjectLink(rtl::TObject* obj)
{
    if (!obj)
        return nullptr;
    if (!controller)
        controller = std::make_unique<TcxObjectLinkController>();
    auto link = std::make_unique<TcxObjectLink>();
    link->Ref = obj;
    controller->live.push_back(link.get());
    controller->links.push_back(std::move(link));
    return controller->links.back().get();
}

void cxRemoveObjectLink(TcxObjectLink* link)
{
    if (!link || !controller)
        return;
    if (link->Ref)
        std::erase(controller->live, link);
    auto it = std::find_if(controller->links.begin(), controller->links.end(),
        [link](const std::unique_ptr<TcxObjectLink>& l) { return l.get() == link; });
    if (it != controller->links.end())
        controller->links.erase(it);
    if (controller->links.empty())
        controller.reset();
}

void cxClearObjectLinks(rtl::TObject* obj)
{
    if (!controller || !obj)
        return;
    auto& live = controller->live;
    for (size_t i = live.size(); i-- > 0;) {
        if (live[i]->Ref == obj) {
            live[i]->Ref = nullptr;
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

int cxObjectLinkCount()
{
    return controller ? static_cast<int>(controller->links.size()) : 0;
}

} // namespace lookandfeel
