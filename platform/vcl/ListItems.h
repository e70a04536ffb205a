#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Window.h"

#include <functional>
#include <string>
#include <string_view>

// What the list box and the combo box share about their items. Both keep the strings and objects in
// a window of a standard class while it exists and in a string list while it does not; the two
// classes answer the same requests under different message numbers. Called on the user-interface
// thread, by the controls' item lists and their window create/destroy and owner-draw code.
namespace vcl {

// The messages one window class answers for its items.
struct TListItemMessages {
    win::UINT getCount;
    win::UINT getTextLen;
    win::UINT getText;
    win::UINT getItemData;
    win::UINT setItemData;
    win::UINT insertString;
    win::UINT addString;
    win::UINT deleteString;
    win::UINT resetContent;
    win::UINT findStringExact;
    win::LRESULT error;
};

extern const TListItemMessages kListBoxItemMessages;
extern const TListItemMessages kComboBoxItemMessages;

// The items of one list window. Bad indexes raise EListError ("List index out of bounds (N)").
class TListWindowItems {
public:
    TListWindowItems(win::HWND window, const TListItemMessages& messages)
        : window_(window)
        , messages_(messages)
    {
    }
    int Count() const;
    // The text at index, kept in buffer.
    const std::string& Text(int index, std::string& buffer) const;
    rtl::TObject* Object(int index) const;
    void SetObject(int index, rtl::TObject* object) const;
    // Answers where the string went (the window may sort it); Add raises EOutOfResources when the
    // window takes no more.
    int Insert(int index, const std::string& s, rtl::TObject* object) const;
    int Add(const std::string& s, rtl::TObject* object) const;
    // Puts back a string kept while there was no window: in sorted place or at index. Answers
    // where it went, or -1 when the window refused it.
    int Restore(bool sorted, int index, const std::string& s, rtl::TObject* object) const;
    void Delete(int index) const;
    void Clear() const;
    // The window's own exact search, without regard to case; -1 when absent.
    int IndexOf(std::string_view s) const;

private:
    win::LRESULT Send(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0) const;

    win::HWND window_;
    const TListItemMessages& messages_;
};

// The strings of a list or combo box: the window's while it exists, the control's saved list while
// it does not. Each kind adds what it keeps per row (selection, the chosen index) when rows come and
// go.
class TListWindowStrings : public rtl::TStrings {
public:
    int Count() const override;
    const std::string& Get(int index) const override;
    rtl::TObject* GetObject(int index) const override;
    void PutObject(int index, rtl::TObject* object) override;
    int IndexOf(std::string_view s) const override;

protected:
    TListWindowStrings(TWinControl& control, rtl::TStringList& saved, const TListItemMessages& messages)
        : control_(control)
        , saved_(saved)
        , messages_(messages)
    {
    }
    bool Windowed() const { return control_.HandleAllocated(); }
    TListWindowItems WindowItems() const { return { control_.WindowHandle(), messages_ }; }
    rtl::TStringList& Saved() const { return saved_; }
    void SetUpdateState(bool updating) override;

private:
    TWinControl& control_;
    rtl::TStringList& saved_;
    const TListItemMessages& messages_;
    mutable std::string got_;
};

// Where s goes in a list kept in the window's sort order (after its equals), by order's comparison.
int SortedPosition(const rtl::TStrings& order, const rtl::TStringList& list, std::string_view s);
// Sorts a kept list the way the window would sort it.
void SortLikeWindow(const rtl::TStrings& order, rtl::TStringList& list);

// One owner-drawn row on the window's DC: the control's font on the background colour (the
// highlight colours when highlighted), the row through draw (the background alone for no row),
// then the focus frame. The canvas lets go of the DC whatever draw does.
void PaintOwnerDrawnRow(TControlCanvas& canvas, const win::DRAWITEMSTRUCT& dis, TOwnerDrawState state,
    TFont* font, TColor background, bool highlight,
    const std::function<void(int index, win::RECT rect, TOwnerDrawState state)>& draw);
// The default row: the background and the item's text.
void DrawItemText(TCanvas& canvas, win::RECT rect, const rtl::TStrings& items, int index);
// Answers WM_MEASUREITEM: the fixed height, or for each row of a variable style what measure
// makes of it.
void AnswerMeasureItem(
    TMessage& m, int itemHeight, bool variable, const std::function<void(int index, int& height)>& measure);

} // namespace vcl
