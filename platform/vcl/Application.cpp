/*
 * Keeps the program-wide application object: a lazily made singleton with a hidden message window,
 * the message loop, help, exception reporting and the hint machinery. Run shows the main form,
 * then loops on HandleMessage until Terminate or WM_QUIT sets terminated_ or the main form is
 * gone. Each HandleMessage takes one queued message, or, when none is waiting, runs Idle: that
 * fires OnIdle, updates the actions of visible, enabled forms and waits. HintMouseMessage, given
 * the control under the pointer (or null when the pointer leaves), picks the control whose hint
 * applies and starts a timer. On expiry ActivateHint shows the hint window and arms a second timer
 * to hide it. Notification clears mainForm_ and hintWindow_ when either is freed.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/ThreadMessages.h"

#include "platform/gdi/Icon.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Screen.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/vcl/UtilWindow.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Help.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Shell.h"
#include "platform/win/Sound.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace vcl {

VCL_IMPLEMENT_CLASS(TApplication)

namespace {
TOwned<TApplication>& TheApplication()
{
    // A function-local static, so the object is made only on the first call to Application().
    static TOwned<TApplication> app;
    return app;
}
// This is true only while DoneApplication frees the object.
bool tearingDown = false;
} // namespace

TApplication* Application()
{
    // While the application object is being freed, the forms it frees see none
    // (its main form may already be gone).
    if (tearingDown)
        return nullptr;
    auto& app = TheApplication();
    if (!app) {
        // The first call makes the application with no owner. The static TOwned keeps it until
        // DoneApplication.
        app = MakeOwned<TApplication>(nullptr);
    }
    return app.get();
}

TApplication::TApplication(TComponent* owner)
    : TComponent(owner)
{
    const std::string exe = ExeName();
    // The title defaults to the program file's name without its extension; for example,
    // /opt/app/editor.bin gives "editor". It is empty when ExeName fails.
    title_ = std::filesystem::path(exe).stem().string();
    RegisterStdClasses();
    ServeThreadsFromMessageLoop();
    // The hidden window is made now, so it carries the title and handles messages before any form
    // exists.
    Handle();
    icon_ = MakeOwned<TIcon>();
    // A copy of the MAINICON resource is taken, so the icon holds a handle of its own.
    if (const win::HICON main = win::LoadIcon(win::HINSTANCE(), "MAINICON"))
        icon_->SetHandle(win::CopyIcon(main));
    icon_->OnChange = [](rtl::TObject*) {
        // Forms showing the program's icon follow it.
        for (int i = 0; Screen() && i < Screen()->FormCount(); ++i)
            Screen()->Forms(i)->Perform(CM_ICONCHANGED, 0, 0);
    };
}

void TApplication::SetIcon(const TIcon* icon)
{
    icon_->Assign(icon);
}

TApplication::~TApplication()
{
    // The timer was set with no window, so it is killed the same way.
    if (hintTimer_)
        win::KillTimer(win::HWND(), hintTimer_);
    if (handle_)
        DeallocateHWnd(handle_);
}

win::HWND TApplication::Handle()
{
    // Made again when the window system was reset under a living application (tests).
    if (!handle_ || !win::IsWindow(handle_)) {
        // The window procedure forwards every message to WndProc on this object.
        handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
        win::SetWindowText(handle_, title_.c_str());
    }
    return handle_;
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (handle_)
        win::SetWindowText(handle_, title_.c_str());
}

void TApplication::WndProc(TMessage& m)
{
    TWeakLink<TApplication> self(this);
    switch (m.Msg) {
    case win::WM_ACTIVATEAPP:
        if (m.WParam) {
            if (OnActivate)
                OnActivate(this);
        } else {
            // self is checked because CancelHint and the handlers it reaches may free the
            // application.
            if (self && (hintShowing_ || hintTimer_))
                CancelHint();
            if (self && OnDeactivate)
                OnDeactivate(this);
        }
        return;
    case win::WM_SETTINGCHANGE:
        if (Screen())
            Screen()->ResetFonts();
        return;
    default:
        // Messages not handled above go to the default window procedure, and its result is
        // returned in m.Result.
        m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
    }
}

void TApplication::Initialize()
{
    terminated_ = false;
    Handle();
}

std::string TApplication::ExeName() const
{
    std::error_code ec;
    // Reads the Linux /proc link to the running program; the result is empty if the link cannot be
    // read.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

bool TApplication::HelpContext(int context)
{
    return HelpCommand(win::HELP_CONTEXT, context);
}

bool TApplication::HelpCommand(unsigned command, intptr_t data)
{
    bool callHelp = true;
    bool shown = false;
    // A handler can clear callHelp to stop the help file being shown; shown is true if either
    // handler reports showing help.
    if (OnHelp)
        shown = OnHelp(command, data, callHelp);
    // ApplicationEventsHelp runs even when OnHelp already showed help, because it comes before the
    // ||.
    shown = ApplicationEventsHelp(command, data, callHelp) || shown;
    if (!callHelp)
        return shown;
    // Where a pop-up should go and that help is no longer needed concern only a viewer that the
    // program drives itself; the desktop's opener shows the file in a window of its own.
    if (command == win::HELP_SETPOPUP_POS || command == win::HELP_QUIT)
        return shown;
    return ShowHelpFile() || shown;
}

// The desktop's opener shows the whole file: it has no way to be sent to a topic.
bool TApplication::ShowHelpFile()
{
    if (helpFile_.empty()) {
        MessageBox("This program has no help file.", title_, win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
    std::filesystem::path file(helpFile_);
    std::error_code ec;
    // A bare name is looked for beside the program when it is not in the working directory.
    if (file.is_relative() && !std::filesystem::exists(file, ec))
        if (const std::string exe = ExeName(); !exe.empty())
            if (const auto beside = std::filesystem::path(exe).parent_path() / file; std::filesystem::exists(beside, ec))
                file = beside;
    // Checks the adjusted path; a missing file or a directory is reported and gives false.
    if (!std::filesystem::is_regular_file(file, ec)) {
        MessageBox("The help file \"" + helpFile_ + "\" was not found.", title_, win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    file = std::filesystem::absolute(file, ec);
    if (!win::DesktopOpenerInstalled()) {
        MessageBox("Help cannot be shown: no program to open the help file \"" + file.string()
                + "\" is installed (xdg-open was not found).",
            title_, win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    const uintptr_t started = win::ShellExecuteA(
        handle_, "open", file.string().c_str(), nullptr, nullptr, win::SW_SHOWNORMAL).raw();
    // By the ShellExecute convention, a return of 32 or less means failure.
    if (started <= 32) {
        MessageBox("The help file \"" + file.string() + "\" could not be opened.", title_,
            win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    return true;
}

TCustomForm* TApplication::CreateForm(TClass formClass)
{
    // The application is passed as owner, so it owns the new form.
    auto* form = dynamic_cast<TCustomForm*>(formClass->CreateComponent(this));
    if (!form)
        throw rtl::EInvalidOperation("Class " + formClass->ClassName() + " is not a form");
    NoteFormCreated(form);
    return form;
}

void TApplication::NoteFormCreated(TCustomForm* form)
{
    // The first form created becomes the main form. Once that form is freed, the next form created
    // takes its place.
    if (!mainForm_) {
        mainForm_ = form;
        form->FreeNotification(this);
    }
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == mainForm_)
        mainForm_ = nullptr;
    if (operation == opRemove && component == hintWindow_)
        hintWindow_ = nullptr;
}

void TApplication::Run()
{
    if (mainForm_ && showMainForm_)
        mainForm_->Show();
    // An exception from one message goes to HandleException, and the loop goes on.
    while (!terminated_) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
        // When there is no main form, because it was freed or never created, Run returns after
        // handling one message or idle pass.
        if (!mainForm_)
            break;
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    // The posted WM_QUIT wakes WaitMessage in Idle; ProcessMessage then sets terminated_ again.
    win::PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(win::MSG& msg)
{
    if (msg.message < win::WM_KEYFIRST || msg.message > win::WM_KEYLAST)
        return false;
    // The framework control that owns the window the key is for (or its nearest
    // parent).
    win::HWND h = msg.hwnd;
    TWinControl* control = nullptr;
    // Walks up the parent windows until one belongs to a framework control.
    while (h && !(control = TWinControl::FindControl(h)))
        h = win::GetParent(h);
    if (!control)
        return false;
    // For example, WM_KEYDOWN arrives as CN_BASE + WM_KEYDOWN. A nonzero result means the control
    // consumed the key, so the message is neither translated nor dispatched.
    return control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

bool TApplication::ProcessMessage(win::MSG& msg)
{
    if (!win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE))
        return false;
    if (msg.message == win::WM_QUIT) {
        terminated_ = true;
        return true;
    }
    switch (msg.message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
        // A click or key press cancels any pending or shown hint.
        if (hintShowing_ || hintTimer_)
            CancelHint();
        break;
    default:
        break;
    }
    bool handled = false;
    // Both handlers see the message. OnMessage's handled is passed on, and either handler can set
    // it.
    if (OnMessage)
        OnMessage(msg, handled);
    ApplicationEventsMessage(msg, handled);
    if (!handled && !IsKeyMsg(msg)) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return true;
}

void TApplication::ProcessMessages()
{
    win::MSG msg;
    // Drains the queue without ever idling.
    while (ProcessMessage(msg)) { }
}

void TApplication::Idle()
{
    TWeakLink<TApplication> self(this);
    if (OnIdle)
        OnIdle(this);
    // OnIdle may free the application.
    if (!self)
        return;
    DoActionIdle();
    win::WaitMessage();
}

void TApplication::DoActionIdle()
{
    TScreen* screen = Screen();
    if (!screen)
        return;
    // Weak links are gathered first because UpdateActions may free forms or change the screen's
    // form list.
    std::vector<TWeakLink<TCustomForm>> forms;
    for (int i = 0; i < screen->FormCount(); ++i)
        forms.emplace_back(screen->Forms(i));
    for (auto& link : forms)
        if (TCustomForm* form = link.Get())
            if (form->HandleAllocated() && win::IsWindowVisible(form->Handle())
                && win::IsWindowEnabled(form->Handle()))
                form->UpdateActions();
}

void TApplication::HandleMessage()
{
    win::MSG msg;
    if (!ProcessMessage(msg))
        Idle();
}

void TApplication::HandleException(rtl::TObject*)
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& e) {
        if (OnException)
            OnException(this, e);
        else
            ShowException(e);
    }
}

void TApplication::ShowException(const std::exception& e)
{
    std::string text = e.what();
    // A text that ends its own sentence (a question, an exclamation) takes no full stop.
    if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!')
        text += '.';
    MessageBox(text, title_, win::MB_OK | win::MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // A messageBox_ hook replaces the dialog and gets the caption unchanged, even when it is
    // empty.
    if (messageBox_)
        return messageBox_(text, caption, flags);
    return ShowMessageBox(text, caption.empty() ? title_ : caption, flags);
}

void TApplication::SetHint(const std::string& hint)
{
    if (hint_ == hint)
        return;
    hint_ = hint;
    if (OnHint)
        OnHint(this);
}

void TApplication::HintTimerProc(win::HWND, win::UINT, uintptr_t, win::DWORD)
{
    // This static callback reaches the application through Application(), which is null during
    // teardown.
    if (TApplication* app = Application())
        app->HintTimerExpired();
}

namespace {
// A control's hint, or its nearest parent's when it has none.
std::string HintOf(const TControl* control)
{
    // For example, a button with no hint on a panel hinted "Tools" gives "Tools".
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Hint().empty())
            return c->Hint();
    return {};
}
} // namespace

void TApplication::StartHintTimer(int ms, bool show)
{
    StopHintTimer();
    hintTimerShows_ = show;
    // A negative delay counts as 0. hintTimerShows_ decides whether expiry shows the hint or hides
    // it.
    hintTimer_ = win::SetTimer(win::HWND(), 0, static_cast<win::UINT>(std::max(ms, 0)), &HintTimerProc);
}

void TApplication::StopHintTimer()
{
    if (hintTimer_)
        win::KillTimer(win::HWND(), hintTimer_);
    hintTimer_ = 0;
}

void TApplication::HintMouseMessage(TControl* control)
{
    if (!control) {
        // Left for another of our windows (its mouse move follows) or for somewhere else.
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        // Within our windows the mouse move of the window it entered decides (it may come
        // before or after this leave).
        const win::HWND under = win::WindowFromPoint(cursor);
        if (!under || !TWinControl::FindControl(under))
            CancelHint();
        return;
    }
    // The application's hint is set to the long part even when hints are not shown.
    SetHint(GetLongHint(HintOf(control)));
    TControl* hintControl = control;
    // The nearest control, itself or a parent, with ShowHint set decides whether a hint appears.
    while (hintControl && !hintControl->ShowHint())
        hintControl = hintControl->Parent();
    if (!hintControl || !showHint_) {
        HideHint();
        hintControl_.Reset();
        hintActive_ = false;
        return;
    }
    // Moving within the same control leaves the running timer or the shown hint alone.
    if (hintControl_.Get() == hintControl)
        return;
    // Once a hint has shown, the short pause applies. The control can change pause through the
    // pointer; wParam tells it whether a hint is active.
    int pause = hintActive_ ? hintShortPause_ : hintPause_;
    TWeakLink<TControl> target(hintControl);
    hintControl->Perform(CM_HINTSHOWPAUSE, hintActive_ ? 1 : 0, reinterpret_cast<win::LPARAM>(&pause));
    HideHint();
    // The control may be freed by CM_HINTSHOWPAUSE.
    if (!target)
        return;
    hintControl_ = hintControl;
    StartHintTimer(pause, true);
}

void TApplication::HintTimerExpired()
{
    StopHintTimer();
    if (hintTimerShows_)
        ActivateHint();
    else
        HideHint();
}

void TApplication::ActivateHint()
{
    // A weak link, because CM_HINTSHOW and OnShowHint may free the control.
    TWeakLink<TControl> control(hintControl_.Get());
    hintActive_ = false;
    if (!showHint_ || !control || !control->Showing())
        return;
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    THintInfo info;
    info.HintControl = control.Get();
    // Below the pointer.
    info.HintPos = { cursor.x, cursor.y + 20 };
    // The maximum width is the screen width, or 800 when there is no screen.
    info.HintMaxWidth = Screen() ? Screen()->Width() : 800;
    info.HintColor = hintColor_;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(cursor);
    info.HintStr = GetShortHint(HintOf(control.Get()));
    info.HideTimeout = hintHidePause_;
    // A nonzero answer from the control vetoes the hint.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info)) == 0;
    if (canShow && OnShowHint)
        OnShowHint(info.HintStr, canShow, info);
    if (!control)
        return;
    hintActive_ = canShow;
    if (canShow && !info.HintStr.empty()) {
        if (!hintWindow_) {
            // Made on first need and owned by the application; the notification lets Notification
            // clear the pointer.
            hintWindow_ = Create<THintWindow>(this);
            hintWindow_->FreeNotification(this);
        }
        hintWindow_->SetColor(info.HintColor);
        win::RECT r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr);
        // CalcHintRect's rectangle is moved by HintPos: for example, (0,0,120,18) at (300,420)
        // becomes (300,420,420,438).
        r = { r.left + info.HintPos.x, r.top + info.HintPos.y, r.right + info.HintPos.x,
            r.bottom + info.HintPos.y };
        hintWindow_->ActivateHint(r, info.HintStr);
        hintShowing_ = true;
    }
    // A positive ReshowTimeout runs ActivateHint again after that delay. Otherwise a shown hint is
    // hidden after HideTimeout.
    if (info.ReshowTimeout > 0)
        StartHintTimer(info.ReshowTimeout, true);
    else if (hintShowing_)
        StartHintTimer(info.HideTimeout, false);
}

void TApplication::HideHint()
{
    StopHintTimer();
    // The window object is kept for the next hint; only its handle is released.
    if (hintShowing_ && hintWindow_)
        hintWindow_->ReleaseHandle();
    hintShowing_ = false;
}

void TApplication::CancelHint()
{
    HideHint();
    hintControl_.Reset();
    hintActive_ = false;
    // SetHint("") fires OnHint only if a hint was set.
    SetHint("");
}

void DoneApplication()
{
    // While the flag is set, Application() returns nullptr, so forms freed by the destructor
    // neither reach the dying object nor make a new one.
    tearingDown = true;
    TheApplication().reset();
    tearingDown = false;
    // The screen is freed only after the application.
    DoneScreen();
}

} // namespace vcl
