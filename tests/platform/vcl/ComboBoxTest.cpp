/*
 * Exercises the combo box wrapper and the combo box window class beneath it. It covers where the
 * drop-down opens, choosing with the mouse, keys and wheel, owner-drawn measuring, use inside a
 * modal form, edit styles with completion, parent notifications, streaming from form resources,
 * filter combos, the late-bound GetComboBoxInfo and golden-image looks. MakeCombo fills the items
 * "item a", "item b" and so on, and appends dropdown, closeup and change entries to journal in the
 * order the events fire, so tests can compare the exact event sequence. Info and ListRow read
 * geometry back through the Win32 API.
 */
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/FilterComboBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/classes/FormStream.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/EditControl.h"
#include "platform/win/ListBoxControl.h"
#include "platform/base/Modules.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/ListTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vcl;
using listtest::ScreenTest;

class ComboBoxTest : public ScreenTest {
protected:
    // Item names use 'a' plus the row number, so counts up to 26 keep them lettered. Without a
    // parent, the combo goes on the fixture's form.
    TComboBox* MakeCombo(TComboBoxStyle style, int count, TWinControl* parent = nullptr)
    {
        TComboBox* combo = Create<TComboBox>(parent ? parent : form);
        combo->SetStyle(style);
        combo->SetBounds(10, 10, 120, 21);
        combo->SetParent(parent ? parent : form);
        for (int i = 0; i < count; ++i)
            combo->Items()->Add("item " + std::string(1, static_cast<char>('a' + i)));
        combo->OnDropDown = [this](rtl::TObject*) { journal.push_back("dropdown"); };
        combo->OnCloseUp = [this](rtl::TObject*) { journal.push_back("closeup"); };
        // Capturing combo lets each change entry record the index at the moment the event fires,
        // not the index when the journal is checked.
        combo->OnChange = [this, combo](rtl::TObject*) {
            journal.push_back("change " + std::to_string(combo->ItemIndex()));
        };
        Pump();
        return combo;
    }
    // A failing call is reported as a test failure, but the struct is returned anyway.
    static win::COMBOBOXINFO Info(TComboBox* combo)
    {
        win::COMBOBOXINFO info;
        EXPECT_TRUE(win::GetComboBoxInfo(combo->Handle(), &info));
        return info;
    }
    // The middle of row i of the dropped list, on the screen.
    static win::POINT ListRow(TComboBox* combo, int i)
    {
        // LB_GETITEMRECT gives the row in the list's client coordinates. An x of 10 sits inside
        // the row, and the point is then converted to screen coordinates for the simulated
        // display.
        const win::HWND list = combo->ListHandle();
        win::RECT r {};
        win::SendMessage(
            list, win::LB_GETITEMRECT, static_cast<win::WPARAM>(i), reinterpret_cast<win::LPARAM>(&r));
        win::POINT p { 10, (r.top + r.bottom) / 2 };
        win::ClientToScreen(list, &p);
        return p;
    }
    std::vector<std::string> journal;
};

TEST_F(ComboBoxTest, DropDownListOpensBelowAndAClickedRowIsChosen)
{
    TComboBox* combo = MakeCombo(csDropDownList, 20);
    combo->SetDropDownCount(5);
    // The height of 21 passed to SetBounds is not kept: the window shrinks to the field, one item
    // height plus 8.
    EXPECT_EQ(combo->Height(), combo->ItemHeight() + 8) << "the window is as high as its field";
    const win::COMBOBOXINFO closed = Info(combo);
    EXPECT_EQ(closed.hwndCombo, combo->Handle());
    EXPECT_EQ(closed.hwndItem, combo->Handle()) << "no edit in the drop-down-list style";
    // The button's right edge sits 2 pixels inside the client width, and its width equals the
    // system's vertical scroll bar width.
    EXPECT_EQ(closed.rcButton.right, combo->ClientWidth() - 2);
    EXPECT_EQ(closed.rcButton.right - closed.rcButton.left, win::GetSystemMetrics(win::SM_CXVSCROLL));
    EXPECT_LE(closed.rcItem.right, closed.rcButton.left);
    EXPECT_EQ(closed.stateButton, 0u);
    EXPECT_FALSE(win::IsWindowVisible(closed.hwndList));

    // In the drop-down-list style a click anywhere on the field opens the list.
    Click(combo, 30, 10);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(journal, std::vector<std::string> { "dropdown" });
    const win::HWND list = combo->ListHandle();
    EXPECT_TRUE(win::IsWindowVisible(list));
    win::RECT cr, lr;
    win::GetWindowRect(combo->Handle(), &cr);
    win::GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, cr.bottom);
    EXPECT_EQ(lr.left, cr.left);
    // Five rows plus 2 for the list's border. For example, rows 13 high give 5 * 13 + 2 = 67.
    EXPECT_EQ(lr.bottom - lr.top, 5 * combo->ItemHeight() + 2) << "DropDownCount rows";
    EXPECT_EQ(Info(combo).stateButton, win::STATE_SYSTEM_PRESSED);
    win::RECT dropped {};
    win::SendMessage(
        combo->Handle(), win::CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<win::LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom, lr.bottom);

    display->Click(ListRow(combo, 3));
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(win::IsWindowVisible(list));
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Text(), "item d");
    // Closeup is journaled before the change, so an OnCloseUp handler still sees the old index.
    EXPECT_EQ(journal, (std::vector<std::string> { "dropdown", "closeup", "change 3" }));

    // Hovering moves the list's highlight, but a click outside closes without a choice.
    journal.clear();
    Click(combo, 30, 10);
    display->MoveMouse(ListRow(combo, 1));
    Pump();
    // Hovering moves the list's own selection to row 1, but the outside click then closes without
    // copying that selection to ItemIndex.
    EXPECT_EQ(win::SendMessage(list, win::LB_GETCURSEL, 0, 0), 1);
    display->Click(At(form, 250, 150));
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(journal, (std::vector<std::string> { "dropdown", "closeup" }));

    // A press on the button opens, dragging onto a row and releasing there chooses it.
    journal.clear();
    // The press lands 8 pixels in from the right edge, on the button, and the drag reaches row 4
    // in 6 steps. Releasing there both chooses the row and closes the list.
    display->Drag(At(combo, combo->ClientWidth() - 8, 10), ListRow(combo, 4), 6);
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(journal, (std::vector<std::string> { "dropdown", "closeup", "change 4" }));

    // The open list's own scroll bar scrolls it and keeps it open; so does the wheel.
    Click(combo, 30, 10);
    ASSERT_TRUE(combo->DroppedDown());
    win::SCROLLBARINFO sbi;
    ASSERT_TRUE(win::GetScrollBarInfo(list, win::OBJID_VSCROLL, &sbi));
    const int top = static_cast<int>(win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0));
    // Three pixels above the scroll bar's bottom is the down arrow, which scrolls one row.
    display->Click({ (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - 3 });
    Pump();
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0), top + 1);
    // One notch down (-120) scrolls three rows, so the top goes from top + 1 to top + 4, and the
    // list stays open.
    display->Wheel(-120, ListRow(combo, 2));
    Pump();
    EXPECT_EQ(win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0), top + 4);
    EXPECT_TRUE(combo->DroppedDown());
    Key(win::VK_ESCAPE);
    // A drop-down width past every screen is held to the classic range.
    win::SendMessage(combo->Handle(), win::CB_SETDROPPEDWIDTH, 0x7FFFFFFF, 0);
    EXPECT_EQ(win::SendMessage(combo->Handle(), win::CB_GETDROPPEDWIDTH, 0, 0), 0x7FFF);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 4);
}

TEST_F(ComboBoxTest, KeysSelectOpenChooseAndCancel)
{
    TComboBox* combo = MakeCombo(csDropDownList, 6);
    combo->Items()->Strings(0);
    combo->SetFocus();
    Pump();
    // No row is chosen yet, so the first Down chooses row 0.
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    Key(win::VK_END);
    EXPECT_EQ(combo->ItemIndex(), 5);
    Key(win::VK_HOME);
    EXPECT_EQ(combo->ItemIndex(), 0);
    // The letter 'i' steps from row 0 to row 1, the next row starting with it. The rest of "item
    // c" then matches row 2 by prefix, which gives the final "change 1", "change 2" in the
    // journal.
    display->TypeText("item c");
    Pump();
    EXPECT_EQ(combo->ItemIndex(), 2) << "typing selects by prefix";
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(journal,
        (std::vector<std::string> {
            "change 0", "change 1", "change 2", "change 5", "change 0", "change 1", "change 2" }))
        << "the first letter steps to the next row that starts with it";

    journal.clear();
    // F4 opens the list. Down inside it changes ItemIndex at once, so "change 3" lands between
    // dropdown and closeup.
    Key(win::VK_F4);
    EXPECT_TRUE(combo->DroppedDown());
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 3) << "arrows in the open list choose at once";
    Key(win::VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 3);

    // Holding Alt through KeyDown makes the following Down and Up arrive as Alt+Down and Alt+Up.
    display->KeyDown(win::VK_MENU);
    Key(win::VK_DOWN);
    EXPECT_TRUE(combo->DroppedDown()) << "Alt+Down opens";
    Key(win::VK_UP);
    display->KeyUp(win::VK_MENU);
    Pump();
    EXPECT_FALSE(combo->DroppedDown()) << "Alt+Up closes";

    // Opening from code still journals dropdown, and Escape journals closeup.
    combo->SetDroppedDown(true);
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(journal,
        (std::vector<std::string> {
            "dropdown", "change 3", "closeup", "dropdown", "closeup", "dropdown", "closeup" }));

    // Losing the focus closes the list.
    TComboBox* other = MakeCombo(csDropDownList, 2);
    other->SetTop(150);
    combo->SetDroppedDown(true);
    other->SetFocus();
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
}

// The wheel comes to the focus wherever the pointer is. A closed combo box steps its choice only
// while it has the focus and the pointer is over it; otherwise its parent gets the wheel (and may
// scroll the page). An open list scrolls, wherever the pointer is, and chooses nothing.
TEST_F(ComboBoxTest, TheWheelStepsTheChoiceOnlyUnderThePointerOfTheFocusedField)
{
    // Where the wheel is turned: over the closed field, over a row of the open list, or over empty
    // form space.
    enum Pointer { kOverField, kOverList, kAway };
    struct Case {
        const char* what;
        TComboBoxStyle style;
        bool focused;
        bool dropped;
        Pointer pointer;
        // ItemIndex expected after one notch down, starting from row 2.
        int index; // after one notch down from row 2
        // Whether the form's OnMouseWheel should receive the notch.
        bool toForm;
    };
    const Case cases[] = {
        { "focused, over", csDropDownList, true, false, kOverField, 3, false },
        { "focused, away", csDropDownList, true, false, kAway, 2, true },
        { "no focus, over", csDropDownList, false, false, kOverField, 2, true },
        { "no focus, away", csDropDownList, false, false, kAway, 2, true },
        { "edit focused, over", csDropDown, true, false, kOverField, 3, false },
        { "edit focused, away", csDropDown, true, false, kAway, 2, true },
        { "open, over its list", csDropDownList, true, true, kOverList, 2, false },
        { "open, away", csDropDownList, true, true, kAway, 2, false },
    };
    int atForm = 0;
    // Counts arrivals at the form and marks them handled.
    form->OnMouseWheel = [&](rtl::TObject*, TShiftState, int, win::POINT, bool& handled) {
        ++atForm;
        handled = true;
    };
    for (const Case& c : cases) {
        TComboBox* combo = MakeCombo(c.style, 20);
        combo->SetDropDownCount(5);
        combo->SetItemIndex(2);
        if (c.focused) {
            combo->SetFocus();
        } else {
            // Focusing the form and then clearing the focus leaves no window focused, so no focus
            // can lie inside the combo.
            form->SetFocus();
            win::SetFocus(win::HWND());
        }
        if (c.dropped)
            combo->SetDroppedDown(true);
        Pump();
        const win::HWND focus = win::GetFocus();
        // In the csDropDown style the focus sits in the edit child, so a child of the combo also
        // counts as the combo having the focus.
        ASSERT_EQ(focus && (focus == combo->Handle() || win::IsChild(combo->Handle(), focus)), c.focused)
            << c.what;
        const win::HWND list = combo->ListHandle();
        const auto top = win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0);
        // Row 3 of the list is only a valid target when the list is open.
        const win::POINT at = c.pointer == kOverField ? At(combo, 30, 10)
            : c.pointer == kOverList                  ? ListRow(combo, 3)
                                                      : At(form, 150, 150);
        atForm = 0;
        journal.clear();
        display->Wheel(-win::WHEEL_DELTA, at);
        Pump();
        EXPECT_EQ(atForm, c.toForm ? 1 : 0) << c.what;
        EXPECT_EQ(combo->DroppedDown(), c.dropped) << c.what;
        if (c.dropped) {
            // The open list scrolls three rows per notch, the same as in the first test.
            EXPECT_EQ(win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0), top + 3) << c.what;
            // The open list's highlight follows the pointer; what counts is the choice it leaves.
            Key(win::VK_ESCAPE);
        }
        EXPECT_EQ(combo->ItemIndex(), c.index) << c.what;
        const auto changes = std::count_if(
            journal.begin(), journal.end(), [](const std::string& e) { return e.starts_with("change"); });
        // A moved choice must produce exactly one change entry, and an unmoved one none.
        EXPECT_EQ(changes, c.index != 2 ? 1 : 0) << c.what;
        // Each case frees its combo so the next case's combo, at the same bounds, is the only one
        // under the pointer.
        Free(combo);
        Pump();
    }
}

TEST_F(ComboBoxTest, OwnerDrawnRowsAndFieldAreMeasuredAndDrawnThroughTheControl)
{
    TComboBox* combo = Create<TComboBox>(form);
    combo->SetStyle(csOwnerDrawVariable);
    // In csOwnerDrawVariable, 18 is the field's height. Each row's height comes from
    // OnMeasureItem.
    combo->SetItemHeight(18);
    std::vector<int> measured;
    combo->OnMeasureItem = [&](TWinControl*, int index, int& height) {
        measured.push_back(index);
        // Rows 0, 1 and 2 measure 14, 16 and 18.
        height = 14 + 2 * index;
    };
    struct Drawn {
        int index;
        bool field;
        bool selected;
    };
    std::vector<Drawn> drawn;
    combo->OnDrawItem = [&](TWinControl* c, int index, win::RECT rect, TOwnerDrawState state) {
        EXPECT_EQ(c, combo);
        drawn.push_back({ index, state.Contains(odComboBoxEdit), state.Contains(odSelected) });
        combo->Canvas()->FillRect(rect);
    };
    combo->SetBounds(10, 10, 120, 24);
    combo->SetParent(form);
    for (const char* s : { "red", "green", "blue" })
        combo->Items()->Add(s);
    // Each Add measures its own row once, in insertion order.
    EXPECT_EQ(measured, (std::vector<int> { 0, 1, 2 }));
    // Row 2 reports its measured 18 (14 + 2 * 2). Index -1 asks for the field's height, also 18.
    EXPECT_EQ(win::SendMessage(combo->Handle(), win::CB_GETITEMHEIGHT, 2, 0), 18);
    EXPECT_EQ(win::SendMessage(combo->Handle(), win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1), 0), 18);
    // The window is the 18-pixel field plus 6 for its frame.
    EXPECT_EQ(combo->Height(), 18 + 6);

    combo->SetItemIndex(1);
    combo->SetFocus();
    drawn.clear();
    // The field is drawn last, with the chosen row 1, flagged as the combo's edit and as selected.
    Pixels(form->Handle());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().index, 1);
    EXPECT_TRUE(drawn.back().field);
    EXPECT_TRUE(drawn.back().selected);

    drawn.clear();
    combo->SetDroppedDown(true);
    win::UpdateWindow(combo->ListHandle());
    Pump();
    std::vector<int> rows;
    for (const Drawn& d : drawn)
        if (!d.field)
            rows.push_back(d.index);
    // Rows drawn inside the open list are told apart from the field by the odComboBoxEdit flag.
    EXPECT_EQ(rows, (std::vector<int> { 0, 1, 2 }));
    win::RECT lr;
    win::GetWindowRect(combo->ListHandle(), &lr);
    // The three measured rows (14 + 16 + 18) plus 2 for the border.
    EXPECT_EQ(lr.bottom - lr.top, 14 + 16 + 18 + 2) << "the list is as high as its measured rows";
}

// The modal loop carries the combo's own pop-up list: opened, chosen from and closed while a
// modal form runs.
TEST_F(ComboBoxTest, ComboInsideAModalFormIsDroppedAndChosenFrom)
{
    TForm* dialog = Create<TForm>(Application());
    dialog->SetBounds(60, 60, 240, 160);
    TComboBox* combo = MakeCombo(csDropDownList, 8, dialog);
    combo->SetBounds(20, 20, 120, 21);
    // This replaces MakeCombo's OnDropDown. It clicks the middle of row 5: the +1 skips the list's
    // top border, then five rows, then half a row.
    combo->OnDropDown = [&](rtl::TObject*) {
        journal.push_back("dropdown");
        // The list appears right under the combo box; row 5 is chosen there.
        win::RECT cr;
        win::GetWindowRect(combo->Handle(), &cr);
        const int row = combo->ItemHeight();
        display->Click({ cr.left + 20, cr.bottom + 1 + 5 * row + row / 2 });
    };
    combo->OnCloseUp = [&](rtl::TObject*) { journal.push_back("closeup"); };
    combo->OnChange = [&](rtl::TObject*) {
        journal.push_back("change " + std::to_string(combo->ItemIndex()));
        // Setting the modal result from the change handler ends the modal loop, so ShowModal
        // returns mrOk.
        dialog->SetModalResult(mrOk);
    };
    dialog->SetActiveControl(combo);
    // The F4 is posted rather than sent, so it is handled only once the modal loop runs its queue.
    dialog->OnShow
        = [&](rtl::TObject*) { win::PostMessage(combo->Handle(), win::WM_KEYDOWN, win::VK_F4, 1); };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(combo->ItemIndex(), 5);
    EXPECT_EQ(combo->Text(), "item f");
    EXPECT_EQ(journal, (std::vector<std::string> { "dropdown", "closeup", "change 5" }));
    EXPECT_FALSE(win::IsWindowVisible(combo->ListHandle()));
}

TEST_F(ComboBoxTest, EditStylesKeepTheirTextInAnEditChild)
{
    TComboBox* combo = MakeCombo(csDropDown, 4);
    const win::HWND edit = combo->EditHandle();
    ASSERT_TRUE(edit);
    EXPECT_EQ(win::GetClassNameOf(edit), "EDIT");
    EXPECT_EQ(Info(combo).hwndItem, edit);
    combo->SetText("free text");
    EXPECT_EQ(win::GetWindowTextOf(edit), "free text");
    // Text that matches no item leaves no row chosen.
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetFocus();
    Pump();
    EXPECT_EQ(win::GetFocus(), edit) << "the edit takes the focus of its combo box";
    journal.clear();
    Key(win::VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "item a");
    // Down fills the edit with the item's text, but only the selection change is journaled.
    EXPECT_EQ(journal, std::vector<std::string> { "change 0" }) << "filling the edit is no edit change";
    Key(win::VK_F4);
    EXPECT_TRUE(combo->DroppedDown()) << "F4 in the edit opens the list";
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());

    journal.clear();
    // Clearing the edit and typing two letters each count as a change. The index stays 0, giving
    // three "change 0" entries.
    win::SendMessage(edit, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(""));
    display->TypeText("xy");
    Pump();
    EXPECT_EQ(combo->Text(), "xy");
    EXPECT_EQ(journal, (std::vector<std::string> { "change 0", "change 0", "change 0" }))
        << "setting the edit's text and each typed letter are changes";

    // Simple style: the list is a child under the edit, always shown.
    TComboBox* simple = MakeCombo(csSimple, 3);
    simple->SetBounds(150, 10, 100, 90);
    Pump();
    const win::COMBOBOXINFO info = Info(simple);
    EXPECT_TRUE(win::IsWindowVisible(info.hwndList));
    EXPECT_EQ(win::GetParent(info.hwndList), simple->Handle());
    EXPECT_EQ(simple->Height(), 90);
}

// The edit field's keys are the combo box's own: its key events see them first and may drop
// them, and typing at the end completes the text from the items.
TEST_F(ComboBoxTest, TypingIntoTheFieldReachesTheKeyEventsAndCompletesFromTheItems)
{
    // The combo starts empty so that only these three items, two of which share "Ap", drive
    // completion.
    TComboBox* combo = MakeCombo(csDropDown, 0);
    for (const char* s : { "Apple", "Apricot", "Banana" })
        combo->Items()->Add(s);
    combo->OnSelect
        = [&](rtl::TObject*) { journal.push_back("select " + std::to_string(combo->ItemIndex())); };
    std::string pressed;
    // Every key is recorded. A '#' is dropped by zeroing it, so the edit never sees it.
    combo->OnKeyPress = [&](rtl::TObject*, char& key) {
        pressed += key;
        if (key == '#')
            key = 0;
    };
    std::vector<uint16_t> downs;
    combo->OnKeyDown = [&](rtl::TObject*, uint16_t& key, TShiftState) { downs.push_back(key); };
    combo->SetFocus();
    Pump();
    const win::HWND edit = combo->EditHandle();
    auto selection = [&] {
        win::DWORD s = 0, e = 0;
        win::SendMessage(
            edit, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&s), reinterpret_cast<win::LPARAM>(&e));
        return std::pair<int, int>(static_cast<int>(s), static_cast<int>(e));
    };

    journal.clear();
    // Typing 'a' completes to "Apple" and selects "pple" (1 to 5), which chooses row 0 and
    // journals "select 0".
    display->TypeText("a");
    Pump();
    EXPECT_EQ(combo->Text(), "Apple");
    EXPECT_EQ(selection(), std::make_pair(1, 5)) << "the completed part stays selected";
    EXPECT_EQ(combo->ItemIndex(), 0);
    // 'p' still fits Apple, so only the text changes ("change 0"). 'r' switches to Apricot,
    // journals "select 1" and selects "icot" (3 to 7).
    display->TypeText("pr");
    Pump();
    EXPECT_EQ(combo->Text(), "Apricot") << "each letter replaces the completion and completes again";
    EXPECT_EQ(selection(), std::make_pair(3, 7));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(journal, (std::vector<std::string> { "select 0", "change 0", "select 1" }))
        << "a letter that keeps the item changes only the text";
    EXPECT_EQ(pressed, "apr");
    EXPECT_FALSE(combo->DroppedDown());

    // Backspace takes the completion away and completes nothing; a letter that fits no item, or
    // one typed before the end, is typed as it is.
    Key(win::VK_BACK);
    EXPECT_EQ(combo->Text(), "Apr");
    display->TypeText("x");
    Pump();
    EXPECT_EQ(combo->Text(), "Aprx");
    // Home moves the caret to the start, so the following 'B' is not at the end and is not
    // completed.
    Key(win::VK_HOME);
    display->TypeText("B");
    Pump();
    EXPECT_EQ(combo->Text(), "BAprx");
    EXPECT_NE(std::find(downs.begin(), downs.end(), win::VK_HOME), downs.end())
        << "the combo box's OnKeyDown hears the field's keys";

    // A key its handler drops never reaches the field.
    display->TypeText("#");
    Pump();
    EXPECT_EQ(combo->Text(), "BAprx");

    // Without AutoComplete the letters are typed plainly.
    combo->SetAutoComplete(false);
    // With completion off, the text after clearing is exactly what was typed.
    win::SendMessage(edit, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(""));
    display->TypeText("ap");
    Pump();
    EXPECT_EQ(combo->Text(), "ap");

    // AutoDropDown opens the list at the first letter, in the drop-down-list style too.
    TComboBox* list = MakeCombo(csDropDownList, 3);
    list->SetTop(60);
    list->SetAutoDropDown(true);
    list->SetFocus();
    Pump();
    journal.clear();
    // The first letter opens the list. The rest of the prefix typing then chooses "item b" inside
    // it.
    display->TypeText("item b");
    Pump();
    EXPECT_TRUE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(journal.front(), "dropdown");
    Key(win::VK_RETURN);
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 1);
}

// Without any framework object: the class tells its parent window in the classic order, and the
// height it was created with bounds its list.
TEST_F(ComboBoxTest, StandardComboNotifiesItsParentInOrder)
{
    // The window procedure is a captureless lambda converted to a function pointer, so it reaches
    // the codes through a static rather than a capture.
    static std::vector<win::WORD> codes;
    codes.clear();
    win::WNDCLASS wc;
    wc.lpszClassName = "ComboParent";
    wc.lpfnWndProc = [](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == win::WM_COMMAND)
            codes.push_back(win::HIWORD(w));
        return win::DefWindowProc(h, m, w, l);
    };
    win::RegisterClass(&wc);
    RegisterStdClasses();
    const win::HWND parent = win::CreateWindowEx(0, "ComboParent", "", win::WS_POPUP | win::WS_VISIBLE, 300,
        200, 200, 200, win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    // A height of 300 is passed, but the window keeps only the field's height. The rest bounds how
    // tall the dropped list may grow.
    const win::HWND combo
        = win::CreateWindowEx(0, "COMBOBOX", "", win::WS_CHILD | win::WS_VISIBLE | win::CBS_DROPDOWNLIST, 10,
            10, 100, 300, parent, win::HMENU(7), win::HINSTANCE(), nullptr);
    ASSERT_TRUE(combo);
    auto send
        = [&](win::UINT m, win::WPARAM w = 0, win::LPARAM l = 0) { return win::SendMessage(combo, m, w, l); };
    for (const char* s : { "one", "two", "three" })
        send(win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(s));
    win::RECT wr;
    win::GetWindowRect(combo, &wr);
    EXPECT_LT(wr.bottom - wr.top, 30) << "the window keeps the field's height";
    win::COMBOBOXINFO info;
    ASSERT_TRUE(win::GetComboBoxInfo(combo, &info));

    send(win::CB_SHOWDROPDOWN, 1);
    EXPECT_TRUE(send(win::CB_GETDROPPEDSTATE));
    win::RECT lr;
    win::GetWindowRect(info.hwndList, &lr);
    const int row = static_cast<int>(send(win::CB_GETITEMHEIGHT, 0));
    // All three rows fit within the created height, so the list is three rows plus 2 for its
    // border.
    EXPECT_EQ(lr.bottom - lr.top, 3 * row + 2) << "three rows fit in the height it was created with";
    // Down inside the list selects row 0 (CBN_SELCHANGE). Closing from code then sends
    // CBN_SELENDCANCEL before CBN_CLOSEUP.
    win::SendMessage(info.hwndList, win::WM_KEYDOWN, win::VK_DOWN, 0);
    EXPECT_EQ(send(win::CB_GETCURSEL), 0);
    send(win::CB_SHOWDROPDOWN, 0);
    EXPECT_EQ(codes,
        (std::vector<win::WORD> {
            win::CBN_DROPDOWN, win::CBN_SELCHANGE, win::CBN_SELENDCANCEL, win::CBN_CLOSEUP }));

    codes.clear();
    send(win::CB_SHOWDROPDOWN, 1);
    // A y of twice the row height plus 2 falls just inside row 2. The release chooses it, giving
    // CBN_SELENDOK, then CBN_CLOSEUP, then CBN_SELCHANGE.
    win::SendMessage(info.hwndList, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(5, row * 2 + 2));
    win::SendMessage(info.hwndList, win::WM_LBUTTONUP, 0, win::PointToLParam(5, row * 2 + 2));
    EXPECT_FALSE(send(win::CB_GETDROPPEDSTATE));
    EXPECT_EQ(send(win::CB_GETCURSEL), 2);
    EXPECT_EQ(win::GetWindowTextOf(combo), "three");
    EXPECT_EQ(codes,
        (std::vector<win::WORD> {
            win::CBN_DROPDOWN, win::CBN_SELENDOK, win::CBN_CLOSEUP, win::CBN_SELCHANGE }));
    // Destroying the parent takes the combo and its pop-up list with it.
    win::DestroyWindow(parent);
    EXPECT_FALSE(win::IsWindow(info.hwndList)) << "the list goes with its combo box";
}

// Form resources give the properties in their published order: the index before the strings.
TEST_F(ComboBoxTest, ListsAndCombosStreamFromFormResources)
{
    // Registration lets the reader create the listed classes by name.
    RegisterListControls();
    TForm* f = Create<TForm>(Application());
    // The index appears before the strings, yet Kinds ends with row 1, "Combo". The list box's
    // Sorted comes after its strings and still sorts them to "Edit,File".
    ReadComponentResText(f,
        "object F: TForm\n"
        "  object Kinds: TComboBox\n"
        "    Left = 62\n"
        "    Top = 8\n"
        "    Width = 194\n"
        "    Height = 21\n"
        "    Style = csDropDownList\n"
        "    DropDownCount = 100\n"
        "    ItemHeight = 13\n"
        "    ItemIndex = 1\n"
        "    TabOrder = 0\n"
        "    Items.Strings = (\n"
        "      'Button'\n"
        "      'Combo')\n"
        "  end\n"
        "  object Categories: TListBox\n"
        "    Width = 135\n"
        "    Height = 147\n"
        "    ItemHeight = 13\n"
        "    Items.Strings = (\n"
        "      'File'\n"
        "      'Edit')\n"
        "    Sorted = True\n"
        "    Style = lbOwnerDrawFixed\n"
        "    TabOrder = 1\n"
        "  end\n"
        "  object Bars: TCheckListBox\n"
        "    Items.Strings = (\n"
        "      'Standard')\n"
        "  end\n"
        "end\n");
    auto* kinds = dynamic_cast<TComboBox*>(f->FindComponent("Kinds"));
    auto* categories = dynamic_cast<TListBox*>(f->FindComponent("Categories"));
    auto* bars = dynamic_cast<TCheckListBox*>(f->FindComponent("Bars"));
    ASSERT_TRUE(kinds && categories && bars);
    EXPECT_EQ(kinds->Style(), csDropDownList);
    EXPECT_EQ(kinds->DropDownCount(), 100);
    EXPECT_EQ(kinds->ItemIndex(), 1);
    EXPECT_EQ(kinds->Text(), "Combo");
    EXPECT_EQ(categories->Items()->CommaText(), "Edit,File");
    EXPECT_EQ(categories->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(categories->ItemHeight(), 13);
    EXPECT_EQ(bars->Count(), 1);
    EXPECT_FALSE(bars->Checked(0));
}

TEST_F(ComboBoxTest, AFilterComboListsTheDescriptionsAndMasksTheChosenOne)
{
    RegisterListControls();
    auto* filters = Create<TFilterComboBox>(form);
    // Before any filter is set, the combo holds a single "All files (*.*)" entry with the mask
    // *.*.
    EXPECT_EQ(filters->Style(), csDropDownList);
    EXPECT_EQ(filters->Items()->CommaText(), "\"All files (*.*)\"");
    EXPECT_EQ(filters->Mask(), "*.*");
    // Entries alternate description and mask. Spaces after ';' are dropped, giving "*.csv;*.txt",
    // and the trailing "Anything" without a mask stands for "*".
    filters->SetFilter("Settings (*.ruv)|*.ruv|Tables|*.csv; *.txt|Anything");
    filters->SetParent(form);
    filters->SetBounds(10, 10, 150, 21);
    std::vector<std::string> masks;
    filters->OnChange = [&](rtl::TObject*) { masks.push_back(filters->Mask()); };
    Pump();
    EXPECT_EQ(filters->Items()->Count(), 3);
    // Setting the filter chooses the first entry.
    EXPECT_EQ(filters->Text(), "Settings (*.ruv)");
    EXPECT_EQ(filters->Mask(), "*.ruv");
    filters->SetFocus();
    Pump();
    Key(win::VK_DOWN);
    Key(win::VK_DOWN);
    EXPECT_EQ(masks, (std::vector<std::string> { "*.csv;*.txt", "*" })) << "a description alone stands for *";
    // An empty filter leaves no entries, and the mask falls back to *.*.
    filters->SetFilter("");
    EXPECT_EQ(filters->Items()->Count(), 0);
    EXPECT_EQ(filters->Mask(), "*.*");

    TForm* f = Create<TForm>(Application());
    ReadComponentResText(f,
        "object F: TForm\n"
        "  object Types: TFilterComboBox\n"
        "    Filter = 'Pictures|*.bmp|Icons|*.ico'\n"
        "  end\n"
        "end\n");
    auto* types = dynamic_cast<TFilterComboBox*>(f->FindComponent("Types"));
    ASSERT_TRUE(types);
    EXPECT_EQ(types->Items()->CommaText(), "Pictures,Icons");
    EXPECT_EQ(types->Mask(), "*.bmp");
}

TEST_F(ComboBoxTest, GetComboBoxInfoIsLateBoundFromUser32)
{
    RegisterStdClasses();
    // The function is found by name in User32.dll rather than called directly.
    const win::HMODULE user32 = win::LoadLibrary("User32.dll");
    ASSERT_TRUE(user32);
    using Fn = win::BOOL (*)(win::HWND, win::COMBOBOXINFO*);
    const Fn fn = win::GetProcAs<Fn>(user32, "GetComboBoxInfo");
    ASSERT_NE(fn, nullptr);
    TComboBox* combo = MakeCombo(csDropDownList, 1);
    win::COMBOBOXINFO info;
    EXPECT_TRUE(fn(combo->Handle(), &info));
    info = {};
    // A cbSize of 52 is accepted and 40 is refused. A window that is not a combo box is refused
    // too.
    info.cbSize = 52;
    EXPECT_TRUE(fn(combo->Handle(), &info)) << "the classic record size";
    EXPECT_EQ(info.hwndCombo, combo->Handle());
    info.cbSize = 40;
    EXPECT_FALSE(fn(combo->Handle(), &info)) << "a record of another size is refused";
    win::COMBOBOXINFO other;
    EXPECT_FALSE(fn(form->Handle(), &other)) << "not a combo box";
    win::FreeLibrary(user32);
}

TEST_F(ComboBoxTest, ClosedDroppedAndDisabledLookClassic)
{
    TComboBox* closed = MakeCombo(csDropDownList, 4);
    closed->SetItemIndex(1);
    TComboBox* dropped = MakeCombo(csDropDownList, 4);
    dropped->SetTop(40);
    dropped->SetItemIndex(2);
    TComboBox* disabled = MakeCombo(csDropDownList, 4);
    disabled->SetTop(130);
    disabled->SetItemIndex(0);
    disabled->SetEnabled(false);
    closed->SetFocus();
    dropped->SetDroppedDown(true);
    Pump();
    win::UpdateWindow(dropped->ListHandle());
    Pixels(form->Handle());
    auto screen = display->Snapshot();
    const win::POINT origin = form->ClientToScreen({ 0, 0 });
    // 140 by 160 covers the combos at tops 10, 40 and 130 and the list dropped below the second
    // one.
    gdi::Surface cut(140, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 140; ++x)
            cut.At(x, y) = screen->At(origin.x + x, origin.y + y);
    EXPECT_GOLDEN(cut, "vcl/combo-states");
}

// A drop-down combo box whose window is made while it is disabled greys its edit as well, like
// one disabled later.
TEST_F(ComboBoxTest, ComboMadeDisabledGreysItsEdit)
{
    // early disables the combo before SetParent creates its window; otherwise it is disabled only
    // afterwards. The two runs sit at different lefts so they do not overlap.
    for (const bool early : { true, false }) {
        TComboBox* combo = Create<TComboBox>(form);
        combo->SetStyle(csDropDown);
        combo->SetBounds(early ? 10 : 150, 10, 120, 21);
        if (early)
            combo->SetEnabled(false);
        combo->SetParent(form);
        combo->SetText("WWWW");
        combo->SetEnabled(false);
        Pump();
        const win::COMBOBOXINFO info = Info(combo);
        EXPECT_FALSE(win::IsWindowEnabled(info.hwndItem)) << early;
        EXPECT_FALSE(win::IsWindowEnabled(info.hwndList)) << early;
        // The edit's text is grey: nothing in it as dark as enabled text.
        const auto pixels = Pixels(form->Handle());
        win::RECT window;
        win::GetWindowRect(form->Handle(), &window);
        const win::POINT at = combo->ClientToScreen({ info.rcItem.left, info.rcItem.top });
        int dark = 0, greyish = 0;
        for (int y = 0; y < info.rcItem.bottom - info.rcItem.top; ++y)
            for (int x = 0; x < info.rcItem.right - info.rcItem.left; ++x) {
                // Pixels are relative to the form's window rectangle, so the field's screen point
                // is offset by the window's top-left corner.
                const uint32_t c = pixels->At(at.x - window.left + x, at.y - window.top + y);
                // The green channel stands in for brightness: below 0x50 counts as dark, and from
                // 0x50 up to 0xB0 as grey.
                const int g = (c >> 8) & 0xFF;
                dark += g < 0x50;
                greyish += g >= 0x50 && g < 0xB0;
            }
        EXPECT_EQ(dark, 0) << early;
        EXPECT_GT(greyish, 10) << early;
    }
}

TEST_F(ComboBoxTest, EditStylesLookClassic)
{
    // The focus rests outside the picture, so that no caret blinks in it.
    TComboBox* focus = MakeCombo(csDropDownList, 1);
    focus->SetLeft(200);
    TComboBox* typed = MakeCombo(csDropDown, 3);
    typed->SetText("free text");
    TComboBox* chosen = MakeCombo(csDropDown, 3);
    chosen->SetTop(40);
    chosen->SetItemIndex(1);
    TComboBox* disabled = MakeCombo(csDropDown, 3);
    disabled->SetTop(70);
    disabled->SetItemIndex(0);
    disabled->SetEnabled(false);
    TComboBox* simple = MakeCombo(csSimple, 4);
    simple->SetBounds(10, 100, 120, 80);
    simple->SetItemIndex(2);
    focus->SetFocus();
    Pump();
    Pixels(form->Handle());
    auto screen = display->Snapshot();
    const win::POINT origin = form->ClientToScreen({ 0, 0 });
    // 140 by 190 reaches down past the simple combo, which ends at 100 + 80.
    gdi::Surface cut(140, 190);
    for (int y = 0; y < cut.Height(); ++y)
        for (int x = 0; x < cut.Width(); ++x)
            cut.At(x, y) = screen->At(origin.x + x, origin.y + y);
    EXPECT_GOLDEN(cut, "vcl/combo-edit-styles");
}

} // namespace
