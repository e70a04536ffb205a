// The "EDIT" window class on its own, created by name and driven by synthetic keys and mouse and
// by the messages other code sends it.

#include "platform/vcl/EditWindow.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/Caret.h"
#include "platform/win/Clipboard.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/win/WinTestSupport.h"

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
        display = std::make_unique<headless::HeadlessDisplay>(SIZE { 640, 480 });
        SetDisplayBackend(display.get());
        vcl::RegisterEditClass();
        parent = Top(10, 10, 400, 300, WS_POPUP | WS_VISIBLE);
        rec.SetHandler(parent, [this](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            if (m == WM_COMMAND)
                notes.push_back({ HIWORD(w), HWND(static_cast<uintptr_t>(l)) });
            return std::nullopt;
        });
        font = CreateFontIndirect(&DefaultFont());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        DeleteObject(font);
        SetDisplayBackend(nullptr);
        display.reset();
        ResetEnvironment();
    }
    static const LOGFONT& DefaultFont()
    {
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
        HWND e = CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
            r.right - r.left, r.bottom - r.top, parent, HMENU(uintptr_t(7)), HINSTANCE(), nullptr);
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
    EXPECT_EQ(Sel(e), (std::pair<size_t, size_t> { 0, 0 }));

    Press(VK_END);
    notes.clear();
    Type(" Hi");
    EXPECT_EQ(GetWindowTextOf(e), "start Hi");
    EXPECT_EQ(Count(EN_CHANGE), 3);
    EXPECT_EQ(Count(EN_UPDATE), 3);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().first, EN_UPDATE) << "EN_UPDATE comes before EN_CHANGE";
    EXPECT_EQ(notes.front().second, e);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);

    Press(VK_LEFT);
    Press(VK_LEFT);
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
    for (int i = 0; i < 8000; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    ASSERT_GT(big.size(), 65536u);
    SetWindowText(e, big.c_str());
    EXPECT_EQ(GetWindowTextLength(e), static_cast<int>(big.size()));
    EXPECT_EQ(GetWindowTextOf(e), big);
    std::vector<char> small(10);
    EXPECT_EQ(GetWindowText(e, small.data(), 10), 9);
    EXPECT_STREQ(small.data(), "line 0\r\nl");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 8001);
}

} // namespace
