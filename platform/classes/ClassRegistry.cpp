/*
 * Keeps a process-wide, mutex-guarded list of class references that can be looked up by name,
 * ignoring case. Registering the same reference twice does nothing, but a different class whose
 * name matches a registered one is rejected. FindClass is the throwing form of GetClass.
 */
#include "platform/classes/ClassRegistry.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/Consts.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vcl {

namespace {
struct Registry {
    std::mutex lock;
    std::vector<TClass> classes;
};
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

void RegisterClass(TClass cls)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // Identity is checked before the name, so registering the same class again returns quietly. A
    // different class named TFoo when tfoo is already registered throws EFilerError.
    for (TClass c : r.classes) {
        if (c == cls)
            return;
        if (rtl::SameText(c->ClassName(), cls->ClassName()))
            throw EFilerError(rtl::Format(msg::DuplicateClass, { cls->ClassName() }));
    }
    r.classes.push_back(cls);
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    // Classes are registered in order; if a duplicate throws partway through, the earlier classes
    // stay registered.
    for (TClass c : classes)
        RegisterClass(c);
}

void UnRegisterClass(TClass cls)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::erase(r.classes, cls);
}

TClass GetClass(std::string_view name)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    for (TClass c : r.classes)
        if (rtl::SameText(c->ClassName(), name))
            return c;
    return nullptr;
}

TClass FindClass(std::string_view name)
{
    TClass c = GetClass(name);
    // A missing name throws EClassNotFound instead of returning nullptr.
    if (!c)
        throw EClassNotFound(rtl::Format(msg::ClassNotFound, { std::string(name) }));
    return c;
}

} // namespace vcl
