#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/classes/Component.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icon.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Messages.h"

#include <exception>
#include <functional>
#include <string>

// The application object: the message loop, the main form, the title, the
// default display of errors and message boxes, and hint settings.
namespace vcl {

class TCustomForm;
class TControl;
class THintWindow;

using TMessageEvent = std::function<void(win::MSG& msg, bool& handled)>;

// What the application is about to show as a control's hint; CM_HINTSHOW (lParam points to it)
// and OnShowHint may change it.
struct THintInfo {
    TControl* HintControl = nullptr;
    win::POINT HintPos {}; // screen coordinates of the hint's top left
    int HintMaxWidth = 0;
    TColor HintColor = 0;
    win::RECT CursorRect {}; // client coordinates of HintControl
    win::POINT CursorPos {}; // client coordinates of HintControl
    int ReshowTimeout = 0; // > 0: show the hint again after this many milliseconds
    int HideTimeout = 0;
    std::string HintStr;
    void* HintData = nullptr;
};
using TShowHintEvent = std::function<void(std::string& hintStr, bool& canShow, THintInfo& hintInfo)>;
// Asked before the help system is: answers whether it dealt with the command; callHelp (true on
// entry) false keeps the help viewer from being asked as well.
using THelpEvent = std::function<bool(unsigned command, intptr_t data, bool& callHelp)>;
using TExceptionEvent = std::function<void(rtl::TObject* sender, const std::exception& e)>;
// Shows a message box and answers the button chosen (IDOK ...). Tests and hosts
// without a screen replace it.
using TMessageBoxHandler
    = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class TApplication : public TComponent {
    VCL_DECLARE_CLASS(TApplication, TComponent)

    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    void Initialize();
    // The application's hidden top-level window: it hears that the program became active or
    // inactive (OnActivate, OnDeactivate) and that the system's settings changed (the screen's
    // fonts are read again).
    win::HWND Handle();
    // Creates a form of that class owned by the application; the first one
    // becomes the main form.
    template<class F> F* CreateForm(F*& reference)
    {
        reference = Create<F>(this);
        NoteFormCreated(reference);
        return reference;
    }
    TCustomForm* CreateForm(TClass formClass);
    // Shows the main form and handles messages until Terminate (or the main form
    // closes).
    void Run();
    // Handles every message waiting, then returns.
    void ProcessMessages();
    // Handles one message, or waits for one (after OnIdle) when there is none.
    void HandleMessage();
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    TCustomForm* MainForm() const noexcept { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title);
    // The program's icon: its "MAINICON" when it has one. Forms without an icon of their own
    // show it.
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(const TIcon* icon);
    const std::string& HelpFile() const noexcept { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }
    // Help (the HELP_ commands of platform/win/Help.h): OnHelp first; unless it says otherwise
    // the help viewer then opens HelpFile with the desktop's opener, or says in a message box why
    // it cannot (no help file, a file that is not there, no opener installed). HELP_SETPOPUP_POS
    // and HELP_QUIT only reach OnHelp. Answers whether the help was shown.
    bool HelpCommand(unsigned command, intptr_t data);
    bool HelpContext(int context);
    std::string ExeName() const;
    bool ShowMainForm() const noexcept { return showMainForm_; }
    void SetShowMainForm(bool value) { showMainForm_ = value; }

    // Errors that reach the loop: EAbort is silent; others go to OnException or
    // an error box.
    void HandleException(rtl::TObject* sender);
    void ShowException(const std::exception& e);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    void SetMessageBoxHandler(TMessageBoxHandler handler) { messageBox_ = std::move(handler); }

    // Hints.
    const std::string& Hint() const noexcept { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }
    TColor HintColor() const noexcept { return hintColor_; }
    void SetHintColor(TColor color) { hintColor_ = color; }
    int HintPause() const noexcept { return hintPause_; }
    void SetHintPause(int ms) { hintPause_ = ms; }
    int HintHidePause() const noexcept { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }
    int HintShortPause() const noexcept { return hintShortPause_; }
    void SetHintShortPause(int ms) { hintShortPause_ = ms; }
    // Shortcuts are added to the hints of commands that have them.
    bool HintShortCuts() const noexcept { return hintShortCuts_; }
    void SetHintShortCuts(bool value) { hintShortCuts_ = value; }
    // The control under the mouse changed (nullptr: none of ours). The hint of the first
    // control up its parents that shows hints appears after HintPause (HintShortPause while a
    // hint was shown a moment ago) and hides after HintHidePause; a click or a key hides it.
    // Hint takes the control's long hint at once.
    void HintMouseMessage(TControl* control);
    void CancelHint();
    THintWindow* HintWindow() const noexcept { return hintWindow_; }

    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TNotifyEvent OnIdle, OnHint, OnActivate, OnDeactivate;
    TShowHintEvent OnShowHint;
    THelpEvent OnHelp;

    void Notification(TComponent* component, TOperation operation) override;

private:
    void NoteFormCreated(TCustomForm* form);
    bool ShowHelpFile();
    void WndProc(TMessage& message);
    bool ProcessMessage(win::MSG& msg);
    bool IsKeyMsg(win::MSG& msg);
    void Idle();
    // Every showing, enabled form updates its actions.
    void DoActionIdle();

    win::HWND handle_ {};
    TCustomForm* mainForm_ = nullptr;
    TOwned<TIcon> icon_;
    std::string title_;
    std::string helpFile_;
    bool terminated_ = false;
    bool showMainForm_ = true;
    std::string hint_;
    bool showHint_ = true;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    int hintShortPause_ = 50;
    TMessageBoxHandler messageBox_;
    bool handlingException_ = false;
    void HintTimerExpired();
    void HideHint();
    void ActivateHint();
    void StartHintTimer(int ms, bool show);
    void StopHintTimer();
    static void HintTimerProc(win::HWND, win::UINT, uintptr_t, win::DWORD);
    TWeakLink<TControl> hintControl_;
    THintWindow* hintWindow_ = nullptr;
    uintptr_t hintTimer_ = 0;
    bool hintShowing_ = false;
    // A hint was shown and the mouse stayed over our controls since: the next one comes
    // after HintShortPause.
    bool hintActive_ = false;
    bool hintTimerShows_ = true;
    bool hintShortCuts_ = true;
};

// The program's application object, created on first use; DoneApplication frees
// it (and the screen) so that tests start afresh.
TApplication* Application();
void DoneApplication();

} // namespace vcl
