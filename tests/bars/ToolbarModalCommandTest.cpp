// A toolbar button whose command runs a modal loop (a dialog or a message box): when the loop has
// ended and the keys still held are let go, the button has run once, looks as it did before it
// was pressed, and no control of the form got a key, whatever pressed the button and whatever
// answered the dialog.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarItem.h"
#include "platform/base/VirtualKeys.h"
#include "platform/rtl/ShortCuts.h"
#include "tests/platform/vcl/FormKeyWitnesses.h"
#include "tests/platform/vcl/TypedAheadDialog.h"

#include <memory>
#include <vector>

namespace {

using namespace bars;

class ToolbarModalCommandTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        // Every case drives the form with keyboard input such as F10, Alt+E and Ctrl+E, so the
        // form is made the active window before the bars are built.
        win::SetActiveWindow(form_->Handle());
        // F10 is what starts the keyboard mode used by the "Return in the keyboard mode" press.
        manager_->SetUseF10ForMenu(true);
        TdxBar* menu = NewBar("Main Menu", dsTop, { "&Connect", "&Poll" });
        // The main-menu and whole-row settings are made while the bar is hidden, and the bar is
        // shown only once both are in place.
        menu->SetVisible(false);
        menu->SetIsMainMenu(true);
        menu->SetWholeRow(true);
        menu->SetVisible(true);
        // The Tools bar goes on row 1, below the menu. Export is its item 1, after Print. Its "&"
        // gives Alt+E, and the shortcut below gives Ctrl+E, so one item can be reached all four
        // ways.
        tools_ = NewBar("Tools", dsTop, { "Print", "&Export" }, {}, 1);
        exportItem_ = tools_->ItemLinks()->Items(1)->Item();
        exportItem_->SetShortCut(static_cast<rtl::TShortCut>(rtl::scCtrl | 'E'));

        // The form's own controls, which a key escaping the bars would reach.
        witnesses_ = std::make_unique<vcltest::FormKeyWitnesses<>>(form_, 200, 240);
        // The edit is the active control, so a key that escapes the bars would reach it. Each case
        // also expects focus to be back on it at the end.
        form_->SetActiveControl(witnesses_->edit);
        Pump();
    }
    // The centre is worked out in the bar's client coordinates and then turned into screen
    // coordinates. For example, an item rect of 40..80 by 2..24 gives client point (60, 13).
    win::POINT ExportCentre() const
    {
        const win::RECT r = tools_->ItemLinks()->Items(1)->ItemRect();
        return tools_->Control()->ClientToScreen(
            win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
    // Reads the bar's pixels row by row inside Export's rect, so two looks of the button can be
    // compared as vectors. The vector stays empty when the bar's pixels cannot be read.
    std::vector<uint32_t> ExportPixels() const
    {
        const win::RECT r = tools_->ItemLinks()->Items(1)->ItemRect();
        const auto bar = ChildPixels(tools_->Control()->Handle());
        std::vector<uint32_t> pixels;
        for (int y = r.top; bar && y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(bar->At(x, y));
        return pixels;
    }

    TdxBar* tools_ = nullptr;
    TdxBarItem* exportItem_ = nullptr;
    std::unique_ptr<vcltest::FormKeyWitnesses<>> witnesses_;
};

TEST_F(ToolbarModalCommandTest, AButtonWhoseCommandRunsAModalLoopRunsOnceAndComesUpAndItsKeysReachNoControl)
{
    const win::POINT away { 400, 300 };
    // Each press gives a name, whether it is the mouse, a lead that sets up the press, the command
    // that presses the button, and the keys still held that are let go inside the click handler.
    const vcltest::TypedAheadPress presses[] = {
        { "the mouse", true,
            [&] {
                // In over the button's edge: a bar takes no move to where it last saw the pointer.
                const win::RECT r = tools_->ItemLinks()->Items(1)->Control()->ScreenRect();
                // The pointer moves over the edge first and then to the centre, so the bar sees
                // two different points and makes the button hot.
                MoveTo(win::POINT { r.left + 1, r.top + 1 });
                MoveTo(ExportCentre());
            },
            [&] {
                // The pump between down and up lets the bar handle the press before the release
                // arrives.
                win::InputMouseButton(win::MouseButton::Left, true, ExportCentre());
                Pump();
                win::InputMouseButton(win::MouseButton::Left, false, ExportCentre());
            },
            {} },
        { "Return in the keyboard mode", false,
            [] {
                // F10 opens the menu's keyboard mode. Ctrl+Tab and Right then take the keyboard
                // selection onto Export, so Return presses it.
                Key(win::VK_F10);
                Type(win::VK_CONTROL, true);
                Key(win::VK_TAB);
                Type(win::VK_CONTROL, false);
                Key(win::VK_RIGHT);
            },
            [] { win::InputKey(win::VK_RETURN, true); }, { win::VK_RETURN } },
        { "Alt and its letter", false, [] { Type(win::VK_MENU, true); }, [] { win::InputKey('E', true); },
            { 'E', win::VK_MENU } },
        { "its shortcut", false, [] { Type(win::VK_CONTROL, true); }, [] { win::InputKey('E', true); },
            { 'E', win::VK_CONTROL } },
    };
    for (const vcltest::TypedAheadModal modal :
        { vcltest::TypedAheadModal::Dialog, vcltest::TypedAheadModal::MessageBox }) {
        for (const vcltest::TypedAheadPress& press : presses) {
            for (const vcltest::TypedAheadAnswer& answer : vcltest::kTypedAheadAnswers) {
                SCOPED_TRACE(std::string(vcltest::NameOf(modal)) + ", pressed by " + press.name
                    + ", answered by " + answer.name);
                int clicks = 0;
                int result = vcl::mrNone;
                // The handler counts clicks and queues the ups of the press's keys. It then queues
                // the answer ahead of the dialog and runs the dialog, so all of these keys meet
                // the modal loop rather than the bar.
                exportItem_->OnClick = [&](rtl::TObject*) {
                    ++clicks;
                    for (int key : press.releases)
                        win::InputKey(key, false);
                    vcltest::TypeAnswerAhead(answer);
                    result = vcltest::RunTypedAheadModal(modal, form_);
                };
                // Moving away first means atRest is the button's plain look, not its hot one.
                MoveTo(away);
                const std::vector<uint32_t> atRest = ExportPixels();
                press.lead();
                // The keys sent by the lead, such as F10, were typed before this reset, so only
                // what happens from the press onward is counted.
                witnesses_->Reset();
                // Hot under the pointer: the look the button may keep after a click.
                const std::vector<uint32_t> hot = ExportPixels();
                // Only the mouse makes the button hot before the press. A keyboard press may look
                // the same as at rest.
                if (press.mouse) {
                    ASSERT_NE(hot, atRest);
                }
                press.command();
                Pump();
                // For an answer whose key is still down when the loop ends, the key is let go only
                // now, so its up arrives after the dialog has closed.
                if (!answer.releasedInTheLoop)
                    Type(answer.key, false);

                EXPECT_EQ(clicks, 1);
                EXPECT_EQ(result, answer.result) << "the answer's key closed the dialog";
                TdxBarControl* bar = tools_->Control();
                TdxBarItemControl* control = tools_->ItemLinks()->Items(1)->Control();
                EXPECT_FALSE(control->Pressed());
                EXPECT_FALSE(bar->PressedItem());
                EXPECT_FALSE(bar->MouseOnPressedItem());
                EXPECT_FALSE(ActiveBarControl()) << "no bar keeps the keyboard";
                EXPECT_FALSE(win::GetCapture());
                // A selected control is allowed only after a mouse press, and only if it is
                // Export, which the pointer still rests on.
                EXPECT_TRUE(!bar->SelectedControl() || (press.mouse && bar->SelectedControl() == control));
                const std::vector<uint32_t> after = ExportPixels();
                EXPECT_TRUE(after == atRest || (press.mouse && after == hot))
                    << "the button looks at rest, or hot under the pointer";
                EXPECT_EQ(win::GetFocus(), witnesses_->edit->Handle());
                EXPECT_TRUE(witnesses_->NothingReached());
            }
        }
    }
}

} // namespace
