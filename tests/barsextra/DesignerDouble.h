/*
 * Stands in for the global designer from construction until destruction, when the global is set
 * back to null. Both permission questions add one to `asked`. A component in `refused` is refused
 * even while canDelete is true. Selections stack up, and the newest one counts as current.
 */
#pragma once

// Stands in for the design environment: records what the framework tells and asks it, answers
// as a test sets it, and deletes components as a form designer would (by freeing them).

#include "bars/BarGlobals.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarManager.h"
#include "platform/classes/Component.h"
#include "platform/classes/Create.h"

#include <set>
#include <string>
#include <vector>

namespace barsextra::testing {

class DesignerDouble : public bars::TdxBarDesigner {
public:
    DesignerDouble() { bars::dxBarDesigner = this; }
    ~DesignerDouble() override { bars::dxBarDesigner = nullptr; }

    bool CanAddComponent(bars::TdxBarManager*) override
    {
        ++asked;
        return canAdd;
    }
    bool CanDeleteComponent(bars::TdxBarManager*, vcl::TComponent* component) override
    {
        ++asked;
        return refused.count(component) == 0 && canDelete;
    }
    // The object is recorded before it is freed, so `deleted` holds its address even after it
    // dangles; objects that are not components are recorded but not freed.
    void DeleteComponent(bars::TdxBarManager*, rtl::TPersistent* object) override
    {
        deleted.push_back(object);
        if (auto* component = dynamic_cast<vcl::TComponent*>(object))
            vcl::Free(component);
    }
    void SelectComponent(bars::TdxBarManager*, rtl::TPersistent* object) override { selections.push_back(object); }
    rtl::TPersistent* SelectedComponent(bars::TdxBarManager*) override
    {
        return selections.empty() ? nullptr : selections.back();
    }
    void ShowDefaultEventHandler(bars::TdxBarItem* item) override { handlersShown.push_back(item); }
    std::string UniqueName(bars::TdxBarManager* manager, const std::string& baseName) override
    {
        vcl::TComponent* form = manager->Owner();
        // Counting starts at 1: base "Button" gives "Button1", or "Button2" when the owner already
        // has a Button1. A manager with no owner takes the first try.
        for (int n = 1;; ++n) {
            const std::string name = baseName + std::to_string(n);
            if (!form || !form->FindComponent(name))
                return name;
        }
    }

    rtl::TPersistent* LastSelection() const { return selections.empty() ? nullptr : selections.back(); }

    bool canAdd = true;
    bool canDelete = true;
    // Components it will not let go.
    std::set<const vcl::TComponent*> refused;
    int asked = 0;
    std::vector<rtl::TPersistent*> selections;
    std::vector<rtl::TPersistent*> deleted;
    std::vector<bars::TdxBarItem*> handlersShown;
};

} // namespace barsextra::testing
