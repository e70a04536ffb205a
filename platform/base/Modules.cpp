/*
 * Simulates late binding: libraries record exported function pointers under a module name, and
 * LoadLibrary, GetModuleHandle and GetProcAddress look them up under one mutex. A load creates one
 * counted entry per module in a handle table, so repeated loads return the same handle.
 * FreeLibrary removes the entry, and with it the handle, when the count reaches zero. Withdrawn
 * modules and functions are kept in separate sets that hide registrations without erasing them.
 */
#include "platform/base/Modules.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

namespace win {

namespace {

std::string Canonical(std::string name)
{
    // Lowercases byte by byte and drops a trailing ".dll" only when something comes before it:
    // "User32.DLL" becomes "user32", while ".dll" stays as it is.
    std::transform(name.begin(), name.end(), name.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.resize(name.size() - 4);
    return name;
}

struct Loaded {
    std::string module;
    int count = 0;
};

struct ModuleState {
    std::mutex mutex;
    // Maps module name to function name to pointer. Function names are matched exactly; only
    // module names are made canonical.
    std::map<std::string, std::map<std::string, FARPROC>> exports;
    std::set<std::string> withdrawnModules;
    std::set<std::pair<std::string, std::string>> withdrawnExports;
    HandleTable<Loaded> loaded;
};

ModuleState& TheModules()
{
    static ModuleState state;
    return state;
}

bool Available(const ModuleState& s, const std::string& module)
{
    // A module must have been registered and must not be withdrawn.
    return s.exports.count(module) && !s.withdrawnModules.count(module);
}

HMODULE FindLoaded(const ModuleState& s, const std::string& module)
{
    // Stays null when no live entry names the module; the scan walks every slot of the table.
    HMODULE found;
    s.loaded.ForEach([&](uintptr_t h, const Loaded& l) {
        if (l.module == module)
            found = HMODULE(h);
    });
    return found;
}

} // namespace

HMODULE LoadLibrary(const char* name)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    const std::string module = Canonical(name ? name : "");
    if (!Available(s, module)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // An existing entry is reused and its count raised, so each LoadLibrary needs a matching
    // FreeLibrary.
    if (HMODULE h = FindLoaded(s, module)) {
        ++s.loaded.Find(h.raw())->count;
        return h;
    }
    return HMODULE(s.loaded.Add(std::make_unique<Loaded>(Loaded { module, 1 })));
}

HMODULE GetModuleHandle(const char* name)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    const std::string module = Canonical(name ? name : "");
    HMODULE h = Available(s, module) ? FindLoaded(s, module) : HMODULE();
    if (!h)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return h;
}

BOOL FreeLibrary(HMODULE module)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    Loaded* l = s.loaded.Find(module.raw());
    if (!l) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // At zero the entry leaves the table, and the table's new generation for that slot makes the
    // old handle look up as null.
    if (--l->count == 0)
        s.loaded.Remove(module.raw());
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    const Loaded* l = s.loaded.Find(module.raw());
    if (!l) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const std::string fn = name ? name : "";
    // A module withdrawn after loading keeps its handle valid, but every function lookup through
    // that handle fails.
    if (!Available(s, l->module) || s.withdrawnExports.count({ l->module, fn })) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const auto& table = s.exports.at(l->module);
    auto it = table.find(fn);
    if (it == table.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

void RegisterExport(const std::string& module, const std::string& name, FARPROC proc)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    // Registering the same name again replaces the pointer.
    s.exports[Canonical(module)][name] = proc;
}

void SetModuleAvailable(const std::string& module, bool available)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    // Withdrawing leaves loaded entries in place; it only makes loads, handle lookups and function
    // lookups fail.
    if (available)
        s.withdrawnModules.erase(Canonical(module));
    else
        s.withdrawnModules.insert(Canonical(module));
}

void SetExportAvailable(const std::string& module, const std::string& name, bool available)
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    if (available)
        s.withdrawnExports.erase({ Canonical(module), name });
    else
        s.withdrawnExports.insert({ Canonical(module), name });
}

void ResetModuleAvailability()
{
    ModuleState& s = TheModules();
    std::lock_guard lock(s.mutex);
    s.withdrawnModules.clear();
    s.withdrawnExports.clear();
}

} // namespace win
