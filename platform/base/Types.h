#pragma once

// The scalar types, records and handle types of the window system and the drawing layer.
// Handles are generation-checked ids, never pointers: a freed handle never comes back to life.

#include <compare>
#include <cstddef>
#include <cstdint>

namespace win {

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using ATOM = uint16_t;
using COLORREF = uint32_t; // 0x00BBGGRR

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are exclusive.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

constexpr WORD LOWORD(uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(uintptr_t v)
{
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(uintptr_t v)
{
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return MAKELONG(lo, hi);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    return static_cast<LPARAM>(static_cast<int32_t>(MAKELONG(lo, hi)));
}
constexpr int GET_X_LPARAM(LPARAM lp)
{
    return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lp)));
}
constexpr LPARAM PointToLParam(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A handle: a slot index in the low 32 bits and the slot's generation (never 0) in the high bits,
// so that a live handle is never zero and a stale one never matches the slot's next occupant.
// Handles travel through WPARAM/LPARAM as their raw value.
template<class Tag> struct Handle {
    uintptr_t value = 0;

    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) { }
    constexpr explicit Handle(uintptr_t raw)
        : value(raw)
    {
    }
    constexpr explicit operator bool() const { return value != 0; }
    constexpr uintptr_t raw() const { return value; }
    friend constexpr bool operator==(Handle, Handle) = default;
    friend constexpr auto operator<=>(Handle, Handle) = default;
};

struct GdiObjectTag;
using HGDIOBJ = Handle<GdiObjectTag>;

// Every kind of drawing object converts to HGDIOBJ, and back explicitly, as SelectObject's
// callers expect.
template<class Tag> struct GdiHandle : Handle<Tag> {
    using Handle<Tag>::Handle;
    constexpr GdiHandle() = default;
    constexpr explicit GdiHandle(HGDIOBJ obj)
        : Handle<Tag>(obj.value)
    {
    }
    constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value); }
};

using HWND = Handle<struct WindowTag>;
using HDC = Handle<struct DcTag>;
using HMENU = Handle<struct MenuTag>;
using HICON = Handle<struct IconTag>;
using HCURSOR = HICON;
using HINSTANCE = Handle<struct InstanceTag>;
using HMODULE = HINSTANCE;
using HMONITOR = Handle<struct MonitorTag>;
using HHOOK = Handle<struct HookTag>;
using HTHEME = Handle<struct ThemeTag>;
using HIMAGELIST = Handle<struct ImageListTag>;
using HANDLE = Handle<struct KernelTag>; // files, serial lines, threads, events

using HBITMAP = GdiHandle<struct BitmapTag>;
using HBRUSH = GdiHandle<struct BrushTag>;
using HPEN = GdiHandle<struct PenTag>;
using HFONT = GdiHandle<struct FontTag>;
using HRGN = GdiHandle<struct RegionTag>;
using HPALETTE = GdiHandle<struct PaletteTag>;

// A font request. The face name is UTF-8 (at most 31 bytes are significant, as the classic record).
struct LOGFONT {
    LONG lfHeight = 0; // < 0: character height; > 0: cell height; 0: default
    LONG lfWidth = 0;
    LONG lfEscapement = 0; // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0;
    LONG lfWeight = 0; // 400 normal, 700 bold
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

inline const HANDLE INVALID_HANDLE_VALUE = HANDLE(~uintptr_t(0));

template<class H> constexpr WPARAM ToWParam(H h)
{
    return h.value;
}
template<class H> constexpr LPARAM ToLParam(H h)
{
    return static_cast<LPARAM>(h.value);
}
template<class H> constexpr H FromParam(uintptr_t raw)
{
    return H(raw);
}

} // namespace win
