#pragma once

// The design-time designer: what a form designer hosting a bar manager is told of, and asked, while
// the manager is in design mode. A running program has none (dxBarDesigner, BarGlobals.h, stays
// null), and the framework calls it only for a manager whose component state holds csDesigning, so
// a null designer is always safe at run time.
//
// User-interface thread only. The designer object belongs to the design environment; the
// framework never frees it.

#include <string>

namespace rtl {
class TPersistent;
}

namespace vcl {
class TComponent;
}

namespace bars {

class TdxBarItem;
class TdxBarManager;

class TdxBarDesigner {
public:
    TdxBarDesigner() = default;
    TdxBarDesigner(const TdxBarDesigner&) = delete;
    TdxBarDesigner& operator=(const TdxBarDesigner&) = delete;
    virtual ~TdxBarDesigner() = default;

    // Whether the designer lets the manager's form take a new component.
    virtual bool CanAddComponent(TdxBarManager* manager) = 0;
    virtual bool CanDeleteComponent(TdxBarManager* manager, vcl::TComponent* component) = 0;
    virtual void DeleteComponent(TdxBarManager* manager, rtl::TPersistent* object) = 0;
    // The manager's selection changed (an item control was chosen in customizing mode); null
    // clears the designer's selection.
    virtual void SelectComponent(TdxBarManager* manager, rtl::TPersistent* object) = 0;
    virtual rtl::TPersistent* SelectedComponent(TdxBarManager* manager) = 0;
    // A double click on an item control: the designer opens the item's click handler.
    virtual void ShowDefaultEventHandler(TdxBarItem* item) = 0;
    // A component name, built from `baseName`, that no component of the manager's form has.
    virtual std::string UniqueName(TdxBarManager* manager, const std::string& baseName) = 0;
};

} // namespace bars
