#pragma once

// The list box window's state and behaviour, shared by the units of its window procedure
// (ListBoxWindow.cpp: geometry, painting and input; ListBoxMessages.cpp: the LB_ messages).

#include "platform/gdi/GdiTypes.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Messages.h"
#include "platform/base/Types.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <optional>
#include <string>
#include <vector>

namespace vcl::listbox {

using namespace win;

inline constexpr UINT_PTR kScrollTimer = 1;
inline constexpr UINT kScrollInterval = 100;
// Letters typed within this time extend the search prefix.
inline constexpr DWORD kTypeAheadMs = 1000;
inline constexpr int kTextIndent = 2;
inline constexpr int kMaxItemHeight = 255;

struct Item {
    std::string text;
    uintptr_t data = 0;
    int height = 0;
    bool selected = false;
};

// ASCII case folding, as the list compares and searches its strings.
char Lower(char c);
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

class ListBox {
public:
    ListBox(HWND hwnd, const CREATESTRUCT& cs)
        : hwnd_(hwnd)
        , owner_(cs.hwndParent)
        , style_(static_cast<DWORD>(cs.style))
        , comboList_(GetClassNameOf(hwnd) == "ComboLBox" && !(cs.style & WS_CHILD))
    {
        // Owner drawing without strings keeps only item data; sorting needs the strings.
        if (OwnerDraw() && !(style_ & LBS_HASSTRINGS))
            style_ &= ~LBS_SORT;
        itemHeight_ = FontHeight();
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_DELETEITEM to the owner for every item with data, from the last to the first (the
    // window is being destroyed).
    void NotifyAllDeleted();
    // The answer to an LB_ message; nothing for any other message.
    std::optional<LRESULT> ListMessage(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    bool OwnerDraw() const { return style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
    bool Variable() const { return style_ & LBS_OWNERDRAWVARIABLE; }
    bool HasStrings() const { return !OwnerDraw() || (style_ & LBS_HASSTRINGS); }
    bool MultiSel() const { return style_ & LBS_MULTIPLESEL; }
    bool ExtendedSel() const { return style_ & LBS_EXTENDEDSEL; }
    bool AnyMulti() const { return MultiSel() || ExtendedSel(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    int Id() const { return static_cast<int>(GetWindowLongPtr(hwnd_, GWL_ID)); }

    int FontHeight() const;
    int AveCharWidth() const;
    void EnsureMeasured();
    int MeasureItem(int index, uintptr_t data);
    int HeightOf(int index) const { return Variable() && Valid(index) ? items_[index].height : itemHeight_; }
    RECT Client() const
    {
        RECT r;
        GetClientRect(hwnd_, &r);
        return r;
    }
    RECT ItemRect(int index) const;
    int ItemAt(int y, bool& outside) const;
    int PageCount(int from) const;
    int MaxTop() const;
    int RowsAbove(int bottomIndex) const;
    void SetTop(int top);
    void SetXPos(int x);
    void EnsureVisible(int index);
    void UpdateScrollBars();
    void Redraw(int index = -1);

    int Insert(int index, const std::string& text, uintptr_t data);
    int Delete(int index);
    void Reset();
    // WM_DELETEITEM to the owner for an item with data that goes.
    void NotifyDeleted(int index);

    int Find(int start, LPARAM key, bool exact) const;
    int CopyText(int index, char* buffer) const;

    bool Selected(int i) const { return AnyMulti() ? items_[i].selected : i == cur_; }
    void SetCur(int index, bool notify);
    void SetCaret(int index);
    void SelectRange(int from, int to, bool select);
    void ClearSelection();
    void Notify(WORD code);
    void KeyMove(int target, bool shift, bool ctrl);
    int KeyTarget(int vk) const;
    void TypeAhead(char ch);
    void MouseDown(POINT p, WPARAM keys, bool dbl);
    void MouseTrack(POINT p);
    void EndTracking();
    void ScrollBarPress(POINT screen);
    void Paint(HDC dc, const RECT& update);
    void DrawItem(HDC dc, int index, UINT action, HBRUSH background);

    HWND hwnd_;
    HWND owner_;
    DWORD style_;
    bool comboList_;
    std::vector<Item> items_;
    int cur_ = -1; // the selected row (single selection)
    int caret_ = -1; // the row with the focus rectangle
    int anchor_ = -1; // where an extended selection starts
    int top_ = 0;
    int itemHeight_ = 13;
    bool measured_ = false;
    int extent_ = 0; // horizontal extent
    int xPos_ = 0;
    HFONT font_;
    bool focused_ = false;
    bool redraw_ = true;
    bool tracking_ = false; // the mouse is captured for a press on the list
    bool trackPress_ = false; // combo list: the press that opened it is still down
    bool extendDrag_ = false; // extended selection: the drag adds to what was selected
    bool updatingBars_ = false;
    std::string search_;
    DWORD lastKey_ = 0;
};

} // namespace vcl::listbox
