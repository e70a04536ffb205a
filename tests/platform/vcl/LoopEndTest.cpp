// Every modal loop of the platform ends as soon as its end is decided, wherever that happens: in
// a mouse or keyboard hook that swallows the input it runs for, in a call synchronised or queued
// from a worker thread, in a timer, by PostQuitMessage, in an idle handler, or at the end of a
// caption-button or scroll-bar tracking (both run in mouse hooks). Nothing is posted after the
// step that decides the end: a loop that waits for more input fails through its watchdog.
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/win/Caption.h"
#include "platform/win/Input.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/win/Timers.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/LoopEnder.h"
#include "tests/platform/vcl/LoopWatchdog.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace vcl;
using vcltest::Ender;

enum class Loop { ModalForm, MessageBox, MenuTracking, DragDetect };
// Ends of the platform's own: an idle handler, and the end of a tracking that runs in a mouse hook.
enum class Own { Idle, CloseBox, ScrollBar };
using Way = std::variant<Ender, Own>;

const char* Name(Loop loop)
{
    switch (loop) {
    case Loop::ModalForm:
        return "ModalForm";
    case Loop::MessageBox:
        return "MessageBox";
    case Loop::MenuTracking:
        return "MenuTracking";
    case Loop::DragDetect:
        return "DragDetect";
    }
    return "";
}

const char* Name(const Way& way)
{
    if (const Ender* ender = std::get_if<Ender>(&way))
        return vcltest::Name(*ender);
    switch (std::get<Own>(way)) {
    case Own::Idle:
        return "IdleHandler";
    case Own::CloseBox:
        return "CloseBox";
    case Own::ScrollBar:
        return "ScrollBarRelease";
    }
    return "";
}

struct Case {
    Loop loop;
    Way way;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << Name(c.loop) << " ended by " << Name(c.way);
}

class LoopEndTest : public vcltest::CommonControlTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        current = this;
        // The window the loops start from: active, with the keyboard.
        form->SetBorderStyle(bsSizeable);
        form->SetBounds(20, 20, 400, 300);
        ShowForm();
        win::SetForegroundWindow(form->Handle());
    }
    void TearDown() override
    {
        Application()->OnIdle = nullptr;
        current = nullptr;
        CommonControlTest::TearDown();
    }

    // Runs the loop, which sets `end` to what decides its end.
    int RunLoop(Loop loop, const std::function<void()>& armBeforeItRuns)
    {
        switch (loop) {
        case Loop::ModalForm: {
            TOwned<TForm> dialog(Create<TForm>(Application()));
            dialog->SetCaption("Modal");
            dialog->SetBounds(
                kDialog.left, kDialog.top, kDialog.right - kDialog.left, kDialog.bottom - kDialog.top);
            auto* bar = Create<TScrollBar>(dialog.get());
            bar->SetParent(dialog.get());
            bar->SetKind(sbVertical);
            bar->SetBounds(10, 10, 17, 120);
            bar->OnScroll = [d = dialog.get()](rtl::TObject*, TScrollCode code, int&) {
                if (code == scEndScroll)
                    d->Close();
            };
            scrollBar = bar;
            end = [d = dialog.get()] { d->Close(); };
            return dialog->ShowModal();
        }
        case Loop::MessageBox:
            end = [] {
                if (TCustomForm* box = Screen()->ActiveCustomForm())
                    box->Close();
            };
            return ShowMessageBox("Text", "Caption", win::MB_OKCANCEL);
        case Loop::MenuTracking: {
            const win::HMENU menu = win::CreatePopupMenu();
            win::AppendMenu(menu, win::MF_STRING, 1, "One");
            win::AppendMenu(menu, win::MF_STRING, 2, "Two");
            end = [] { win::EndMenu(); };
            const win::POINT at = At(form, 300, 40);
            const int answer
                = win::TrackPopupMenu(menu, win::TPM_RETURNCMD, at.x, at.y, 0, form->Handle(), nullptr);
            win::DestroyMenu(menu);
            return answer;
        }
        case Loop::DragDetect:
            end = [] { win::ReleaseCapture(); };
            armBeforeItRuns();
            return win::DragDetect(form->Handle(), At(form, 200, 150));
        }
        return -1;
    }

    // Where the hooks' input goes: inside the window the loop runs for (a message box is centred
    // on the screen).
    static win::POINT InputAt(Loop loop)
    {
        switch (loop) {
        case Loop::ModalForm:
            return { (kDialog.left + kDialog.right) / 2, (kDialog.top + kDialog.bottom) / 2 };
        case Loop::MessageBox:
            return { 320, 240 };
        default:
            return { 220, 170 }; // the window they start from
        }
    }

    // Starts one of the platform's own ends (inside the loop, from a timer that comes once the
    // loop is idle).
    void ArmOwn(Own own)
    {
        watchdog->Expect();
        switch (own) {
        case Own::Idle:
            Application()->OnIdle = [](rtl::TObject*) {
                Application()->OnIdle = nullptr;
                current->end();
            };
            break;
        case Own::CloseBox: {
            const win::HWND box = Screen()->ActiveCustomForm()->Handle();
            win::RECT frame;
            win::GetWindowRect(box, &frame);
            const win::RECT close = win::detail::LayoutCaption(box).close;
            const win::POINT at { frame.left + (close.left + close.right) / 2,
                frame.top + (close.top + close.bottom) / 2 };
            display->Press(win::MouseButton::Left, at);
            display->Release(win::MouseButton::Left, at);
            break;
        }
        case Own::ScrollBar:
            display->Click(At(scrollBar, 8, 112)); // the down arrow
            break;
        }
    }
    static void KickOwn(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
    {
        win::KillTimer(win::HWND(), id);
        current->ArmOwn(std::get<Own>(current->GetParam().way));
    }

    static constexpr win::RECT kDialog { 100, 80, 400, 280 };
    static inline LoopEndTest* current = nullptr;
    std::function<void()> end;
    std::optional<vcltest::LoopWatchdog> watchdog;
    TScrollBar* scrollBar = nullptr;
};

TEST_P(LoopEndTest, EndsAtOnceWithNothingPostedAfterTheStepThatEndsIt)
{
    const Case c = GetParam();
    int answer;
    bool waited;
    if (const Ender* how = std::get_if<Ender>(&c.way)) {
        vcltest::LoopEnder ender(
            *how, [this] { end(); }, InputAt(c.loop));
        if (c.loop != Loop::DragDetect)
            ender.ArmWhenIdle();
        answer = RunLoop(c.loop, [&] { ender.Arm(); });
        waited = ender.LoopWaited();
    } else {
        watchdog.emplace();
        win::SetTimer(win::HWND(), 0, 1, &KickOwn);
        answer = RunLoop(c.loop, [] {});
        watchdog->LoopEnded();
        waited = watchdog->HadToWake();
    }
    EXPECT_FALSE(waited) << "the loop waited for input after its end was decided";
    const int cancelled = c.loop == Loop::ModalForm ? mrCancel : c.loop == Loop::MessageBox ? IDCANCEL : 0;
    EXPECT_EQ(answer, cancelled);
    if (c.way == Way(Ender::Quit)) {
        win::MSG msg;
        EXPECT_TRUE(Application()->Terminated()
            || win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE))
            << "the quit did not reach the application's loop";
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (Loop loop : { Loop::ModalForm, Loop::MessageBox, Loop::MenuTracking })
        for (Ender ender : { Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize, Ender::Queue,
                 Ender::Timer, Ender::Quit })
            cases.push_back({ loop, ender });
    for (Loop loop : { Loop::ModalForm, Loop::MessageBox })
        for (Own own : { Own::Idle, Own::CloseBox })
            cases.push_back({ loop, own });
    cases.push_back({ Loop::ModalForm, Own::ScrollBar });
    // Drag detection takes only the mouse and keys until it ends: posted calls and timers wait.
    for (Ender ender : { Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize, Ender::Quit })
        cases.push_back({ Loop::DragDetect, ender });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopEndTest, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(Name(info.param.loop)) + "_" + Name(info.param.way);
    });

} // namespace
