// The "EDIT" window class on its own, created by name and driven by synthetic keys and mouse and
// by the messages other code sends it.

#include "platform/stdwin/EditWindow.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Caret.h"
#include "platform/win/Clipboard.h"
#include "platform/base/Clock.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/win/WinTestSupport.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

class EditWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every window in the test draws onto a 640 by 480 headless display, which Snapshot reads
        // back pixel by pixel.
        display = std::make_unique<headless::HeadlessDisplay>(SIZE { 640, 480 });
        SetDisplayBackend(display.get());
        // Registers the "EDIT" class so CreateWindowEx can make edits by that name.
        vcl::RegisterEditClass();
        parent = Top(10, 10, 400, 300, WS_POPUP | WS_VISIBLE);
        // Records each WM_COMMAND the parent receives. It keeps the notification code from the
        // high word of wParam and the sending edit from lParam, and Count reads this list.
        rec.SetHandler(parent, [this](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            if (m == WM_COMMAND)
                notes.push_back({ HIWORD(w), HWND(static_cast<uintptr_t>(l)) });
            return std::nullopt;
        });
        // One font for every edit, made from DefaultFont and deleted in TearDown.
        font = CreateFontIndirect(&DefaultFont());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        DeleteObject(font);
        // The backend is unset before the display it points to is destroyed.
        SetDisplayBackend(nullptr);
        display.reset();
        ResetEnvironment();
    }
    static const LOGFONT& DefaultFont()
    {
        // Built once on first use: an 11-pixel Tahoma, where the negative height asks for
        // character height rather than cell height.
        static LOGFONT lf = [] {
            LOGFONT f;
            f.lfHeight = -11;
            std::strcpy(f.lfFaceName, "Tahoma");
            return f;
        }();
        return lf;
    }
    HWND Edit(DWORD style, const char* text = "", RECT r = { 10, 10, 160, 31 })
    {
        // Child id 7 with a sunken client edge. The rectangle is given as corners and turned into
        // width and height here.
        HWND e = CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
            r.right - r.left, r.bottom - r.top, parent, HMENU(uintptr_t(7)), HINSTANCE(), nullptr);
        // An lParam of 1 also asks for a redraw, and the pump that follows lets it happen before a
        // test reads pixels or positions.
        SendMessage(e, WM_SETFONT, ToWParam(font), 1);
        Pump();
        return e;
    }
    // Screen point of a client point of a window.
    POINT Screen(HWND hwnd, POINT p)
    {
        ClientToScreen(hwnd, &p);
        return p;
    }
    // EM_GETSEL writes the selection's start and end through the two pointers.
    std::pair<size_t, size_t> Sel(HWND e)
    {
        DWORD s = 0, t = 0;
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
        return { s, t };
    }
    void Type(const std::string& text)
    {
        display->TypeText(text);
        Pump();
    }
    void Press(int vk, bool shift = false, bool ctrl = false)
    {
        if (shift)
            display->KeyDown(VK_SHIFT);
        if (ctrl)
            display->KeyDown(VK_CONTROL);
        display->PressKey(vk);
        if (ctrl)
            display->KeyUp(VK_CONTROL);
        if (shift)
            display->KeyUp(VK_SHIFT);
        Pump();
    }
    // Counts the recorded notifications with this code. Tests clear notes first when only later
    // notifications should count.
    int Count(WORD code)
    {
        int n = 0;
        for (const auto& [c, h] : notes)
            n += c == code;
        return n;
    }

    std::unique_ptr<headless::HeadlessDisplay> display;
    HWND parent;
    HFONT font;
    std::vector<std::pair<WORD, HWND>> notes;
};

TEST_F(EditWindowTest, TypingEditsAtTheCaretAndTellsTheParent)
{
    HWND e = Edit(ES_AUTOHSCROLL, "start");
    EXPECT_EQ(GetWindowTextOf(e), "start");
    SetFocus(e);
    Pump();
    EXPECT_EQ(Count(EN_SETFOCUS), 1);
    EXPECT_TRUE(GetCaretState().visible);
    // Focus given by SetFocus selects nothing here and leaves the caret at 0.
    EXPECT_EQ(Sel(e), (std::pair<size_t, size_t> { 0, 0 }));

    Press(VK_END);
    // Drops the focus notifications so that only typing's notifications are counted.
    notes.clear();
    Type(" Hi");
    EXPECT_EQ(GetWindowTextOf(e), "start Hi");
    // Three typed characters give one EN_UPDATE and one EN_CHANGE each.
    EXPECT_EQ(Count(EN_CHANGE), 3);
    EXPECT_EQ(Count(EN_UPDATE), 3);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().first, EN_UPDATE) << "EN_UPDATE comes before EN_CHANGE";
    EXPECT_EQ(notes.front().second, e);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);

    Press(VK_LEFT);
    Press(VK_LEFT);
    // From the end of "start Hi", two Left presses put the caret at 6. Backspace then removes the
    // blank at 5 and Delete the H after it, leaving "starti".
    Press(VK_BACK);
    Press(VK_DELETE);
    EXPECT_EQ(GetWindowTextOf(e), "starti");
    Press(VK_HOME);
    Press(VK_DELETE);
    EXPECT_EQ(GetWindowTextOf(e), "tarti");

    // The caret moves with the text.
    POINT before {};
    GetCaretPos(&before);
    Type("ab");
    POINT after {};
    GetCaretPos(&after);
    EXPECT_GT(after.x, before.x);

    SetFocus(parent);
    Pump();
    EXPECT_EQ(Count(EN_KILLFOCUS), 1);
    EXPECT_FALSE(GetCaretState().hwnd);
}

TEST_F(EditWindowTest, WindowTextHasNoLengthLimit)
{
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", { 10, 10, 200, 100 });
    std::string big;
    // Each line is 8 to 11 bytes long, so 8000 of them pass 65536 bytes, more than a 16-bit length
    // can hold.
    for (int i = 0; i < 8000; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    ASSERT_GT(big.size(), 65536u);
    SetWindowText(e, big.c_str());
    EXPECT_EQ(GetWindowTextLength(e), static_cast<int>(big.size()));
    EXPECT_EQ(GetWindowTextOf(e), big);
    std::vector<char> small(10);
    // A 10-byte buffer takes 9 characters plus the terminating zero, and the call returns 9.
    EXPECT_EQ(GetWindowText(e, small.data(), 10), 9);
    EXPECT_STREQ(small.data(), "line 0\r\nl");
    // 8000 line breaks make 8001 lines, the last one empty.
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 8001);
}

// The toolbar's way: an edit made by name, subclassed, whose parent sends EN_CHANGE back to it.
TEST_F(EditWindowTest, ASubclassedEditKeepsItsBehaviourAndHearsItsOwnChanges)
{
    // Static so that the captureless window procedure below can reach them.
    static WNDPROC original = nullptr;
    static std::vector<UINT> seen;
    seen.clear();
    HWND e = Edit(ES_AUTOHSCROLL, "item");
    // The parent echoes each EN_CHANGE back to the edit that sent it, as a WM_COMMAND with the
    // same wParam and lParam.
    rec.SetHandler(parent, [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE)
            SendMessage(HWND(static_cast<uintptr_t>(l)), WM_COMMAND, w, l);
        return std::nullopt;
    });
    // The old procedure is saved before the new one is installed, because the new one forwards
    // every message to it.
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(e, GWLP_WNDPROC));
    SetWindowLongPtr(
        e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE)
                seen.push_back(m);
            if (m == WM_KEYDOWN && w == VK_RETURN)
                seen.push_back(WM_KEYDOWN);
            return CallWindowProc(original, h, m, w, l);
        }));
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    SetFocus(e);
    // Selects all so the typing replaces "item".
    SendMessage(e, EM_SETSEL, 0, -1);
    Type("new");
    EXPECT_EQ(GetWindowTextOf(e), "new");
    EXPECT_EQ(seen.size(), 3u) << "each change came back to the edit";
    Press(VK_RETURN);
    // The subclass saw Return as WM_KEYDOWN before passing it on.
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(GetWindowTextOf(e), "new") << "Return adds nothing to a single line";

    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
    Type("x");
    EXPECT_EQ(GetWindowTextOf(e), "new");
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    Type("x");
    EXPECT_EQ(GetWindowTextOf(e), "newx");

    // Margins narrow the editing rectangle; EM_SETRECTNP sets it outright.
    RECT before {}, after {};
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&before));
    // Left and right margins of 2 pixels each, packed into the low and high words.
    SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
    EXPECT_EQ(SendMessage(e, EM_GETMARGINS, 0, 0), static_cast<LRESULT>(MAKELONG(2, 2)));
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
    RECT client {};
    GetClientRect(e, &client);
    EXPECT_EQ(after.left, 2);
    EXPECT_EQ(after.right, client.right - 2);
    // EM_SETRECTNP replaces the whole rectangle, margins included.
    const RECT narrow { 0, 0, 60, 15 };
    SendMessage(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&narrow));
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ(after, narrow);
}

TEST_F(EditWindowTest, LimitUndoAndLineQueries)
{
    HWND e = Edit(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(e);
    notes.clear();
    // "abc" fills the limit with one EN_CHANGE per character, and "d" is refused with one
    // EN_MAXTEXT.
    Type("abcd");
    EXPECT_EQ(GetWindowTextOf(e), "abc");
    EXPECT_EQ(Count(EN_MAXTEXT), 1);
    EXPECT_EQ(Count(EN_CHANGE), 3);
    // Selects the b. With 3 of 3 characters used and 1 selected there is room for one, so only the
    // X of "XYZ" goes in and EN_MAXTEXT comes again.
    SendMessage(e, EM_SETSEL, 1, 2);
    // A wParam of TRUE makes the replacement undoable, which WM_UNDO below relies on.
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(GetWindowTextOf(e), "aXc") << "a replacement is cut to the limit";
    EXPECT_EQ(Count(EN_MAXTEXT), 2);
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(e, WM_UNDO, 0, 0));
    EXPECT_EQ(GetWindowTextOf(e), "abc");
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));

    // "one" fills 0 to 2 and its CRLF 3 and 4, so the empty line starts at 5. Its CRLF takes 5 and
    // 6, and "three" starts at 7.
    HWND m = Edit(ES_MULTILINE | ES_AUTOHSCROLL, "one\r\n\r\nthree", { 10, 40, 200, 120 });
    EXPECT_EQ(SendMessage(m, EM_GETLINECOUNT, 0, 0), 3);
    struct Case {
        int line;
        LRESULT index, length;
        const char* text;
    } cases[] = { { 0, 0, 3, "one" }, { 1, 5, 0, "" }, { 2, 7, 5, "three" } };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(m, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.index) << c.line;
        EXPECT_EQ(SendMessage(m, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), c.length) << c.line;
        EXPECT_EQ(SendMessage(m, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index), 0), c.line) << c.line;
        char buffer[16] = {};
        // EM_GETLINE reads the buffer's size from its first WORD and then overwrites the buffer
        // with the line. The result is a byte count with no terminating zero.
        const WORD size = sizeof buffer;
        std::memcpy(buffer, &size, sizeof size);
        const LRESULT n
            = SendMessage(m, EM_GETLINE, static_cast<WPARAM>(c.line), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), c.text);
    }
    EXPECT_EQ(SendMessage(m, EM_LINEINDEX, 3, 0), -1);
    // A buffer that ends inside a character takes the characters before it.
    HWND accents = Edit(ES_AUTOHSCROLL,
        "a\xC3\xA9"
        "b");
    char buffer[4] = {};
    // Room for 2 bytes would hold "a" and half of the two-byte é, but a character is never split,
    // so only "a" comes back.
    const WORD two = 2;
    std::memcpy(buffer, &two, sizeof two);
    const LRESULT n = SendMessage(accents, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "a");
    SetFocus(m);
    SendMessage(m, EM_SETSEL, 3, 3);
    // A typed Return in a multi-line edit inserts CRLF at the caret, here right after "one".
    Type("\r");
    EXPECT_EQ(GetWindowTextOf(m), "one\r\n\r\n\r\nthree") << "Return breaks a multi-line text";
}

TEST_F(EditWindowTest, TheParentChoosesTheColoursAndPasswordsShowNoText)
{
    // Three literal stars must look exactly like the password field showing "abc" as stars.
    HWND plain = Edit(ES_AUTOHSCROLL, "***", { 10, 10, 110, 31 });
    HWND secret = Edit(ES_AUTOHSCROLL | ES_PASSWORD, "abc", { 10, 40, 110, 61 });
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(GetWindowTextOf(secret), "abc");
    Pump();
    auto pixels = [&](HWND h) {
        RECT r {};
        GetWindowRect(h, &r);
        auto shot = display->Snapshot();
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(shot->At(x, y));
        return out;
    };
    EXPECT_EQ(pixels(plain), pixels(secret)) << "the password field shows stars only";
    // A password character of 0 shows the real letters, so the two pictures now differ.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    Pump();
    EXPECT_NE(pixels(plain), pixels(secret));

    std::vector<UINT> asked;
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    rec.SetHandler(parent, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CTLCOLOREDIT || m == WM_CTLCOLORSTATIC) {
            asked.push_back(m);
            // The parent sets the text background through the DC in wParam and returns its brush
            // as the result, and the edit paints its background with that brush.
            SetBkColor(HDC(static_cast<uintptr_t>(w)), RGB(0, 255, 0));
            return static_cast<LRESULT>(green.raw());
        }
        return std::nullopt;
    });
    InvalidateRect(plain, nullptr, TRUE);
    Pump();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), WM_CTLCOLOREDIT);
    RECT r {};
    GetWindowRect(plain, &r);
    // A pixel near the bottom right, inside the border and away from the text, masked to its RGB
    // bits, must be the parent's green.
    EXPECT_EQ(
        gdi::ColorFromPixel(display->Snapshot()->At(r.right - 5, r.bottom - 4)) & 0xFFFFFF, RGB(0, 255, 0));
    // After the edit turns read-only, its next paint asks with WM_CTLCOLORSTATIC instead.
    SendMessage(plain, EM_SETREADONLY, TRUE, 0);
    Pump();
    EXPECT_EQ(asked.back(), WM_CTLCOLORSTATIC) << "a read-only field asks for static colours";
    DeleteObject(green);
}

TEST_F(EditWindowTest, AlignmentPlacesTheText)
{
    struct Case {
        DWORD style;
        int expectLeft; // -1 left edge, 0 centre, 1 right edge
    } cases[] = { { ES_LEFT, -1 }, { ES_CENTER, 0 }, { ES_RIGHT, 1 } };
    for (const Case& c : cases) {
        HWND e = Edit(ES_AUTOHSCROLL | c.style, "mid", { 10, 10, 210, 31 });
        RECT rect {};
        SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        // GET_X_LPARAM reads the x as signed, and positions 0 and 3 bracket the text "mid".
        const int start = GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, 0, 0));
        const int end = GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, 3, 0));
        const int mid = (start + end) / 2;
        if (c.expectLeft < 0)
            EXPECT_EQ(start, rect.left);
        else if (c.expectLeft == 0)
            EXPECT_NEAR(mid, (rect.left + rect.right) / 2, 1);
        else
            EXPECT_NEAR(end, rect.right - 1, 1);
        // A click lands on the character under it, wherever the text sits.
        SetFocus(e);
        // One pixel right of the first character's left edge, so the click lands on it and the
        // caret goes to 0.
        display->Click(Screen(e, { start + 1, 5 }));
        Pump();
        EXPECT_EQ(Sel(e).first, 0u) << c.style;
        DestroyWindow(e);
    }
}

TEST_F(EditWindowTest, TextScrollsToKeepTheCaretInView)
{
    // One line: typing past the right edge scrolls the text to the left, Home brings it back.
    HWND line = Edit(ES_AUTOHSCROLL, "", { 10, 10, 80, 31 });
    SetFocus(line);
    Type("a line much wider than its field");
    EXPECT_GT(SendMessage(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the first visible character";
    RECT rect {};
    SendMessage(line, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    POINT caret {};
    GetCaretPos(&caret);
    // The field scrolled so that the caret lies inside the editing rectangle.
    EXPECT_GE(caret.x, rect.left);
    EXPECT_LT(caret.x, rect.right);
    Press(VK_HOME);
    EXPECT_EQ(SendMessage(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // Many lines: keys, scroll messages and the wheel move the first visible line.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "row " + std::to_string(i) + "\r\n";
    HWND memo = Edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text.c_str(), { 10, 40, 200, 140 });
    auto first = [&] { return SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0); };
    auto thumb = [&] {
        SCROLLINFO si;
        si.fMask = SIF_POS;
        GetScrollInfo(memo, SB_VERT, &si);
        return si.nPos;
    };
    SetFocus(memo);
    // Page Down moves the first visible line down by a page, and the thumb follows it.
    Press(VK_NEXT);
    const LRESULT page = first();
    EXPECT_GT(page, 0);
    EXPECT_EQ(thumb(), page);
    SendMessage(memo, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(first(), page + 1);
    // SB_THUMBPOSITION carries the position, 20, in its high word.
    SendMessage(memo, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    EXPECT_EQ(first(), 20);
    EXPECT_EQ(thumb(), 20);
    // A negative count scrolls up: 20 - 5 = 15.
    SendMessage(memo, EM_LINESCROLL, 0, -5);
    EXPECT_EQ(first(), 15);
    // One notch down, -WHEEL_DELTA, moves the first line from 15 to 18.
    display->Wheel(-WHEEL_DELTA, Screen(memo, { 20, 20 }));
    Pump();
    EXPECT_EQ(first(), 18) << "three lines a notch";
    SendMessage(memo, WM_VSCROLL, SB_BOTTOM, 0);
    const LRESULT bottom = first();
    SendMessage(memo, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(first(), bottom) << "no scrolling past the last page";
    // Counts far beyond the text stop at the bottom, and the most negative count stops at the top.
    SendMessage(memo, EM_LINESCROLL, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(first(), bottom) << "any count stops at the ends";
    SendMessage(memo, EM_LINESCROLL, static_cast<WPARAM>(INT32_MIN), INT32_MIN);
    EXPECT_EQ(first(), 0);
    SendMessage(memo, EM_SETSEL, 0, 0);
    // The caret at 0 is already in view, so EM_SCROLLCARET moves nothing.
    SendMessage(memo, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(first(), 0);
}

// The wheel goes to the focused field; one line has no use for it, so its parent gets it (and can
// scroll the page it is on), while many lines scroll themselves and keep it.
TEST_F(EditWindowTest, TheWheelAFieldCannotUseGoesToItsParent)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "row " + std::to_string(i) + "\r\n";
    struct Case {
        const char* what;
        HWND field;
        bool toParent;
    };
    // Both fields are made before the loop. The one-line field takes the default rectangle above
    // the multi-line one.
    const Case cases[] = {
        { "one line", Edit(ES_AUTOHSCROLL, "12"), true },
        { "many lines", Edit(ES_MULTILINE | WS_VSCROLL, text.c_str(), { 10, 40, 200, 140 }), false },
    };
    for (const Case& c : cases) {
        SetFocus(c.field);
        Pump();
        // Clears the record so that only this wheel's messages are seen.
        rec.Clear();
        display->Wheel(-WHEEL_DELTA, Screen(c.field, { 5, 5 }));
        Pump();
        std::vector<WPARAM> atParent;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == parent && e.message == WM_MOUSEWHEEL)
                atParent.push_back(e.wParam);
        if (c.toParent) {
            ASSERT_EQ(atParent.size(), 1u) << c.what;
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(atParent[0]), -WHEEL_DELTA) << c.what;
        } else {
            EXPECT_TRUE(atParent.empty()) << c.what;
            // The multi-line field scrolled itself by one notch, three lines, from 0.
            EXPECT_EQ(SendMessage(c.field, EM_GETFIRSTVISIBLELINE, 0, 0), 3) << c.what;
        }
    }
}

// The window system keeps the caret as data only, so the edit draws it and makes it blink.
TEST_F(EditWindowTest, TheFocusedEditDrawsABlinkingCaret)
{
    // A virtual clock lets the test step the blink by exact periods.
    UseVirtualClock(1000);
    HWND e = Edit(ES_AUTOHSCROLL, "", { 10, 10, 110, 31 });
    auto caretPixel = [&] {
        Pump();
        POINT p {};
        GetCaretPos(&p);
        ClientToScreen(e, &p);
        // Samples the pixel 3 below the caret's top in screen coordinates, masked to its RGB bits.
        return gdi::ColorFromPixel(display->Snapshot()->At(p.x, p.y + 3)) & 0xFFFFFF;
    };
    const COLORREF paper = GetSysColor(COLOR_WINDOW);
    SetFocus(e);
    EXPECT_NE(caretPixel(), paper) << "shown at once";
    // One blink period later the caret is hidden, and the next period shows it again.
    AdvanceClock(GetCaretBlinkTime());
    EXPECT_EQ(caretPixel(), paper) << "hidden after a blink";
    AdvanceClock(GetCaretBlinkTime());
    EXPECT_NE(caretPixel(), paper);
    // This period would hide the caret, but typing shows it again.
    AdvanceClock(GetCaretBlinkTime());
    Type("x");
    EXPECT_NE(caretPixel(), paper) << "typing shows it again";
    SetFocus(parent);
    Pump();
    EXPECT_FALSE(GetCaretState().hwnd) << "no caret without the focus";
    UseRealClock();
}

TEST_F(EditWindowTest, ADragHeldPastTheEdgeKeepsSelectingAndScrolling)
{
    UseVirtualClock(1000);
    const std::string text = "a line much wider than the field it is typed into";
    HWND e = Edit(ES_AUTOHSCROLL, text.c_str(), { 10, 10, 90, 31 });
    SetFocus(e);
    Pump();
    // Presses near the left edge and moves far past the right edge of the 80-pixel field without
    // releasing.
    display->Press(MouseButton::Left, Screen(e, { 3, 5 }));
    display->MoveMouse(Screen(e, { 120, 5 }));
    Pump();
    const size_t first = Sel(e).second;
    // 80 steps of 100 ms each. While the mouse stays outside, the ticks extend the selection and
    // scroll, until the end of the text.
    for (int i = 0; i < 80; ++i) {
        AdvanceClock(100);
        Pump();
    }
    EXPECT_GT(Sel(e).second, first);
    EXPECT_EQ(Sel(e).second, text.size()) << "held long enough, the drag reaches the end";
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    display->Release(MouseButton::Left, Screen(e, { 120, 5 }));
    Pump();
    const auto held = Sel(e);
    // After the release, a whole second of clock time must change nothing.
    AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Sel(e), held) << "released: nothing moves on";
    UseRealClock();
}

TEST_F(EditWindowTest, AParentMayDestroyTheEditWhileItIsTold)
{
    HWND e = Edit(ES_AUTOHSCROLL, "x");
    // The parent destroys the edit in the middle of its notifications, and the test passes only if
    // the edit's handling of the key survives that.
    rec.SetHandler(parent, [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_COMMAND && (HIWORD(w) == EN_UPDATE || HIWORD(w) == EN_MAXTEXT))
            DestroyWindow(HWND(static_cast<uintptr_t>(l)));
        return std::nullopt;
    });
    SetFocus(e);
    Type("y");
    EXPECT_FALSE(IsWindow(e));
    HWND f = Edit(ES_AUTOHSCROLL, "x");
    // With "x" already there and a limit of 1, typing z sends EN_MAXTEXT, the other notification
    // the handler destroys on.
    SendMessage(f, EM_LIMITTEXT, 1, 0);
    SetFocus(f);
    Type("z");
    EXPECT_FALSE(IsWindow(f));
}

} // namespace
