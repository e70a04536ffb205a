#include "tests/app/AppFixture.h"

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/vcl/Application.h"
#include "platform/win/Clock.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Window.h"
#include "skin/SUIButton.h"

#include <vector>

namespace apptest {
namespace {

// The file button opens the main window's command menu; the steps act inside the menu's own loop
// once it shows, the way a user's clicks arrive there.
class FileMenuTest : public AppFixture {
protected:
    static void Click(win::POINT p)
    {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
    }
    // Screen centre of the i-th entry of the shown menu.
    win::POINT Entry(int i) const
    {
        bars::TdxBarSubMenuControl* window = main->PopupMenu->SubMenuControl();
        EXPECT_TRUE(window);
        if (!window)
            return {};
        const win::RECT r = main->PopupMenu->ItemLinks()->Items(i)->Control()->ItemRect();
        win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        win::ClientToScreen(window->Handle(), &p);
        return p;
    }
    // A thread timer comes after all queued input: a menu that the input left open is ended with
    // a quit request instead of hanging the test.
    static void Backstop()
    {
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (bars::ActiveBarControl())
                win::PostQuitMessage(0);
        });
        // The clock is virtual: the timer falls due now, and still waits behind the input.
        win::AdvanceClock(win::USER_TIMER_MINIMUM);
    }
    // Presses and releases the file button; the menu's loop runs inside the press. The menu opens
    // under the pointer, so the release lands on an entry and must not choose it.
    void PressFileButton()
    {
        win::POINT p { main->btFile->Width() / 2, main->btFile->Height() / 2 };
        win::ClientToScreen(main->btFile->Handle(), &p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        vcl::Application()->ProcessMessages();
    }
    // The quit request of the backstop, if it had to end the menu.
    static bool TakeQuit()
    {
        win::MSG msg;
        return win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE);
    }
};

TEST_F(FileMenuTest, TheFileButtonOpensTheCommandMenuAndAChosenEntryRunsItsCommand)
{
    CreateMain();
    main->Show();
    bars::TdxBarPopupMenu* menu = main->PopupMenu;
    const std::vector<bars::TdxBarButton*> items { main->tbLoadSettings, main->tbSaveSettings,
        main->tbRestoreDefault };
    ASSERT_EQ(menu->ItemLinks()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->ItemLinks()->Items(i)->Item(), items[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(menu->ItemLinks()->Items(i)->BeginGroup(), i == 2) << i;
        items[static_cast<size_t>(i)]->SetEnabled(true);
    }
    // The form's own handler stays the one that runs; the wrapper only counts.
    std::vector<int> runs;
    for (int i = 0; i < 3; ++i) {
        bars::TdxBarButton* item = items[static_cast<size_t>(i)];
        ASSERT_TRUE(item->OnClick) << item->Name();
        item->OnClick = [&runs, i, handler = item->OnClick](rtl::TObject* sender) {
            runs.push_back(i);
            handler(sender);
        };
    }
    bool active = false;
    win::POINT at {};
    // Input reaches the window under the pointer, so the entry's click below only lands once the
    // menu window shows.
    menu->OnPopup = [&](rtl::TObject*) {
        bars::TdxBarSubMenuControl* window = menu->SubMenuControl();
        ASSERT_TRUE(window);
        active = bars::ActiveBarControl() == window;
        at = { window->Left(), window->Top() };
        Click(Entry(1));
        Backstop();
    };
    PressFileButton();
    EXPECT_TRUE(active);
    EXPECT_EQ(at.x, main->Left() + 84);
    EXPECT_EQ(at.y, main->Top() + 124);
    EXPECT_EQ(runs, std::vector<int> { 1 });
    EXPECT_FALSE(menu->SubMenuControl());
    EXPECT_FALSE(TakeQuit()) << "the backstop had to end the menu";
}

TEST_F(FileMenuTest, BeforeAReadTheEntriesAreDisabledAndEscClosesTheMenu)
{
    CreateMain();
    main->Show();
    bars::TdxBarPopupMenu* menu = main->PopupMenu;
    int runs = 0;
    main->tbLoadSettings->OnClick = [&runs](rtl::TObject*) { ++runs; };
    int closeUps = 0;
    menu->OnCloseUp = [&closeUps](rtl::TObject*) { ++closeUps; };
    menu->OnPopup = [&](rtl::TObject*) {
        Click(Entry(0));
        win::InputKey(win::VK_ESCAPE, true);
        win::InputKey(win::VK_ESCAPE, false);
        Backstop();
    };
    PressFileButton();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(closeUps, 1);
    EXPECT_FALSE(menu->SubMenuControl());
    EXPECT_FALSE(TakeQuit()) << "Esc did not close the menu";
}

} // namespace
} // namespace apptest
