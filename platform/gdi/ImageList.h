#pragma once

// Image lists: equal-sized images with optional masks, drawn transparently, blended or as masks.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>

namespace win {

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_BLEND = ILD_BLEND50;
inline constexpr UINT ILD_MASK = 0x0010;
inline constexpr UINT ILD_IMAGE = 0x0020;

inline constexpr UINT ILCF_MOVE = 0x0000;
inline constexpr UINT ILCF_SWAP = 0x0001;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct IMAGEINFO {
    HBITMAP hbmImage; // the list's image strip (owned by the list)
    HBITMAP hbmMask; // its mask strip, or null without ILC_MASK
    int Unused1 = 0;
    int Unused2 = 0;
    RECT rcImage; // the image's place in the strips
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds every cell of the bitmap (cut row by row into cx x cy pieces); the answer is the first
// new index, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask comes from the pixels of colour maskColor; in the list those pixels become black.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// The icon at the list's size (its best picture, else stretched); index -1 appends. Answers the
// image's index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1 removes all
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(
    HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style);
// ILCF_SWAP exchanges two images of one list; ILCF_MOVE copies source over destination.
BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// The byte stream an image list is written to and read from; callers adapt their own streams.
// Each call moves the stream on by the bytes it answers.
class IStream {
public:
    virtual ~IStream() = default;
    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual size_t Write(const void* buffer, size_t size) = 0;
};

// Writes the list whole (size, flags, background colour, every image with its mask) so that
// ImageList_Read makes an equal list; two equal lists write the same bytes.
BOOL ImageList_Write(HIMAGELIST list, IStream* stream);
// A new list from what ImageList_Write wrote, the stream left just after it; null (and the
// stream wherever reading stopped) when the data is not such a list or ends early.
HIMAGELIST ImageList_Read(IStream* stream);

// Loads a bitmap of the program's table or a file (LR_LOADFROMFILE) and cuts it into cx-wide
// images; maskColor CLR_NONE: no mask; CLR_DEFAULT: the top-left pixel's colour.
HIMAGELIST ImageList_LoadImageA(
    HINSTANCE instance, const char* name, int cx, int grow, COLORREF maskColor, UINT type, UINT flags);

} // namespace win
