#pragma once

// System sounds. Nothing is played; the last requests are recorded for tests.

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace win {

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_NOWAIT = 0x00002000;
inline constexpr DWORD SND_ALIAS = 0x00010000;
inline constexpr DWORD SND_FILENAME = 0x00020000;

BOOL MessageBeep(UINT type);
BOOL Beep(DWORD frequency, DWORD duration);
// A null name stops any sound; recorded as an empty name.
BOOL PlaySound(const char* name, HMODULE module, DWORD flags);

struct SoundEvent {
    enum class Kind { MessageBeep, Beep, PlaySound } kind;
    UINT type = 0; // MessageBeep type, Beep frequency
    std::string name; // PlaySound
    DWORD flags = 0; // PlaySound flags, Beep duration
};
// The sounds requested since the last call, oldest first: at most the last kKeptSoundEvents.
inline constexpr size_t kKeptSoundEvents = 64;
std::vector<SoundEvent> TakeSoundEvents();

} // namespace win
