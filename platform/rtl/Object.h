#pragma once

#include <functional>
#include <string>

// The root of the class framework's object model. Construction and destruction run in two phases:
// whoever creates an object calls AfterConstruction once it is fully built, and BeforeDestruction
// before it is destroyed, so that virtual calls made there reach the most derived class.
namespace rtl {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual void AfterConstruction() { }
    virtual void BeforeDestruction() { }

    // The class's name without namespace ("TStringList").
    virtual std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// An object that can copy its state from another: Assign asks the source's AssignTo when the
// destination does not know the source's class; when neither does, EConvertError
// "Cannot assign a <source class> to a <destination class>".
class TPersistent : public TObject {
public:
    virtual void Assign(const TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest) const;
};

} // namespace rtl
