#pragma once

// Icons: pictures with a transparent shape (a mask, or alpha) drawn onto any device context,
// made from bitmaps, read from icon files or taken from the program's named icons.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gdi {

struct NamedIcon {
    const char* name; // compared without regard to case
    const uint8_t* ico; // the icon file's bytes, which must outlive the program's use of them
    size_t size;
};

// Adds entries to the program's icons (a later entry of the same name replaces an earlier one).
void RegisterNamedIcons(std::span<const NamedIcon> entries);

} // namespace gdi

namespace win {

inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

inline constexpr uintptr_t IDI_APPLICATION = 32512;
inline constexpr uintptr_t IDI_HAND = 32513;
inline constexpr uintptr_t IDI_QUESTION = 32514;
inline constexpr uintptr_t IDI_EXCLAMATION = 32515;
inline constexpr uintptr_t IDI_ASTERISK = 32516;
inline constexpr uintptr_t IDI_WINLOGO = 32517;
inline constexpr uintptr_t IDI_WARNING = IDI_EXCLAMATION;
inline constexpr uintptr_t IDI_ERROR = IDI_HAND;
inline constexpr uintptr_t IDI_INFORMATION = IDI_ASTERISK;

struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask; // monochrome; with no colour bitmap, twice the height (AND then XOR rows)
    HBITMAP hbmColor;
};

// The colour bitmap's pixels are copied; a 32-bit one with any alpha draws blended, otherwise
// the mask decides (1 = the background shows, or is inverted where the colour is not black).
HICON CreateIconIndirect(const ICONINFO* info);
// New bitmaps the caller deletes: the mask (monochrome) and the colour (32-bit).
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);
// The icon's size as drawn by default.
bool GetIconSize(HICON icon, SIZE* size);

// cx, cy of 0 draw the icon's own size (the system icon size with DI_DEFAULTSIZE). With a
// brush, the rectangle is filled first. DI_MASK and DI_IMAGE alone draw one part with SRCAND
// and SRCCOPY; DI_NORMAL draws the icon.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// A program icon by name (instance ignored: one program), or a system icon by IDI_ number.
// Null with the last error set when absent. Named and system icons are shared: DestroyIcon
// leaves them alive.
HICON LoadIconA(HINSTANCE instance, const char* name);
HICON LoadIconA(HINSTANCE instance, uintptr_t id);
inline HICON LoadIcon(HINSTANCE instance, const char* name)
{
    return LoadIconA(instance, name);
}
inline HICON LoadIcon(HINSTANCE instance, uintptr_t id)
{
    return LoadIconA(instance, id);
}
// IMAGE_ICON from the program's icons or, with LR_LOADFROMFILE, an .ico file: the picture that
// best fits cx x cy (0 means its own size, or the system size with LR_DEFAULTSIZE).
HICON LoadIconImage(HINSTANCE instance, const char* name, int cx, int cy, UINT flags);
// The icon from the bytes of an icon file, the picture that best fits cx x cy (0 x 0: the
// first picture); null (last error set) when they are not one.
HICON CreateIconFromIcoBytes(const uint8_t* data, size_t size, int cx, int cy);

// A new icon of cx x cy (0: the same size). With LR_COPYFROMRESOURCE the picture of the
// original's file that best fits is taken instead of stretching; LR_COPYDELETEORG frees the
// original.
HICON CopyImage(HICON icon, UINT type, int cx, int cy, UINT flags);

} // namespace win
