/*
 * Exercises form behaviour end to end: MDI parents and children, windows made anew, resource text
 * written and read back, reflected control notifications, exception boxes, the run loop, hints and
 * message boxes. Each test starts from a freshly reset environment and window system with an
 * initialised application, and tears that down again afterwards. Two helper classes give the tests
 * hooks. One swallows reflected notifications and counts how many windows it has made. The other
 * changes its owning form's border from inside its constructor, so the change happens in the
 * middle of reading a resource.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Screen.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Clock.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vcl;

class TReflectProbe : public TCustomControl {
    VCL_DECLARE_CLASS(TReflectProbe, TCustomControl)
    using TCustomControl::TCustomControl;
    // Kept in arrival order; the reflection test compares it against CN_COMMAND, CN_NOTIFY and
    // CN_DRAWITEM in that order.
    std::vector<win::UINT> reflected;
    // Is 1 once the first handle exists and 2 after RecreateWnd.
    int creates = 0;
    void Dispatch(TMessage& m) override
    {
        // Any message in the 0x400-wide band starting at CN_BASE is taken as a reflected
        // notification and never reaches the base Dispatch.
        if (m.Msg >= CN_BASE && m.Msg < CN_BASE + 0x400) {
            reflected.push_back(m.Msg);
            // A non-default result lets the test see, through SendMessage's return value, that the
            // parent passed the message on to this control.
            m.Result = 7;
            return;
        }
        TCustomControl::Dispatch(m);
    }

protected:
    void CreateWnd() override
    {
        ++creates;
        TCustomControl::CreateWnd();
    }
};

VCL_IMPLEMENT_CLASS(TReflectProbe)

// Takes its form's frame away when it is made, as a component that draws the frame itself does.
class TFrameTaker : public TComponent {
    VCL_DECLARE_CLASS(TFrameTaker, TComponent)
    explicit TFrameTaker(TComponent* owner)
        : TComponent(owner)
    {
        // The cast yields null when the owner is not a form, and then nothing changes. Because it
        // runs at construction, a child object read from resource text changes the frame after the
        // form's own properties have been read.
        if (auto* form = dynamic_cast<TCustomForm*>(owner))
            form->SetBorderStyle(bsNone);
    }
};

VCL_IMPLEMENT_CLASS(TFrameTaker)

class FormsTest : public ::testing::Test {
protected:
    // The environment and window system are reset before Initialize, so no windows or settings
    // leak in from an earlier test.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
    }
    void TearDown() override
    {
        // DoneApplication runs first, so forms still owned by the application are freed while
        // their window system still exists.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(FormsTest, MdiChildrenLiveInTheParentsClientWindow)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->SetFormStyle(fsMDIForm);
    main->Show();
    // The client window exists only once Show has made the handle of an fsMDIForm form.
    ASSERT_TRUE(main->ClientHandle());
    EXPECT_EQ(win::GetClassNameOf(main->ClientHandle()), "MDICLIENT");

    TForm* first = Create<TForm>(Application());
    first->SetFormStyle(fsMDIChild);
    first->Show();
    TForm* second = Create<TForm>(Application());
    second->SetFormStyle(fsMDIChild);
    second->Show();
    // A child's window parent is the MDI client window, not the frame itself.
    EXPECT_EQ(win::GetParent(first->Handle()), main->ClientHandle());
    EXPECT_TRUE(win::GetWindowLong(first->Handle(), win::GWL_EXSTYLE) & win::WS_EX_MDICHILD);
    EXPECT_EQ(main->MDIChildCount(), 2);
    // The most recently shown child becomes the active one.
    EXPECT_EQ(main->ActiveMDIChild(), second);

    // Children that are not top-level windows still hear of new system colours.
    int heard = 0;
    for (TForm* child : { first, second })
        child->WindowProc = [&heard, child](TMessage& m) {
            if (m.Msg == CM_SYSCOLORCHANGE)
                ++heard;
            child->WndProc(m);
        };
    const int index = win::COLOR_BTNFACE;
    const win::COLORREF colour = 0x00406080;
    // Changing a single system colour is enough. ProcessMessages then delivers CM_SYSCOLORCHANGE,
    // and the expected count of 2 means each child heard it exactly once.
    win::SetSysColors(1, &index, &colour);
    Application()->ProcessMessages();
    EXPECT_EQ(heard, 2);
    first->WindowProc = [first](TMessage& m) { first->WndProc(m); };
    second->WindowProc = [second](TMessage& m) { second->WndProc(m); };

    // Freeing the active child leaves one child, and the remaining one becomes active.
    Free(second);
    EXPECT_EQ(main->MDIChildCount(), 1);
    EXPECT_EQ(main->ActiveMDIChild(), first);

    // An MDI child without an MDI parent cannot be made.
    main->SetFormStyle(fsNormal);
    TForm* orphan = Create<TForm>(Application());
    orphan->SetFormStyle(fsMDIChild);
    // The throw comes from Show, when the handle is made; the form still has to be freed
    // afterwards.
    EXPECT_THROW(orphan->Show(), rtl::EInvalidOperation);
    Free(orphan);
}

TEST_F(FormsTest, AShownFormMadeAnewStaysOnScreen)
{
    struct Case {
        const char* what;
        void (*change)(TForm*);
    };
    // Each change forces the window to be made anew, which the handle comparison confirms. The
    // form must come back visible, showing and active.
    for (const Case& c : {
             Case { "becomes an MDI parent", [](TForm* f) { f->SetFormStyle(fsMDIForm); } },
             Case { "stays on top", [](TForm* f) { f->SetFormStyle(fsStayOnTop); } },
             Case { "loses its border icons", [](TForm* f) { f->SetBorderIcons({}); } },
         }) {
        SCOPED_TRACE(c.what);
        TForm* form = nullptr;
        Application()->CreateForm(form);
        form->Show();
        const win::HWND before = form->Handle();
        ASSERT_TRUE(win::IsWindowVisible(before));
        c.change(form);
        EXPECT_NE(form->Handle(), before) << "the window was made anew";
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
        EXPECT_TRUE(form->Showing());
        EXPECT_EQ(win::GetActiveWindow(), form->Handle());
        Free(form);
    }
    // A hidden form made anew stays hidden.
    TForm* hidden = Create<TForm>(Application());
    // HandleNeeded makes the window without showing it, so the form style change must not make it
    // visible.
    hidden->HandleNeeded();
    hidden->SetFormStyle(fsMDIForm);
    EXPECT_FALSE(win::IsWindowVisible(hidden->Handle()));
    Free(hidden);
}

// Controls that are tab stops from birth write a TabStop of False and read it back; left a tab
// stop, they write nothing of it.
TEST_F(FormsTest, ControlsBornTabStopsKeepAStoredFalse)
{
    // Reading the form back needs the classes it names.
    RegisterClasses({ TEdit::StaticClass(), TComboBox::StaticClass(), TCheckBox::StaticClass(),
        TButton::StaticClass(), TListBox::StaticClass(), TScrollBar::StaticClass(), TTreeView::StaticClass(),
        TPageControl::StaticClass() });
    struct Case {
        const char* className;
        TWinControl* (*make)(TComponent*);
    };
    for (const Case& c : {
             Case { "TEdit", [](TComponent* o) -> TWinControl* { return Create<TEdit>(o); } },
             Case { "TComboBox", [](TComponent* o) -> TWinControl* { return Create<TComboBox>(o); } },
             Case { "TCheckBox", [](TComponent* o) -> TWinControl* { return Create<TCheckBox>(o); } },
             Case { "TButton", [](TComponent* o) -> TWinControl* { return Create<TButton>(o); } },
             Case { "TListBox", [](TComponent* o) -> TWinControl* { return Create<TListBox>(o); } },
             Case { "TScrollBar", [](TComponent* o) -> TWinControl* { return Create<TScrollBar>(o); } },
             Case { "TTreeView", [](TComponent* o) -> TWinControl* { return Create<TTreeView>(o); } },
             Case { "TPageControl", [](TComponent* o) -> TWinControl* { return Create<TPageControl>(o); } },
         }) {
        SCOPED_TRACE(c.className);
        // A fresh form per class keeps each resource text down to just Off and On.
        TForm* form = Create<TForm>(Application(), TCreateNew {});
        form->SetName("Probe");
        TWinControl* off = c.make(form);
        off->SetName("Off");
        off->SetParent(form);
        ASSERT_TRUE(off->TabStop());
        // Off now differs from its default of true, so the writer has to store it.
        off->SetTabStop(false);
        TWinControl* on = c.make(form);
        on->SetName("On");
        on->SetParent(form);
        // Off is created before On, so Off's object block comes first. The slice from offAt to
        // onAt therefore covers Off alone.
        const std::string text = WriteComponentResText(form);
        Free(form);
        const size_t offAt = text.find("object Off: "), onAt = text.find("object On: ");
        ASSERT_NE(offAt, std::string::npos) << text;
        ASSERT_NE(onAt, std::string::npos) << text;
        EXPECT_NE(text.substr(offAt, onAt - offAt).find("TabStop = False"), std::string::npos) << text;
        // Searching from On's block to the end of the text shows that On stores no TabStop at all.
        EXPECT_EQ(text.find("TabStop", onAt), std::string::npos) << text;

        TForm* read = Create<TForm>(Application(), TCreateNew {});
        // Reading needs the classes registered at the top of the test, since the text names them.
        ReadComponentResText(read, text);
        auto* readOff = dynamic_cast<TWinControl*>(read->FindComponent("Off"));
        auto* readOn = dynamic_cast<TWinControl*>(read->FindComponent("On"));
        ASSERT_NE(readOff, nullptr);
        ASSERT_NE(readOn, nullptr);
        EXPECT_FALSE(readOff->TabStop());
        EXPECT_TRUE(readOn->TabStop());
        Free(read);
    }
}

TEST_F(FormsTest, BorderStyleStayOnTopAndAlphaBlendReachTheWindow)
{
    TForm* form = Create<TForm>(Application());
    form->SetFormStyle(fsStayOnTop);
    form->SetBorderStyle(bsDialog);
    form->SetAlphaBlend(true);
    form->SetAlphaBlendValue(128);
    form->Show();
    const auto ex = static_cast<win::DWORD>(win::GetWindowLong(form->Handle(), win::GWL_EXSTYLE));
    const auto style = static_cast<win::DWORD>(win::GetWindowLong(form->Handle(), win::GWL_STYLE));
    EXPECT_TRUE(ex & win::WS_EX_TOPMOST);
    EXPECT_TRUE(ex & win::WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(style & win::WS_THICKFRAME);
    EXPECT_FALSE(style & win::WS_MINIMIZEBOX);
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    // The layered-window attributes carry the alpha value set through AlphaBlendValue.
    ASSERT_TRUE(win::GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    Free(form);
}

TEST_F(FormsTest, ClientSizeFromAResourceIsTheClientAreaOfTheWindow)
{
    RegisterClasses({ TForm::StaticClass() });
    for (const char* border : { "bsSizeable", "bsDialog", "bsSingle", "bsToolWindow", "bsNone" }) {
        SCOPED_TRACE(border);
        TForm* form = Create<TForm>(Application());
        // The resource stores only the client size. The window size must come from adding the
        // frame and caption for each border style.
        ReadComponentResText(form,
            std::string("object Form: TForm\n  BorderStyle = ") + border
                + "\n  Caption = 'About'\n  ClientHeight = 310\n  ClientWidth = 380\nend\n");
        EXPECT_EQ(form->ClientWidth(), 380);
        EXPECT_EQ(form->ClientHeight(), 310);
        const int width = form->Width(), height = form->Height();
        // With bsNone the window and client widths match, here both 380. Every other style adds a
        // caption, making the height greater than 310.
        if (std::string(border) == "bsNone")
            EXPECT_EQ(width, 380);
        else
            EXPECT_GT(height, 310) << "the caption is added to the window";

        form->HandleNeeded();
        win::RECT client {};
        win::GetClientRect(form->Handle(), &client);
        EXPECT_EQ(client.right, 380);
        EXPECT_EQ(client.bottom, 310);
        // Setting the same client size again once the window exists adds no second frame.
        form->SetClientSize(380, 310);
        EXPECT_EQ(form->Width(), width);
        EXPECT_EQ(form->Height(), height);
        Free(form);
    }
}

// The stored client size holds even when a component read after it changes the form's frame.
TEST_F(FormsTest, ClientSizeFromAResourceHoldsWhenAComponentChangesTheFrame)
{
    // TFrameTaker is registered because the resource text names it as a child object.
    RegisterClasses({ TForm::StaticClass(), TFrameTaker::StaticClass() });
    // Covers both reading into a form that already has a window and one that does not.
    for (const bool window : { false, true }) {
        SCOPED_TRACE(window ? "with a window" : "before the window");
        TForm* form = Create<TForm>(Application());
        if (window)
            form->HandleNeeded();
        // Taker is read after ClientHeight and ClientWidth and removes the frame. The client size
        // of 380 by 310 must still hold, which makes the window exactly 380 by 310.
        ReadComponentResText(form,
            "object Form: TForm\n  BorderStyle = bsSizeable\n  Caption = 'About'\n  ClientHeight = 310\n"
            "  ClientWidth = 380\n  object Taker: TFrameTaker\n  end\nend\n");
        EXPECT_EQ(form->BorderStyle(), bsNone);
        EXPECT_EQ(form->ClientWidth(), 380);
        EXPECT_EQ(form->ClientHeight(), 310);
        EXPECT_EQ(form->Width(), 380);
        EXPECT_EQ(form->Height(), 310);
        Free(form);
    }
}

TEST_F(FormsTest, NotificationsAreReflectedAndRecreatedWindowsKeepTheirChildren)
{
    TForm* form = Create<TForm>(Application());
    TReflectProbe* probe = Create<TReflectProbe>(form);
    probe->SetParent(form);
    TReflectProbe* inner = Create<TReflectProbe>(form);
    inner->SetParent(probe);
    form->Show();
    const win::HWND h = probe->Handle();
    // WM_COMMAND carries the control's handle in lParam. The form routes it to that control as
    // CN_COMMAND and returns the control's result of 7.
    EXPECT_EQ(win::SendMessage(form->Handle(), win::WM_COMMAND, 0, static_cast<win::LPARAM>(h.raw())), 7);
    NMHDR hdr;
    hdr.hwndFrom = h;
    // WM_NOTIFY and WM_DRAWITEM name their control through hwndFrom and hwndItem respectively, and
    // only that field is filled in here.
    win::SendMessage(form->Handle(), win::WM_NOTIFY, 0, reinterpret_cast<win::LPARAM>(&hdr));
    DRAWITEMSTRUCT dis;
    dis.hwndItem = h;
    win::SendMessage(form->Handle(), win::WM_DRAWITEM, 0, reinterpret_cast<win::LPARAM>(&dis));
    EXPECT_EQ(probe->reflected, (std::vector<win::UINT> { CN_COMMAND, CN_NOTIFY, CN_DRAWITEM }));

    // The old window h is destroyed and a new one is made. The inner control gets a handle again,
    // parented to the new window.
    probe->RecreateWnd();
    EXPECT_EQ(probe->creates, 2);
    EXPECT_TRUE(probe->HandleAllocated());
    EXPECT_TRUE(inner->HandleAllocated());
    EXPECT_EQ(win::GetParent(inner->Handle()), probe->Handle());
    EXPECT_FALSE(win::IsWindow(h));
    Free(form);
}

TEST_F(FormsTest, ErrorsReachingTheLoopAreShownInAnErrorBox)
{
    std::vector<std::string> boxes;
    Application()->SetTitle("Probe");
    // Records each box as "caption: text" and answers OK without showing anything.
    Application()->SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned) {
        boxes.push_back(caption + ": " + text);
        return IDOK;
    });
    TForm* form = Create<TForm>(Application());
    form->OnClick = [](rtl::TObject*) { throw rtl::EConvertError("'x' is not a valid integer value"); };
    form->Show();
    try {
        // OnClick throws EConvertError. HandleException shows its message with a full stop added,
        // under the application title.
        form->Click();
    } catch (...) {
        Application()->HandleException(form);
    }
    try {
        // EAbort produces no box, which is why only one entry is expected.
        throw rtl::EAbort("quiet");
    } catch (...) {
        Application()->HandleException(form);
    }
    EXPECT_EQ(boxes, std::vector<std::string> { "Probe: 'x' is not a valid integer value." });

    // The box ends the text with a full stop unless it ends a sentence already.
    const std::pair<const char*, const char*> endings[] = {
        { "Port or socket open error: COM0 (/dev/ttyS9): the device does not exist; is the converter plugged in?",
            "Port or socket open error: COM0 (/dev/ttyS9): the device does not exist; is the converter plugged in?" },
        { "Configuration setting not supported!", "Configuration setting not supported!" },
        { "Error opening comm 0.", "Error opening comm 0." },
        { "Error opening comm 0", "Error opening comm 0." },
        { "Cannot open \"a.xml\"", "Cannot open \"a.xml\"." },
        { "Tavrinox failed to connect\n\nno FTDI USB converter is attached",
            "Tavrinox failed to connect\n\nno FTDI USB converter is attached." },
        { "", "" },
    };
    // A full stop is appended unless the text already ends in '.', '!' or '?', so "Error opening
    // comm 0" becomes "Error opening comm 0.". An empty message stays empty.
    for (const auto& [raised, shown] : endings) {
        boxes.clear();
        try {
            throw rtl::Exception(raised);
        } catch (...) {
            Application()->HandleException(form);
        }
        EXPECT_EQ(boxes, std::vector<std::string> { std::string("Probe: ") + shown }) << raised;
    }

    // Screen: the forms and the active one.
    EXPECT_EQ(Screen()->FormCount(), 1);
    // The screen lists the one live form; after it is freed the count is 0 and there is no active
    // form.
    EXPECT_EQ(Screen()->Forms(0), form);
    Free(form);
    EXPECT_EQ(Screen()->FormCount(), 0);
    EXPECT_EQ(Screen()->ActiveForm(), nullptr);
}

TEST_F(FormsTest, RunEndsWhenTheMainFormCloses)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    EXPECT_EQ(Application()->MainForm(), main);
    bool shown = false;
    main->OnShow = [&](rtl::TObject*) {
        shown = true;
        // The posted close waits in the queue until Run's loop picks it up. Closing the main form
        // then ends Run and sets Terminated.
        win::PostMessage(main->Handle(), win::WM_CLOSE, 0, 0);
    };
    Application()->Run();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Application()->Terminated());
}

} // namespace

namespace {

class HintTest : public FormsTest { };

TEST_F(HintTest, HintsShowAfterThePauseAndHideAfterTheHidePause)
{
    // The virtual clock starts at 1000, so the hint timers advance only through AdvanceClock, and
    // UseRealClock at the end switches the clock back.
    win::UseVirtualClock(1000);
    TForm* form = Create<TForm>(Application());
    form->SetBounds(100, 100, 300, 200);
    TReflectProbe* probe = Create<TReflectProbe>(form);
    probe->SetBounds(10, 10, 50, 50);
    probe->SetParent(form);
    // The part before '|' becomes the hint window's caption. The part after it reaches
    // Application()->Hint() through OnHint.
    probe->SetHint("Settings file|Opens a settings file");
    probe->SetShowHint(true);
    std::vector<std::string> hints;
    Application()->OnHint = [&](rtl::TObject*) { hints.push_back(Application()->Hint()); };
    form->Show();
    const win::POINT at = probe->ClientToScreen({ 5, 5 });
    win::SetCursorPos(at.x, at.y);
    // lParam packs x into the low word and y into the high word, giving client point (5, 5).
    win::SendMessage(probe->Handle(), win::WM_MOUSEMOVE, 0, 5 | (5 << 16));
    Application()->ProcessMessages();
    // The pause has not yet elapsed, so no hint window exists.
    EXPECT_EQ(Application()->HintWindow(), nullptr);

    // Advancing by exactly HintPause is enough for the hint to appear.
    win::AdvanceClock(Application()->HintPause());
    Application()->ProcessMessages();
    THintWindow* hint = Application()->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Active());
    EXPECT_EQ(hint->Caption(), "Settings file");
    EXPECT_TRUE(win::IsWindowVisible(hint->Handle()));
    EXPECT_EQ(hints, std::vector<std::string> { "Opens a settings file" });

    // Advancing by HintHidePause hides the hint again, although the window object remains.
    win::AdvanceClock(Application()->HintHidePause());
    Application()->ProcessMessages();
    EXPECT_FALSE(hint->Active());
    EXPECT_FALSE(win::IsWindowVisible(hint->Handle()));
    Free(form);
    win::UseRealClock();
}

} // namespace

namespace {

TEST_F(FormsTest, MessageBoxAnswersWithTheButtonChosenByKey)
{
    // The box is modal: keys posted to whatever has the focus reach its buttons.
    Application()->OnIdle = [](rtl::TObject*) {
        // The static step lasts across idle calls. The first key, VK_RIGHT, moves the focus from
        // Yes to No, and the later VK_RETURN presses No, so the box answers IDNO.
        static int step = 0;
        const win::HWND focus = win::GetFocus();
        if (!focus)
            return;
        win::PostMessage(focus, win::WM_KEYDOWN, step++ == 0 ? win::VK_RIGHT : win::VK_RETURN, 1);
    };
    EXPECT_EQ(Application()->MessageBox("Save changes?", "Probe", win::MB_YESNO), IDNO);
    // Escape ends an OK/Cancel box with IDCANCEL.
    Application()->OnIdle = [](rtl::TObject*) {
        if (const win::HWND focus = win::GetFocus())
            win::PostMessage(focus, win::WM_KEYDOWN, win::VK_ESCAPE, 1);
    };
    EXPECT_EQ(Application()->MessageBox("Failed.", "Probe", win::MB_OKCANCEL), IDCANCEL);
}

} // namespace
