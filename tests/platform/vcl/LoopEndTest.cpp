// Every modal loop of the platform ends as soon as its end is decided, wherever that happens: in
// a mouse or keyboard hook that swallows the input it runs for, in a call synchronised or queued
// from a worker thread, in a timer, by PostQuitMessage, in an idle handler, or at the end of a
// caption-button or scroll-bar tracking (both run in mouse hooks). Nothing is posted after the
// step that decides the end: a loop that waits for more input fails through its watchdog.
#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/Thread.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/win/Caption.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/win/Timers.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/LoopWatchdog.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

namespace {

using namespace vcl;

enum class Loop { ModalForm, MessageBox, MenuTracking, DragDetect };
enum class Ender { MouseHook, KeyboardHook, Synchronize, Queue, Timer, Quit, Idle, CloseBox, ScrollBar };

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

const char* Name(Ender ender)
{
    switch (ender) {
    case Ender::MouseHook:
        return "MouseHook";
    case Ender::KeyboardHook:
        return "KeyboardHook";
    case Ender::Synchronize:
        return "Synchronize";
    case Ender::Queue:
        return "Queue";
    case Ender::Timer:
        return "Timer";
    case Ender::Quit:
        return "PostQuitMessage";
    case Ender::Idle:
        return "IdleHandler";
    case Ender::CloseBox:
        return "CloseBox";
    case Ender::ScrollBar:
        return "ScrollBarRelease";
    }
    return "";
}

void PrintTo(Loop loop, std::ostream* out)
{
    *out << Name(loop);
}
void PrintTo(Ender ender, std::ostream* out)
{
    *out << Name(ender);
}

using Case = std::tuple<Loop, Ender>;

class LoopEndTest : public vcltest::CommonControlTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        SetMainThread();
        current = this;
        // The window the loops start from: active, with the keyboard.
        form->SetBorderStyle(bsSizeable);
        form->SetBounds(20, 20, 400, 300);
        ShowForm();
        win::SetForegroundWindow(form->Handle());
    }
    void TearDown() override
    {
        if (worker.joinable())
            worker.join();
        for (win::HHOOK hook : { mouseHook, keyboardHook })
            if (hook)
                win::UnhookWindowsHookEx(hook);
        Application()->OnIdle = nullptr;
        current = nullptr;
        CommonControlTest::TearDown();
    }

    // Runs the loop; `end` is what decides its end, from wherever the ender runs it.
    int RunLoop(Loop loop)
    {
        switch (loop) {
        case Loop::ModalForm: {
            TOwned<TForm> dialog(Create<TForm>(Application()));
            dialog->SetCaption("Modal");
            dialog->SetBounds(100, 80, 300, 200);
            auto* bar = Create<TScrollBar>(dialog.get());
            bar->SetParent(dialog.get());
            bar->SetKind(sbVertical);
            bar->SetBounds(10, 10, 17, 120);
            bar->OnScroll = [d = dialog.get()](rtl::TObject*, TScrollCode code, int&) {
                if (code == scEndScroll)
                    d->Close();
            };
            modal = dialog.get();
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
            // Its loop takes nothing but the mouse and keys: the ender is armed before it runs.
            Arm();
            return win::DragDetect(form->Handle(), At(form, 200, 150));
        }
        return -1;
    }

    // Starts the ender. Inside the loop, from a timer that comes once the loop is idle.
    void Arm()
    {
        const Ender ender = std::get<1>(GetParam());
        watchdog->Expect();
        switch (ender) {
        case Ender::MouseHook: {
            mouseHook
                = win::SetWindowsHookEx(win::WH_MOUSE, &OnMouse, win::HINSTANCE(), win::GetCurrentThreadId());
            const win::POINT at = Centre();
            win::InputMouseButton(win::MouseButton::Left, true, at);
            win::InputMouseButton(win::MouseButton::Left, false, at);
            break;
        }
        case Ender::KeyboardHook:
            keyboardHook = win::SetWindowsHookEx(
                win::WH_KEYBOARD, &OnKey, win::HINSTANCE(), win::GetCurrentThreadId());
            win::InputKey(win::VK_F9, true);
            win::InputKey(win::VK_F9, false);
            break;
        case Ender::Synchronize:
            worker = std::thread([] { TThread::Synchronize(nullptr, [] { current->end(); }); });
            break;
        case Ender::Queue:
            worker = std::thread([] { TThread::Queue(nullptr, [] { current->end(); }); });
            break;
        case Ender::Timer:
            end();
            break;
        case Ender::Quit:
            win::PostQuitMessage(0);
            break;
        case Ender::Idle:
            Application()->OnIdle = [](rtl::TObject*) {
                Application()->OnIdle = nullptr;
                current->end();
            };
            break;
        case Ender::CloseBox: {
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
        case Ender::ScrollBar:
            display->Click(At(scrollBar, 8, 112)); // the down arrow
            break;
        }
    }

    // The middle of the window the loop runs for.
    win::POINT Centre() const
    {
        TCustomForm* active = Screen()->ActiveCustomForm();
        win::RECT r;
        win::GetWindowRect((active ? active : form)->Handle(), &r);
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    static void KickProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
    {
        win::KillTimer(win::HWND(), id);
        current->Arm();
    }
    // The hooks take every input while they run, and decide the end on the release.
    static win::LRESULT OnMouse(int, win::WPARAM message, win::LPARAM)
    {
        if (message == win::WM_LBUTTONUP || message == win::WM_NCLBUTTONUP)
            current->end();
        return 1;
    }
    static win::LRESULT OnKey(int, win::WPARAM, win::LPARAM lParam)
    {
        if (lParam & (win::LPARAM(1) << 31))
            current->end();
        return 1;
    }

    static inline LoopEndTest* current = nullptr;
    std::function<void()> end;
    std::optional<vcltest::LoopWatchdog> watchdog;
    std::thread worker;
    win::HHOOK mouseHook, keyboardHook;
    TForm* modal = nullptr;
    TScrollBar* scrollBar = nullptr;
};

TEST_P(LoopEndTest, EndsAtOnceWithNothingPostedAfterTheStepThatEndsIt)
{
    const auto [loop, ender] = GetParam();
    watchdog.emplace();
    if (loop != Loop::DragDetect)
        win::SetTimer(win::HWND(), 0, 1, &KickProc);
    const int answer = RunLoop(loop);
    watchdog->LoopEnded();
    EXPECT_FALSE(watchdog->HadToWake()) << "the loop waited for input after its end was decided";
    const int cancelled = loop == Loop::ModalForm ? mrCancel : loop == Loop::MessageBox ? IDCANCEL : 0;
    EXPECT_EQ(answer, cancelled);
    if (ender == Ender::Quit) {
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
            cases.emplace_back(loop, ender);
    for (Loop loop : { Loop::ModalForm, Loop::MessageBox })
        for (Ender ender : { Ender::Idle, Ender::CloseBox })
            cases.emplace_back(loop, ender);
    cases.emplace_back(Loop::ModalForm, Ender::ScrollBar);
    // Drag detection takes only the mouse and keys until it ends: posted calls and timers wait.
    for (Ender ender : { Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize, Ender::Quit })
        cases.emplace_back(Loop::DragDetect, ender);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopEndTest, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

} // namespace
