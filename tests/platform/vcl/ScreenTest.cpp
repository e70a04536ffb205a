/*
 * Checks the process-wide screen, mouse and printer objects against a freshly reset environment
 * and window system. Each fixture test resets that state, initializes the application, and tears
 * down in the reverse order, so names, cursors or capture set in one test do not carry into the
 * next. The tests cover global form lookup and dotted component paths, the cached sorted font
 * list, mouse position, capture and wheel setting, the cursor table with its default fallback, and
 * the absent printer.
 */
#include "platform/vcl/Screen.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Printers.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <gtest/gtest.h>

#include <strings.h>

namespace {

using namespace vcl;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both are reset before the application is initialized, so Initialize sees no windows or
        // settings left over from an earlier test.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the application is finished before the
        // window system and environment it was built on are cleared.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

// Forms are found by name from anywhere, and a dotted path reaches what they own.
TEST_F(ScreenTest, AFormIsFoundByNameAndItsComponentsByPath)
{
    auto* main = Create<TForm>(Application());
    main->SetName("MainForm");
    auto* other = Create<TForm>(Application());
    other->SetName("Tools");
    auto* frame = Create<TFrame>(other);
    frame->SetName("Frame1");
    auto* inner = Create<TComponent>(frame);
    inner->SetName("Dock1");
    // Lookup ignores case, so "mainform" finds the form named "MainForm"; an unknown or empty name
    // gives null.
    EXPECT_EQ(FindGlobalComponent("mainform"), main);
    EXPECT_EQ(FindGlobalComponent("Tools"), other);
    EXPECT_EQ(FindGlobalComponent("Nowhere"), nullptr);
    EXPECT_EQ(FindGlobalComponent(""), nullptr);
    EXPECT_EQ(other->FindNestedComponent("Frame1.Dock1"), inner);
    EXPECT_EQ(other->FindNestedComponent("frame1"), frame);
    // A path with an empty segment at either end, or one naming a missing component at any level,
    // gives null rather than a partial match.
    for (const char* missing : { "", "Frame1.", "Frame1.Dock2", "Frame2.Dock1", ".Dock1" })
        EXPECT_EQ(other->FindNestedComponent(missing), nullptr) << missing;
    // Once the form is freed it is no longer found by its name.
    Free(other);
    EXPECT_EQ(FindGlobalComponent("Tools"), nullptr);
}

// Font pickers fill their lists from here: every family once, in order, the installed ones present.
TEST_F(ScreenTest, FontsListEveryInstalledFamilyOnceInOrder)
{
    rtl::TStrings* fonts = Screen()->Fonts();
    ASSERT_GT(fonts->Count(), 0);
    // strcasecmp must be strictly negative for each neighbouring pair, so the list is sorted
    // ignoring case and no two entries are equal ignoring case.
    for (int i = 1; i < fonts->Count(); ++i)
        EXPECT_LT(strcasecmp(fonts->Strings(i - 1).c_str(), fonts->Strings(i).c_str()), 0)
            << fonts->Strings(i - 1) << " / " << fonts->Strings(i);
    EXPECT_GE(fonts->IndexOf("DejaVu Sans"), 0);
    EXPECT_GE(fonts->IndexOf("Liberation Sans"), 0);
    EXPECT_EQ(Screen()->Fonts(), fonts) << "enumerated once, then kept";
}

TEST_F(ScreenTest, MouseMovesTheCursorTakesTheCaptureAndFollowsTheWheelSetting)
{
    Mouse()->SetCursorPos({ 40, 50 });
    EXPECT_EQ(Mouse()->CursorPos().x, 40);
    EXPECT_EQ(Mouse()->CursorPos().y, 50);

    TForm* form = Create<TForm>(Application());
    form->Show();
    Mouse()->SetCapture(form->Handle());
    EXPECT_EQ(Mouse()->Capture(), form->Handle());
    // A null handle releases the capture, after which Capture reports none.
    Mouse()->SetCapture(win::HWND());
    EXPECT_FALSE(Mouse()->Capture());

    // The mouse object reports the wheel setting as it was just set through the system parameters
    // call.
    win::SystemParametersInfo(win::SPI_SETWHEELSCROLLLINES, 7, nullptr, 0);
    EXPECT_EQ(Mouse()->WheelScrollLines(), 7);
    Free(form);
}

TEST_F(ScreenTest, ANullCursorRemovesItsNumberAndTheDefaultFallsBackToTheArrow)
{
    const win::HCURSOR arrow = Screen()->Cursors(crArrow);
    const win::HCURSOR cross = Screen()->Cursors(crCross);
    // Any number may be mapped to a handle; here 1044 reuses the cross cursor's handle.
    Screen()->SetCursors(1044, cross);
    EXPECT_EQ(Screen()->Cursors(1044), cross);
    // A null handle deletes the entry, and the unmapped number then resolves to whatever crDefault
    // maps to.
    Screen()->SetCursors(1044, win::HCURSOR());
    EXPECT_EQ(Screen()->Cursors(1044), Screen()->Cursors(crDefault)) << "removed: the default is shown";
    // Replacing crDefault changes what every unmapped number, such as 2000, returns; a null handle
    // for crDefault itself restores the arrow instead of leaving no default.
    Screen()->SetCursors(crDefault, cross);
    EXPECT_EQ(Screen()->Cursors(2000), cross);
    Screen()->SetCursors(crDefault, win::HCURSOR());
    EXPECT_EQ(Screen()->Cursors(crDefault), arrow);
}

// Nothing prints here: callers that would take a printer's fonts see no printer and are told so
// when they ask for its device context anyway.
TEST(PrinterTest, ThereIsNoPrinterToDrawOn)
{
    // With an empty printer list the index is -1, meaning no printer is selected.
    EXPECT_EQ(Printer()->Printers()->Count(), 0);
    EXPECT_EQ(Printer()->PrinterIndex(), -1);
    EXPECT_THROW(Printer()->Handle(), EPrinter);
}

} // namespace
