/*
 * Defines what code needs to drive or answer a tree view: the class name, style bits, item-field
 * and state bits, message and notification codes, and the records those messages carry. A caller
 * fills a TVINSERTSTRUCT and sends TVM_INSERTITEM to get an HTREEITEM. It then passes that handle
 * back in TVITEM::hItem or as a message parameter. The control reports changes to its parent
 * through WM_NOTIFY, with the TVN_ codes and the NM records below. The inline helpers turn ids
 * into handles and handles into LPARAMs by casts alone, with no memory behind them.
 */
#pragma once

// The tree view standard class ("SysTreeView32"): styles, messages, notifications and records.
// Item handles are ids that the control never reuses, so a deleted item's handle is refused
// instead of reaching freed memory.

#include "platform/win/Notify.h"
#include "platform/base/Types.h"

#include <cstdint>

namespace win {

inline constexpr const char* WC_TREEVIEW = "SysTreeView32";

struct TREEITEM_; // never defined: a handle is an id, not an address
using HTREEITEM = TREEITEM_*;

// Wraps an id as a handle by a plain cast, so HTreeItemId(HTreeItemFromId(7)) gives 7 back. Since
// TREEITEM_ is an incomplete type, the result cannot be dereferenced, only compared or passed on.
inline HTREEITEM HTreeItemFromId(uintptr_t id)
{
    return reinterpret_cast<HTREEITEM>(id);
}
inline uintptr_t HTreeItemId(HTREEITEM item)
{
    return reinterpret_cast<uintptr_t>(item);
}
// Handles travel in message parameters, so this and HTreeItemFromLParam round-trip the same bits
// in both directions.
inline LPARAM HTreeItemToLParam(HTREEITEM item)
{
    return reinterpret_cast<LPARAM>(item);
}
inline HTREEITEM HTreeItemFromLParam(LPARAM value)
{
    return reinterpret_cast<HTREEITEM>(value);
}

// These sentinels are built from negative numbers cast to uintptr_t, so they sit just below the
// top of the id range, one apart from each other. They are told apart by value in hParent and
// hInsertAfter.
inline const HTREEITEM TVI_ROOT = HTreeItemFromId(static_cast<uintptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = HTreeItemFromId(static_cast<uintptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = HTreeItemFromId(static_cast<uintptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = HTreeItemFromId(static_cast<uintptr_t>(-0x0FFFD));

// Styles
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_RTLREADING = 0x0040;
inline constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
inline constexpr DWORD TVS_CHECKBOXES = 0x0100;
inline constexpr DWORD TVS_TRACKSELECT = 0x0200;
inline constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
inline constexpr DWORD TVS_INFOTIP = 0x0800;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;
inline constexpr DWORD TVS_NOSCROLL = 0x2000;
inline constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
inline constexpr DWORD TVS_NOHSCROLL = 0x8000;

// Item fields (TVITEM::mask)
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;
inline constexpr UINT TVIF_INTEGRAL = 0x0080;
inline constexpr UINT TVIF_DI_SETITEM = 0x1000;

// Item states
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
inline constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;
inline constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
// Same bits as TVIS_STATEIMAGEMASK, so masking with either picks out the state-image index.
inline constexpr UINT TVIS_USERMASK = 0xF000;

// Places a state-image index in bits 12 to 15: index 2 gives 0x2000, inside TVIS_STATEIMAGEMASK.
// An index above 15 lands past bit 15, outside the mask.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index)
{
    return index << 12;
}
// Places an overlay index in bits 8 to 11: index 3 gives 0x0300, inside TVIS_OVERLAYMASK. An
// overlay and a state image can therefore be ORed into one state value without overlapping.
constexpr UINT INDEXTOOVERLAYMASK(UINT index)
{
    return index << 8;
}

// Callback values: the parent is asked through TVN_GETDISPINFO.
inline constexpr int I_CHILDRENCALLBACK = -1;
inline constexpr int I_IMAGECALLBACK = -1;
// A pointer with every bit set, compared by value in pszText. It points at no text.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<intptr_t>(-1));

// Messages
inline constexpr UINT TV_FIRST = 0x1100;
// Each A-suffixed code and its plain name have the same value, since all text here is char. Codes
// count up from TV_FIRST, so TVM_GETITEM is 0x1100 + 12 = 0x110C.
inline constexpr UINT TVM_INSERTITEMA = TV_FIRST + 0;
inline constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMA;
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr UINT TVM_GETITEMA = TV_FIRST + 12;
inline constexpr UINT TVM_GETITEM = TVM_GETITEMA;
inline constexpr UINT TVM_SETITEMA = TV_FIRST + 13;
inline constexpr UINT TVM_SETITEM = TVM_SETITEMA;
inline constexpr UINT TVM_EDITLABELA = TV_FIRST + 14;
inline constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
inline constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;
inline constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
inline constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
inline constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
inline constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
inline constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
inline constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
inline constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
inline constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
inline constexpr UINT TVM_SETLINECOLOR = TV_FIRST + 40;
inline constexpr UINT TVM_GETLINECOLOR = TV_FIRST + 41;

// TVM_EXPAND actions (also NMTREEVIEW::action of TVN_ITEMEXPANDING / TVN_ITEMEXPANDED)
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;
inline constexpr UINT TVE_EXPANDPARTIAL = 0x4000;
inline constexpr UINT TVE_COLLAPSERESET = 0x8000;

// TVM_SETIMAGELIST / TVM_GETIMAGELIST
inline constexpr WPARAM TVSIL_NORMAL = 0;
inline constexpr WPARAM TVSIL_STATE = 2;

// TVM_GETNEXTITEM / TVM_SELECTITEM
inline constexpr WPARAM TVGN_ROOT = 0x0000;
inline constexpr WPARAM TVGN_NEXT = 0x0001;
inline constexpr WPARAM TVGN_PREVIOUS = 0x0002;
inline constexpr WPARAM TVGN_PARENT = 0x0003;
inline constexpr WPARAM TVGN_CHILD = 0x0004;
inline constexpr WPARAM TVGN_FIRSTVISIBLE = 0x0005;
inline constexpr WPARAM TVGN_NEXTVISIBLE = 0x0006;
inline constexpr WPARAM TVGN_PREVIOUSVISIBLE = 0x0007;
inline constexpr WPARAM TVGN_DROPHILITE = 0x0008;
inline constexpr WPARAM TVGN_CARET = 0x0009;
inline constexpr WPARAM TVGN_LASTVISIBLE = 0x000A;

// TVM_HITTEST flags
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// Combines icon, label and state icon, giving 0x0046. The test flags & TVHT_ONITEM is non-zero for
// a hit on any of those three, but not for the indent, the button or the space right of the label.
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;

// How a selection changed (NMTREEVIEW::action of TVN_SELCHANGING / TVN_SELCHANGED)
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Notifications (WM_NOTIFY codes)
inline constexpr UINT TVN_FIRST = 0U - 400U;
inline constexpr UINT TVN_SELCHANGINGA = TVN_FIRST - 1;
inline constexpr UINT TVN_SELCHANGEDA = TVN_FIRST - 2;
inline constexpr UINT TVN_GETDISPINFOA = TVN_FIRST - 3;
inline constexpr UINT TVN_SETDISPINFOA = TVN_FIRST - 4;
inline constexpr UINT TVN_ITEMEXPANDINGA = TVN_FIRST - 5;
inline constexpr UINT TVN_ITEMEXPANDEDA = TVN_FIRST - 6;
inline constexpr UINT TVN_BEGINDRAGA = TVN_FIRST - 7;
inline constexpr UINT TVN_BEGINRDRAGA = TVN_FIRST - 8;
inline constexpr UINT TVN_DELETEITEMA = TVN_FIRST - 9;
inline constexpr UINT TVN_BEGINLABELEDITA = TVN_FIRST - 10;
inline constexpr UINT TVN_ENDLABELEDITA = TVN_FIRST - 11;
inline constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
inline constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGA;
inline constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDA;
inline constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOA;
inline constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGA;
inline constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDA;
inline constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMA;

struct TVITEMA {
    // Its TVIF_ bits pick which of the fields below are read or filled. stateMask likewise picks
    // which TVIS_ bits of state count.
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    // In: the text to set (or LPSTR_TEXTCALLBACK). Out: a buffer of cchTextMax bytes the
    // control fills with the text, cut and always terminated.
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    // A child count, or I_CHILDRENCALLBACK to have the parent asked through TVN_GETDISPINFO.
    int cChildren = 0;
    LPARAM lParam = 0;
};
using TVITEM = TVITEMA;

struct TVINSERTSTRUCTA {
    HTREEITEM hParent = nullptr; // null or TVI_ROOT: a top-level item
    HTREEITEM hInsertAfter = nullptr; // a sibling, TVI_FIRST, TVI_LAST or TVI_SORT
    TVITEMA item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTA;

struct NMTREEVIEWA {
    NMHDR hdr;
    UINT action = 0;
    // For TVN_SELCHANGING and TVN_SELCHANGED, itemOld is the item losing the selection and itemNew
    // the item gaining it. In each item, only the fields named by its mask count.
    TVITEMA itemOld;
    TVITEMA itemNew;
    // The point where a drag began, for the begin-drag notifications.
    POINT ptDrag {};
};
using NMTREEVIEW = NMTREEVIEWA;

struct NMTVDISPINFOA {
    NMHDR hdr;
    // For TVN_GETDISPINFO the parent fills the fields named in item.mask that were set to callback
    // values.
    TVITEMA item;
};
using NMTVDISPINFO = NMTVDISPINFOA;

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    // Depth of the item being drawn, with top-level items at 0.
    int iLevel = 0;
};

struct TVHITTESTINFO {
    // pt is the input. flags (TVHT_ bits) and hItem come back, with hItem null when no item is
    // under the point.
    POINT pt {};
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

// Answers < 0 when the first item goes first, > 0 when after it, 0 when equal.
using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

struct TVSORTCB {
    HTREEITEM hParent = nullptr;
    // Called with the lParam values of two children, plus this record's lParam as lParamSort.
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};

} // namespace win
