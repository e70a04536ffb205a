#pragma once

// Lists of classes: which class serves an item class (found through the item class's ancestors),
// and named, described classes for choosers (a description and a hint joined by "|").
// User-interface thread only.

#include "platform/classes/ClassInfo.h"

#include <string>
#include <vector>

namespace lookandfeel {

class TcxRegisteredClassList {
public:
    virtual ~TcxRegisteredClassList() = default;

    // From the last entry back: the entry whose item class the given class inherits from (true);
    // an entry whose item class inherits from the given class is remembered in index meanwhile.
    virtual bool Find(vcl::TClass itemClass, int& index) const;
    // After the found entry, else at the remembered one, else at the end.
    virtual void Register(vcl::TClass itemClass, vcl::TClass registeredClass);
    // Removes every entry with both classes equal.
    virtual void Unregister(vcl::TClass itemClass, vcl::TClass registeredClass);
    // The registered class of the found entry, or nullptr.
    vcl::TClass FindClass(vcl::TClass itemClass) const;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    vcl::TClass ItemClass(int index) const { return items_.at(index).itemClass; }
    vcl::TClass RegisteredClass(int index) const { return items_.at(index).registeredClass; }

private:
    struct TItem {
        vcl::TClass itemClass;
        vcl::TClass registeredClass;
    };
    std::vector<TItem> items_;
};

class TcxRegisteredClasses {
public:
    // With registerClasses, every class added also joins the class framework's registry.
    explicit TcxRegisteredClasses(bool registerClasses = false);
    virtual ~TcxRegisteredClasses() = default;

    // Ignored for a listed class.
    void Register(vcl::TClass cls, const std::string& description);
    void Unregister(vcl::TClass cls);

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    vcl::TClass Items(int index) const { return items_.at(index).cls; }
    // The text before the first "|" (all of it without one).
    std::string GetDescription(int index) const;
    // The text after the first "|" (all of it without one).
    std::string GetHint(int index) const;
    std::string GetDescriptionByClass(vcl::TClass cls) const;
    std::string GetHintByClass(vcl::TClass cls) const;
    vcl::TClass FindByClassName(const std::string& className) const;
    vcl::TClass FindByDescription(const std::string& description) const;

    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool value);

    // Compares two entries' descriptions without regard to case.
    virtual int CompareItems(int index1, int index2) const;
    virtual void Sort();

private:
    struct TItem {
        vcl::TClass cls;
        std::string text;
    };
    int IndexOf(vcl::TClass cls) const;
    std::vector<TItem> items_;
    bool registerClasses_;
    bool sorted_ = false;
};

} // namespace lookandfeel
