// Edit and combo items on a docked toolbar, used with a real pointer and keyboard on a private X
// server: a click into a field starts editing, and leaving it for another field of the form ends
// editing, stores the text (AlwaysSaveText) and closes an open list; a row chosen in a list
// closes it. A read-only combo, a combo without editor and a click on an item's caption included.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarWinControl.h"
#include "bars/dxBars.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace bars;

class X11ToolbarEditTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 800, 600 }, "the toolbar's fields are clicked on a private Xvfb server.");
        if (!server_)
            return;
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetCaption("Fields on X");
        form_->SetBounds(0, 0, 720, 300);
        other_ = vcl::Create<vcl::TEdit>(form_);
        other_->SetParent(form_);
        other_->SetBounds(20, 180, 160, 24);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        manager_->SetAlwaysSaveText(true);
        bar_ = manager_->Bars()->Add();
        bar_->SetCaption("Fields");
        bar_->SetUseRecentItems(false);
        bar_->SetOneOnRow(true);
        edit_ = vcl::Create<TdxBarEdit>(form_);
        edit_->SetCaption("&Name");
        edit_->SetText("unit");
        edit_->SetWidth(90);
        edit_->SetShowCaption(true);
        edit_->OnExit = [this](rtl::TObject*) { ++exits_; };
        combo_ = NewCombo("&Port");
        readOnly_ = NewCombo("&Baud");
        readOnly_->SetReadOnly(true);
        listOnly_ = NewCombo("&Unit");
        listOnly_->SetShowEditor(false);
        for (TdxBarItem* item : std::initializer_list<TdxBarItem*> { edit_, combo_, readOnly_, listOnly_ })
            bar_->ItemLinks()->Add()->SetItem(item);
        bar_->SetDockingStyle(dsTop);
        bar_->SetVisible(true);
        form_->Show();
        server_->FocusWindow(display_->XWindowOf(form_->Handle()));
        ASSERT_TRUE(PumpUntil([&] {
            return win::GetActiveWindow() == form_->Handle() && bar_->Control()
                && win::IsWindowVisible(bar_->Control()->Handle());
        }));
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        StopX();
    }
    TdxBarCombo* NewCombo(const std::string& caption)
    {
        auto* combo = vcl::Create<TdxBarCombo>(form_);
        combo->SetCaption(caption);
        combo->SetWidth(90);
        combo->SetShowCaption(true);
        for (const char* s : { "COM1", "COM2", "USB0", "USB1" })
            combo->Items()->Add(s);
        combo->SetItemIndex(0);
        return combo;
    }
    TdxBarWinControl* Control(TdxBarItem* item) const
    {
        TdxBarItemLinks* links = bar_->ItemLinks();
        for (int i = 0; i < links->Count(); ++i)
            if (links->Items(i)->Item() == item)
                return dynamic_cast<TdxBarWinControl*>(links->Items(i)->Control());
        return nullptr;
    }
    TCustomdxBarComboControl* ComboControl(TdxBarItem* item) const
    {
        return dynamic_cast<TCustomdxBarComboControl*>(Control(item));
    }
    win::POINT OnBar(win::POINT p) const { return bar_->Control()->ClientToScreen(p); }
    // The middle of the field (past the caption), of the caption, and of a combo's arrow.
    win::POINT Field(TdxBarItem* item) const
    {
        const win::RECT row = Control(item)->ItemRect();
        const win::RECT arrow
            = ComboControl(item) ? ComboControl(item)->ArrowRect() : win::RECT { row.right, 0, 0, 0 };
        return OnBar({ arrow.left - 12, (row.top + row.bottom) / 2 });
    }
    win::POINT Caption(TdxBarItem* item) const
    {
        const win::RECT row = Control(item)->ItemRect();
        return OnBar({ row.left + 4, (row.top + row.bottom) / 2 });
    }
    win::POINT Arrow(TdxBarItem* item) const
    {
        const win::RECT a = ComboControl(item)->ArrowRect();
        return OnBar({ (a.left + a.right) / 2, (a.top + a.bottom) / 2 });
    }
    win::POINT OtherField() const { return Centre(other_); }
    // A click as a user makes it: the pointer arrives, rests, then the button goes down and up.
    void ClickAt(win::POINT p)
    {
        server_->MoveTo(p);
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
        server_->Click(p);
        Pump();
    }
    void Type(const std::string& keys)
    {
        for (char c : keys)
            server_->PressKey(std::string(1, c));
        Pump();
    }
    bool ListShown(TdxBarCombo* combo) const
    {
        const win::HWND list = combo->GetDropDownWindow();
        return list && win::IsWindowVisible(list);
    }
    // The row of an open list at index, in screen coordinates.
    win::POINT ListRow(TdxBarCombo* combo, int index) const
    {
        const win::HWND list = combo->GetDropDownWindow();
        win::RECT r {};
        win::GetClientRect(list, &r);
        int height = 0;
        combo->MeasureItem(0, height);
        win::POINT p { (r.left + r.right) / 2, index * height + height / 2 };
        win::ClientToScreen(list, &p);
        return p;
    }
    // Editing has ended: the field's window is hidden and the focus is elsewhere.
    ::testing::AssertionResult Left(TdxBarItem* item) const
    {
        TdxBarWinControl* c = Control(item);
        if (!c)
            return ::testing::AssertionFailure() << "no control";
        if (c->Focused())
            return ::testing::AssertionFailure() << "the control still counts as focused";
        if (c->Handle() && win::IsWindowVisible(c->Handle()))
            return ::testing::AssertionFailure() << "its editing field still shows";
        if (c->IsActive())
            return ::testing::AssertionFailure() << "the control is still active";
        return ::testing::AssertionSuccess();
    }

    vcl::TForm* form_ = nullptr;
    vcl::TEdit* other_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBar* bar_ = nullptr;
    TdxBarEdit* edit_ = nullptr;
    TdxBarCombo* combo_ = nullptr;
    TdxBarCombo* readOnly_ = nullptr;
    TdxBarCombo* listOnly_ = nullptr;
    int exits_ = 0;
};

// One server for the whole walk; each step ends with the focus in the form's own field.
TEST_F(X11ToolbarEditTest, LeavingAFieldEndsEditingAndAChosenRowClosesTheList)
{
    if (!server_)
        return;
    // The edit: typed text is stored when the user clicks into another field.
    ClickAt(Field(edit_));
    ASSERT_TRUE(
        PumpUntil([&] { return Control(edit_)->Focused() && win::GetFocus() == Control(edit_)->Handle(); }));
    server_->PressKey("End");
    Type("42");
    ASSERT_TRUE(PumpUntil([&] { return Control(edit_)->GetText() == "unit42"; }))
        << Control(edit_)->GetText();
    ClickAt(OtherField());
    EXPECT_TRUE(PumpUntil([&] { return win::GetFocus() == other_->Handle(); }))
        << "the other field takes the focus";
    EXPECT_TRUE(PumpUntil([&] { return Left(edit_); })) << Left(edit_).message();
    EXPECT_EQ(edit_->Text(), "unit42") << "AlwaysSaveText stores what was typed";
    EXPECT_EQ(exits_, 1);

    // The combo with its list open: leaving the field closes the list too.
    ClickAt(Field(combo_));
    ASSERT_TRUE(PumpUntil([&] { return Control(combo_)->Focused(); }));
    server_->PressKey("F4");
    ASSERT_TRUE(PumpUntil([&] { return ListShown(combo_); }));
    ClickAt(OtherField());
    EXPECT_TRUE(PumpUntil([&] { return !ListShown(combo_) && Left(combo_); })) << Left(combo_).message();
    EXPECT_FALSE(ComboControl(combo_)->DroppedDown());
    EXPECT_EQ(win::GetFocus(), other_->Handle());

    // A read-only combo never drops down and ignores Down, yet editing it ends the same way.
    ClickAt(Arrow(readOnly_));
    ASSERT_TRUE(PumpUntil([&] { return Control(readOnly_)->Focused(); }));
    server_->PressKey("Down");
    Pump();
    EXPECT_FALSE(ListShown(readOnly_));
    EXPECT_EQ(Control(readOnly_)->GetText(), "COM1");
    ClickAt(OtherField());
    EXPECT_TRUE(PumpUntil([&] { return Left(readOnly_); })) << Left(readOnly_).message();
    EXPECT_EQ(readOnly_->ItemIndex(), 0);

    // A row chosen with the pointer closes the list and ends editing.
    // Opened by a click on the arrow, a row clicked afterwards.
    ClickAt(Arrow(combo_));
    ASSERT_TRUE(PumpUntil([&] { return ListShown(combo_); }));
    ClickAt(ListRow(combo_, 2));
    EXPECT_TRUE(PumpUntil([&] { return !ListShown(combo_); })) << "the chosen row closes the list";
    EXPECT_EQ(combo_->ItemIndex(), 2);
    EXPECT_EQ(combo_->Text(), "USB0");
    EXPECT_TRUE(PumpUntil([&] { return Left(combo_); })) << Left(combo_).message();
    EXPECT_FALSE(ComboControl(combo_)->DroppedDown());

    // Without an editor the whole field opens the list.
    ClickAt(Field(listOnly_));
    ASSERT_TRUE(PumpUntil([&] { return ListShown(listOnly_); })) << "a click on the field opens the list";
    ClickAt(ListRow(listOnly_, 3));
    EXPECT_TRUE(PumpUntil([&] { return !ListShown(listOnly_); }));
    EXPECT_EQ(listOnly_->ItemIndex(), 3);
    EXPECT_TRUE(PumpUntil([&] { return Left(listOnly_); })) << Left(listOnly_).message();

    // A click on an edit's caption starts editing but does not reach the field.
    ClickAt(Caption(edit_));
    ASSERT_TRUE(PumpUntil([&] { return Control(edit_)->Focused(); }));
    // The press did not reach the field, so it did not undo the selection of the whole text.
    win::DWORD start = 0, end = 0;
    win::SendMessage(Control(edit_)->Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
        reinterpret_cast<win::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, edit_->Text().size());
    Type("x");
    ClickAt(OtherField());
    EXPECT_TRUE(PumpUntil([&] { return Left(edit_); })) << Left(edit_).message();
    EXPECT_EQ(edit_->Text(), "x") << "typing replaced the text selected in full";
}

} // namespace
