// The Customize dialog on a private X server: opened over a running form, a command dragged from
// its list onto a toolbar lands there, and Close leaves every form enabled.
// The dialogs read their form resources from the clone (TAV_SOURCE_DIR).

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "barsextra/dxBarCustomizingLists.h"
#include "barsextra/dxBarPopupMenuEd.h"
#include "barsextra/dxBarNameEd.h"
#include "bars/dxBarPopupMenu.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Screen.h"
#include "tests/barsextra/DesignerDouble.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/vcl/PageControl.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ListBox.h"
#include "platform/base/Environment.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace bars;
using namespace barsextra;
using testsupport::XvfbServer;

// Drives the bars' Customize dialog and its helper editors with real pointer and key input sent
// through a private Xvfb server. SetUp attaches an X11 display, starts the bars and customizing
// units, and shows a form whose toolbar holds Connect; Save is made as a category-0 item that is
// on no bar. PumpUntil processes messages and syncs the display until a condition holds or five
// seconds pass. Script queues steps on an 80 ms thread timer so they run inside modal drag and
// move loops, reaching the fixture through the static current_. TearDown shuts the units down and
// detaches the display before the server goes.
class X11CustomizingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 1024, 768 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the Customize dialog is used on a private Xvfb server.";
        win::ResetEnvironment();
        // The environment and window system are reset before attaching, so nothing from an earlier
        // test's display carries over.
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        dxBarStartup();
        dxBarCustomizingFormStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 500, 300);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        bar_ = manager_->Bars()->Add();
        bar_->SetCaption("Tools");
        bar_->SetUseRecentItems(false);
        auto* connect = vcl::Create<TdxBarButton>(form_);
        connect->SetCaption("Connect");
        connect->SetPaintStyle(psCaption);
        bar_->ItemLinks()->Add()->SetItem(connect);
        bar_->SetDockingStyle(dsTop);
        bar_->SetVisible(true);
        save_ = vcl::Create<TdxBarButton>(form_);
        save_->SetCaption("Save");
        save_->SetCategory(0);
        // Waiting for the bar's window to be visible makes the item rectangles read later real.
        ASSERT_TRUE(PumpUntil([&] { return bar_->Control() && win::IsWindowVisible(bar_->Control()->Handle()); }));
        // current_ is set only once the bar is shown. A failed wait above leaves it null, so any
        // timer tick just stops itself.
        current_ = this;
    }
    void TearDown() override
    {
        current_ = nullptr;
        if (!server_)
            return;
        // The customizing unit is shut down before the application and the bars, and the display
        // is detached before the server is released.
        dxBarCustomizingFormShutdown();
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
            // done is checked after each pump and sync, so a condition that already holds returns
            // on the first pass.
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Runs `steps` from inside the drag loops, 80 ms apart (thread timers fire there).
    void Script(std::vector<std::function<void()>> steps)
    {
        steps_ = std::move(steps);
        next_ = 0;
        win::SetTimer(win::HWND(), 0, 80, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            X11CustomizingTest* self = current_;
            // The timer kills itself once every step has run or the fixture is gone. A step may
            // decrement next_ so that it runs again on the next tick.
            if (!self || self->next_ >= self->steps_.size()) {
                win::KillTimer(win::HWND(), id);
                return;
            }
            self->steps_[self->next_++]();
            self->display_->Sync();
        });
    }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBar* bar_ = nullptr;
    TdxBarButton* save_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    // The timer callback is a captureless lambda and can reach the fixture only through this
    // static.
    static inline X11CustomizingTest* current_ = nullptr;
};

TEST_F(X11CustomizingTest, ACommandDraggedFromTheDialogLandsOnTheToolbarAndCloseEnablesTheForm)
{
    // Customizing opens the dialog and, as checked below, disables the form.
    manager_->Customizing(true);
    TdxBarCustomizingForm* dialog = dxBarCustomizingForm();
    ASSERT_NE(dialog, nullptr);
    dialog->SetBounds(520, 100, dialog->Width(), dialog->Height());
    dialog->SelectPage(1);
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(dialog->LCommands->Handle()); }));
    EXPECT_FALSE(win::IsWindowEnabled(form_->Handle()));
    TCommandsListBox* list = dialog->LCommands;
    // Save is the only entry expected in the list.
    ASSERT_EQ(list->Count(), 1);
    const win::RECT entry = list->ItemRect(0);
    const win::POINT from = list->ClientToScreen({ 40, (entry.top + entry.bottom) / 2 });
    const win::RECT connect = bar_->ItemLinks()->Items(0)->ItemRect();
    // The drop point is just inside Connect's right edge, so Save is expected at index 1, after
    // Connect.
    const win::POINT onto = bar_->Control()->ClientToScreen({ connect.right - 3, (connect.top + connect.bottom) / 2 });
    // The steps move halfway, then onto the target, then one pixel on so that a move is seen at
    // the target, and then release.
    Script({
        [&] { server_->MoveTo({ (from.x + onto.x) / 2, (from.y + onto.y) / 2 }); },
        [&] { server_->MoveTo(onto); },
        [&] { server_->MoveTo({ onto.x + 1, onto.y }); },
        [&] { server_->ButtonUp(1); },
    });
    server_->MoveTo(from);
    // An always-true PumpUntil pumps once, so the pointer move is processed before the press.
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    // The list waits for the pointer to leave the drag rectangle without running timers: the
    // first move comes from beside the test's thread.
    std::thread nudge([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server_->MoveTo({ from.x + 12, from.y + 6 });
    });
    server_->ButtonDown(1);
    // This finishes when every step has run and the manager reports no drag in progress.
    const bool dropped = PumpUntil([&] { return next_ == steps_.size() && !manager_->IsDragging(); });
    // The thread is joined before the assertion, so a failed drop never leaves it running.
    nudge.join();
    ASSERT_TRUE(dropped);
    ASSERT_EQ(bar_->ItemLinks()->Count(), 2);
    EXPECT_EQ(bar_->ItemLinks()->Items(1)->Item(), save_);

    server_->MoveTo(dialog->BClose->ClientToScreen({ 10, 10 }));
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    server_->ButtonDown(1);
    server_->ButtonUp(1);
    // The dialog global becomes null once the dialog has been freed.
    ASSERT_TRUE(PumpUntil([&] { return dxBarCustomizingForm() == nullptr; }));
    EXPECT_FALSE(manager_->GetIsCustomizing());
    EXPECT_TRUE(win::IsWindowEnabled(form_->Handle()));
}

// The sub-menu editor: dragged by its caption it takes its sub-menu along; a command dragged from
// the Commands list into it (over its caption, which brings the menu back, then onto the menu)
// becomes an entry of the menu.
TEST_F(X11CustomizingTest, TheSubMenuEditorTakesItsMenuAlongAndTakesADraggedCommand)
{
    auto* recent = vcl::Create<TdxBarSubItem>(form_);
    recent->SetCaption("Recent");
    recent->SetCategory(0);
    auto* open = vcl::Create<TdxBarButton>(form_);
    open->SetCaption("Open");
    open->SetCategory(0);
    recent->ItemLinks()->Add()->SetItem(open);
    // Opening the editor starts customizing, which opens the dialog on its Commands page.
    ShowdxBarSubMenuEditor(recent->ItemLinks());
    TdxBarCustomizingForm* dialog = dxBarCustomizingForm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TabSheet2, dialog->PageControl->ActivePage());
    dialog->SetBounds(520, 100, dialog->Width(), dialog->Height());
    TdxBarSubMenuEditor* editor = dxBarSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetBounds(100, 350, editor->Width(), editor->Height());
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(editor->Handle()); }));
    // FormActivate is called directly, and the wait below expects the editor's sub-menu to be
    // visible afterwards.
    editor->FormActivate(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return editor->SubMenu() && win::IsWindowVisible(editor->SubMenu()->Handle()); }));
    auto below = [&] {
        win::RECT e {}, m {};
        win::GetWindowRect(editor->Handle(), &e);
        win::GetWindowRect(editor->SubMenu()->Handle(), &m);
        // below holds when the menu's top-left sits at the editor's bottom-left.
        return m.left == e.left && m.top == e.bottom;
    };
    EXPECT_TRUE(below());

    // Dragged by its caption: the move loop runs until the button goes up.
    win::RECT frame {};
    win::GetWindowRect(editor->Handle(), &frame);
    const win::POINT grip { frame.left + 20, frame.top + 8 };
    // The steps move the pointer 40,20 and then 80,40 from the caption point and release, which
    // ends the move loop. The wait then expects the editor's left edge 80 pixels further right.
    Script({
        [&] { server_->MoveTo({ grip.x + 40, grip.y + 20 }); },
        [&] { server_->MoveTo({ grip.x + 80, grip.y + 40 }); },
        [&] { server_->ButtonUp(1); },
    });
    server_->MoveTo(grip);
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    server_->ButtonDown(1);
    ASSERT_TRUE(PumpUntil([&] {
        win::RECT now {};
        win::GetWindowRect(editor->Handle(), &now);
        return next_ == steps_.size() && now.left == frame.left + 80;
    }));
    // After the move, the test waits for the menu to be back under the editor.
    ASSERT_TRUE(PumpUntil([&] { return editor->SubMenu() && below(); }));

    // The command Save dragged from the list into the menu, below Open.
    dialog->SelectPage(1);
    dialog->LCategories->SetItemIndex(0);
    // Category 0 is selected and its click handler is run directly, so LCommands lists that
    // category's items, Save among them.
    dialog->LCategoriesClick(nullptr);
    TCommandsListBox* list = dialog->LCommands;
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(list->Handle()); }));
    const int index = list->Items()->IndexOfObject(save_);
    ASSERT_GE(index, 0);
    list->SetItemIndex(index);
    const win::RECT entry = list->ItemRect(index);
    const win::POINT from = list->ClientToScreen({ 40, (entry.top + entry.bottom) / 2 });
    win::GetWindowRect(editor->Handle(), &frame);
    const win::POINT caption { frame.left + 20, frame.top + 8 };
    // The drag passes over the editor's caption and then onto the menu, 4 pixels above its bottom.
    // The menu's rectangle is read at each step, since it is brought back during the drag, and a
    // one-pixel nudge comes before the release.
    Script({
        [&] { server_->MoveTo(caption); },
        [&] { server_->MoveTo({ caption.x + 2, caption.y }); },
        [&] {
            win::RECT m {};
            if (editor->SubMenu())
                win::GetWindowRect(editor->SubMenu()->Handle(), &m);
            server_->MoveTo({ m.left + 20, m.bottom - 4 });
        },
        [&] {
            win::RECT m {};
            if (editor->SubMenu())
                win::GetWindowRect(editor->SubMenu()->Handle(), &m);
            server_->MoveTo({ m.left + 21, m.bottom - 4 });
        },
        [&] { server_->ButtonUp(1); },
    });
    server_->MoveTo(from);
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    std::thread nudge([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server_->MoveTo({ from.x + 12, from.y + 6 });
    });
    server_->ButtonDown(1);
    const bool dropped = PumpUntil([&] { return next_ == steps_.size() && !manager_->IsDragging(); });
    nudge.join();
    ASSERT_TRUE(dropped);
    // Save becomes the menu's second entry, below Open.
    ASSERT_EQ(recent->ItemLinks()->Count(), 2);
    EXPECT_EQ(recent->ItemLinks()->Items(1)->Item(), save_);
    manager_->Customizing(false);
    // Ending customizing also closes the sub-menu editor.
    EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
}

// Design mode, all by real input: the "... modify" button opens the category popup, its Add...
// opens the name dialog, and the name typed there becomes a category of the manager and the list.
TEST_F(X11CustomizingTest, InDesignModeTheModifyButtonAddsACategory)
{
    barsextra::testing::DesignerDouble designer;
    vcl::TForm* designed = nullptr;
    vcl::Application()->CreateForm(designed);
    designed->SetBounds(0, 400, 400, 200);
    designed->Show();
    designed->SetDesigning(true);
    auto* manager = vcl::Create<TdxBarManager>(designed);
    manager->Categories()->Add("File");
    manager->Customizing(true);
    TdxBarCustomizingForm* dialog = dxBarCustomizingForm();
    ASSERT_NE(dialog, nullptr);
    dialog->SetBounds(520, 100, dialog->Width(), dialog->Height());
    dialog->SelectPage(1);
    ASSERT_NE(dialog->CategoriesPopupButton, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(dialog->LCategories->Handle()); }));
    // A point inside the modify button, in screen coordinates, for the real click that starts the
    // script below.
    const win::POINT modify = dialog->CategoriesPopupButton->ClientToScreen({ 10, 8 });
    // Returns the first visible name dialog among the screen's forms, or null.
    auto shownNameDialog = [] {
        for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
            if (auto* form = dynamic_cast<TdxBarNameEd*>(vcl::Screen()->Forms(i)); form && form->Visible())
                return form;
        return static_cast<TdxBarNameEd*>(nullptr);
    };
    // A step that finds nothing to do yet, or whose click has not taken yet, runs again on the
    // next tick.
    Script({
        [&] {
            // This waits until the category popup is visible, then clicks its first entry.
            TdxBarSubMenuControl* menu = dialog->CategoriesPopupMenu->SubMenuControl();
            if (!menu || !win::IsWindowVisible(menu->Handle())) {
                --next_;
                return;
            }
            const win::RECT add = dialog->CategoriesPopupMenu->ItemLinks()->Items(0)->ItemRect();
            server_->Click(menu->ClientToScreen({ (add.left + add.right) / 2, (add.top + add.bottom) / 2 }));
        },
        [&] {
            TdxBarNameEd* editor = shownNameDialog();
            if (!editor || !win::IsWindowVisible(editor->Handle())) {
                --next_;
                return;
            }
            // The name is set on the dialog's edit directly, once the dialog is visible.
            editor->EName->SetText("Tools");
        },
        [&] {
            if (TdxBarNameEd* editor = shownNameDialog()) {
                server_->Click(editor->BOK->ClientToScreen({ 10, 10 }));
                // OK is clicked, and next_ is decremented so this step repeats on each tick while
                // the dialog is still found. The script ends on the first tick after the dialog
                // closes.
                --next_;
            }
        },
    });
    // The real click on modify opens the popup, and the script's steps run from the timer while
    // the popup and then the name dialog run their loops.
    server_->Click(modify);
    ASSERT_TRUE(PumpUntil([&] { return manager->Categories()->Count() == 3; }));
    // Tools is expected at index 2, the last of the three categories.
    EXPECT_EQ(manager->Categories()->Get(2), "Tools");
    EXPECT_EQ(dialog->LCategories->Items()->Get(2), "Tools");
    // The new category is also selected in the dialog's list.
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 2);
    manager->Customizing(false);
    // Leaving customizing enables the designed form again.
    EXPECT_TRUE(win::IsWindowEnabled(designed->Handle()));
}

} // namespace
