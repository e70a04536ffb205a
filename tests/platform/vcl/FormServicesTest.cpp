#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MdiClient.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

class FormServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
    }
    void TearDown() override
    {
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

// Two exit handlers that each take the focus back to their own control used to recurse until
// the stack ran out; the change a handler starts wins and the one it interrupted stops.
TEST_F(FormServicesTest, ExitHandlersThatFocusEachOtherStop)
{
    TForm* form = nullptr;
    Application()->CreateForm(form);
    auto* a = Create<TPanel>(form);
    auto* b = Create<TPanel>(form);
    for (TPanel* p : { a, b }) {
        p->SetParent(form);
        p->SetTabStop(true);
    }
    b->SetLeft(100);
    form->Show();
    a->SetFocus();
    ASSERT_EQ(form->ActiveControl(), a);

    int exitsA = 0, exitsB = 0, entersA = 0, entersB = 0;
    a->OnExit = [&](rtl::TObject*) {
        ++exitsA;
        a->SetFocus();
    };
    b->OnExit = [&](rtl::TObject*) {
        ++exitsB;
        b->SetFocus();
    };
    a->OnEnter = [&](rtl::TObject*) { ++entersA; };
    b->OnEnter = [&](rtl::TObject*) { ++entersB; };
    b->SetFocus();

    EXPECT_LE(exitsA + exitsB, 4);
    EXPECT_LE(entersA + entersB, 2);
    // The form and the window system agree on where the focus ended.
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(win::GetFocus(), form->ActiveControl()->Handle());

    a->OnExit = b->OnExit = nullptr;
    // An ordinary change still runs its handlers once each.
    exitsA = entersB = 0;
    a->SetFocus();
    b->OnEnter = [&](rtl::TObject*) { ++entersB; };
    a->OnExit = [&](rtl::TObject*) { ++exitsA; };
    b->SetFocus();
    EXPECT_EQ(exitsA, 1);
    EXPECT_EQ(entersB, 1);
    EXPECT_EQ(form->ActiveControl(), b);
}

// An MDI parent with three children, made in order; the last one made is active.
class MdiTest : public FormServicesTest {
protected:
    void SetUp() override
    {
        FormServicesTest::SetUp();
        Application()->CreateForm(frame);
        frame->SetFormStyle(fsMDIForm);
        frame->SetBounds(0, 0, 640, 480);
        frame->Show();
        client = frame->ClientHandle();
        for (int i = 0; i < 3; ++i) {
            TForm* child = Create<TForm>(Application());
            child->SetFormStyle(fsMDIChild);
            child->SetCaption("Child " + std::to_string(i + 1));
            child->SetBounds(10 * i, 10 * i, 200, 150);
            child->Show();
            children.push_back(child);
        }
    }
    win::RECT Placed(TForm* child) const
    {
        win::RECT r;
        win::GetWindowRect(child->Handle(), &r);
        win::POINT o { 0, 0 };
        win::ClientToScreen(client, &o);
        return { r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y };
    }
    win::HWND Active(win::BOOL* maximised = nullptr) const
    {
        return win::HWND(static_cast<uintptr_t>(
            win::SendMessage(client, win::WM_MDIGETACTIVE, 0, reinterpret_cast<win::LPARAM>(maximised))));
    }
    win::RECT ClientArea() const
    {
        win::RECT r;
        win::GetClientRect(client, &r);
        return r;
    }

    TForm* frame = nullptr;
    win::HWND client;
    std::vector<TForm*> children;
};

bool SameRect(const win::RECT& a, const win::RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MdiTest, TheClientTakesWhatTheAlignedControlsLeave)
{
    TPanel* top = Create<TPanel>(frame);
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetParent(frame);
    TPanel* bottom = Create<TPanel>(frame);
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    bottom->SetParent(frame);
    auto placed = [&] {
        win::RECT r;
        win::GetWindowRect(client, &r);
        win::POINT o { 0, 0 };
        win::ClientToScreen(frame->Handle(), &o);
        return win::RECT { r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y };
    };
    const int w = frame->ClientWidth(), h = frame->ClientHeight();
    EXPECT_TRUE(SameRect(placed(), { 0, 30, w, h - 20 }));
    frame->SetBounds(0, 0, 500, 400);
    EXPECT_TRUE(SameRect(placed(), { 0, 30, frame->ClientWidth(), frame->ClientHeight() - 20 }));
    top->Hide();
    EXPECT_TRUE(SameRect(placed(), { 0, 0, frame->ClientWidth(), frame->ClientHeight() - 20 }));
}

TEST_F(MdiTest, AMaximisedChildStaysMaximisedAcrossActivation)
{
    TForm* second = children[1];
    TForm* third = children[2];
    EXPECT_EQ(frame->ActiveMDIChild(), third);
    win::SendMessage(client, win::WM_MDIACTIVATE, static_cast<win::WPARAM>(second->Handle().raw()), 0);
    ASSERT_EQ(frame->ActiveMDIChild(), second);
    second->SetWindowState(wsMaximized);
    win::BOOL maximised = win::FALSE;
    EXPECT_EQ(Active(&maximised), second->Handle());
    EXPECT_TRUE(maximised);
    // A maximised child shows its client alone, filling the MDI client; its caption is outside.
    win::RECT inner;
    win::GetClientRect(second->Handle(), &inner);
    EXPECT_EQ(inner.right, ClientArea().right);
    EXPECT_EQ(inner.bottom, ClientArea().bottom);
    EXPECT_LT(Placed(second).top, 0);

    // Activating another child hands the state on.
    win::SendMessage(client, win::WM_MDIACTIVATE, static_cast<win::WPARAM>(third->Handle().raw()), 0);
    EXPECT_TRUE(win::IsZoomed(third->Handle()));
    EXPECT_FALSE(win::IsZoomed(second->Handle()));
    EXPECT_TRUE(SameRect(Placed(second), { 10, 10, 210, 160 }));
    // The child's own maximise and restore commands go through the client.
    std::vector<win::UINT> heard;
    static std::vector<win::UINT>* log = nullptr;
    static win::WNDPROC saved = nullptr;
    log = &heard;
    saved = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtr(client, win::GWLP_WNDPROC,
        reinterpret_cast<win::LONG_PTR>(+[](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
            if (m >= win::WM_MDICREATE && m <= win::WM_MDIREFRESHMENU)
                log->push_back(m);
            return win::CallWindowProc(saved, h, m, w, l);
        })));
    win::SendMessage(third->Handle(), win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
    EXPECT_FALSE(win::IsZoomed(third->Handle()));
    win::SendMessage(third->Handle(), win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
    EXPECT_TRUE(win::IsZoomed(third->Handle()));
    win::SetWindowLongPtr(client, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(saved));
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], win::WM_MDIRESTORE);
    EXPECT_NE(std::find(heard.begin(), heard.end(), win::WM_MDIMAXIMIZE), heard.end());

    // A minimised child does not pass the state on; a restored one lets it go.
    third->SetWindowState(wsNormal);
    EXPECT_FALSE(win::IsZoomed(third->Handle()));
    win::SendMessage(client, win::WM_MDIACTIVATE, static_cast<win::WPARAM>(second->Handle().raw()), 0);
    EXPECT_FALSE(win::IsZoomed(second->Handle()));
}

TEST_F(MdiTest, TileAndCascadeArrangeTheChildren)
{
    const win::RECT area = ClientArea();
    frame->SetTileMode(tbHorizontal);
    frame->Tile();
    // Front to back: the active (last made) child takes the top band.
    const int band = area.bottom / 3;
    EXPECT_TRUE(SameRect(Placed(children[2]), { 0, 0, area.right, band }));
    EXPECT_TRUE(SameRect(Placed(children[1]), { 0, band, area.right, 2 * band }));
    EXPECT_TRUE(SameRect(Placed(children[0]), { 0, 2 * band, area.right, area.bottom }));

    frame->SetTileMode(tbVertical);
    frame->Tile();
    const int column = area.right / 3;
    EXPECT_TRUE(SameRect(Placed(children[2]), { 0, 0, column, area.bottom }));
    EXPECT_TRUE(SameRect(Placed(children[0]), { 2 * column, 0, area.right, area.bottom }));

    // A minimised child is left out and keeps a row of its own at the bottom.
    children[0]->SetWindowState(wsMinimized);
    frame->Tile();
    const int row = win::GetSystemMetrics(win::SM_CYCAPTION) + 2 * win::GetSystemMetrics(win::SM_CYFRAME);
    EXPECT_TRUE(SameRect(Placed(children[2]), { 0, 0, area.right / 2, area.bottom - row }));
    EXPECT_TRUE(win::IsIconic(children[0]->Handle()));

    // Cascading steps down by a caption and a frame; the front child ends in front, last.
    children[0]->SetWindowState(wsNormal);
    children[1]->SetWindowState(wsMaximized);
    frame->Cascade();
    EXPECT_FALSE(win::IsZoomed(children[1]->Handle())) << "a maximised child is restored first";
    const int step = win::GetSystemMetrics(win::SM_CYCAPTION) + win::GetSystemMetrics(win::SM_CYFRAME);
    std::vector<win::HWND> order = win::MdiChildren(client);
    ASSERT_EQ(order.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        win::RECT r;
        win::GetWindowRect(order[i], &r);
        win::POINT o { 0, 0 };
        win::ClientToScreen(client, &o);
        const int offset = static_cast<int>(2 - i) * step;
        EXPECT_EQ(r.left - o.x, offset) << i;
        EXPECT_EQ(r.top - o.y, offset) << i;
        EXPECT_EQ(r.right - r.left, area.right * 3 / 4) << i;
    }
}

TEST_F(MdiTest, NextWalksThroughEveryChildAndPreviousComesBack)
{
    std::vector<TCustomForm*> seen;
    for (int i = 0; i < 3; ++i) {
        frame->Next();
        seen.push_back(frame->ActiveMDIChild());
    }
    EXPECT_EQ(seen, (std::vector<TCustomForm*> { children[1], children[0], children[2] }));
    frame->Previous();
    EXPECT_EQ(frame->ActiveMDIChild(), children[0]);
    // Ctrl+F6 from a child's system menu does the same.
    win::SendMessage(children[0]->Handle(), win::WM_SYSCOMMAND, win::SC_NEXTWINDOW, 0);
    EXPECT_NE(frame->ActiveMDIChild(), children[0]);
}

TEST_F(MdiTest, TheWindowMenuListsTheChildrenAndSwitchesToTheOneChosen)
{
    auto* menu = Create<TMainMenu>(frame);
    auto* window = Create<TMenuItem>(frame);
    window->SetCaption("&Window");
    menu->Items()->Add(window);
    auto* tile = Create<TMenuItem>(frame);
    tile->SetCaption("&Tile");
    window->Add(tile);
    frame->SetMenu(menu);
    frame->SetWindowMenu(window);
    win::SendMessage(client, win::WM_MDIREFRESHMENU, 0, 0);
    const win::HMENU h = window->Handle();
    ASSERT_EQ(win::GetMenuItemCount(h), 5); // Tile, a separator, three children
    EXPECT_TRUE(win::GetMenuState(h, 1, win::MF_BYPOSITION) & win::MF_SEPARATOR);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(win::GetMenuItemID(h, 2 + i), win::MDI_FIRST_CHILD_ID + static_cast<win::UINT>(i));
        const bool checked = win::GetMenuState(h, static_cast<win::UINT>(2 + i), win::MF_BYPOSITION) & win::MF_CHECKED;
        EXPECT_EQ(checked, i == 2) << "the active child is checked";
    }
    char text[64] = {};
    win::GetMenuString(h, 2, text, sizeof text, win::MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 Child 1");

    // Choosing an entry activates its child (restoring it when it was minimised).
    children[0]->SetWindowState(wsMinimized);
    win::SendMessage(frame->Handle(), win::WM_COMMAND, win::MDI_FIRST_CHILD_ID, 0);
    EXPECT_EQ(frame->ActiveMDIChild(), children[0]);
    EXPECT_FALSE(win::IsIconic(children[0]->Handle()));
    // Refreshing again replaces the list instead of adding another.
    win::SendMessage(client, win::WM_MDIREFRESHMENU, 0, 0);
    EXPECT_EQ(win::GetMenuItemCount(h), 5);
    EXPECT_TRUE(win::GetMenuState(h, 2, win::MF_BYPOSITION) & win::MF_CHECKED);

    // A child freed leaves the list; the window menu freed leaves the form.
    Free(children[1]);
    children.erase(children.begin() + 1);
    win::SendMessage(client, win::WM_MDIREFRESHMENU, 0, 0);
    EXPECT_EQ(win::GetMenuItemCount(h), 4);
    Free(window);
    EXPECT_EQ(frame->WindowMenu(), nullptr);
}

// A maximised child's system menu and caption buttons live on the frame's menu bar: its icon first,
// its buttons at the right end; they follow the maximised child and go when none is.
TEST_F(MdiTest, TheMaximisedChildsCaptionIsOnTheFramesMenuBar)
{
    auto* menu = Create<TMainMenu>(frame);
    auto* file = Create<TMenuItem>(frame);
    file->SetCaption("&File");
    menu->Items()->Add(file);
    auto* exit = Create<TMenuItem>(frame);
    exit->SetCaption("E&xit");
    file->Add(exit);
    frame->SetMenu(menu);
    const win::HMENU bar = win::GetMenu(frame->Handle());
    ASSERT_EQ(win::GetMenuItemCount(bar), 1);

    auto entry = [&](int position) {
        win::MENUITEMINFO mii;
        mii.fMask = win::MIIM_ID | win::MIIM_SUBMENU | win::MIIM_BITMAP | win::MIIM_DATA | win::MIIM_FTYPE;
        EXPECT_TRUE(win::GetMenuItemInfo(bar, static_cast<win::UINT>(position), win::TRUE, &mii));
        return mii;
    };
    auto expectCaptionOf = [&](TForm* child) {
        ASSERT_EQ(win::GetMenuItemCount(bar), 5);
        const win::MENUITEMINFO sys = entry(0);
        EXPECT_EQ(sys.hbmpItem, win::HBMMENU_SYSTEM);
        EXPECT_EQ(sys.hSubMenu, win::GetSystemMenu(child->Handle(), win::FALSE));
        EXPECT_EQ(sys.dwItemData, static_cast<win::ULONG_PTR>(child->Handle().raw()));
        const std::pair<win::UINT, win::HBITMAP> buttons[] = { { win::SC_MINIMIZE, win::HBMMENU_MBAR_MINIMIZE },
            { win::SC_RESTORE, win::HBMMENU_MBAR_RESTORE }, { win::SC_CLOSE, win::HBMMENU_MBAR_CLOSE } };
        for (int i = 0; i < 3; ++i) {
            const win::MENUITEMINFO b = entry(2 + i);
            EXPECT_EQ(b.wID, buttons[i].first);
            EXPECT_EQ(b.hbmpItem, buttons[i].second);
            EXPECT_EQ((b.fType & win::MFT_RIGHTJUSTIFY) != 0, i == 0);
        }
        // The buttons sit at the bar's right end, the icon before the frame's own entries.
        win::RECT frameRect, closeRect, iconRect, fileRect;
        win::GetWindowRect(frame->Handle(), &frameRect);
        ASSERT_TRUE(win::GetMenuItemRect(frame->Handle(), bar, 4, &closeRect));
        ASSERT_TRUE(win::GetMenuItemRect(frame->Handle(), bar, 0, &iconRect));
        ASSERT_TRUE(win::GetMenuItemRect(frame->Handle(), bar, 1, &fileRect));
        EXPECT_GT(closeRect.right, frameRect.right - 12);
        EXPECT_LE(iconRect.right, fileRect.left);
    };

    children[1]->SetWindowState(wsMaximized);
    expectCaptionOf(children[1]);
    // Activating another child hands the maximised state and the entries on.
    win::SendMessage(client, win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[0]->Handle().raw()), 0);
    expectCaptionOf(children[0]);
    // The frame's menu rebuilt keeps them.
    auto* help = Create<TMenuItem>(frame);
    help->SetCaption("&Help");
    menu->Items()->Add(help);
    ASSERT_EQ(win::GetMenuItemCount(bar), 6);
    EXPECT_EQ(entry(0).hbmpItem, win::HBMMENU_SYSTEM);
    EXPECT_EQ(entry(3).wID, win::SC_MINIMIZE);
    Free(help);
    expectCaptionOf(children[0]);

    // The buttons command the child: restore takes the entries away.
    win::SendMessage(frame->Handle(), win::WM_COMMAND, win::SC_RESTORE, 0);
    EXPECT_FALSE(win::IsZoomed(children[0]->Handle()));
    EXPECT_EQ(win::GetMenuItemCount(bar), 1);
    children[0]->SetWindowState(wsMaximized);
    expectCaptionOf(children[0]);
    win::SendMessage(frame->Handle(), win::WM_COMMAND, win::SC_MINIMIZE, 0);
    EXPECT_TRUE(win::IsIconic(children[0]->Handle()));
    EXPECT_EQ(win::GetMenuItemCount(bar), 1);

    // Closing the maximised child through its close button leaves the bar as it was.
    children[2]->SetWindowState(wsMaximized);
    expectCaptionOf(children[2]);
    win::SendMessage(frame->Handle(), win::WM_COMMAND, win::SC_CLOSE, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(win::GetMenuItemCount(bar), 1);
}

// A frame without a menu bar carries nothing of a maximised child.
TEST_F(MdiTest, AFrameWithoutAMenuBarShowsNoneOfTheChildsCaption)
{
    children[0]->SetWindowState(wsMaximized);
    EXPECT_TRUE(win::IsZoomed(children[0]->Handle()));
    EXPECT_FALSE(win::GetMenu(frame->Handle()));
}

// Maximising asks the window where and how large it wants to be.
TEST_F(FormServicesTest, MaximisingAsksForTheMinMaxInfo)
{
    TForm* form = nullptr;
    Application()->CreateForm(form);
    form->Show();
    form->WindowProc = [form](TMessage& m) {
        if (m.Msg == win::WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<win::MINMAXINFO*>(m.LParam);
            mmi->ptMaxPosition = { 20, 30 };
            mmi->ptMaxSize = { 300, 200 };
        }
        form->WndProc(m);
    };
    win::ShowWindow(form->Handle(), win::SW_SHOWMAXIMIZED);
    win::RECT r;
    win::GetWindowRect(form->Handle(), &r);
    EXPECT_TRUE(SameRect(r, { 20, 30, 320, 230 }));
    EXPECT_TRUE(win::IsZoomed(form->Handle()));
    form->WindowProc = [form](TMessage& m) { form->WndProc(m); };
}

} // namespace
