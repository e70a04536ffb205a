/*
 * Tests list boxes at two levels. Two tests drive the registered standard LISTBOX and COMBOBOX
 * window classes directly with messages, with no TListBox involved. The rest drive TListBox on a
 * ScreenTest form through simulated keys, clicks and drags, scroll messages, owner-draw events,
 * window recreation and a golden image. MakeList builds a 120-wide list at (10,10), adds the items
 * and pumps messages so the window exists before the test starts. Row turns an item rectangle into
 * a screen point in that row's middle, 10 pixels in from the left, for display->Click and
 * display->Drag. Send is a short form of SendMessage to a control's handle.
 */
#include "platform/vcl/ListBox.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/base/Clock.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/ListTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;
using listtest::ScreenTest;

class ListBoxTest : public ScreenTest {
protected:
    TListBox* MakeList(const std::vector<std::string>& items, int height = 100)
    {
        TListBox* list = Create<TListBox>(form);
        list->SetBounds(10, 10, 120, height);
        list->SetParent(form);
        for (const auto& s : items)
            list->Items()->Add(s);
        // Pumping lets the window be created and its pending messages run before the caller
        // measures rows or sends input.
        Pump();
        return list;
    }
    static win::LRESULT Send(TWinControl* c, win::UINT msg, win::WPARAM w = 0, win::LPARAM l = 0)
    {
        return win::SendMessage(c->Handle(), msg, w, l);
    }
    // The screen point of row i's middle.
    win::POINT Row(TListBox* list, int i)
    {
        const win::RECT r = list->ItemRect(i);
        // The middle row of the item rectangle avoids its edges, where a click could fall on the
        // neighbouring row.
        return At(list, 10, (r.top + r.bottom) / 2);
    }
};

// The class answers its messages without any framework object: sorting, searching, item data,
// and the selection following deletions.
TEST_F(ListBoxTest, StandardWindowKeepsSortedStringsDataAndSelection)
{
    RegisterStdClasses();
    const win::HWND h = win::CreateWindowEx(0, "LISTBOX", "", win::WS_CHILD | win::WS_VISIBLE | win::LBS_SORT,
        0, 0, 100, 100, form->Handle(), win::HMENU(), win::HINSTANCE(), nullptr);
    ASSERT_TRUE(h);
    auto send
        = [&](win::UINT m, win::WPARAM w = 0, win::LPARAM l = 0) { return win::SendMessage(h, m, w, l); };
    auto add = [&](const char* s) { return send(win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(s)); };
    // LBS_SORT compares without case. pear goes to 0, Apple before it, banana between them at 1.
    // The second apple equals Apple and goes after it, at 1: Apple, apple, banana, pear.
    EXPECT_EQ(add("pear"), 0);
    EXPECT_EQ(add("Apple"), 0);
    EXPECT_EQ(add("banana"), 1);
    EXPECT_EQ(add("apple"), 1) << "equal strings go after the ones already there";
    EXPECT_EQ(send(win::LB_GETCOUNT), 4);
    char buf[32] = {};
    // LB_GETTEXT returns the length copied, 6 for banana. An index past the end gives LB_ERR.
    EXPECT_EQ(send(win::LB_GETTEXT, 2, reinterpret_cast<win::LPARAM>(buf)), 6);
    EXPECT_STREQ(buf, "banana");
    EXPECT_EQ(send(win::LB_GETTEXTLEN, 3), 4);
    EXPECT_EQ(send(win::LB_GETTEXTLEN, 9), win::LB_ERR);

    struct Find {
        win::UINT msg;
        int start;
        const char* text;
        win::LRESULT want;
    };
    for (const Find& f : std::vector<Find> {
             { win::LB_FINDSTRING, -1, "BA", 2 },
             { win::LB_FINDSTRING, 2, "ap", 0 }, // wraps round after the start
             { win::LB_FINDSTRINGEXACT, -1, "APPLE", 0 },
             { win::LB_FINDSTRINGEXACT, 0, "apple", 1 },
             { win::LB_FINDSTRINGEXACT, -1, "app", win::LB_ERR },
             { win::LB_FINDSTRING, -1, "kiwi", win::LB_ERR },
         })
        EXPECT_EQ(
            send(f.msg, static_cast<win::WPARAM>(f.start), reinterpret_cast<win::LPARAM>(f.text)), f.want)
            << f.text;

    // Data 77 is put on banana to follow the row through the deletes below.
    EXPECT_EQ(send(win::LB_SETITEMDATA, 2, 77), win::LB_OKAY);
    EXPECT_EQ(send(win::LB_GETITEMDATA, 2), 77);
    EXPECT_EQ(
        send(win::LB_SELECTSTRING, static_cast<win::WPARAM>(-1), reinterpret_cast<win::LPARAM>("pe")), 3);
    EXPECT_EQ(send(win::LB_GETCURSEL), 3);
    // LB_DELETESTRING returns the count left. Removing Apple shifts pear's selection from 3 to 2,
    // and banana's data from 2 to 1.
    EXPECT_EQ(send(win::LB_DELETESTRING, 0), 3);
    EXPECT_EQ(send(win::LB_GETCURSEL), 2) << "the selection moves with its row";
    EXPECT_EQ(send(win::LB_GETITEMDATA, 1), 77);
    EXPECT_EQ(send(win::LB_DELETESTRING, 2), 2);
    EXPECT_EQ(send(win::LB_GETCURSEL), win::LB_ERR) << "deleting the selected row leaves none";
    // This list is single-selection, so the multi-selection messages answer LB_ERR.
    EXPECT_EQ(send(win::LB_SETSEL, 1, 0), win::LB_ERR) << "single selection has no LB_SETSEL";
    EXPECT_EQ(send(win::LB_GETSELCOUNT), win::LB_ERR);
    EXPECT_EQ(send(win::LB_RESETCONTENT), win::LB_OKAY);
    EXPECT_EQ(send(win::LB_GETCOUNT), 0);
    // An empty list has no row 0 to select.
    EXPECT_EQ(send(win::LB_SETCURSEL, 0), win::LB_ERR);
    win::DestroyWindow(h);
}

// An item with data that leaves the list is announced to the owner: deleted, reset or destroyed.
// List boxes and combo boxes (whose lists are list boxes) tell their owner of every item with data
// that leaves them: deleted, the list reset, or the window destroyed.
TEST_F(ListBoxTest, ItemsWithDataLeavingTheListAreAnnouncedToTheOwner)
{
    RegisterStdClasses();
    struct Case {
        const char* cls;
        win::DWORD style;
        // add, remove, reset and type differ between the two classes; the test body is shared.
        win::UINT add, remove, reset, type;
    };
    // The owner-draw styles are used without a strings style, so each added LPARAM is kept as item
    // data.
    const Case cases[] = {
        { "LISTBOX", win::LBS_OWNERDRAWFIXED, win::LB_ADDSTRING, win::LB_DELETESTRING, win::LB_RESETCONTENT,
            win::ODT_LISTBOX },
        { "COMBOBOX", win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED, win::CB_ADDSTRING, win::CB_DELETESTRING,
            win::CB_RESETCONTENT, win::ODT_COMBOBOX },
        { "COMBOBOX", win::CBS_SIMPLE | win::CBS_OWNERDRAWFIXED, win::CB_ADDSTRING, win::CB_DELETESTRING,
            win::CB_RESETCONTENT, win::ODT_COMBOBOX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.style));
        std::vector<std::pair<win::UINT, uintptr_t>> deleted; // item index, item data
        // h is declared before the hook so the lambda captures it by reference. It is assigned
        // before any WM_DELETEITEM can arrive.
        win::HWND h;
        form->WindowProc = [&](TMessage& m) {
            if (m.Msg == win::WM_DELETEITEM) {
                const auto* dis = reinterpret_cast<const win::DELETEITEMSTRUCT*>(m.LParam);
                EXPECT_EQ(dis->CtlType, c.type);
                // CtlID 7 is the HMENU passed to CreateWindowEx below.
                EXPECT_EQ(dis->CtlID, 7u);
                EXPECT_EQ(dis->hwndItem, h);
                deleted.emplace_back(dis->itemID, dis->itemData);
            }
            form->WndProc(m);
        };
        h = win::CreateWindowEx(0, c.cls, "", win::WS_CHILD | win::WS_VISIBLE | c.style, 0, 0, 100, 100,
            form->Handle(), win::HMENU(7), win::HINSTANCE(), nullptr);
        ASSERT_TRUE(h);
        // Data 0 marks an item with nothing to announce.
        for (uintptr_t data : { 11, 0, 33, 44, 55 })
            win::SendMessage(h, c.add, 0, static_cast<win::LPARAM>(data));
        // The first removal at 0 drops data 11 and is announced. The second drops data 0 and is
        // not.
        win::SendMessage(h, c.remove, 0, 0);
        win::SendMessage(h, c.remove, 0, 0); // no data: nothing to say
        EXPECT_EQ(deleted, (std::vector<std::pair<win::UINT, uintptr_t>> { { 0, 11 } }));
        deleted.clear();
        // The list holds 33, 44, 55. Removing index 2 announces 55. The reset then announces the
        // rest from the last row back: 44 at 1, then 33 at 0.
        win::SendMessage(h, c.remove, 2, 0);
        win::SendMessage(h, c.reset, 0, 0);
        EXPECT_EQ(deleted, (std::vector<std::pair<win::UINT, uintptr_t>> { { 2, 55 }, { 1, 44 }, { 0, 33 } }));
        deleted.clear();
        win::SendMessage(h, c.add, 0, 66);
        // Destroying the window announces the item with data left in it, 66 at 0.
        win::DestroyWindow(h);
        EXPECT_EQ(deleted, (std::vector<std::pair<win::UINT, uintptr_t>> { { 0, 66 } }));
        // The hook is replaced before deleted and c go out of scope at the end of this iteration,
        // so the form never calls a lambda holding dangling references.
        form->WindowProc = [this](TMessage& m) { form->WndProc(m); };
    }
}

TEST_F(ListBoxTest, ArrowsPagesAndTypingMoveTheSelectionAndClick)
{
    std::vector<std::string> items;
    for (const char* s : { "alpha", "beta", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
             "india", "juliet", "kilo" })
        items.push_back(s);
    TListBox* list = MakeList(items);
    int clicks = 0;
    list->OnClick = [&](rtl::TObject*) { ++clicks; };
    list->SetFocus();
    // rows is how many whole rows fit. Paging and the top-index checks below depend on it.
    const int rows = list->ClientHeight() / list->ItemHeight();
    ASSERT_GT(rows, 2);

    // With nothing selected, the first Down selects row 0.
    Key(win::VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 0);
    Key(win::VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 1);
    // Page Down from row 1 moves to the last row of the page: 1 + rows - 1.
    Key(win::VK_NEXT);
    EXPECT_EQ(list->ItemIndex(), 1 + rows - 1);
    Key(win::VK_END);
    EXPECT_EQ(list->ItemIndex(), 11);
    // End selects row 11 and scrolls so it is the bottom visible row: the top is 12 - rows.
    EXPECT_EQ(list->TopIndex(), 12 - rows) << "the selection is scrolled into view";
    Key(win::VK_HOME);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->TopIndex(), 0);
    // Each of the five keys changed the selection and raised OnClick once.
    EXPECT_EQ(clicks, 5);

    // A click reports the selection when the button goes up, even the same row again.
    display->Click(Row(list, 2));
    display->Click(Row(list, 2));
    Pump();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 7);
    Key(win::VK_HOME);

    // "b" finds beta (1). A second "b" goes on to the next item starting with b, bravo (2).
    display->TypeText("b");
    Pump();
    EXPECT_EQ(list->ItemIndex(), 1);
    display->TypeText("b");
    Pump();
    EXPECT_EQ(list->ItemIndex(), 2) << "the same letter again steps to the next match";
    // Moving the clock 2000 ms on ends the typed prefix, so "de" starts a new search and finds
    // delta (4).
    win::AdvanceClock(2000);
    display->TypeText("de");
    Pump();
    EXPECT_EQ(list->ItemIndex(), 4);
    Key(win::VK_UP);
    EXPECT_EQ(list->ItemIndex(), 3);
}

TEST_F(ListBoxTest, ExtendedSelectionFollowsShiftCtrlClicksDragsAndSpace)
{
    TListBox* list = MakeList({ "a", "b", "c", "d", "e", "f" }, 120);
    // MultiSelect gives the extended selection the rest of the test relies on; Pump lets the list
    // settle first.
    list->SetMultiSelect(true);
    Pump();
    auto selection = [&] {
        std::vector<int> sel;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i))
                sel.push_back(i);
        return sel;
    };
    display->Click(Row(list, 1));
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 1 }));
    display->KeyDown(win::VK_SHIFT);
    // Shift extends from the anchor at row 1 to row 3.
    display->Click(Row(list, 3));
    display->KeyUp(win::VK_SHIFT);
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 1, 2, 3 }));
    display->KeyDown(win::VK_CONTROL);
    display->Click(Row(list, 5));
    // Ctrl adds row 5, then Ctrl on the selected row 2 takes it off, leaving 1, 3, 5.
    display->Click(Row(list, 2));
    display->KeyUp(win::VK_CONTROL);
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 1, 3, 5 }));
    EXPECT_EQ(list->SelCount(), 3);
    // The buffer has room for 8, with -1 fillers. LB_GETSELITEMS returns how many it wrote and
    // lists them in row order, so the third is 5.
    std::vector<int> items(8, -1);
    EXPECT_EQ(Send(list, win::LB_GETSELITEMS, 8, reinterpret_cast<win::LPARAM>(items.data())), 3);
    EXPECT_EQ(items[2], 5);

    // The drag presses on row 4 and releases on row 1, which leaves the anchor at 4 and the caret
    // at 1.
    display->Drag(Row(list, 4), Row(list, 1));
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 1, 2, 3, 4 })) << "a drag selects from where it started";

    // Keys: Shift+Down stretches from the anchor, Ctrl+Down moves only the caret, Ctrl+Space toggles.
    display->KeyDown(win::VK_SHIFT);
    Key(win::VK_DOWN);
    display->KeyUp(win::VK_SHIFT);
    EXPECT_EQ(selection(), (std::vector<int> { 2, 3, 4 })) << "anchor 4, caret from 1 to 2";
    display->KeyDown(win::VK_CONTROL);
    // Ctrl+Down moves only the caret, 2 to 5. Ctrl+Space then adds row 5 without touching 2..4.
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    Key(win::VK_SPACE);
    display->KeyUp(win::VK_CONTROL);
    EXPECT_EQ(selection(), (std::vector<int> { 2, 3, 4, 5 }));

    // Plain multiple selection: each click toggles.
    list->SetExtendedSelect(false);
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 2, 3, 4, 5 })) << "recreating the window keeps the selection";
    display->Click(Row(list, 3));
    display->Click(Row(list, 0));
    Pump();
    EXPECT_EQ(selection(), (std::vector<int> { 0, 2, 4, 5 }));
    list->ClearSelection();
    EXPECT_EQ(list->SelCount(), 0);
}

// Items, index and selection live in the control until it has a window, and survive a
// recreated window.
TEST_F(ListBoxTest, ItemsWithoutAWindowAndAcrossRecreation)
{
    TListBox* list = Create<TListBox>(form);
    // Items added before any window are kept sorted in the control, and ItemIndex 1 points at
    // mike.
    list->SetSorted(true);
    list->Items()->Add("zulu");
    list->Items()->AddObject("mike", list);
    list->Items()->Add("alpha");
    list->SetItemIndex(1);
    EXPECT_FALSE(list->HandleAllocated());
    EXPECT_EQ(list->Items()->Text(), "alpha\r\nmike\r\nzulu\r\n");
    list->SetParent(form);
    list->SetBounds(10, 10, 100, 80);
    Pump();
    ASSERT_TRUE(list->HandleAllocated());
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Items()->Objects(1), list);
    // IndexOf ignores case.
    EXPECT_EQ(list->Items()->IndexOf("ZULU"), 2);
    list->Items()->Add("charlie");
    // The list is sorted, so charlie lands at 1, pushing mike to 2.
    EXPECT_EQ(list->Items()->Strings(1), "charlie");
    // A new style recreates the window. Item objects and the selected row, now mike at 2, survive.
    list->SetStyle(lbOwnerDrawFixed);
    Pump();
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->ItemIndex(), 2) << "mike, after the recreation";
    EXPECT_EQ(list->Items()->Objects(2), list);
    list->Items()->Delete(0);
    // Deleting a row above the selection moves the index down with mike.
    EXPECT_EQ(list->ItemIndex(), 1);
    // Index 7 is past the four rows, which throws instead of deleting.
    EXPECT_THROW(list->Items()->Delete(7), rtl::EListError);
}

// Owner drawing: the parent's WM_MEASUREITEM and WM_DRAWITEM come back to the control as
// CN_MEASUREITEM and CN_DRAWITEM, and the rows take the measured heights.
TEST_F(ListBoxTest, OwnerDrawVariableRowsAreMeasuredAndDrawnThroughTheControl)
{
    TListBox* list = Create<TListBox>(form);
    list->SetStyle(lbOwnerDrawVariable);
    list->SetBounds(10, 10, 120, 100);
    list->SetParent(form);
    std::vector<int> measured;
    list->OnMeasureItem = [&](TWinControl* c, int index, int& height) {
        EXPECT_EQ(c, list);
        measured.push_back(index);
        // Heights are 10, 15, 20 and 25. Row 2 starts at 10 + 15 = 25 and ends at 45.
        height = 10 + 5 * index;
    };
    struct Drawn {
        int index;
        win::RECT rect;
        bool selected, focused;
    };
    std::vector<Drawn> drawn;
    list->OnDrawItem = [&](TWinControl*, int index, win::RECT rect, TOwnerDrawState state) {
        drawn.push_back({ index, rect, state.Contains(odSelected), state.Contains(odFocused) });
        list->Canvas()->FillRect(rect);
    };
    for (const char* s : { "zero", "one", "two", "three" })
        list->Items()->Add(s);
    EXPECT_EQ(measured, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(Send(list, win::LB_GETITEMHEIGHT, 2), 20);
    EXPECT_EQ(list->ItemRect(2), (win::RECT { 0, 25, list->ClientWidth(), 45 }));
    // The rows end at 70, so y 99 is past them. It gives -1 when an existing item is required and
    // Count (4) otherwise.
    EXPECT_EQ(list->ItemAtPos({ 5, 30 }, true), 2);
    EXPECT_EQ(list->ItemAtPos({ 5, 99 }, true), -1);
    EXPECT_EQ(list->ItemAtPos({ 5, 99 }, false), 4);

    list->SetItemIndex(1);
    list->SetFocus();
    drawn.clear();
    // Taking the form's pixels paints it, which draws every row through OnDrawItem.
    Pixels(form->Handle());
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1].index, 1);
    // Row 1 spans 10..25 and is both selected and focused.
    EXPECT_EQ(drawn[1].rect, (win::RECT { 0, 10, list->ClientWidth(), 25 }));
    EXPECT_TRUE(drawn[1].selected);
    EXPECT_TRUE(drawn[1].focused);
    EXPECT_FALSE(drawn[0].selected);

    // The list reports a fixed row height once, when it is first needed.
    TListBox* fixed = Create<TListBox>(form);
    fixed->SetStyle(lbOwnerDrawFixed);
    fixed->SetItemHeight(18);
    fixed->SetBounds(140, 10, 100, 100);
    fixed->SetParent(form);
    fixed->Items()->Add("x");
    // The list keeps the set height of 18 and reports it for its fixed owner-drawn rows.
    EXPECT_EQ(Send(fixed, win::LB_GETITEMHEIGHT, 0), 18);
    EXPECT_EQ(fixed->ItemHeight(), 18);
}

TEST_F(ListBoxTest, ScrollMessagesMoveTheTopRowWithinItsRange)
{
    std::vector<std::string> items;
    for (int i = 0; i < 30; ++i)
        items.push_back("row " + std::to_string(i));
    TListBox* list = MakeList(items, 100);
    const int rows = list->ClientHeight() / list->ItemHeight();
    // maxTop is the highest top row that still fills the view with rows.
    const int maxTop = 30 - rows;
    struct Step {
        win::WORD code;
        int pos;
        int want;
    };
    // Each step starts from the last result. Page Down from 1 moves a page, to 1 + rows.
    // End-scroll leaves 5 as it is. Steps past either end clamp to 0 or maxTop, including a thumb
    // position of 200.
    const std::vector<Step> steps {
        { win::SB_LINEDOWN, 0, 1 },
        { win::SB_LINEDOWN, 0, 2 },
        { win::SB_LINEUP, 0, 1 },
        { win::SB_PAGEDOWN, 0, 1 + rows },
        { win::SB_PAGEUP, 0, 1 },
        { win::SB_THUMBTRACK, 12, 12 },
        { win::SB_THUMBPOSITION, 5, 5 },
        { win::SB_ENDSCROLL, 0, 5 },
        { win::SB_BOTTOM, 0, maxTop },
        { win::SB_LINEDOWN, 0, maxTop },
        { win::SB_THUMBPOSITION, 200, maxTop },
        { win::SB_TOP, 0, 0 },
        { win::SB_LINEUP, 0, 0 },
    };
    for (const Step& s : steps) {
        // The scroll code goes in the low word and the position in the high word.
        Send(list, win::WM_VSCROLL, win::MAKEWPARAM(s.code, static_cast<win::WORD>(s.pos)));
        EXPECT_EQ(list->TopIndex(), s.want) << "code " << s.code;
    }
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    list->SetTopIndex(7);
    ASSERT_TRUE(win::GetScrollInfo(list->Handle(), win::SB_VERT, &si));
    // The range runs 0..29 for 30 rows, and a page is rows high.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(static_cast<int>(si.nPage), rows);
    EXPECT_EQ(si.nPos, 7);

    // A horizontal extent wider than the list gives a horizontal bar that moves the rows.
    list->SetScrollWidth(400);
    Pump();
    Send(list, win::WM_HSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 50));
    EXPECT_EQ(list->ItemRect(list->TopIndex()).left, -50);
    Send(list, win::WM_HSCROLL, win::MAKEWPARAM(win::SB_BOTTOM, 0));
    EXPECT_EQ(list->ItemRect(list->TopIndex()).left, -(400 - list->ClientWidth()));
    Send(list, win::WM_HSCROLL, win::MAKEWPARAM(win::SB_TOP, 0));
    EXPECT_EQ(list->ItemRect(list->TopIndex()).left, 0);

    // Arguments past every sense: an extent is held to the classic range, so that the rows stay
    // drawable, and storage that cannot be had is refused without losing a row.
    Send(list, win::LB_SETHORIZONTALEXTENT, 0x7FFFFFFF);
    // The extent is clamped to 0x7FFF.
    EXPECT_EQ(Send(list, win::LB_GETHORIZONTALEXTENT), 0x7FFF);
    Send(list, win::WM_HSCROLL, win::MAKEWPARAM(win::SB_BOTTOM, 0));
    // Painting at the clamped far end must still work.
    Pixels(form->Handle());
    // The request is refused with LB_ERRSPACE and no row is lost.
    EXPECT_EQ(Send(list, win::LB_INITSTORAGE, ~win::WPARAM(0) / 2), win::LB_ERRSPACE);
    EXPECT_EQ(list->Count(), 30);
}

// A list taken off its parent window (a drop-down of other code) keeps telling the window it
// was created under, and a press on it leaves the focus where it was.
TEST_F(ListBoxTest, DetachedListKeepsItsNotificationWindowAndLeavesTheFocus)
{
    TListBox* list = MakeList({ "a", "b", "c" });
    TListBox* other = MakeList({ "x" });
    other->SetFocus();
    int clicks = 0;
    list->OnClick = [&](rtl::TObject*) { ++clicks; };
    // The framework focuses a pressed control that is a tab stop; turning that off lets the test
    // see the focus stay on other.
    list->SetTabStop(false); // the framework focuses a tab stop that is pressed
    const win::HWND h = list->Handle();
    // The list becomes a top-level popup with no parent. Its notices must still reach the form it
    // was created under.
    win::SetWindowLongPtr(h, win::GWL_STYLE,
        (win::GetWindowLongPtr(h, win::GWL_STYLE) & ~win::LONG_PTR(win::WS_CHILD)) | win::WS_POPUP);
    win::SetParent(h, win::HWND());
    // Two pixels below row 1's top is inside row 1. The press and release are sent straight to the
    // window, bypassing the simulated mouse.
    const int y = list->ItemRect(1).top + 2;
    win::SendMessage(h, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(5, y));
    win::SendMessage(h, win::WM_LBUTTONUP, 0, win::PointToLParam(5, y));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1) << "LBN_SELCHANGE still reached the form and came back";
    EXPECT_EQ(win::GetFocus(), other->Handle());
}

TEST_F(ListBoxTest, ListWithSelectionAndFocusLooksClassic)
{
    TListBox* list = MakeList({ "Connection", "Settings file", "Devices", "Counters", "Help" }, 90);
    list->SetBounds(8, 8, 110, 70);
    list->SetItemIndex(2);
    list->SetFocus();
    TListBox* disabled = MakeList({ "First", "Second", "Third" }, 70);
    disabled->SetBounds(126, 8, 90, 70);
    disabled->SetItemIndex(0);
    disabled->SetEnabled(false);
    Pump();
    auto pixels = Pixels(form->Handle());
    ASSERT_TRUE(pixels);
    // The two lists and their frames, cut out of the form.
    const win::POINT origin = form->ClientToScreen({ 0, 0 });
    win::RECT wr;
    win::GetWindowRect(form->Handle(), &wr);
    // The captured pixels include the form's frame; dx and dy are the client area's offset inside
    // the window rectangle.
    const int dx = origin.x - wr.left, dy = origin.y - wr.top;
    // The cut is 224 x 86 client pixels, covering both lists (8..118 and 126..216 across, 8..78
    // down) with a margin.
    gdi::Surface cut(224, 86);
    for (int y = 0; y < 86; ++y)
        for (int x = 0; x < 224; ++x)
            cut.At(x, y) = pixels->At(dx + x, dy + y);
    EXPECT_GOLDEN(cut, "vcl/listbox");
}

} // namespace
