#pragma once

// The registry of named extra painters (skins). Look-and-feel objects look a skin's painter up
// by name and listen for painters being replaced or removed. Names compare without regard to
// ASCII case; entries are kept in the names' case-sensitive order.
// Lives from cxLookAndFeelPaintersInitialize to cxLookAndFeelPaintersFinalize; user-interface
// thread only.

#include "lookandfeel/cxLookAndFeelPainters.h"

#include <memory>
#include <string>
#include <vector>

namespace lookandfeel {

class TcxExtendedStylePainterInfo : public rtl::TObject {
public:
    std::unique_ptr<rtl::TObject> Data; // freed with the entry
    std::string Name;
    TcxCustomLookAndFeelPainterClass Painter = nullptr;
};

class TcxExtendedStylePainters : public rtl::TObject {
public:
    ~TcxExtendedStylePainters() override;

    // False, with nothing added and the data left with the caller, when the name is taken.
    bool Register(const std::string& name, TcxCustomLookAndFeelPainterClass painter, std::unique_ptr<rtl::TObject>& data);
    bool Register(const std::string& name, TcxCustomLookAndFeelPainterClass painter);
    // Tells the listeners before the entry and its data are freed.
    bool Unregister(const std::string& name);
    bool GetPainterByName(const std::string& name, TcxCustomLookAndFeelPainterClass& painter) const;
    bool GetNameByPainter(TcxCustomLookAndFeelPainterClass painter, std::string& name) const;
    bool GetPainterData(TcxCustomLookAndFeelPainterClass painter, rtl::TObject*& data) const;

    void AddListener(IcxLookAndFeelPainterListener* listener);
    void RemoveListener(IcxLookAndFeelPainterListener* listener);
    // Tells every listener, the last added first.
    void Changed(TcxCustomLookAndFeelPainterClass painter);

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TcxExtendedStylePainterInfo* GetItem(int index) const { return items_.at(index).get(); }
    const std::string& GetName(int index) const { return GetItem(index)->Name; }
    TcxCustomLookAndFeelPainterClass GetPainter(int index) const { return GetItem(index)->Painter; }
    rtl::TObject* GetData(int index) const { return GetItem(index)->Data.get(); }
    int FindInfoByName(const std::string& name, TcxExtendedStylePainterInfo*& info) const;
    void SortPainters();

private:
    std::vector<std::unique_ptr<TcxExtendedStylePainterInfo>> items_;
    std::vector<IcxLookAndFeelPainterListener*> listeners_;
};

// The registry; nullptr outside start-up .. shut-down.
TcxExtendedStylePainters* GetExtendedStylePainters();

} // namespace lookandfeel
