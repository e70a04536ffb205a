// A popup menu with an edit and a combo entry, driven with queued mouse and key input under the
// headless display: typing into the fields, Return and Escape, the combo's list opened by F4,
// Alt+Down and the arrow, stepping with Up, Down and the wheel, choosing a row, and a handler that
// frees the item while its field has the focus.

#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarDropDownListBox.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarWinControl.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "tests/bars/PopupMenuFixture.h"
#include "tests/support/golden/Golden.h"

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace bars::testing {
namespace {

// Adds an edit and a combo after the three links the base fixture's menu already holds, so the
// code reaches them as links and entries 3 and 4, and puts a plain edit on the form that has the
// focus before any menu opens.
class EditComboMenuTest : public PopupMenuFixture {
protected:
    void SetUp() override
    {
        PopupMenuFixture::SetUp();
        // The tests run in the Flat look unless one sets another, as the picture test does for
        // each look it shows.
        manager_->SetStyle(bmsFlat);
        edit_ = vcl::Create<TdxBarEdit>(form_);
        edit_->SetCaption("&Name");
        edit_->SetText("old");
        // Counts stores, not keystrokes: the tests expect one call after Return and none after
        // Escape.
        edit_->OnChange = [this](rtl::TObject*) { ++editChanges_; };
        menu_->ItemLinks()->Add()->SetItem(edit_);
        combo_ = vcl::Create<TdxBarCombo>(form_);
        combo_->SetCaption("&Port");
        for (const char* s : { "COM1", "COM2", "USB" })
            combo_->Items()->Add(s);
        // Starts the combo on "COM1", the first string, which the stepping and typing tests count
        // from.
        combo_->SetItemIndex(0);
        combo_->OnChange = [this](rtl::TObject*) { ++comboChanges_; };
        menu_->ItemLinks()->Add()->SetItem(combo_);
        field_ = vcl::Create<vcl::TEdit>(form_);
        field_->SetParent(form_);
        // Focused before the menu pops up, so a test can check that closing the menu gives the
        // focus back to this field.
        field_->SetFocus();
    }

    // Runs the steps one after the other, each once the input the one before queued has been
    // handled; a menu still open at the end is closed with a quit request. The menu's loop may
    // end before the timer that would take the next step (or the quit request) is due: that
    // timer is stopped here, so that it cannot fire inside a later menu and drive it instead.
    void Steps(std::vector<std::function<void()>> steps)
    {
        steps_ = std::move(steps);
        next_ = 0;
        // The first step runs from this hook; it is set before Popup so it is in place when the
        // menu shows.
        onShown_ = [this] { RunNext(); };
        // Returns only when the menu's loop ends, whether by the last step, by a quit request or
        // by the menu closing early.
        menu_->Popup(40, 40);
        // std::exchange reads each id and zeroes the field in one go; an id of zero means no timer
        // is running and is skipped.
        for (win::UINT_PTR* timer : { &stepTimer_, &backstopTimer_ })
            if (const win::UINT_PTR id = std::exchange(*timer, 0))
                win::KillTimer(win::HWND(), id);
        Drain();
        // next_ counts steps started, so it falls short of the list's size exactly when the loop
        // ended with steps left.
        EXPECT_EQ(next_, steps_.size()) << "the menu closed before every step had run";
    }
    void RunNext()
    {
        // Past the last step, the backstop timer is started instead; its id is kept so Steps can
        // stop it if the loop has already ended.
        if (next_ >= steps_.size()) {
            backstopTimer_ = Backstop();
            return;
        }
        // next_ moves on before the step runs, so a step that ends the menu's loop still counts as
        // run in the check in Steps.
        const size_t index = next_++;
        steps_[index]();
        // A thread timer with zero elapse: WM_TIMER is only made when no other message is waiting,
        // so the input the step just queued is handled before the next step. The callback captures
        // nothing so it can serve as a TIMERPROC, and it reaches the fixture through current_.
        stepTimer_ = win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            // Killed at once so the timer fires a single time per step.
            win::KillTimer(win::HWND(), id);
            // current_ is null after TearDown, so a timer firing late does nothing.
            if (current_) {
                // Cleared before RunNext, which stores the id of the timer for the step after.
                current_->stepTimer_ = 0;
                current_->RunNext();
            }
        });
    }
    static void Type(const std::string& text)
    {
        for (char c : text) {
            // Lowercase letters become their uppercase virtual-key codes, and anything else is
            // used as it is: for "us" the codes are 'U' and 'S'. The character itself is passed as
            // well, so the field gets 'u' and 's' and not capitals.
            const int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            win::InputKeyWithChar(vk, true, static_cast<unsigned char>(c));
            win::InputKeyWithChar(vk, false, static_cast<unsigned char>(c));
        }
    }
    // Holds the modifier across a full press and release of the key, as for Alt+Down.
    static void Chord(int modifier, int vk)
    {
        win::InputKey(modifier, true);
        Key(vk);
        win::InputKey(modifier, false);
    }
    // The control lives only while the menu window shows; the cast gives null if the link has no
    // control or one of another kind, so tests assert it before use.
    TdxBarEditControl* EditControl() const
    {
        return dynamic_cast<TdxBarEditControl*>(menu_->ItemLinks()->Items(3)->Control());
    }
    TdxBarComboControl* ComboControl() const
    {
        return dynamic_cast<TdxBarComboControl*>(menu_->ItemLinks()->Items(4)->Control());
    }
    // The arrow's rectangle is in the sub-menu window's client coordinates; its centre is taken to
    // the screen for a click. Without a combo control, the empty rectangle gives that window's
    // client origin.
    win::POINT ArrowOfCombo() const
    {
        TdxBarComboControl* c = ComboControl();
        const win::RECT a = c ? c->ArrowRect() : win::RECT {};
        win::POINT p { (a.left + a.right) / 2, (a.top + a.bottom) / 2 };
        win::ClientToScreen(menu_->SubMenuControl()->Handle(), &p);
        return p;
    }
    // The list's window exists only while the list is open, and it must also be visible to count
    // as shown.
    bool ListShown() const
    {
        const win::HWND list = combo_->GetDropDownWindow();
        return list && win::IsWindowVisible(list);
    }

    void TearDown() override
    {
        // Cleared before the fixture goes, so a timer that fires afterwards cannot reach it.
        current_ = nullptr;
        PopupMenuFixture::TearDown();
    }

    TdxBarEdit* edit_ = nullptr;
    TdxBarCombo* combo_ = nullptr;
    vcl::TEdit* field_ = nullptr;
    // Number of OnChange calls from the edit and the combo respectively.
    int editChanges_ = 0;
    int comboChanges_ = 0;
    std::vector<std::function<void()>> steps_;
    // Index of the next step to start; it equals the size of steps_ once every step has run.
    size_t next_ = 0;
    // Ids of the running step and backstop timers, zero when none is running.
    win::UINT_PTR stepTimer_ = 0;
    win::UINT_PTR backstopTimer_ = 0;
    // The timer callback cannot capture, so it finds the running fixture here; the constructor
    // sets it and TearDown clears it.
    static inline EditComboMenuTest* current_ = nullptr;

public:
    EditComboMenuTest() { current_ = this; }
};

TEST_F(EditComboMenuTest, TypingAndReturnStoreTheTextCountAUseAndGiveTheFocusBack)
{
    // With recent items in use, Return on the entry counts a use, which the test reads from the
    // link.
    menu_->SetUseRecentItems(true);
    bool focusedWhileTyping = false;
    // Read before the menu opens, so the check is relative to whatever count the link had.
    const int usesBefore = menu_->ItemLinks()->Items(3)->UseCount();
    Steps({
        [&] { Click(Entry(3)); },
        [&] {
            ASSERT_TRUE(EditControl());
            EXPECT_TRUE(EditControl()->Focused());
            EXPECT_EQ(win::GetFocus(), EditControl()->Handle());
            Type("new");
        },
        [&] {
            // Recorded inside a step because after Return the control is gone with the closed
            // menu.
            focusedWhileTyping = EditControl() && EditControl()->Focused();
            EXPECT_EQ(EditControl()->GetText(), "new") << "the click selected the old text, typing replaced it";
            EXPECT_EQ(edit_->Text(), "old") << "nothing is stored before Return";
            EXPECT_EQ(edit_->GetCurText(), "new");
            Key(win::VK_RETURN);
        },
    });
    EXPECT_TRUE(focusedWhileTyping);
    EXPECT_EQ(edit_->Text(), "new");
    EXPECT_EQ(editChanges_, 1);
    EXPECT_EQ(menu_->ItemLinks()->Items(3)->UseCount(), usesBefore + 1) << "Return counts a use of the entry";
    EXPECT_FALSE(menu_->SubMenuControl()) << "Return closes the menu";
    EXPECT_EQ(win::GetFocus(), field_->Handle()) << "the focus went back to the window that had it";
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(EditComboMenuTest, EscapeWithAlwaysSaveTextKeepsTheOldTextAndTheEntrySelected)
{
    // Even with AlwaysSaveText, Escape keeps the old text: edit_'s text stays "old" and OnChange
    // is never called.
    manager_->SetAlwaysSaveText(true);
    Steps({
        [&] { Click(Entry(3)); },
        [&] { Type("zz"); },
        [&] {
            // Escape still held when the field lets the focus go.
            win::InputKey(win::VK_ESCAPE, true);
        },
        [&] {
            EXPECT_EQ(edit_->Text(), "old");
            ASSERT_TRUE(menu_->SubMenuControl()) << "the first Escape only leaves the field";
            EXPECT_FALSE(EditControl()->Focused());
            EXPECT_EQ(menu_->SubMenuControl()->SelectedControl(), EditControl());
            // The held Escape is released first; the full press after it closes the menu.
            win::InputKey(win::VK_ESCAPE, false);
            Key(win::VK_ESCAPE);
        },
    });
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_EQ(edit_->Text(), "old");
    EXPECT_EQ(editChanges_, 0);
}

TEST_F(EditComboMenuTest, TabAwayWithAlwaysSaveTextStoresWhatWasTyped)
{
    // AlwaysSaveText makes leaving the field by Tab store the typed text.
    manager_->SetAlwaysSaveText(true);
    Steps({
        [&] { Click(Entry(3)); },
        [&] { Type("tab"); },
        [&] { Key(win::VK_TAB); },
        [&] {
            EXPECT_EQ(edit_->Text(), "tab");
            ASSERT_TRUE(ComboControl());
            EXPECT_TRUE(ComboControl()->Focused()) << "Tab onto the combo starts editing it";
            // The first Escape leaves the combo's field; the second closes the menu.
            Key(win::VK_ESCAPE);
            Key(win::VK_ESCAPE);
        },
    });
    EXPECT_FALSE(menu_->SubMenuControl());
}

TEST_F(EditComboMenuTest, ALongTextSurvivesWhole)
{
    // 299 characters, so the field must carry a long text whole, and the stored result has 300.
    edit_->SetText(std::string(299, 'x'));
    Steps({
        [&] { Click(Entry(3)); },
        [&] {
            EXPECT_EQ(EditControl()->GetText().size(), 299u);
            // The click selected the whole text, so End puts the caret after it and "y" is added
            // rather than replacing it.
            Key(win::VK_END);
            Type("y");
        },
        [&] { Key(win::VK_RETURN); },
    });
    EXPECT_EQ(edit_->Text(), std::string(299, 'x') + "y");
}

// From "COM1", index 0: Down gives "COM2", a wheel notch down gives "USB", Down on the last string
// stays at "USB", a notch up gives "COM2", Up gives "COM1", and Down gives "COM2" again before
// Return stores index 1. Only Return calls OnChange, once.
TEST_F(EditComboMenuTest, UpDownAndTheWheelStepThroughTheStringsAndReturnChooses)
{
    std::vector<std::string> seen;
    Steps({
        [&] { Click(Entry(4)); },
        [&] {
            ASSERT_TRUE(ComboControl());
            EXPECT_TRUE(ComboControl()->Focused());
            EXPECT_EQ(ComboControl()->GetText(), "COM1");
            Key(win::VK_DOWN);
        },
        [&] {
            seen.push_back(ComboControl()->GetText());
            EXPECT_EQ(combo_->ItemIndex(), 0) << "stepping selects nothing in the item";
            // A negative delta turns the wheel towards the user, one step down the strings.
            win::InputMouseWheel(-120, Entry(4));
        },
        [&] {
            seen.push_back(ComboControl()->GetText());
            Key(win::VK_DOWN); // already on the last string
        },
        [&] {
            seen.push_back(ComboControl()->GetText());
            win::InputMouseWheel(120, Entry(4));
        },
        [&] {
            seen.push_back(ComboControl()->GetText());
            Key(win::VK_UP);
        },
        [&] {
            seen.push_back(ComboControl()->GetText());
            Key(win::VK_DOWN);
        },
        [&] { Key(win::VK_RETURN); },
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "COM2", "USB", "USB", "COM2", "COM1" }));
    EXPECT_EQ(combo_->ItemIndex(), 1);
    EXPECT_EQ(combo_->Text(), "COM2");
    EXPECT_EQ(comboChanges_, 1);
    EXPECT_FALSE(menu_->SubMenuControl());
}

TEST_F(EditComboMenuTest, F4AltDownAndTheArrowOpenTheListAndARowIsChosenWithTheMouse)
{
    // One entry per look at the list: F4 opens, F4 closes, Alt+Down opens, Alt+Up closes, the
    // arrow opens, giving true, false, true, false, true.
    std::vector<bool> open;
    std::string textAfterListKey;
    Steps({
        [&] { Click(Entry(4)); },
        [&] { Key(win::VK_F4); },
        [&] {
            open.push_back(ListShown());
            EXPECT_TRUE(ComboControl()->DroppedDown());
            EXPECT_EQ(win::GetFocus(), ComboControl()->Handle()) << "the open list takes no focus";
            Key(win::VK_DOWN); // goes to the list, which shows its row in the field
        },
        [&] {
            textAfterListKey = ComboControl()->GetText();
            Key(win::VK_F4);
        },
        [&] {
            open.push_back(ListShown());
            Chord(win::VK_MENU, win::VK_DOWN);
        },
        [&] {
            open.push_back(ListShown());
            Chord(win::VK_MENU, win::VK_UP);
        },
        [&] {
            open.push_back(ListShown());
            Click(ArrowOfCombo());
        },
        [&] {
            open.push_back(ListShown());
            ASSERT_TRUE(ListShown());
            // The third row of the open list.
            TdxBarDropDownListBox* list = combo_->ListBox();
            // The row's rectangle is in the list's client coordinates and is taken to the screen
            // through the list's own window.
            const win::RECT row = list->ItemRect(2);
            win::POINT p { (row.left + row.right) / 2, (row.top + row.bottom) / 2 };
            win::ClientToScreen(list->WindowHandle(), &p);
            // The mouse is moved onto the row before the click, so the list sees the pointer over
            // the row as well as the press.
            win::InputMouseMove(p);
            Click(p);
        },
    });
    EXPECT_EQ(open, (std::vector<bool> { true, false, true, false, true }));
    EXPECT_EQ(textAfterListKey, "COM2");
    // The third row, index 2, is "USB".
    EXPECT_EQ(combo_->ItemIndex(), 2);
    EXPECT_EQ(combo_->Text(), "USB");
    EXPECT_FALSE(menu_->SubMenuControl()) << "choosing a row closes the menus";
    EXPECT_FALSE(combo_->GetDropDownWindow()) << "the list's window lives only while it is open";
}

TEST_F(EditComboMenuTest, TheListDrawsWithACopyOfTheManagersFontEveryTime)
{
    // The list's window is made anew at each opening; the font it shows is its own.
    auto alive = [](win::HFONT font) {
        // GetObject fills a whole LOGFONT only for a live font handle, so a font freed with the
        // list's window would read as not alive.
        win::LOGFONT lf;
        return font && win::GetObject(font, sizeof lf, &lf) == static_cast<int>(sizeof lf);
    };
    const std::string face = manager_->Font()->Name();
    std::vector<bool> ownFont, managerFontAlive;
    std::vector<std::string> listFace;
    auto look = [&] {
        ASSERT_TRUE(ListShown());
        const win::HFONT listFont = combo_->ListBox()->Font()->Handle();
        // A handle other than the manager's means the list draws with its own copy of the font.
        ownFont.push_back(listFont != manager_->Font()->Handle());
        listFace.push_back(combo_->ListBox()->Font()->Name());
        // Checked while the list is open, after the earlier list and its font are gone, so a list
        // freeing the manager's font would show here.
        managerFontAlive.push_back(alive(manager_->Font()->Handle()));
    };
    Steps({
        [&] { Click(Entry(4)); },
        [&] { Key(win::VK_F4); },
        [&] {
            look();
            Key(win::VK_F4);
        },
        [&] { Key(win::VK_F4); },
        [&] {
            look();
            Key(win::VK_F4);
        },
        [&] { Key(win::VK_RETURN); },
    });
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_EQ(ownFont, (std::vector<bool> { true, true }));
    EXPECT_EQ(listFace, (std::vector<std::string> { face, face }));
    EXPECT_EQ(managerFontAlive, (std::vector<bool> { true, true }));
    EXPECT_TRUE(alive(manager_->Font()->Handle())) << "the menus closed, the bars' font stays";
}

TEST_F(EditComboMenuTest, TypingInTheComboFindsTheNearestStringWithoutChoosingIt)
{
    Steps({
        [&] { Click(Entry(4)); },
        [&] { Type("us"); },
        [&] {
            // "us" leads to "USB", index 2, in the field's own index while the item still holds
            // index 0.
            EXPECT_EQ(ComboControl()->LocalItemIndex(), 2) << "the nearest string";
            EXPECT_EQ(combo_->ItemIndex(), 0);
            Type("b");
        },
        [&] { Key(win::VK_RETURN); },
    });
    // Return stores "usb" as typed; the item index becomes 2 because the match ignores case.
    EXPECT_EQ(combo_->Text(), "usb") << "Return stores the text as typed";
    EXPECT_EQ(combo_->ItemIndex(), 2) << "the text matches a string ignoring case";
}

TEST_F(EditComboMenuTest, AHandlerThatFreesTheItemWhileItsFieldHasTheFocus)
{
    // Frees the item from inside its own key handler; FreeAndNil also nulls edit_, which the next
    // step reads.
    edit_->OnKeyPress = [this](rtl::TObject*, char& key) {
        if (key == 'q')
            vcl::FreeAndNil(edit_);
    };
    bool gone = false;
    Steps({
        [&] { Click(Entry(3)); },
        [&] { Type("aq"); },
        [&] {
            gone = edit_ == nullptr;
            ASSERT_TRUE(menu_->SubMenuControl()) << "the menu stays, without the entry";
            // Five links before, four after: the freed item's link left the menu.
            EXPECT_EQ(menu_->ItemLinks()->Count(), 4);
            Key(win::VK_ESCAPE);
        },
    });
    EXPECT_TRUE(gone);
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_EQ(win::GetFocus(), field_->Handle());
}

TEST_F(EditComboMenuTest, AMenuLeftOpenWithItsFieldFocusedWhenTheApplicationEnds)
{
    // A quit request ends the menu's loop and leaves the menu open; ending the application then
    // frees the menu while its field has the focus and its window a selected entry.
    Steps({
        [&] { Click(Entry(3)); },
        [&] {
            ASSERT_TRUE(EditControl() && EditControl()->Focused());
            // Ends the menu's loop with the menu still open; RunNext's next timer, if any, is
            // stopped by Steps.
            win::PostQuitMessage(0);
        },
    });
    ASSERT_TRUE(menu_->SubMenuControl()) << "the quit request left the menu open";
    // Frees the form and what it owns, the menu among them, while the field is focused.
    vcl::DoneApplication();
    EXPECT_FALSE(ActiveBarControl()) << "the menu went with the form that owned it";
}

// The part of the screen that shows the menu and, when it is open, the combo's list.
std::unique_ptr<gdi::Surface> MenuPicture(const win::headless::HeadlessDisplay& display, win::HWND menu, win::HWND list)
{
    // The menu window's screen rectangle, grown to take in the list when it shows.
    win::RECT r {};
    win::GetWindowRect(menu, &r);
    if (list && win::IsWindowVisible(list)) {
        win::RECT l {};
        win::GetWindowRect(list, &l);
        win::UnionRect(&r, &r, &l);
    }
    // A margin of six pixels on each side, then clipped to the snapshot: a menu at 40,40 starts at
    // 34,34, while a list reaching past the right edge is cut at the screen's width.
    win::InflateRect(&r, 6, 6);
    const auto screen = display.Snapshot();
    r.left = std::max<int>(r.left, 0);
    r.top = std::max<int>(r.top, 0);
    r.right = std::min<int>(r.right, screen->Width());
    r.bottom = std::min<int>(r.bottom, screen->Height());
    // The copy takes the clipped size, so every pixel read lies inside the snapshot.
    auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out->Height(); ++y)
        for (int x = 0; x < out->Width(); ++x)
            out->At(x, y) = screen->At(r.left + x, r.top + y);
    return out;
}

TEST_F(EditComboMenuTest, PicturesUnfocusedFocusedAndDroppedDown)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* name;
    };
    // Both looks run in one test, each with a fresh Steps run; SCOPED_TRACE names the look in any
    // failure.
    for (const Look look : { Look { bmsStandard, "standard" }, Look { bmsFlat, "flat" } }) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        auto picture = [&](const char* state) {
            TdxBarSubMenuControl* window = menu_->SubMenuControl();
            ASSERT_TRUE(window);
            // Pending paints are done before the snapshot so the picture shows the state just
            // reached.
            window->Update();
            if (const win::HWND list = combo_->GetDropDownWindow())
                win::UpdateWindow(list);
            auto shot = MenuPicture(*display_, window->Handle(), combo_->GetDropDownWindow());
            // For example "bars/flat-edit-combo-focused".
            EXPECT_GOLDEN(*shot, std::string("bars/") + look.name + "-edit-combo-" + state);
        };
        Steps({
            [&] { win::InputMouseMove(Entry(1)); },
            [&] {
                picture("unfocused");
                Click(Entry(3));
            },
            [&] { Type("typed"); },
            [&] {
                picture("focused");
                Click(Entry(4));
            },
            [&] { Key(win::VK_F4); },
            [&] {
                picture("dropped-down");
                // The first Escape leaves the combo's field and closes the list; the second closes
                // the menu.
                Key(win::VK_ESCAPE);
            },
            [&] {
                EXPECT_FALSE(ComboControl()->Focused()) << "Escape leaves the field and closes the list";
                EXPECT_FALSE(combo_->GetDropDownWindow());
                Key(win::VK_ESCAPE);
            },
        });
        // Each look's menu is closed before the next look opens a new one.
        EXPECT_FALSE(menu_->SubMenuControl());
    }
}

} // namespace
} // namespace bars::testing
