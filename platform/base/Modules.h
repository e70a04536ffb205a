#pragma once

// Functions bound late, by module and function name, as the libraries do for what an older
// system may lack. Each library registers what it exports (the window system "user32", the
// drawing layer "msimg32", ...); tests make a module or a single function disappear to drive
// the callers' fall-backs.

#include "platform/base/Types.h"

#include <string>

namespace win {

using FARPROC = void (*)();

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;

// Module names are matched without case and without a ".dll" suffix ("User32.dll" = "USER32").
// A loaded module is a handle above 32; unknown or withdrawn modules give null and
// ERROR_MOD_NOT_FOUND. Loads are counted; FreeLibrary of a dead handle fails.
HMODULE LoadLibrary(const char* name);
HMODULE GetModuleHandle(const char* name); // only when loaded, without counting
BOOL FreeLibrary(HMODULE module);
// Null with ERROR_PROC_NOT_FOUND for a missing or withdrawn function.
FARPROC GetProcAddress(HMODULE module, const char* name);

template<class F> F GetProcAs(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

// Registration by the library that provides the function.
void RegisterExport(const std::string& module, const std::string& name, FARPROC proc);
template<class F> void RegisterExportFn(const std::string& module, const std::string& name, F* fn)
{
    RegisterExport(module, name, reinterpret_cast<FARPROC>(fn));
}

// Tests: withdraw (or restore) a whole module or one function of it.
void SetModuleAvailable(const std::string& module, bool available);
void SetExportAvailable(const std::string& module, const std::string& name, bool available);
// Restores every module and function withdrawn by a test; registrations stay.
void ResetModuleAvailability();

} // namespace win
