// The standard window classes under a storm of their own messages with arguments of every kind
// (negative, huge, past the ends), keys and mouse: nothing crashes, throws or overflows, and
// what they answer afterwards stays inside their ranges. Seeded, so every run is the same.
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/FilterComboBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/vcl/UpDown.h"
#include "platform/win/ButtonControl.h"
#include "platform/base/Clock.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/EditControl.h"
#include "platform/base/Environment.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/UpDownControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/ListTestSupport.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace win;

namespace {

// The arguments: small, negative, past any count, and the extremes.
struct Storm {
    // Each test makes one Storm per seed, so every argument sequence depends only on the seed
    // printed with a failure.
    std::mt19937 rng;
    explicit Storm(unsigned seed)
        : rng(seed)
    {
    }
    // R(n) gives 0..n-1 by remainder; n must be positive.
    int R(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    // W draws one of six kinds: all bits set, 0..2, 0..39, the largest int, 0..69999 (past any
    // 16-bit count) or 0..9.
    WPARAM W()
    {
        switch (R(6)) {
        case 0:
            return static_cast<WPARAM>(-1);
        case 1:
            return static_cast<WPARAM>(R(3));
        case 2:
            return static_cast<WPARAM>(R(40));
        case 3:
            return static_cast<WPARAM>(0x7FFFFFFF);
        case 4:
            return static_cast<WPARAM>(R(70000));
        default:
            return static_cast<WPARAM>(R(10));
        }
    }
    // L cuts W to int and sign-extends it, so all bits set stays -1 in a 64-bit LPARAM and
    // 0x7FFFFFFF stays positive.
    LPARAM L() { return static_cast<LPARAM>(static_cast<intptr_t>(static_cast<int>(W()))); }
};

// Buffers that the messages with pointer arguments are given.
char big[65536];
// ints and rect are shared by every message that writes through a pointer; 64 ints cover the
// largest count Send passes with LB_GETSELITEMS, which is 63.
int ints[64];
RECT rect;
// The texts range from empty to several words, with one CR LF pair for the line handling of edits.
const char* texts[]
    = { "", "a", "abc", "Zeta", "alpha", "\xC3\xA9t\xC3\xA9", "a\r\nb", "longer text with blanks" };

// The parent measures owner-drawn rows of several heights.
LRESULT Parent(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Row heights vary with the item index as 5 + (id % 7) * 3, so item 9 measures 5 + 2 * 3 = 11
    // and heights run from 5 to 23.
    if (m == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        mis->itemHeight = 5 + (mis->itemID % 7) * 3;
        return TRUE;
    }
    // Drawing is acknowledged without painting anything; for owner-drawn rows only the measured
    // heights affect the storm.
    if (m == WM_DRAWITEM)
        return TRUE;
    return DefWindowProc(h, m, w, l);
}

// One message with arguments that fit its kind: pointers where it reads or writes through one.
void Send(Storm& s, HWND h, UINT msg, bool strings)
{
    // The storm's defaults stand unless a case below replaces them for a message that takes
    // pointers or packed values.
    WPARAM w = s.W();
    LPARAM l = s.L();
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case EM_REPLACESEL:
    case WM_SETTEXT:
        // When the control keeps no strings, the lParam of these messages is item data, so a
        // random value replaces the text pointer; WM_SETTEXT and EM_REPLACESEL always get text.
        l = reinterpret_cast<LPARAM>(texts[s.R(8)]);
        if (!strings && msg != WM_SETTEXT && msg != EM_REPLACESEL)
            l = s.L();
        break;
    case LB_GETTEXT:
    case CB_GETLBTEXT:
    case WM_GETTEXT:
    case EM_GETLINE:
        // The buffer is cleared and holds a one-byte string with a random first byte, so a message
        // that reads it before writing sees a short terminated string.
        std::memset(big, 0, sizeof big);
        big[0] = static_cast<char>(s.R(20));
        big[1] = 0;
        if (msg == WM_GETTEXT)
            w = static_cast<WPARAM>(s.R(sizeof big));
        l = reinterpret_cast<LPARAM>(big);
        break;
    case LB_GETSELITEMS:
        // The capacity of 0..63 stays within the 64 ints the answer is written into.
        w = static_cast<WPARAM>(s.R(64));
        l = reinterpret_cast<LPARAM>(ints);
        break;
    case LB_GETITEMRECT:
    case CB_GETDROPPEDCONTROLRECT:
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
        // Rectangles may start at -10, and their right or bottom may come before their left or
        // top.
        rect = RECT { s.R(50) - 10, s.R(50) - 10, s.R(300) - 10, s.R(300) - 10 };
        l = reinterpret_cast<LPARAM>(&rect);
        break;
    case CB_GETEDITSEL:
    case EM_GETSEL:
        // Both selection ends are written through pointers into ints.
        w = reinterpret_cast<WPARAM>(&ints[0]);
        l = reinterpret_cast<LPARAM>(&ints[1]);
        break;
    case CB_GETCOMBOBOXINFO: {
        // Static, so the pointer stays valid once the case ends; it is cleared before each use.
        static COMBOBOXINFO info;
        info = COMBOBOXINFO {};
        l = reinterpret_cast<LPARAM>(&info);
        break;
    }
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO: {
        static SCROLLINFO si;
        si = SCROLLINFO {};
        // The mask is any combination of its low five bits, and max may fall below min, so both
        // set and get meet empty or inverted ranges.
        si.fMask = static_cast<UINT>(s.R(32));
        si.nMin = s.R(200) - 100;
        si.nMax = s.R(400) - 100;
        si.nPage = static_cast<UINT>(s.R(300));
        si.nPos = s.R(500) - 100;
        si.nTrackPos = s.R(100);
        l = reinterpret_cast<LPARAM>(&si);
        break;
    }
    case SBM_GETSCROLLBARINFO: {
        static SCROLLBARINFO sbi;
        sbi = SCROLLBARINFO {};
        l = reinterpret_cast<LPARAM>(&sbi);
        break;
    }
    case SBM_GETRANGE:
        w = reinterpret_cast<WPARAM>(&ints[0]);
        l = reinterpret_cast<LPARAM>(&ints[1]);
        break;
    case UDM_GETRANGE32:
        w = reinterpret_cast<WPARAM>(&ints[0]);
        l = reinterpret_cast<LPARAM>(&ints[1]);
        break;
    case UDM_GETPOS32:
        // Half the time the error flag pointer is null.
        l = s.R(2) ? reinterpret_cast<LPARAM>(&ints[2]) : 0;
        break;
    case UDM_SETACCEL: {
        static UDACCEL acc[4];
        for (auto& a : acc) {
            a.nSec = static_cast<UINT>(s.R(5));
            a.nInc = static_cast<UINT>(s.R(10));
        }
        // The count of 0..4 never exceeds the four entries in acc.
        w = static_cast<WPARAM>(s.R(5));
        l = reinterpret_cast<LPARAM>(acc);
        break;
    }
    case UDM_GETACCEL: {
        static UDACCEL acc[8];
        // The count of 0..7 stays within the eight entries given.
        w = static_cast<WPARAM>(s.R(8));
        l = reinterpret_cast<LPARAM>(acc);
        break;
    }
    case UDM_SETBUDDY:
        // A null buddy, so no random handle is ever attached.
        l = 0;
        w = 0;
        break;
    case EM_SETTABSTOPS:
        // A tab stop count of 0..3, with stops from -10 to 89 in ints.
        w = static_cast<WPARAM>(s.R(4));
        for (int i = 0; i < 4; ++i)
            ints[i] = s.R(100) - 10;
        l = reinterpret_cast<LPARAM>(ints);
        break;
    case EM_POSFROMCHAR:
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        // Points run from -20 to 279, so many land outside the control; half carry the left-button
        // flag.
        l = PointToLParam(s.R(300) - 20, s.R(300) - 20);
        w = s.R(2) ? MK_LBUTTON : 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        static const int keys[] = { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
            VK_SPACE, VK_F4, VK_RETURN, VK_ESCAPE, VK_DELETE, VK_BACK, 'A', 'C', 'V', 'X', 'Z', VK_TAB };
        // lParam 1 is a repeat count of one.
        w = static_cast<WPARAM>(keys[s.R(20)]);
        l = 1;
        break;
    }
    case WM_CHAR:
        // Two times in three a lowercase letter, otherwise any byte value, control characters
        // included.
        w = static_cast<WPARAM>(s.R(3) ? 'a' + s.R(26) : s.R(256));
        break;
    case WM_MOUSEWHEEL:
        // From -2 to 2 notches of 120, zero included.
        w = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>((s.R(5) - 2) * 120)));
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Codes 0..8 with a thumb of 0..99; lParam 0 names the window's own bars.
        w = MAKEWPARAM(static_cast<WORD>(s.R(9)), static_cast<WORD>(s.R(100)));
        l = 0;
        break;
    case WM_SIZE:
        break;
    default:
        break;
    }
    // SendMessage is synchronous, so the checks that follow each Send already see its effect.
    SendMessage(h, msg, w, l);
}

class StandardClassesStormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnvironment();
        ResetWindowSystem();
        // The timers the storm starts (repeats, caret blinks, scrolling) fire only when the test
        // says: the same messages in every run, however loaded the machine.
        UseVirtualClock(1000);
        // A headless 640 by 480 display takes all painting and input, and it is installed before
        // any window exists.
        display = std::make_unique<headless::HeadlessDisplay>(SIZE { 640, 480 });
        SetDisplayBackend(display.get());
        vcl::RegisterStdClasses();
        WNDCLASS wc;
        wc.lpfnWndProc = &Parent;
        wc.lpszClassName = "StormParent";
        RegisterClass(&wc);
        // Every control is created as a child of this window, whose procedure answers the
        // owner-draw requests.
        parent = CreateWindowEx(0, "StormParent", "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 400, HWND(),
            HMENU(), HINSTANCE(), nullptr);
    }
    void TearDown() override
    {
        // Windows are destroyed before the display backend is detached and freed, so no window
        // outlives the display it draws on.
        ResetWindowSystem();
        SetDisplayBackend(nullptr);
        display.reset();
        ResetEnvironment();
    }
    void Pump()
    {
        MSG m;
        int n = 0;
        // The count bounds each pump, so a control that keeps posting messages to itself cannot
        // keep the loop running.
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE) && ++n < 1000) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // Painting is forced afterwards, so the paint code runs on whatever state the storm left
        // behind.
        UpdateWindow(parent);
    }
    std::unique_ptr<headless::HeadlessDisplay> display;
    HWND parent;
};

// List box queries and changes plus keyboard, mouse, scrolling, redraw and focus; the combo test
// reuses these for its list window.
const UINT lbMsgs[] = { LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_SELITEMRANGEEX, LB_RESETCONTENT,
    LB_SETSEL, LB_SETCURSEL, LB_GETSEL, LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT, LB_SELECTSTRING,
    LB_GETTOPINDEX, LB_FINDSTRING, LB_GETSELCOUNT, LB_GETSELITEMS, LB_GETHORIZONTALEXTENT,
    LB_SETHORIZONTALEXTENT, LB_SETTOPINDEX, LB_GETITEMRECT, LB_GETITEMDATA, LB_SETITEMDATA, LB_SELITEMRANGE,
    LB_SETANCHORINDEX, LB_GETANCHORINDEX, LB_SETCARETINDEX, LB_GETCARETINDEX, LB_SETITEMHEIGHT,
    LB_GETITEMHEIGHT, LB_FINDSTRINGEXACT, LB_SETCOUNT, LB_INITSTORAGE, LB_ITEMFROMPOINT, WM_KEYDOWN, WM_CHAR,
    WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_VSCROLL, WM_HSCROLL,
    WM_SETREDRAW, WM_SETFOCUS, WM_KILLFOCUS };

TEST_F(StandardClassesStormTest, ListBoxes)
{
    const DWORD styles[] = { LBS_NOTIFY | LBS_HASSTRINGS, LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | WS_VSCROLL,
        LBS_EXTENDEDSEL | LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL,
        LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL,
        LBS_OWNERDRAWVARIABLE | WS_VSCROLL,
        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_EXTENDEDSEL | WS_VSCROLL,
        LBS_OWNERDRAWFIXED | LBS_NODATA | WS_VSCROLL,
        LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_MULTICOLUMN | WS_HSCROLL };
    // 160 seeds over 8 styles, so each style meets 20 different storms.
    for (unsigned seed = 0; seed < 160; ++seed) {
        Storm s(seed);
        const DWORD style = styles[seed % 8];
        // A random width of 10..209 and a height of 0..149, zero included.
        HWND lb = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 5, 5, 10 + s.R(200),
            s.R(150), parent, HMENU(uintptr_t(3)), HINSTANCE(), nullptr);
        ASSERT_TRUE(lb);
        // Strings are stored unless the box is owner-drawn without LBS_HASSTRINGS, and Send uses
        // this to choose between text pointers and item data.
        const bool strings
            = (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
        for (int i = 0; i < 150; ++i) {
            Send(s, lb, lbMsgs[s.R(sizeof lbMsgs / sizeof lbMsgs[0])], strings);
            const LRESULT count = SendMessage(lb, LB_GETCOUNT, 0, 0);
            const LRESULT cur = SendMessage(lb, LB_GETCURSEL, 0, 0);
            const LRESULT top = SendMessage(lb, LB_GETTOPINDEX, 0, 0);
            const LRESULT caret = SendMessage(lb, LB_GETCARETINDEX, 0, 0);
            ASSERT_GE(count, 0) << seed;
            // Because of the max with 1, an empty list may report index 0 as well as -1.
            ASSERT_TRUE(cur >= -1 && cur < std::max<LRESULT>(count, 1))
                << seed << " cur " << cur << " count " << count << " i " << i;
            // The top index stays on an existing row, or at 0 when the list is empty.
            ASSERT_TRUE(top >= 0 && top <= std::max<LRESULT>(count - 1, 0))
                << seed << " top " << top << " count " << count;
            ASSERT_TRUE(caret >= -1 && caret < std::max<LRESULT>(count, 1))
                << seed << " caret " << caret << " count " << count;
            // Posted messages are dispatched every 20 sends, so timers and notifications
            // interleave with the storm.
            if (i % 20 == 0)
                Pump();
        }
        Pump();
        DestroyWindow(lb);
    }
}

const UINT cbMsgs[] = { CB_GETEDITSEL, CB_LIMITTEXT, CB_SETEDITSEL, CB_ADDSTRING, CB_DELETESTRING,
    CB_GETCOUNT, CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_INSERTSTRING, CB_RESETCONTENT, CB_FINDSTRING,
    CB_SELECTSTRING, CB_SETCURSEL, CB_SHOWDROPDOWN, CB_GETITEMDATA, CB_SETITEMDATA, CB_GETDROPPEDCONTROLRECT,
    CB_SETITEMHEIGHT, CB_GETITEMHEIGHT, CB_SETEXTENDEDUI, CB_GETEXTENDEDUI, CB_GETDROPPEDSTATE,
    CB_FINDSTRINGEXACT, CB_GETTOPINDEX, CB_SETTOPINDEX, CB_GETHORIZONTALEXTENT, CB_SETHORIZONTALEXTENT,
    CB_GETDROPPEDWIDTH, CB_SETDROPPEDWIDTH, CB_GETCOMBOBOXINFO, WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR,
    WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_SETTEXT, WM_GETTEXT, WM_SETFOCUS,
    WM_KILLFOCUS, WM_SETREDRAW };

TEST_F(StandardClassesStormTest, ComboBoxes)
{
    const DWORD styles[]
        = { CBS_DROPDOWNLIST | CBS_HASSTRINGS, CBS_DROPDOWN | CBS_HASSTRINGS | CBS_SORT | CBS_AUTOHSCROLL,
              CBS_SIMPLE | CBS_HASSTRINGS, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
              CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWN | CBS_UPPERCASE | CBS_HASSTRINGS };
    for (unsigned seed = 0; seed < 120; ++seed) {
        Storm s(seed);
        const DWORD style = styles[seed % 6];
        HWND cb = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 5, 5,
            10 + s.R(200), s.R(200), parent, HMENU(uintptr_t(4)), HINSTANCE(), nullptr);
        ASSERT_TRUE(cb);
        COMBOBOXINFO info;
        // The info gives the combo's edit and list child windows, which are sent messages directly
        // as well as through the combo.
        ASSERT_TRUE(GetComboBoxInfo(cb, &info));
        const bool strings
            = (style & CBS_HASSTRINGS) || !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
        for (int i = 0; i < 150; ++i) {
            const int pick = s.R(3);
            // A third of the sends go to the edit if it is a window apart from the combo, a third
            // go to the list as list box messages, and the rest go to the combo, which also takes
            // any send whose child is missing.
            if (pick == 0 && info.hwndItem != cb && IsWindow(info.hwndItem)) {
                static const UINT em[]
                    = { EM_SETSEL, EM_REPLACESEL, WM_CHAR, WM_KEYDOWN, WM_CUT, WM_PASTE, WM_UNDO, WM_CLEAR };
                Send(s, info.hwndItem, em[s.R(8)], true);
            } else if (pick == 1 && IsWindow(info.hwndList)) {
                Send(s, info.hwndList, lbMsgs[s.R(sizeof lbMsgs / sizeof lbMsgs[0])], strings);
            } else {
                Send(s, cb, cbMsgs[s.R(sizeof cbMsgs / sizeof cbMsgs[0])], strings);
            }
            // The storm must not have destroyed the combo.
            ASSERT_TRUE(IsWindow(cb));
            const LRESULT count = SendMessage(cb, CB_GETCOUNT, 0, 0);
            const LRESULT cur = SendMessage(cb, CB_GETCURSEL, 0, 0);
            ASSERT_TRUE(cur >= -1 && cur < std::max<LRESULT>(count, 1))
                << seed << " cur " << cur << " count " << count;
            if (i % 20 == 0)
                Pump();
        }
        Pump();
        DestroyWindow(cb);
        // Destroying the combo also destroys its list window.
        ASSERT_FALSE(IsWindow(info.hwndList));
    }
}

const UINT emMsgs[] = { EM_GETSEL, EM_SETSEL, EM_GETRECT, EM_SETRECT, EM_SETRECTNP, EM_SCROLL, EM_LINESCROLL,
    EM_SCROLLCARET, EM_GETMODIFY, EM_SETMODIFY, EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_REPLACESEL,
    EM_GETLINE, EM_LIMITTEXT, EM_CANUNDO, EM_UNDO, EM_LINEFROMCHAR, EM_SETTABSTOPS, EM_SETPASSWORDCHAR,
    EM_EMPTYUNDOBUFFER, EM_GETFIRSTVISIBLELINE, EM_SETREADONLY, EM_GETPASSWORDCHAR, EM_SETMARGINS,
    EM_GETMARGINS, EM_GETLIMITTEXT, EM_POSFROMCHAR, EM_CHARFROMPOS, WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN,
    WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_VSCROLL, WM_HSCROLL, WM_SETTEXT,
    WM_GETTEXT, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO, WM_SETFOCUS, WM_KILLFOCUS };

TEST_F(StandardClassesStormTest, Edits)
{
    const DWORD styles[] = { ES_AUTOHSCROLL, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
        ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL, ES_PASSWORD | ES_RIGHT,
        ES_CENTER | ES_MULTILINE, ES_UPPERCASE | ES_NUMBER, ES_MULTILINE | ES_WANTRETURN | ES_READONLY,
        ES_LOWERCASE | ES_AUTOHSCROLL | ES_CENTER };
    for (unsigned seed = 0; seed < 160; ++seed) {
        Storm s(seed);
        // The initial text cycles through texts by seed, and the width and height may be zero.
        HWND e = CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", texts[seed % 8],
            WS_CHILD | WS_VISIBLE | styles[seed % 8], 5, 5, s.R(250), s.R(150), parent, HMENU(uintptr_t(5)),
            HINSTANCE(), nullptr);
        ASSERT_TRUE(e);
        for (int i = 0; i < 150; ++i) {
            Send(s, e, emMsgs[s.R(sizeof emMsgs / sizeof emMsgs[0])], true);
            // Both selection ends are read after each message and checked as start <= end <=
            // length.
            DWORD a = 0, b = 0;
            SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
            const LRESULT len = SendMessage(e, WM_GETTEXTLENGTH, 0, 0);
            ASSERT_TRUE(a <= b && static_cast<LRESULT>(b) <= len) << seed;
            const LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
            const LRESULT first = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
            // The line count is at least 1 even for empty text; only a multi-line edit must have
            // its first visible line below that count.
            ASSERT_TRUE(lines >= 1 && first >= 0 && (first < lines || !(styles[seed % 8] & ES_MULTILINE)))
                << seed << " lines " << lines << " first " << first;
            if (i % 20 == 0)
                Pump();
        }
        Pump();
        DestroyWindow(e);
    }
}

const UINT sbMsgs[] = { SBM_SETPOS, SBM_GETPOS, SBM_SETRANGE, SBM_GETRANGE, SBM_ENABLE_ARROWS,
    SBM_SETRANGEREDRAW, SBM_SETSCROLLINFO, SBM_GETSCROLLINFO, SBM_GETSCROLLBARINFO, WM_KEYDOWN,
    WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE };
const UINT udMsgs[] = { UDM_SETRANGE, UDM_GETRANGE, UDM_SETPOS, UDM_GETPOS, UDM_SETBUDDY, UDM_GETBUDDY,
    UDM_SETACCEL, UDM_GETACCEL, UDM_SETBASE, UDM_GETBASE, UDM_SETRANGE32, UDM_GETRANGE32, UDM_SETPOS32,
    UDM_GETPOS32, WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_TIMER };

TEST_F(StandardClassesStormTest, ScrollBarsAndUpDowns)
{
    for (unsigned seed = 0; seed < 120; ++seed) {
        Storm s(seed);
        // Odd seeds make vertical bars, even seeds horizontal ones.
        HWND sb = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | (seed % 2 ? SBS_VERT : SBS_HORZ),
            5, 5, s.R(200), s.R(200), parent, HMENU(uintptr_t(6)), HINSTANCE(), nullptr);
        HWND edit = CreateWindowEx(0, "EDIT", "5", WS_CHILD | WS_VISIBLE, 100, 5, 60, 20, parent,
            HMENU(uintptr_t(8)), HINSTANCE(), nullptr);
        // Random style bits from 0 to 0x1FF combine the up-down's options freely.
        HWND ud = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | static_cast<DWORD>(s.R(0x200)),
            160, 5, s.R(30), s.R(40), parent, HMENU(uintptr_t(7)), HINSTANCE(), nullptr);
        ASSERT_TRUE(sb && ud);
        // Half of the up-downs take the edit as buddy, so their buddy updates run during the
        // storm.
        if (s.R(2))
            SendMessage(ud, UDM_SETBUDDY, ToWParam(edit), 0);
        for (int i = 0; i < 200; ++i) {
            if (s.R(2)) {
                Send(s, sb, sbMsgs[s.R(sizeof sbMsgs / sizeof sbMsgs[0])], true);
                SCROLLINFO si;
                si.fMask = SIF_ALL;
                SendMessage(sb, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
                // The position is checked only when max is not below min, since an inverted range
                // from the storm gives no interval to test.
                if (si.nMax >= si.nMin) {
                    ASSERT_TRUE(si.nPos >= si.nMin && si.nPos <= si.nMax)
                        << seed << " pos " << si.nPos << " " << si.nMin << ".." << si.nMax << " page "
                        << si.nPage;
                }
            } else {
                Send(s, ud, udMsgs[s.R(sizeof udMsgs / sizeof udMsgs[0])], true);
                SendMessage(ud, UDM_GETPOS32, 0, 0);
            }
            if (i % 20 == 0)
                Pump();
        }
        Pump();
        DestroyWindow(sb);
        DestroyWindow(ud);
        DestroyWindow(edit);
    }
}

const UINT bmMsgs[] = { BM_GETCHECK, BM_SETCHECK, BM_GETSTATE, BM_SETSTATE, BM_SETSTYLE, BM_CLICK, WM_KEYDOWN,
    WM_KEYUP, WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_SETFOCUS,
    WM_KILLFOCUS, WM_ENABLE, WM_SETTEXT, WM_GETTEXT, WM_CAPTURECHANGED };

// Buttons of every kind, one group of automatic radio buttons among them: a checked state is one
// of the three, and at most one radio button of the group is checked.
TEST_F(StandardClassesStormTest, Buttons)
{
    // Indices 6 to 8 form the automatic radio group; the first carries WS_GROUP and so starts it.
    const DWORD kinds[] = { BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTO3STATE, BS_GROUPBOX,
        BS_OWNERDRAW, BS_AUTORADIOBUTTON | WS_GROUP, BS_AUTORADIOBUTTON, BS_AUTORADIOBUTTON,
        BS_PUSHLIKE | BS_CHECKBOX | BS_MULTILINE | BS_NOTIFY };
    constexpr int kCount = sizeof kinds / sizeof kinds[0];
    for (unsigned seed = 0; seed < 120; ++seed) {
        Storm s(seed);
        HWND buttons[kCount];
        // Captions cycle through texts offset by seed and index, and sizes may be zero.
        for (int k = 0; k < kCount; ++k)
            buttons[k] = CreateWindowEx(0, "BUTTON", texts[(seed + k) % 8], WS_CHILD | WS_VISIBLE | kinds[k],
                5 + 30 * k, 5 + s.R(100), s.R(120), s.R(60), parent, HMENU(uintptr_t(10 + k)), HINSTANCE(),
                nullptr);
        // In the order of a dialog template: each one below the ones before it.
        for (HWND b : buttons)
            SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (int i = 0; i < 150; ++i) {
            const int k = s.R(kCount);
            const UINT msg = bmMsgs[s.R(sizeof bmMsgs / sizeof bmMsgs[0])];
            // The radio group keeps its style and is checked only by the user, so that the exclusion
            // is what is tested.
            if ((msg == BM_SETSTYLE || msg == BM_SETCHECK) && k >= 6 && k <= 8)
                continue;
            Send(s, buttons[k], msg, true);
            int radios = 0;
            for (int j = 0; j < kCount; ++j) {
                // Every button's state is read after each message, not only the target's, since a
                // radio click changes the others.
                const LRESULT check = SendMessage(buttons[j], BM_GETCHECK, 0, 0);
                ASSERT_TRUE(check >= 0 && check <= 2) << seed << " button " << j << " after " << msg;
                if (j >= 6 && j <= 8 && check == BST_CHECKED)
                    ++radios;
            }
            ASSERT_LE(radios, 1) << seed << " after message " << msg << " to button " << k;
            if (i % 20 == 0)
                Pump();
        }
        Pump();
        for (HWND b : buttons)
            DestroyWindow(b);
    }
}

// The list test fixture supplies the form, the display and the Pump used below.
class ControlsUnderRandomInput : public listtest::ScreenTest { };

// A form of every control of the framework's standard set under random clicks, drags, wheel turns,
// held buttons, keys with and without Shift, Ctrl and Alt, and time passing: nothing crashes or
// hangs, and what the controls hold afterwards stays inside their ranges. (Alt+Space and Alt+F4
// are left out: they open the system menu or close the form, which then waits for a user.)
TEST_F(ControlsUnderRandomInput, KeepTheirRanges)
{
    using namespace vcl;
    form->SetBounds(0, 0, 600, 460);
    std::vector<TControl*> controls;
    // place sets the bounds and parent and records the control as a target for the random input.
    auto place = [&](auto* c, int x, int y, int w, int h) {
        c->SetBounds(x, y, w, h);
        c->SetParent(form);
        controls.push_back(c);
        return c;
    };
    auto* e = place(Create<TEdit>(form), 10, 10, 120, 21);
    e->SetText("edit text");
    auto* m = place(Create<TMemo>(form), 10, 40, 150, 90);
    m->SetScrollBars(ssBoth);
    m->SetText("one\r\ntwo three four five six seven\r\n\r\nlast");
    auto* me = place(Create<TMaskEdit>(form), 10, 140, 120, 21);
    me->SetEditMask("!99/99/0000;1;_");
    for (int k = 0; k < 5; ++k) {
        auto* cb = place(Create<TComboBox>(form), 170, 10 + 30 * k, 120, 21);
        // Each k from 0 to 4 is cast to a combo box style, so the five combos differ in style.
        cb->SetStyle(static_cast<TComboBoxStyle>(k));
        if (k == 1)
            cb->SetHeight(80);
        for (int i = 0; i < 12; ++i)
            cb->Items()->Add("choice " + std::to_string(i));
        // Automatic drop-down on even k only.
        cb->SetAutoDropDown(k % 2 == 0);
    }
    auto* fc = place(Create<TFilterComboBox>(form), 170, 170, 120, 21);
    fc->SetFilter("A|*.a|B|*.b");
    auto* lb = place(Create<TListBox>(form), 300, 10, 120, 100);
    lb->SetMultiSelect(true);
    for (int i = 0; i < 40; ++i)
        lb->Items()->Add("row " + std::to_string(i));
    // A scroll width wider than the box gives it horizontal scrolling as well.
    lb->SetScrollWidth(300);
    auto* lb2 = place(Create<TListBox>(form), 300, 120, 120, 80);
    lb2->SetStyle(lbOwnerDrawVariable);
    // Row heights run from 10 to 14, by index modulo 5.
    lb2->OnMeasureItem = [](TWinControl*, int i, int& h) { h = 10 + i % 5; };
    for (int i = 0; i < 20; ++i)
        lb2->Items()->Add("v " + std::to_string(i));
    auto* cl = place(Create<TCheckListBox>(form), 430, 10, 150, 100);
    cl->SetAllowGrayed(true);
    for (int i = 0; i < 15; ++i)
        cl->Items()->Add("check " + std::to_string(i));
    place(Create<TButton>(form), 10, 200, 80, 25)->SetCaption("&Push");
    place(Create<TCheckBox>(form), 10, 230, 100, 20)->SetCaption("&Check");
    auto* bb = place(Create<TBitBtn>(form), 120, 200, 80, 25);
    bb->SetKind(bkOK);
    auto* sb1 = place(Create<TSpeedButton>(form), 210, 200, 25, 25);
    sb1->SetGroupIndex(1);
    sb1->SetAllowAllUp(true);
    auto* sb2 = place(Create<TSpeedButton>(form), 240, 200, 25, 25);
    sb2->SetGroupIndex(1);
    auto* ue = place(Create<TEdit>(form), 300, 220, 60, 21);
    auto* ud = place(Create<TUpDown>(form), 360, 220, 16, 21);
    ud->SetMin(-5);
    ud->SetMax(500);
    // The up-down drives the edit beside it within -5..500, the range checked at the end.
    ud->SetAssociate(ue);
    auto* sbar = place(Create<TScrollBar>(form), 300, 260, 200, 17);
    sbar->SetMax(1000);
    sbar->SetPageSize(100);
    auto* vbar = place(Create<TScrollBar>(form), 520, 150, 17, 200);
    vbar->SetKind(sbVertical);
    form->Show();
    Pump();
    // Fixed seed 7, so every run makes the same 4000 steps.
    std::mt19937 rng(7);
    auto R = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int keys[] = { win::VK_UP, win::VK_DOWN, win::VK_LEFT, win::VK_RIGHT, win::VK_HOME, win::VK_END,
        win::VK_PRIOR, win::VK_NEXT, win::VK_SPACE, win::VK_F4, win::VK_RETURN, win::VK_ESCAPE,
        win::VK_DELETE, win::VK_BACK, win::VK_TAB, 'A', 'C', 'V', 'X', 'Z', '1' };
    const int mods[] = { 0, win::VK_SHIFT, win::VK_CONTROL, win::VK_MENU };
    for (int step = 0; step < 4000; ++step) {
        TControl* c = controls[static_cast<size_t>(R(static_cast<int>(controls.size())))];
        // Points fall within the control or up to 5 pixels outside it on any side.
        const win::POINT p = c->ClientToScreen({ R(c->Width() + 10) - 5, R(c->Height() + 10) - 5 });
        // Nine actions: click, double click, drag, wheel, move, key with a modifier, typing, time
        // passing, and a held press, where case 8 falls to the default.
        switch (R(9)) {
        case 0:
            display->Click(p);
            break;
        case 1:
            display->DoubleClick(p);
            break;
        case 2:
            // The drag ends at a point from -50 to 149 relative to the control's origin.
            display->Drag(p, c->ClientToScreen({ R(200) - 50, R(200) - 50 }), 1 + R(5));
            break;
        case 3:
            display->Wheel((R(5) - 2) * 120, p);
            break;
        case 4:
            display->MoveMouse(p);
            break;
        case 5: {
            const int mod = mods[R(4)];
            int key = keys[R(21)];
            if (mod == win::VK_MENU && (key == win::VK_F4 || key == win::VK_SPACE))
                key = win::VK_DOWN;
            if (mod)
                display->KeyDown(mod);
            display->PressKey(key);
            if (mod)
                display->KeyUp(mod);
            break;
        }
        case 6:
            display->TypeText(std::string(1, static_cast<char>('a' + R(26))));
            break;
        case 7:
            win::AdvanceClock(static_cast<uint64_t>(R(800)));
            break;
        default:
            // A press held for up to 1.5 s of virtual time lets repeat timers fire between press
            // and release.
            display->Press(win::MouseButton::Left, p);
            win::AdvanceClock(static_cast<uint64_t>(R(1500)));
            Pump();
            display->Release(win::MouseButton::Left, p);
            break;
        }
        Pump();
        // The form must still be visible, which shows that no key or click closed or hid it.
        ASSERT_TRUE(win::IsWindowVisible(form->Handle())) << step;
        if (step % 50 == 0) {
            // Every 50 steps a paint is forced and the messages it posts are pumped.
            win::UpdateWindow(form->Handle());
            Pump();
        }
    }
    EXPECT_TRUE(ud->Position() >= -5 && ud->Position() <= 500);
    EXPECT_TRUE(sbar->Position() >= 0 && sbar->Position() <= 1000);
    EXPECT_TRUE(vbar->Position() >= 0 && vbar->Position() <= 100);
    EXPECT_TRUE(lb->ItemIndex() >= -1 && lb->ItemIndex() < lb->Count());
    EXPECT_LE(lb->SelCount(), lb->Count());
    // The mask 99/99/0000 has ten positions, and no amount of typing or editing may change the
    // length of the edit text.
    EXPECT_EQ(me->EditText().size(), std::string("  /  /    ").size()) << "the mask keeps its positions";
}

} // namespace
