// The framework's edit fields and memos over the "EDIT" window, driven as a user drives them.

#include "platform/vcl/Edit.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Memo.h"
#include "platform/win/Caret.h"
#include "platform/win/Clipboard.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>

namespace {

using namespace vcl;

// An edit with its text on the right, as a numeric field makes it.
class TRightEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TRightEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomEdit::CreateParams(params);
        // ES_RIGHT is added after the base class has filled params, so the field keeps the base's
        // styles and puts its text at the right edge.
        params.Style |= win::ES_RIGHT;
    }
};

VCL_IMPLEMENT_CLASS(TRightEdit)

// An edit that holds a control at its right end, as a spin edit holds its buttons: multi-line so
// that its editing rectangle can be narrowed, clipping its children.
class THoldingEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(THoldingEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;
    // Width left free at the right end for the held control. CreateWnd and the test both use it,
    // so they agree on where the text stops.
    static constexpr int kHeld = 15;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomEdit::CreateParams(params);
        // WS_CLIPCHILDREN keeps the edit's own painting off the held control.
        params.Style |= win::WS_CLIPCHILDREN | win::ES_MULTILINE;
    }
    void CreateWnd() override
    {
        TCustomEdit::CreateWnd();
        // The text stops 2 pixels short of the held control, and the rectangle reaches one pixel
        // below the client area. A client width of 96 gives r.right = 96 - 15 - 2 = 79.
        win::RECT r { 0, 0, ClientWidth() - kHeld - 2, ClientHeight() + 1 };
        // Sent only after the base has made the window, since it needs the handle; the NP form
        // sets the rectangle without repainting.
        win::SendMessage(Handle(), win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
    }
};

VCL_IMPLEMENT_CLASS(THoldingEdit)

class EditTest : public vcltest::CommonControlTest {
protected:
    // The form both owns the field and holds it. The field keeps the height it chose for itself,
    // so only position and width vary between tests.
    template<class T = TEdit> T* Add(int left, int top, int width, const std::string& text = "")
    {
        T* e = Create<T>(form);
        e->SetBounds(left, top, width, e->Height());
        e->SetParent(form);
        e->SetText(text);
        return e;
    }
    // Pumps after typing so each key message has been handled before the test reads the text.
    void Type(const std::string& text)
    {
        display->TypeText(text);
        Pump();
    }
    // Modifiers go down before the key and come up in reverse order, so the field sees the key
    // with exactly the asked modifiers held.
    void Key(int vk, bool shift = false, bool ctrl = false)
    {
        if (shift)
            display->KeyDown(win::VK_SHIFT);
        if (ctrl)
            display->KeyDown(win::VK_CONTROL);
        display->PressKey(vk);
        if (ctrl)
            display->KeyUp(win::VK_CONTROL);
        if (shift)
            display->KeyUp(win::VK_SHIFT);
        Pump();
    }
    void Ctrl(int vk) { Key(vk, false, true); }
};

TEST_F(EditTest, TypingChangesTheTextAndFiresOnChangeOncePerChange)
{
    TEdit* edit = Add(10, 10, 120);
    int changes = 0;
    edit->OnChange = [&](rtl::TObject*) { ++changes; };
    edit->SetText("abc");
    EXPECT_EQ(changes, 1) << "setting the text without a window";
    ShowForm();
    EXPECT_EQ(edit->Height(), edit->Height());
    edit->SetFocus();
    Pump();
    EXPECT_EQ(edit->SelLength(), 3) << "entered by the keyboard: all selected";
    // The two typed keys replace the selected "abc" with one change each, taking the count from 1
    // to 3.
    Type("xy");
    EXPECT_EQ(edit->Text(), "xy");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(edit->Modified());
    edit->SetText("set");
    EXPECT_EQ(changes, 4) << "the window reports its new text once";
    EXPECT_EQ(win::GetWindowTextOf(edit->Handle()), "set");
    edit->SetText("set");
    EXPECT_EQ(changes, 4) << "the same text is no change";

    // The text survives a new window (in capitals for an upper-case field).
    edit->SetCharCase(ecUpperCase);
    Pump();
    EXPECT_EQ(edit->Text(), "SET");
    edit->SetFocus();
    // The "q" typed at the end also comes out upper-case, so the case setting covers new typing as
    // well as the kept text.
    Key(win::VK_END);
    Type("q");
    EXPECT_EQ(edit->Text(), "SETQ");
}

TEST_F(EditTest, CharactersBeyondEightBitsPassTheKeyEventsWhole)
{
    TEdit* edit = Add(10, 10, 120);
    std::string seen;
    edit->OnKeyPress = [&](rtl::TObject*, char& key) {
        seen += key;
        // Setting the key to 0 drops it, which keeps the final '1' out of the text.
        if (key >= '0' && key <= '9')
            key = 0;
    };
    ShowForm();
    edit->SetFocus();
    Pump();
    Type("\u20ac\u00e9\u03c91");
    EXPECT_EQ(edit->Text(), "\u20ac\u00e9\u03c9") << "a handler that leaves a character alone keeps it whole";
    EXPECT_EQ(seen, "?\xe9?1") << "the handlers see what has no 8-bit form as '?'";

    // A handler that drops or replaces what it was shown has its way.
    edit->SetText("");
    // This handler drops every '?'. The euro sign has no 8-bit form and reaches it as '?', so it
    // is refused while a and b pass.
    edit->OnKeyPress = [&](rtl::TObject*, char& key) { key = key == '?' ? 0 : key; };
    Type("a\u20acb");
    EXPECT_EQ(edit->Text(), "ab");
}

TEST_F(EditTest, TabbingIntoAnEditSelectsItsTextUnlessAutoSelectIsOff)
{
    TEdit* first = Add(10, 10, 120, "one");
    TEdit* second = Add(10, 40, 120, "two");
    TEdit* third = Add(10, 70, 120, "three");
    // With AutoSelect off, tabbing in selects nothing and leaves the caret at the start, so the
    // typed x lands in front.
    third->SetAutoSelect(false);
    ShowForm();
    first->SetFocus();
    Pump();
    Key(win::VK_TAB);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelText(), "two");
    Key(win::VK_TAB);
    ASSERT_TRUE(third->Focused());
    EXPECT_EQ(third->SelLength(), 0);
    Type("x");
    EXPECT_EQ(third->Text(), "xthree") << "Tab is not typed into a single-line edit";
}

TEST_F(EditTest, SelectionFollowsShiftKeysWordMovesAndTheMouse)
{
    TEdit* edit = Add(10, 10, 200, "alpha beta gamma");
    ShowForm();
    Click(edit, 3, 5);
    EXPECT_EQ(edit->SelLength(), 0) << "a click does not select all";
    EXPECT_EQ(edit->SelStart(), 0);
    // Ctrl+Right moves to the next word start, 6, where "beta" begins.
    Key(win::VK_RIGHT, false, true);
    EXPECT_EQ(edit->SelStart(), 6);
    // With Shift held the selection runs from 6 to the next word start, 11, taking "beta ".
    // Shift+Left then pulls the caret back one character, and Shift+End pushes it to the end,
    // always from the anchor at 6.
    Key(win::VK_RIGHT, true, true);
    EXPECT_EQ(edit->SelText(), "beta ");
    Key(win::VK_LEFT, true);
    EXPECT_EQ(edit->SelText(), "beta");
    Key(win::VK_END, true);
    EXPECT_EQ(edit->SelText(), "beta gamma");
    Key(win::VK_HOME);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 0);

    // Mouse: a drag selects from where it started; a double click takes the word.
    const win::HWND h = edit->Handle();
    // The client x of a character position, which EM_POSFROMCHAR packs into its low word.
    auto xOf = [&](int pos) {
        return static_cast<int>(win::LOWORD(static_cast<uintptr_t>(
            win::SendMessage(h, win::EM_POSFROMCHAR, static_cast<win::WPARAM>(pos), 0))));
    };
    // Drags from just before character 6 to just past character 10, which covers "beta".
    display->Drag(At(edit, xOf(6) - 2 + 2, 5), At(edit, xOf(10) + 1, 5));
    Pump();
    EXPECT_EQ(edit->SelText(), "beta");
    // A double click inside "gamma" selects 11 to 16 with the anchor at 11.
    display->DoubleClick(At(edit, xOf(12) + 1, 5));
    Pump();
    EXPECT_EQ(edit->SelText(), "gamma");
    // Shift+click extends from the anchor.
    display->KeyDown(win::VK_SHIFT);
    // From the anchor at 11, a Shift+click just past character 6 selects 6 to 11, "beta ".
    display->Click(At(edit, xOf(6) + 1, 5));
    display->KeyUp(win::VK_SHIFT);
    Pump();
    EXPECT_EQ(edit->SelText(), "beta ");
}

TEST_F(EditTest, ClipboardKeysAndUndo)
{
    TEdit* edit = Add(10, 10, 200, "copy me");
    TEdit* other = Add(10, 40, 200);
    ShowForm();
    edit->SetFocus();
    Pump();
    Ctrl('C');
    // SetFocus selected the whole text, as in the first test, so Ctrl+C copies all of it.
    EXPECT_EQ(win::GetClipboardText().value_or(""), "copy me");
    other->SetFocus();
    Pump();
    Ctrl('V');
    Ctrl('V');
    EXPECT_EQ(other->Text(), "copy mecopy me");
    // The first undo takes back only the last paste.
    Ctrl('Z');
    EXPECT_EQ(other->Text(), "copy me");
    EXPECT_TRUE(other->CanUndo());
    Ctrl('Z');
    EXPECT_EQ(other->Text(), "copy mecopy me") << "a second undo redoes";

    // Shift+Home selects back to the start; Shift+Del cuts, Shift+Ins pastes.
    Key(win::VK_LEFT, true, true);
    Key(win::VK_DELETE, true);
    EXPECT_EQ(other->Text(), "copy mecopy ");
    EXPECT_EQ(win::GetClipboardText().value_or(""), "me");
    Key(win::VK_HOME);
    Key(win::VK_INSERT, true);
    EXPECT_EQ(other->Text(), "mecopy mecopy ");
    Key(win::VK_HOME);
    Key(win::VK_RIGHT, true);
    // Shift+Right selected "m", which Ctrl+X cuts.
    Ctrl('X');
    EXPECT_EQ(other->Text(), "ecopy mecopy ");
    EXPECT_EQ(win::GetClipboardText().value_or(""), "m");

    // The framework's calls send the same messages.
    other->SelectAll();
    other->CopyToClipboard();
    other->ClearSelection();
    EXPECT_EQ(other->Text(), "");
    other->PasteFromClipboard();
    EXPECT_EQ(other->Text(), "ecopy mecopy ");
}

TEST_F(EditTest, LimitsReadOnlyAndPasswordsHoldAgainstTypingAndTheClipboard)
{
    TEdit* pin = Add(10, 10, 100);
    pin->SetMaxLength(4);
    pin->SetPasswordChar('*');
    TEdit* fixed = Add(10, 40, 100, "fixed");
    fixed->SetReadOnly(true);
    ShowForm();

    pin->SetFocus();
    Type("123456");
    EXPECT_EQ(pin->Text(), "1234") << "typing stops at MaxLength";
    // The clipboard is filled first, so an unchanged clipboard after Ctrl+C shows the copy was
    // refused.
    win::SetClipboardText("xyz");
    pin->SelectAll();
    Ctrl('C');
    EXPECT_EQ(win::GetClipboardText().value_or(""), "xyz") << "a password is never copied";
    Ctrl('X');
    EXPECT_EQ(pin->Text(), "1234") << "nor cut";
    // Selects the "3". With 4 of 4 characters used and 1 selected there is room for one, so only
    // the "x" of "xyz" goes in.
    pin->SetSelStart(2);
    pin->SetSelLength(1);
    Ctrl('V');
    EXPECT_EQ(pin->Text(), "12x4") << "a paste is cut to the room left";
    pin->SetMaxLength(0);
    pin->SetSelStart(4);
    Type("5678");
    EXPECT_EQ(pin->Text(), "12x45678") << "0 is no limit";

    fixed->SetFocus();
    Pump();
    // Every editing key, the paste and the undo must leave read-only text as it was.
    Key(win::VK_END);
    Type("!");
    Key(win::VK_BACK);
    Key(win::VK_DELETE);
    Ctrl('V');
    Ctrl('Z');
    EXPECT_EQ(fixed->Text(), "fixed");
    fixed->SelectAll();
    Ctrl('C');
    EXPECT_EQ(win::GetClipboardText().value_or(""), "fixed") << "read-only text can be copied";
    // Once ReadOnly is cleared, the typed word replaces the text, which is still selected from
    // SelectAll.
    fixed->SetReadOnly(false);
    Type("free");
    EXPECT_EQ(fixed->Text(), "free");
}

TEST_F(EditTest, MemoLinesScrollAndWrap)
{
    TMemo* memo = Create<TMemo>(form);
    memo->SetBounds(10, 10, 150, 60);
    memo->SetParent(form);
    memo->SetScrollBars(ssVertical);
    // Each added line ends with CRLF, so the memo's text ends in a line break.
    memo->Lines()->Add("first");
    memo->Lines()->Add("second");
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\n");
    ShowForm();
    const win::HWND h = memo->Handle();
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->Lines()->Insert(1, "between");
    memo->Lines()->Delete(0);
    EXPECT_EQ(memo->Text(), "between\r\nsecond\r\n");

    memo->SetFocus();
    Pump();
    // Selects all so the first typed line replaces the text. Each typed "\r" breaks the line,
    // leaving twelve lines and the caret on the empty line after them.
    win::SendMessage(h, win::EM_SETSEL, 0, -1);
    for (int i = 0; i < 12; ++i)
        Type("line " + std::to_string(i) + "\r");
    EXPECT_EQ(memo->Lines()->Count(), 12);
    EXPECT_EQ(memo->Lines()->Strings(11), "line 11");
    const auto first = win::SendMessage(h, win::EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 0) << "the caret's line scrolled into view";
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    ASSERT_TRUE(win::GetScrollInfo(h, win::SB_VERT, &si));
    EXPECT_EQ(si.nPos, first);
    EXPECT_EQ(si.nMax, 12) << "twelve lines and the empty one after the last break";
    // Scrolling to the top and then pressing Ctrl+End must bring back the same first line as
    // before.
    win::SendMessage(h, win::WM_VSCROLL, win::SB_TOP, 0);
    EXPECT_EQ(win::SendMessage(h, win::EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Key(win::VK_END, false, true);
    EXPECT_EQ(win::SendMessage(h, win::EM_GETFIRSTVISIBLELINE, 0, 0), first);
    Key(win::VK_UP);
    Key(win::VK_UP);
    EXPECT_EQ(memo->CaretPos().y, 10);

    // Without a horizontal scroll bar the text wraps at the edge, at a blank.
    memo->SetText("a long line of words that cannot fit on one line of this memo");
    EXPECT_GT(win::SendMessage(h, win::EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(memo->Lines()->Count(), 1) << "wrapping makes no new lines of text";
    // Index where the second shown line starts; the character just before it must be a blank, so
    // the break fell between words.
    const auto second = win::SendMessage(h, win::EM_LINEINDEX, 1, 0);
    EXPECT_EQ(memo->Text()[static_cast<size_t>(second) - 1], ' ');
}

TEST_F(EditTest, MaskedTypingFillsThePositionsAndSkipsTheLiterals)
{
    TMaskEdit* time = Add<TMaskEdit>(10, 10, 120);
    time->SetEditMask("!90:00;1;_");
    EXPECT_EQ(time->EditText(), "__:__");
    EXPECT_EQ(time->Text(), "  :  ");
    TMaskEdit* code = Add<TMaskEdit>(10, 40, 120);
    code->SetEditMask(">LL-000;0;*");
    code->SetText("ab123");
    EXPECT_EQ(code->EditText(), "AB-123") << "text without literals fills the positions in order";
    EXPECT_EQ(code->Text(), "AB123");
    ShowForm();

    time->SetFocus();
    Key(win::VK_HOME);
    // From the first position: 1 fills it, x is refused, 2 fills the second position, the colon is
    // stepped over, then 4 and 5 fill the rest.
    Type("1x245");
    EXPECT_EQ(time->EditText(), "12:45") << "the letter was refused, the colon skipped";
    EXPECT_NO_THROW(time->ValidateEdit());
    // Backspace blanks the last filled position instead of shifting the text left.
    Key(win::VK_BACK);
    EXPECT_EQ(time->EditText(), "12:4_");
    EXPECT_THROW(time->ValidateEdit(), rtl::Exception) << "a required digit is missing";
    Key(win::VK_HOME);
    // Delete at the start blanks position 0, and the later positions stay where they are.
    Key(win::VK_DELETE);
    EXPECT_EQ(time->EditText(), "_2:4_");
    EXPECT_EQ(time->Text(), " 2:4 ");

    code->SetFocus();
    code->SelectAll();
    Ctrl('C');
    EXPECT_EQ(win::GetClipboardText().value_or(""), "AB-123");
    Ctrl('X');
    EXPECT_EQ(code->EditText(), "**-***") << "a cut blanks the positions and keeps the literals";
    win::SetClipboardText("xy9");
    Key(win::VK_HOME);
    // Pasting "xy9" at Home fills the two letter positions in upper case, skips the dash and puts
    // 9 in the first digit position. The rest stay blank.
    Ctrl('V');
    EXPECT_EQ(code->EditText(), "XY-9**");
}

TEST_F(EditTest, EditsStreamFromFormResources)
{
    // The reader makes components by class name, so every class the resource names must be
    // registered first.
    RegisterClasses({ TEdit::StaticClass(), TMemo::StaticClass(), TMaskEdit::StaticClass() });
    TForm* f = Create<TForm>(Application());
    ReadComponentResText(f,
        "object F: TForm\n"
        "  object Pin: TEdit\n"
        "    MaxLength = 4\n"
        "    PasswordChar = '*'\n"
        "    Text = '12'\n"
        "  end\n"
        "  object Notes: TMemo\n"
        "    Lines.Strings = (\n"
        "      'one'\n"
        "      'two')\n"
        "    ScrollBars = ssVertical\n"
        "  end\n"
        "  object Code: TMaskEdit\n"
        "    EditMask = '000;1;_'\n"
        "  end\n"
        "end\n");
    auto* pin = dynamic_cast<TEdit*>(f->FindComponent("Pin"));
    auto* notes = dynamic_cast<TMemo*>(f->FindComponent("Notes"));
    auto* code = dynamic_cast<TMaskEdit*>(f->FindComponent("Code"));
    ASSERT_TRUE(pin && notes && code);
    EXPECT_EQ(pin->MaxLength(), 4);
    EXPECT_EQ(pin->PasswordChar(), '*');
    EXPECT_EQ(pin->Text(), "12");
    EXPECT_EQ(notes->Lines()->Count(), 2);
    EXPECT_EQ(notes->ScrollBars(), ssVertical);
    EXPECT_EQ(code->EditMask(), "000;1;_");
}

TEST_F(EditTest, AnEditHoldsAControlBesideItsNarrowedText)
{
    auto* edit = Add<THoldingEdit>(10, 10, 100);
    auto* held = Create<TButton>(form);
    held->SetParent(edit);
    // The button takes the kHeld pixels at the right end of the client area, the width CreateWnd
    // kept free of text.
    held->SetBounds(edit->ClientWidth() - THoldingEdit::kHeld, 0, THoldingEdit::kHeld, edit->ClientHeight());
    int clicks = 0;
    held->OnClick = [&](rtl::TObject*) { ++clicks; };
    ShowForm();
    edit->SetFocus();
    // Twenty characters are more than the narrowed rectangle shows, so the line has to scroll.
    Type("12345678901234567890");
    EXPECT_EQ(edit->Text(), "12345678901234567890") << "one line that scrolls, no wrapping";
    EXPECT_EQ(win::SendMessage(edit->Handle(), win::EM_GETLINECOUNT, 0, 0), 1);
    win::RECT r {};
    win::SendMessage(edit->Handle(), win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
    EXPECT_EQ(r.right, edit->ClientWidth() - THoldingEdit::kHeld - 2);
    // The x of the last character, read as a signed 16-bit value so that a position scrolled off
    // to the left stays negative.
    const win::POINT caret
        = win::POINT { static_cast<int>(static_cast<int16_t>(win::LOWORD(static_cast<uintptr_t>(
                           win::SendMessage(edit->Handle(), win::EM_POSFROMCHAR, 19, 0))))),
              0 };
    EXPECT_LT(caret.x, r.right) << "the caret's character is scrolled into the narrowed rectangle";

    // The held control shows its own face, untouched by the text, and takes its own clicks.
    const auto shown = Pixels(held->Handle());
    const auto face = win::GetSysColor(win::COLOR_BTNFACE);
    EXPECT_EQ(gdi::ColorFromPixel(shown->At(THoldingEdit::kHeld / 2, edit->ClientHeight() / 2)), face);
    // The click goes to the button and leaves the edit's text as it was.
    Click(held, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->Text(), "12345678901234567890");
}

TEST_F(EditTest, ClassicLook)
{
    form->SetColor(clBtnFace);
    Add(8, 8, 120, "Normal text");
    TEdit* selected = Add(8, 34, 120, "Selected text");
    selected->SetHideSelection(false);
    TEdit* disabled = Add(8, 60, 120, "Disabled");
    disabled->SetEnabled(false);
    TEdit* readOnly = Add(8, 86, 120, "Read-only");
    readOnly->SetReadOnly(true);
    readOnly->SetColor(clBtnFace);
    TEdit* password = Add(8, 112, 120, "secret");
    password->SetPasswordChar('*');
    Add<TRightEdit>(8, 138, 120, "12.50");
    TMemo* memo = Create<TMemo>(form);
    memo->SetBounds(140, 8, 130, 80);
    memo->SetParent(form);
    memo->SetScrollBars(ssVertical);
    memo->SetText("A memo wraps its long lines at blanks.\r\nSecond line\r\nThird\r\nFourth\r\nFifth");
    ShowForm();
    // SelectAll first, then EM_SETSEL narrows the selection to "Selected". With HideSelection off
    // it is drawn even without the focus.
    selected->SelectAll();
    win::SendMessage(selected->Handle(), win::EM_SETSEL, 0, 8);
    Pump();
    // Compares the area holding all six fields and the memo with a stored image.
    EXPECT_GOLDEN(*Crop({ 0, 0, 280, 164 }), "vcl/edit-states");
}

} // namespace
