/*
 * Reads a menu's items into MenuRow records, gives each row a rectangle, and paints the rows
 * either as a popup (a vertical list inside a raised border) or as a menu bar (a horizontal
 * strip). Callers run ReadMenuRows, then LayoutPopup or LayoutBar to fill each row's rect, then
 * PaintPopup or PaintBar on the same rows, so painting depends on the rectangles from layout.
 * Owner-drawn rows are measured and drawn by the owner window through WM_MEASUREITEM and
 * WM_DRAWITEM. All other rows are drawn here with the non-client menu font, system colours and
 * DrawFrameControl glyphs.
 */
#include "platform/win/MenuLayout.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Caption.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnerDraw.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cctype>

namespace win::detail {

namespace {

constexpr int kBorder = 3; // raised edge and one pixel of menu colour
constexpr int kSeparatorHeight = 9;
constexpr int kAccelGap = 12;
constexpr int kBarPadding = 6;

// The left column of a popup row, which holds the check mark or item bitmap: the check width plus
// 5, so a 13-pixel check gives 18.
int GlyphColumn()
{
    return GetSystemMetrics(SM_CXMENUCHECK) + 5;
}

// The right column of a popup row, which holds the submenu arrow: the check width plus 3, so 16
// for a 13-pixel check.
int ArrowColumn()
{
    return GetSystemMetrics(SM_CXMENUCHECK) + 3;
}

// The menu font of the non-client metrics, selected for as long as the object lives.
class MenuFont {
public:
    // Each object creates its own font. When objects are nested, the inner one restores the outer
    // one's font on destruction.
    MenuFont(HDC dc, bool bold)
        : dc_(dc)
    {
        NONCLIENTMETRICS ncm;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        LOGFONT lf = ncm.lfMenuFont;
        if (bold)
            lf.lfWeight = 700;
        font_ = CreateFontIndirect(&lf);
        old_ = SelectObject(dc, font_);
    }
    ~MenuFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

SIZE TextSize(HDC dc, const std::string& text)
{
    RECT r { 0, 0, 0, 0 };
    // DT_CALCRECT only measures. It grows the empty rectangle to the text's extent in the font
    // currently selected into dc.
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return { r.right - r.left, r.bottom - r.top };
}

void FillMenuRect(HDC dc, const RECT& r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// Owner-drawn entries: the owner says how big they are.
SIZE MeasureOwnerDrawn(HWND owner, const MenuRow& row)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    mis.itemID = row.id;
    // The height starts at SM_CYMENUSIZE, so an owner that sets only the width gets the standard
    // height.
    mis.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUSIZE));
    mis.itemData = row.data;
    if (owner)
        SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    return { static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight) };
}

void DrawOwnerDrawn(HWND owner, HMENU menu, HDC dc, const MenuRow& row, bool selected)
{
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = row.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0u) | ((row.state & MFS_GRAYED) ? ODS_GRAYED : 0u)
        | ((row.state & MF_DISABLED) ? ODS_DISABLED : 0u) | ((row.state & MFS_CHECKED) ? ODS_CHECKED : 0u)
        | ((row.state & MFS_DEFAULT) ? ODS_DEFAULT : 0u);
    dis.hwndItem = HWND(menu.raw()); // a menu's items carry the menu handle here
    dis.hDC = dc;
    dis.rcItem = row.rect;
    dis.itemData = row.data;
    // Without an owner the row is left undrawn.
    if (!owner)
        return;
    // Saving and restoring the DC keeps fonts, colours or clipping the owner changes from leaking
    // into the rows painted after it.
    const int saved = SaveDC(dc);
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
}

// A black-on-white glyph of DrawFrameControl, laid on the item in one colour.
void Glyph(HDC dc, const RECT& where, UINT type, UINT state, COLORREF colour)
{
    const int w = where.right - where.left, h = where.bottom - where.top;
    if (w <= 0 || h <= 0)
        return;
    // The glyph is drawn black on white into a memory bitmap. Only its pure-black pixels are then
    // set on dc in `colour`, so the row's background shows through everywhere else.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT r { 0, 0, w, h };
    DrawFrameControl(mem, &r, type, state);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((GetPixel(mem, x, y) & 0xFFFFFF) == 0)
                SetPixelV(dc, where.left + x, where.top + y, colour);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, const RECT& column)
{
    // HBMMENU_* placeholders are not real bitmaps, so nothing is drawn for them here.
    if (!bitmap || IsMagicMenuBitmap(bitmap))
        return;
    BITMAP info {};
    if (!GetObject(bitmap, sizeof info, &info))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The bitmap is clipped to the column and centred. For example, 16x16 in an 18x20 column is
    // drawn at an offset of (1, 2).
    const int w = std::min<int>(info.bmWidth, column.right - column.left);
    const int h = std::min<int>(info.bmHeight, column.bottom - column.top);
    BitBlt(dc, column.left + (column.right - column.left - w) / 2,
        column.top + (column.bottom - column.top - h) / 2, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Text in the classic states: normal, highlighted, and disabled (embossed, or grey on the
// highlight).
void DrawMenuText(HDC dc, const std::string& text, RECT r, UINT format, bool selected, bool disabled)
{
    SetBkMode(dc, TRANSPARENT);
    if (disabled && !selected) {
        // Disabled and not highlighted: a highlight-coloured copy is offset by one pixel, and the
        // shadow-coloured text is drawn over it at the original place, giving the embossed look.
        RECT shifted { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(dc, text, -1, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else if (disabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawText(dc, text, -1, &r, format);
}

} // namespace

char32_t MnemonicOf(const std::string& text)
{
    // The loop stops one character early because a final '&' has nothing to mark. "&&" is a
    // literal ampersand and is skipped. For example, "Save &As" gives 'A' and "Fish && Chips"
    // gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        size_t pos = i + 1;
        return rtl::CharUpper(rtl::DecodeChar(text, pos));
    }
    return 0;
}

std::vector<MenuRow> ReadMenuRows(HMENU menu)
{
    std::vector<MenuRow> rows;
    const int count = GetMenuItemCount(menu);
    for (int p = 0; p < count; ++p) {
        char buffer[1024];
        MENUITEMINFO mii;
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA
            | MIIM_STRING | MIIM_BITMAP;
        mii.dwTypeData = buffer;
        // cch is set to the buffer's capacity on the way in; on return it holds the text's length,
        // which the string below uses.
        mii.cch = sizeof buffer;
        if (!GetMenuItemInfo(menu, static_cast<UINT>(p), TRUE, &mii))
            continue;
        MenuRow row;
        row.type = mii.fType;
        row.state = mii.fState;
        row.id = mii.wID;
        row.sub = mii.hSubMenu;
        row.data = mii.dwItemData;
        row.bitmap = mii.hbmpItem;
        row.checked = mii.hbmpChecked;
        row.unchecked = mii.hbmpUnchecked;
        // Separators, owner-drawn and bitmap items keep no text. Other text is split at the first
        // tab: "&Open\tCtrl+O" gives text "&Open", accel "Ctrl+O" and mnemonic 'O'.
        if (!(row.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP))) {
            const std::string text(buffer, mii.cch);
            const size_t tab = text.find('\t');
            row.text = text.substr(0, tab);
            if (tab != std::string::npos)
                row.accel = text.substr(tab + 1);
            row.mnemonic = MnemonicOf(row.text);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SIZE LayoutPopup(HWND owner, std::vector<MenuRow>& rows)
{
    // A memory DC compatible with the screen, used only for measuring.
    HDC dc = CreateCompatibleDC(HDC());
    int textWidth = 0, accelWidth = 0, ownerWidth = 0;
    std::vector<int> heights;
    {
        MenuFont font(dc, false);
        const int itemHeight = GetSystemMetrics(SM_CYMENUSIZE);
        for (const MenuRow& row : rows) {
            // An owner-drawn separator is measured by its owner like any owner-drawn entry.
            if (row.OwnerDraw()) {
                const SIZE s = MeasureOwnerDrawn(owner, row);
                ownerWidth = std::max<int>(ownerWidth, s.cx);
                // Owner-given heights are raised to at least 1 pixel.
                heights.push_back(std::max<int>(s.cy, 1));
            } else if (row.Separator()) {
                heights.push_back(kSeparatorHeight);
            } else {
                // The default entry is measured in bold, the font it is painted in.
                MenuFont bold(dc, (row.state & MFS_DEFAULT) != 0);
                const SIZE t = TextSize(dc, row.text);
                textWidth = std::max<int>(textWidth, t.cx);
                if (!row.accel.empty())
                    accelWidth = std::max<int>(accelWidth, TextSize(dc, row.accel).cx);
                // A text row is SM_CYMENUSIZE high, or the text height plus 4 when that is taller.
                heights.push_back(std::max<int>(itemHeight, t.cy + 4));
            }
        }
    }
    DeleteDC(dc);
    // For example, with a 13-pixel check, text 100 wide and accelerators 40 wide: 18 + 100 + 12 +
    // 40 + 16 = 186. Owner-drawn widths win when they are larger. Every row gets this same width.
    int inner = GlyphColumn() + textWidth + (accelWidth ? kAccelGap + accelWidth : 0) + ArrowColumn();
    inner = std::max(inner, ownerWidth);
    int y = kBorder;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].rect = { kBorder, y, kBorder + inner, y + heights[i] };
        y += heights[i];
    }
    // Rows stack downward from kBorder. The popup adds a border on every side, so the 186 example
    // is 192 wide.
    return { inner + 2 * kBorder, y + kBorder };
}

void PaintPopup(HWND owner, HMENU menu, HDC dc, const std::vector<MenuRow>& rows, SIZE size, int selected)
{
    RECT all { 0, 0, size.cx, size.cy };
    FillMenuRect(dc, all, COLOR_MENU);
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    int accelRight = 0;
    // Every row has the same right edge, so the accelerators end where the arrow column starts.
    for (const MenuRow& row : rows)
        accelRight = std::max<int>(accelRight, row.rect.right - ArrowColumn());
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        const bool hot = static_cast<int>(i) == selected;
        if (row.OwnerDraw()) {
            DrawOwnerDrawn(owner, menu, dc, row, hot);
            continue;
        }
        if (row.Separator()) {
            // A separator is a 2-pixel etched line, centred vertically and inset by a pixel at
            // each end.
            RECT line { row.rect.left + 1, (row.rect.top + row.rect.bottom) / 2 - 1, row.rect.right - 1, 0 };
            line.bottom = line.top + 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        if (hot)
            FillMenuRect(dc, row.rect, COLOR_HIGHLIGHT);
        const bool disabled = row.Disabled();
        // This ink colours the check, bullet and arrow glyphs; text picks its own colours in
        // DrawMenuText.
        const COLORREF ink = GetSysColor(disabled ? (hot ? COLOR_GRAYTEXT : COLOR_3DSHADOW)
                : hot                             ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_MENUTEXT);
        const RECT glyph { row.rect.left, row.rect.top, row.rect.left + GlyphColumn(), row.rect.bottom };
        const int check = GetSystemMetrics(SM_CXMENUCHECK);
        // The check mark is centred in the glyph column, both across and down the row.
        const RECT mark { glyph.left + (GlyphColumn() - check) / 2,
            glyph.top + (row.rect.bottom - row.rect.top - check) / 2, 0, 0 };
        const RECT markRect { mark.left, mark.top, mark.left + check, mark.top + check };
        // A checked row shows its own checked bitmap or else a check or radio bullet. An unchecked
        // row shows its unchecked bitmap when it has one, otherwise the item bitmap.
        if (row.state & MFS_CHECKED) {
            if (row.checked)
                DrawBitmapAt(dc, row.checked, glyph);
            else
                Glyph(dc, markRect, DFC_MENU, (row.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK,
                    ink);
        } else if (row.unchecked) {
            DrawBitmapAt(dc, row.unchecked, glyph);
        } else {
            DrawBitmapAt(dc, row.bitmap, glyph);
        }
        MenuFont font(dc, (row.state & MFS_DEFAULT) != 0);
        RECT text { row.rect.left + GlyphColumn(), row.rect.top, row.rect.right - ArrowColumn(),
            row.rect.bottom };
        DrawMenuText(dc, row.text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, hot, disabled);
        if (!row.accel.empty()) {
            // The accelerator is right-aligned against accelRight. DT_NOPREFIX shows '&' literally
            // there, while the label is drawn with prefix processing, so its mnemonic is
            // underlined.
            RECT accel { text.left, row.rect.top, accelRight, row.rect.bottom };
            DrawMenuText(
                dc, row.accel, accel, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, hot, disabled);
        }
        if (row.sub) {
            // The arrow sits in the arrow column on the same vertical span as the check mark.
            const RECT arrow { row.rect.right - ArrowColumn(), markRect.top,
                row.rect.right - ArrowColumn() + check, markRect.bottom };
            Glyph(dc, arrow, DFC_MENU, DFCS_MENUARROW, ink);
        }
    }
}

namespace {

bool IsBarButton(HBITMAP b)
{
    // The caption-button placeholders that MDI puts at the end of a frame's bar while a child is
    // maximised.
    return b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_RESTORE || b == HBMMENU_MBAR_CLOSE
        || b == HBMMENU_MBAR_CLOSE_D || b == HBMMENU_MBAR_MINIMIZE_D;
}

// The glyph of a caption button on the bar, a little smaller than the bar is high, centred.
RECT ButtonFace(const RECT& row)
{
    const int h = std::max<int>(1, row.bottom - row.top - 3);
    const int w = std::min<int>(h + 2, row.right - row.left);
    // For example, a row 18 wide and 18 high gives a face 17 wide and 15 high at offset (0, 1).
    const int x = row.left + (row.right - row.left - w) / 2, y = row.top + (row.bottom - row.top - h) / 2;
    return { x, y, x + w, y + h };
}

// A window's system menu on the bar is drawn as the window's icon (the item data names the
// window), or its frame's when it has none, or the system's application icon.
void DrawSystemIcon(HWND owner, HDC dc, const MenuRow& row)
{
    // The row's item data holds the window handle as an integer.
    const HWND window(static_cast<uintptr_t>(row.data));
    HICON icon = IsWindow(window) ? CaptionIcon(window) : HICON();
    if (!icon && owner)
        icon = CaptionIcon(owner);
    if (!icon)
        icon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    if (!icon)
        return;
    const int size = GetSystemMetrics(SM_CXSMICON);
    DrawIconEx(dc, row.rect.left + (row.rect.right - row.rect.left - size) / 2,
        row.rect.top + (row.rect.bottom - row.rect.top - size) / 2, icon, size, size, 0, HBRUSH(), DI_NORMAL);
}

} // namespace

int LayoutBar(HWND owner, std::vector<MenuRow>& rows, const RECT& bar)
{
    HDC dc = CreateCompatibleDC(HDC());
    const int height = GetSystemMetrics(SM_CYMENU);
    int x = bar.left;
    {
        MenuFont font(dc, false);
        for (MenuRow& row : rows) {
            // Entries are placed left to right from bar.left, each one pixel shorter than the bar.
            int w = 0, h = height - 1;
            if (row.OwnerDraw()) {
                const SIZE s = MeasureOwnerDrawn(owner, row);
                w = s.cx;
            } else if (row.bitmap == HBMMENU_SYSTEM) {
                // The system-menu icon gets the small-icon width plus 4, and a caption button gets
                // SM_CXMENUSIZE. Text gets its width plus kBarPadding on each side, and a
                // separator takes no width.
                w = GetSystemMetrics(SM_CXSMICON) + 4;
            } else if (IsBarButton(row.bitmap)) {
                w = GetSystemMetrics(SM_CXMENUSIZE);
            } else if (!row.Separator()) {
                w = TextSize(dc, row.text).cx + 2 * kBarPadding;
            }
            row.rect = { x, bar.top, x + w, bar.top + h };
            x += w;
        }
    }
    DeleteDC(dc);
    // The entries from the first right-justified one on move to the bar's right end, when there
    // is room for them.
    const auto first = std::find_if(rows.begin(), rows.end(), [](const MenuRow& r) { return (r.type & MFT_RIGHTJUSTIFY) != 0; });
    if (first != rows.end() && x < bar.right) {
        // For example, with the bar ending at 600 and the entries at 450, every entry from the
        // first right-justified one moves 150 to the right. When the entries already reach the
        // end, nothing moves.
        const int shift = bar.right - x;
        for (auto it = first; it != rows.end(); ++it) {
            it->rect.left += shift;
            it->rect.right += shift;
        }
    }
    // Answers the bar height, not the width used.
    return height;
}

void PaintBar(HWND owner, HMENU menu, HDC dc, const std::vector<MenuRow>& rows, const RECT& bar, int selected,
    bool pressed)
{
    FillMenuRect(dc, bar, COLOR_MENU);
    MenuFont font(dc, false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        const bool hot = static_cast<int>(i) == selected;
        // The rectangles only grow to the right, so the first one that overflows means all the
        // rest overflow too.
        if (row.rect.right > bar.right)
            break; // what does not fit is left out rather than drawn over the frame
        if (row.OwnerDraw()) {
            DrawOwnerDrawn(owner, menu, dc, row, hot);
            continue;
        }
        if (row.Separator())
            continue;
        if (IsBarButton(row.bitmap)) {
            // Each placeholder maps to its caption glyph, and the _D variants are drawn inactive.
            const std::pair<HBITMAP, UINT> kGlyphs[] = { { HBMMENU_MBAR_MINIMIZE, DFCS_CAPTIONMIN },
                { HBMMENU_MBAR_MINIMIZE_D, DFCS_CAPTIONMIN | DFCS_INACTIVE },
                { HBMMENU_MBAR_RESTORE, DFCS_CAPTIONRESTORE }, { HBMMENU_MBAR_CLOSE, DFCS_CAPTIONCLOSE },
                { HBMMENU_MBAR_CLOSE_D, DFCS_CAPTIONCLOSE | DFCS_INACTIVE } };
            UINT state = 0;
            for (const auto& [bitmap, glyph] : kGlyphs)
                if (bitmap == row.bitmap)
                    state = glyph;
            // A button looks pushed only while it is selected with its drop-down open.
            if (hot && pressed)
                state |= DFCS_PUSHED;
            if (row.Disabled())
                state |= DFCS_INACTIVE;
            RECT face = ButtonFace(row.rect);
            DrawFrameControl(dc, &face, DFC_CAPTION, state);
            continue;
        }
        if (row.bitmap == HBMMENU_SYSTEM) {
            DrawSystemIcon(owner, dc, row);
            continue;
        }
        RECT edge = row.rect;
        // The selected entry is sunken while pressed and raised when chosen from the keyboard.
        // When pressed, its text also moves one pixel down and to the right.
        if (hot)
            DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        RECT text = row.rect;
        if (hot && pressed)
            text = { text.left + 1, text.top + 1, text.right + 1, text.bottom + 1 };
        // Bar text is never drawn in highlight colours; only the edge shows the selection.
        DrawMenuText(dc, row.text, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER, false, row.Disabled());
    }
}

} // namespace win::detail
