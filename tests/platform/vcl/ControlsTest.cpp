/*
 * Drives the VCL layer over an emulated window system through short scenarios: child alignment,
 * anchors and constraints, modal loops, keyboard focus and dialog keys, controls freed from their
 * own handlers, forms read from text resources, change notifications, actions and subclassed
 * standard window classes. Small probe classes record what reaches them, either in the shared
 * journal vector or in their own counters. Each test posts or sends window messages, pumps the
 * queue and then checks those records. The fixture resets the environment and window system,
 * clears the journal, registers the probe classes and initializes the application before every
 * test. It finishes the application before resetting both again.
 */
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Screen.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Shared log of what the probes and handlers saw, in arrival order; SetUp clears it, and tests
// clear it again just before the step they check so messages from setting up do not show in the
// comparison.
std::vector<std::string> journal;

// Packs client coordinates into a mouse-message LPARAM, with x in the low 16 bits and y in the
// high 16. Each value is cut to 16 bits first, so a negative one keeps only its low bits and does
// not spill into the other half. Point(20, 20) gives (20 << 16) | 20 = 1310740.
win::LPARAM Point(int x, int y)
{
    return static_cast<win::LPARAM>((static_cast<uint16_t>(y) << 16) | static_cast<uint16_t>(x));
}

// A windowed control that can take the focus and records what reaches it.
class TProbeEdit : public TCustomControl {
    VCL_DECLARE_CLASS(TProbeEdit, TCustomControl)
    explicit TProbeEdit(TComponent* owner)
        : TCustomControl(owner)
    {
        // A tab stop is what lets the Tab key move the focus onto these edits in the keyboard
        // test.
        SetTabStop(true);
        SetBounds(0, 0, 80, 20);
    }
    // Counts or logs the component messages of interest, then always passes the message to the
    // base class, so recording never changes how the control behaves.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_FOCUSCHANGED)
            ++focusChanges;
        if (m.Msg == CM_TEXTCHANGED)
            ++textChanges;
        if (m.Msg == CM_MOUSEENTER)
            journal.push_back(Name() + " enter");
        if (m.Msg == CM_MOUSELEAVE)
            journal.push_back(Name() + " leave");
        if (m.Msg == CM_CANCELMODE) {
            // LParam of CM_CANCELMODE holds the control taking over, or zero; the log names that
            // control, or "nobody" when there is none, as the SendCancelMode(nullptr) check
            // expects.
            auto* sender = reinterpret_cast<TControl*>(m.LParam);
            journal.push_back("cancel mode " + Name() + " for " + (sender ? sender->Name() : "nobody"));
        }
        TCustomControl::Dispatch(m);
    }
    // Read by the tests: focusChanges shows the focus broadcast reached a control that neither
    // lost nor gained the focus, and textChanges counts only real changes of the text.
    int focusChanges = 0;
    int textChanges = 0;

protected:
    // Logs before calling the base, so the entry comes ahead of anything the base DoEnter sets
    // off; the Tab test compares the exact order of exit and enter.
    void DoEnter() override
    {
        journal.push_back("enter " + Name());
        TCustomControl::DoEnter();
    }
    void DoExit() override
    {
        journal.push_back("exit " + Name());
        TCustomControl::DoExit();
    }
};

// A button that answers Enter when it is the default one and Escape when it is
// the cancel one.
class TProbeButton : public TCustomControl {
    VCL_DECLARE_CLASS(TProbeButton, TCustomControl)
    explicit TProbeButton(TComponent* owner)
        : TCustomControl(owner)
    {
        SetBounds(0, 0, 75, 25);
    }
    bool isDefault = false;
    bool isCancel = false;
    // Takes CM_DIALOGKEY only for Return when isDefault is set, or for Escape when isCancel is
    // set. In that case it clicks, puts 1 in Result and returns without the base dispatch. Every
    // other message, other dialog keys included, goes to the base class.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_DIALOGKEY
            && ((m.WParam == win::VK_RETURN && isDefault) || (m.WParam == win::VK_ESCAPE && isCancel))) {
            Click();
            m.Result = 1;
            return;
        }
        TCustomControl::Dispatch(m);
    }
};

// A windowless 40 by 40 control that counts its Paint calls; the tests use it as the target for
// alignment, anchoring, clicks and mouse hovering.
class TProbeShape : public TGraphicControl {
    VCL_DECLARE_CLASS(TProbeShape, TGraphicControl)
    explicit TProbeShape(TComponent* owner)
        : TGraphicControl(owner)
    {
        SetBounds(0, 0, 40, 40);
    }
    int paints = 0;

protected:
    void Paint() override { ++paints; }
};

// A windowed control whose style also includes csAcceptsControls; the alignment test parents its
// shapes to it.
class TProbePanel : public TCustomControl {
    VCL_DECLARE_CLASS(TProbePanel, TCustomControl)
    explicit TProbePanel(TComponent* owner)
        : TCustomControl(owner)
    {
        SetControlStyle(ControlStyle() + TControlStyle { csAcceptsControls });
    }
};

// A form class of the program: its resource is read when it is created.
class TProbeDialog : public TForm {
    VCL_DECLARE_CLASS(TProbeDialog, TForm)
    using TForm::TForm;
    // Publishes both handlers by name, so a form resource can bind OnCreate = FormCreate and
    // OnClick = OkClick, and writing the form back can name them again.
    static void Publish(TPublisher<TProbeDialog>& p)
    {
        p.Method("FormCreate", &TProbeDialog::FormCreate);
        p.Method("OkClick", &TProbeDialog::OkClick);
    }
    // Runs as OnCreate; looking up Edit1 here shows whether the children and their text were
    // already read. When FindComponent finds nothing, it logs "no edit".
    void FormCreate(rtl::TObject*)
    {
        edit = static_cast<TProbeEdit*>(FindComponent("Edit1"));
        journal.push_back("FormCreate " + std::string(edit ? edit->Text() : "no edit"));
    }
    void OkClick(rtl::TObject*) { SetModalResult(mrOk); }
    // WM_USER + 1 lets a test set the modal result from inside the modal loop by a queued message,
    // with the result in WParam; the message still reaches the base afterwards.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == win::WM_USER + 1)
            SetModalResult(static_cast<TModalResult>(m.WParam));
        TForm::Dispatch(m);
    }
    // Filled only when FormCreate runs; otherwise it stays null.
    TProbeEdit* edit = nullptr;
};

// A windowed control of a standard class registered by the test.
class TProbeStd : public TWinControl {
    VCL_DECLARE_CLASS(TProbeStd, TWinControl)
    using TWinControl::TWinControl;

protected:
    // Builds the base parameters, then bases the window on the standard class PROBESTD. The
    // subclassing test registers that class before the handle is made.
    void CreateParams(TCreateParams& params) override
    {
        TWinControl::CreateParams(params);
        CreateSubClass(params, "PROBESTD");
    }
};

// TProbeStd is implemented here but is not in the list SetUp passes to RegisterClasses.
VCL_IMPLEMENT_CLASS(TProbeEdit)
VCL_IMPLEMENT_CLASS(TProbeStd)
VCL_IMPLEMENT_CLASS(TProbeButton)
VCL_IMPLEMENT_CLASS(TProbeShape)
VCL_IMPLEMENT_CLASS(TProbePanel)
VCL_IMPLEMENT_CLASS(TProbeDialog)

class ControlsTest : public ::testing::Test {
protected:
    // The environment and window system are reset before the application is initialized, so it
    // starts on a fresh window system. The probe classes are registered before any test reads a
    // form resource that names them.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        journal.clear();
        RegisterClasses({ TProbeEdit::StaticClass(), TProbeButton::StaticClass(), TProbeShape::StaticClass(),
            TProbePanel::StaticClass(), TProbeDialog::StaticClass() });
        Application()->Initialize();
    }
    // The application is finished while the window system still exists; then both are reset so no
    // window or setting carries into the next test.
    void TearDown() override
    {
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    // Posts a key-down and then a key-up for vk to hwnd, and pumps the queue, so both are handled,
    // along with what they cause, before the call returns.
    static void Key(win::HWND hwnd, int vk)
    {
        win::PostMessage(hwnd, win::WM_KEYDOWN, static_cast<win::WPARAM>(vk), 1);
        win::PostMessage(
            hwnd, win::WM_KEYUP, static_cast<win::WPARAM>(vk), static_cast<win::LPARAM>(0xC0000001));
        Application()->ProcessMessages();
    }
};

TEST_F(ControlsTest, ChildrenAreAlignedInOrderAndAnchorsFollowTheParent)
{
    TForm* form = Create<TForm>(Application());
    form->SetBounds(0, 0, 400, 300);
    TProbePanel* panel = Create<TProbePanel>(form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetParent(form);
    // A border of 2 narrows the area shared by the aligned children to x 2..198 and y 2..98.
    panel->SetBorderWidth(2);
    // Each shape is owned by the form but parented to the panel. The alClient shape is added
    // first, yet it is laid out last, so placement does not follow creation order.
    auto add = [&](TAlign align, int w, int h) {
        TProbeShape* s = Create<TProbeShape>(form);
        s->SetBounds(0, 0, w, h);
        s->SetAlign(align);
        s->SetParent(panel);
        return s;
    };
    TProbeShape* client = add(alClient, 1, 1);
    TProbeShape* top = add(alTop, 5, 20);
    TProbeShape* bottom = add(alBottom, 5, 10);
    TProbeShape* left = add(alLeft, 30, 5);
    TProbeShape* right = add(alRight, 40, 5);
    TProbeShape* top2 = add(alTop, 5, 15);
    top2->SetTop(50); // below the first top-aligned one

    // Top-aligned children stack from the top: 20 high gives 2..22, then top2 gets 22..37. Bottom
    // takes 88..98. Left and right share the band 37..88, at 2..32 and 158..198. alClient gets
    // what remains, 32..158 by 37..88.
    EXPECT_EQ(top->BoundsRect(), (win::RECT { 2, 2, 198, 22 }));
    EXPECT_EQ(top2->BoundsRect(), (win::RECT { 2, 22, 198, 37 }));
    EXPECT_EQ(bottom->BoundsRect(), (win::RECT { 2, 88, 198, 98 }));
    EXPECT_EQ(left->BoundsRect(), (win::RECT { 2, 37, 32, 88 }));
    EXPECT_EQ(right->BoundsRect(), (win::RECT { 158, 37, 198, 88 }));
    EXPECT_EQ(client->BoundsRect(), (win::RECT { 32, 37, 158, 88 }));

    // Anchored to the right and bottom edges: keeps its distances; anchored to
    // both sides: stretches.
    TProbeShape* corner = Create<TProbeShape>(form);
    corner->SetBounds(150, 250, 20, 20);
    corner->SetParent(form);
    corner->SetAnchors({ akRight, akBottom });
    TProbeShape* wide = Create<TProbeShape>(form);
    wide->SetBounds(10, 10, 100, 20);
    wide->SetParent(form);
    wide->SetAnchors({ akLeft, akTop, akRight });
    // The expected shift is the change in client size, not the 100 by 50 change of the window;
    // anchored children move and grow by that amount.
    const int oldClientW = form->ClientWidth(), oldClientH = form->ClientHeight();
    form->SetBounds(0, 0, 500, 350);
    const int dx = form->ClientWidth() - oldClientW, dy = form->ClientHeight() - oldClientH;
    EXPECT_EQ(corner->BoundsRect(), (win::RECT { 150 + dx, 250 + dy, 170 + dx, 270 + dy }));
    EXPECT_EQ(wide->Width(), 100 + dx);

    // Constraints clamp the size asked for.
    client->SetAlign(alNone);
    // With alignment off, the bounds asked for are clamped: width 80 falls to MaxWidth 50, and
    // height 10 rises to MinHeight 30.
    client->Constraints()->SetMaxWidth(50);
    client->Constraints()->SetMinHeight(30);
    client->SetBounds(0, 0, 80, 10);
    EXPECT_EQ(client->Width(), 50);
    EXPECT_EQ(client->Height(), 30);
    Free(form);
}

TEST_F(ControlsTest, ModalLoopEndsWhenModalResultIsSetAndCloseQueryAgrees)
{
    TProbeDialog* dialog = Create<TProbeDialog>(Application());
    int queries = 0;
    // Refuses the first close and agrees from the second one on: queries becomes 1 on the first
    // call, so canClose is false.
    dialog->OnCloseQuery = [&](rtl::TObject*, bool& canClose) { canClose = ++queries > 1; };
    // OnClose runs only for the close that OnCloseQuery let through, and a modal form proposes
    // caHide.
    dialog->OnClose = [&](rtl::TObject*, TCloseAction& action) {
        journal.push_back("close");
        EXPECT_EQ(action, caHide);
    };
    // Both results are queued before ShowModal, so the loop handles them in order: mrCancel is
    // refused and the loop goes on, and mrOk ends it.
    win::PostMessage(dialog->Handle(), win::WM_USER + 1, mrCancel,
        0); // refused by OnCloseQuery
    win::PostMessage(dialog->Handle(), win::WM_USER + 1, mrOk, 0);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(dialog->Visible());
    // A single entry: the refused attempt never reached OnClose.
    EXPECT_EQ(journal, std::vector<std::string> { "close" });

    // caFree: the form frees itself once its release message is handled.
    TWeakLink<TProbeDialog> link(dialog);
    // No query this time, and OnClose asks for caFree; ShowModal still returns the queued result.
    dialog->OnCloseQuery = nullptr;
    dialog->OnClose = [](rtl::TObject*, TCloseAction& action) { action = caFree; };
    win::PostMessage(dialog->Handle(), win::WM_USER + 1, mrYes, 0);
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    // TWeakLink turns false when its target is freed, so the test observes the release without
    // touching the dialog pointer.
    EXPECT_TRUE(link);
    Application()->ProcessMessages();
    EXPECT_FALSE(link);

    // A visible form cannot be made modal.
    TForm* shown = Create<TForm>(Application());
    shown->Show();
    EXPECT_THROW(shown->ShowModal(), rtl::EInvalidOperation);
    Free(shown);
}

// A dialog freed by a handler while it is being shown modal (here its own OnShow releases it)
// ends the loop as cancelled, and the other windows get back what the loop took from them. With
// a window the dialog is freed by the loop; without one yet, at once inside the showing.
TEST_F(ControlsTest, ModalLoopEndsWhenAHandlerFreesTheDialog)
{
    // The same scenario runs twice: once with the dialog's window made by HandleNeeded before
    // ShowModal, and once without it.
    for (const bool withWindow : { true, false }) {
        SCOPED_TRACE(withWindow ? "released with a window" : "released before it has a window");
        TForm* owner = Create<TForm>(Application());
        owner->Show();
        // The owner has to be active first, so the checks below can tell that activation came back
        // to it.
        ASSERT_EQ(win::GetActiveWindow(), owner->Handle());
        TProbeDialog* dialog = Create<TProbeDialog>(Application());
        if (withWindow)
            dialog->HandleNeeded();
        TWeakLink<TProbeDialog> link(dialog);
        // Release from OnShow frees the dialog while ShowModal is still running; the captured
        // pointer is used only for that call.
        dialog->OnShow = [dialog](rtl::TObject*) { dialog->Release(); };
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_FALSE(link);
        EXPECT_TRUE(win::IsWindowEnabled(owner->Handle()));
        EXPECT_EQ(win::GetActiveWindow(), owner->Handle());
        Free(owner);
    }
}

TEST_F(ControlsTest, TabMovesTheFocusAndEnterEscapeReachTheDefaultAndCancelButtons)
{
    TForm* form = Create<TForm>(Application());
    // Three edits 30 pixels apart, named Edit1 to Edit3 so the journal lines can tell them apart.
    TProbeEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = Create<TProbeEdit>(form);
        edits[i]->SetName("Edit" + std::to_string(i + 1));
        edits[i]->SetTop(i * 30);
        edits[i]->SetParent(form);
    }
    edits[1]->SetTabOrder(2); // Edit1, Edit3, Edit2
    TProbeButton* ok = Create<TProbeButton>(form);
    // Only ok answers Return and only cancel answers Escape, so each counter shows which key
    // reached which button.
    ok->isDefault = true;
    ok->SetParent(form);
    TProbeButton* cancel = Create<TProbeButton>(form);
    cancel->isCancel = true;
    cancel->SetParent(form);
    int oks = 0, cancels = 0;
    ok->OnClick = [&](rtl::TObject*) { ++oks; };
    cancel->OnClick = [&](rtl::TObject*) { ++cancels; };
    // ActiveControl is set before showing, so Edit1 gets the focus when the form appears;
    // ProcessMessages lets activation finish before the check.
    form->SetActiveControl(edits[0]);
    form->Show();
    Application()->ProcessMessages();
    ASSERT_TRUE(edits[0]->Focused());
    journal.clear();

    Key(edits[0]->Handle(), win::VK_TAB);
    EXPECT_TRUE(edits[2]->Focused());
    EXPECT_EQ(form->ActiveControl(), edits[2]);
    // The fixed order: the losing control's mouse mode is cancelled with the new one as sender,
    // then the old control exits, then the new one enters.
    EXPECT_EQ(journal, (std::vector<std::string> { "cancel mode Edit1 for Edit3", "exit Edit1", "enter Edit3" }));
    EXPECT_GT(edits[1]->focusChanges, 0) << "CM_FOCUSCHANGED reaches every control";

    // Something outside the form (a menu opening, a bar taking the mouse) ends the active
    // control's mouse mode; only an active form passes it on.
    journal.clear();
    // The active control is now Edit3, so it alone gets CM_CANCELMODE, with zero in LParam.
    form->SendCancelMode(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string> { "cancel mode Edit3 for nobody" }));

    // Both keys go to the focused edit and reach the buttons as CM_DIALOGKEY. One click each shows
    // Return went only to the default button and Escape only to the cancel one.
    Key(edits[2]->Handle(), win::VK_RETURN);
    Key(edits[2]->Handle(), win::VK_ESCAPE);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);

    // With KeyPreview the form sees the key first and may eat it.
    int editKeys = 0;
    edits[2]->OnKeyDown = [&](rtl::TObject*, uint16_t&, TShiftState) { ++editKeys; };
    form->SetKeyPreview(true);
    // Setting key to 0 in the form's handler is how the preview eats 'A'. 'B' passes through, so
    // the edit's OnKeyDown runs once.
    form->OnKeyDown = [](rtl::TObject*, uint16_t& key, TShiftState) {
        if (key == 'A')
            key = 0;
    };
    Key(edits[2]->Handle(), 'A');
    Key(edits[2]->Handle(), 'B');
    EXPECT_EQ(editKeys, 1);
    Free(form);
}

TEST_F(ControlsTest, ControlsFreedInsideTheirOwnHandlersAreNotTouchedAfterwards)
{
    TForm* form = Create<TForm>(Application());
    form->SetBounds(0, 0, 300, 200);
    TProbeShape* shape = Create<TProbeShape>(form);
    shape->SetBounds(10, 10, 40, 40);
    shape->SetParent(form);
    // Frees the shape from its own click handler during the button-up; after that, only the weak
    // link and the form are used to check it.
    shape->OnClick = [shape](rtl::TObject*) { Free(shape); };
    bool mouseUpAfterFree = false;
    // This would run after OnClick for the same button-up; staying false shows the freed shape was
    // not called again.
    shape->OnMouseUp = [&](rtl::TObject*, TMouseButton, TShiftState, int, int) { mouseUpAfterFree = true; };
    TWeakLink<TProbeShape> link(shape);
    form->Show();
    // (20, 20) in the form's client coordinates falls inside the shape's 10..50 square, so the
    // press and release are meant for it.
    win::SendMessage(form->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, Point(20, 20));
    win::SendMessage(form->Handle(), win::WM_LBUTTONUP, 0, Point(20, 20));
    EXPECT_FALSE(link);
    EXPECT_FALSE(mouseUpAfterFree);
    // Freeing the shape also removed it from the form's list of controls.
    EXPECT_EQ(form->ControlCount(), 0);

    TProbeEdit* edit = Create<TProbeEdit>(form);
    edit->SetParent(form);
    // Frees the edit from inside its key-down handler while that key is still being processed.
    edit->OnKeyDown = [edit](rtl::TObject*, uint16_t&, TShiftState) { Free(edit); };
    form->Show();
    edit->SetFocus();
    Key(edit->Handle(), 'X');
    EXPECT_EQ(form->ControlCount(), 0);
    // The form no longer holds the freed edit as its active control.
    EXPECT_EQ(form->ActiveControl(), nullptr);
    Free(form);
}

TEST_F(ControlsTest, FormsReadTheirResourceWhenCreatedBeforeOnCreate)
{
    // Registered under the class name, so creating any TProbeDialog reads this text. It is
    // unregistered at the end, so other tests create the dialog without it.
    RegisterFormResource("TProbeDialog", R"(object ProbeDialog: TProbeDialog
  Left = 10
  Top = 20
  Caption = 'Probe'
  ClientHeight = 120
  ClientWidth = 200
  Position = poScreenCenter
  OnCreate = FormCreate
  object Edit1: TProbeEdit
    Left = 8
    Top = 8
    Caption = 'from the resource'
  end
  object Ok: TProbeButton
    Left = 8
    Top = 40
    OnClick = OkClick
  end
end
)");
    TProbeDialog* dialog = Create<TProbeDialog>(Application());
    // FormCreate already finds Edit1 with the text from its Caption line, so children and their
    // properties are read before OnCreate fires.
    EXPECT_EQ(journal, std::vector<std::string> { "FormCreate from the resource" });
    EXPECT_EQ(dialog->Caption(), "Probe");
    ASSERT_NE(dialog->edit, nullptr);
    EXPECT_EQ(dialog->edit->Parent(), dialog);
    // csLoading is cleared once reading is done.
    EXPECT_FALSE(dialog->ComponentState().Contains(csLoading));
    auto* ok = static_cast<TProbeButton*>(dialog->FindComponent("Ok"));
    // Click runs OkClick, bound from the resource through the published name, which sets mrOk.
    ok->Click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    // Shown centred in the work area.
    dialog->SetModalResult(mrNone);
    // The modal result is reset first. poScreenCenter then places the form so that Left is the
    // work area's left plus half of the width left over beside the form.
    dialog->Show();
    const win::RECT area = Screen()->WorkAreaRect();
    EXPECT_EQ(dialog->Left(), area.left + (area.right - area.left - dialog->Width()) / 2);
    // Written back, the text keeps the resource's components and handlers.
    const std::string text = WriteComponentResText(dialog);
    EXPECT_NE(text.find("object Edit1: TProbeEdit"), std::string::npos);
    EXPECT_NE(text.find("OnClick = OkClick"), std::string::npos);
    Free(dialog);
    UnregisterFormResource("TProbeDialog");
}

TEST_F(ControlsTest, ComponentMessagesArriveOnlyOnRealChanges)
{
    TForm* form = Create<TForm>(Application());
    TProbeEdit* edit = Create<TProbeEdit>(form);
    edit->SetName("Edit");
    edit->SetParent(form);
    // Setting the same text twice sends CM_TEXTCHANGED once, and SetCaption changes that same
    // text, so the count ends at 2: once for "a" and once for "b".
    edit->SetText("a");
    edit->SetText("a");
    edit->SetCaption("b");
    EXPECT_EQ(edit->textChanges, 2);

    // A parent's font and colour reach children that follow their parent.
    form->Font()->SetHeight(-20);
    EXPECT_EQ(edit->Font()->Height(), -20);
    // Giving the edit its own height turns ParentFont off, so the form's later change to -30 no
    // longer reaches it.
    edit->Font()->SetHeight(-9);
    EXPECT_FALSE(edit->ParentFont());
    form->Font()->SetHeight(-30);
    EXPECT_EQ(edit->Font()->Height(), -9);
    // ParentColor is switched on before the form's colour changes, so clRed reaches the edit.
    edit->SetParentColor(true);
    form->SetColor(clRed);
    EXPECT_EQ(edit->Color(), clRed);

    // The mouse entering and leaving graphic and windowed children.
    TProbeShape* shape = Create<TProbeShape>(form);
    shape->SetBounds(100, 100, 20, 20);
    shape->SetParent(form);
    shape->OnMouseEnter = [](rtl::TObject*) { journal.push_back("shape enter"); };
    shape->OnMouseLeave = [](rtl::TObject*) { journal.push_back("shape leave"); };
    form->Show();
    journal.clear();
    // (105, 105) lies inside the shape's 100..120 square, while (5, 150) lies outside it and
    // outside the 80 by 20 edit, so only the shape logs an enter and a leave.
    win::SendMessage(form->Handle(), win::WM_MOUSEMOVE, 0, Point(105, 105));
    win::SendMessage(form->Handle(), win::WM_MOUSEMOVE, 0, Point(5, 150));
    EXPECT_EQ(journal, (std::vector<std::string> { "shape enter", "shape leave" }));
    Free(form);
}

} // namespace

namespace {

TEST_F(ControlsTest, ControlsFollowTheirActionAndRunItOnAClick)
{
    TForm* form = Create<TForm>(Application());
    TAction* action = Create<TAction>(form);
    action->SetCaption("Connect");
    action->SetHint("Connect to the units");
    int runs = 0;
    action->SetOnExecute([&](rtl::TObject*) { ++runs; });
    TProbeButton* button = Create<TProbeButton>(form);
    button->SetParent(form);
    // Linking the action copies its caption and hint into the button and keeps Enabled in step
    // with it afterwards.
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Connect");
    EXPECT_EQ(button->Hint(), "Connect to the units");
    action->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    action->SetEnabled(true);
    // With an action linked, Click runs the action's OnExecute.
    button->Click();
    EXPECT_EQ(runs, 1);

    // Freeing the action clears the button's link, so a later Click has no action to run and the
    // count stays at 1.
    Free(action);
    EXPECT_EQ(button->Action(), nullptr);
    button->Click();
    EXPECT_EQ(runs, 1);
    Free(form);
}

} // namespace

// A control built on a standard class leaves what it does not handle to that class's procedure.
TEST_F(ControlsTest, SubclassedStandardWindowsFallBackToTheClassProcedure)
{
    // Static, so the captureless lambda below can use it; only a lambda without captures converts
    // to the plain function pointer that lpfnWndProc holds.
    static std::vector<win::UINT> seen;
    seen.clear();
    win::WNDCLASS wc;
    wc.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS;
    wc.lpszClassName = "PROBESTD";
    // Records every message and answers WM_USER + 7 with 42. The rest goes to DefWindowProc, so
    // the list shows what the control left to the class procedure.
    wc.lpfnWndProc = [](win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
        seen.push_back(msg);
        if (msg == win::WM_USER + 7)
            return 42;
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    };
    ASSERT_TRUE(win::RegisterClass(&wc));

    TForm* form = Create<TForm>(Application());
    TProbeStd* control = Create<TProbeStd>(form);
    control->SetBounds(0, 0, 50, 20);
    control->SetParent(form);
    form->Show();
    ASSERT_TRUE(control->HandleAllocated());

    EXPECT_NE(std::find(seen.begin(), seen.end(), win::WM_CREATE), seen.end());
    // Perform returns the class procedure's 42, so a message the control does not handle falls
    // through to that procedure.
    EXPECT_EQ(control->Perform(win::WM_USER + 7, 0, 0), 42);
    char name[32] = {};
    // The window's own class is named after the control and takes CS_DBLCLKS from the standard
    // class, but not CS_GLOBALCLASS.
    win::GetClassName(control->Handle(), name, sizeof name);
    EXPECT_STREQ(name, "TProbeStd");
    win::WNDCLASS own;
    ASSERT_TRUE(win::GetClassInfo(win::HINSTANCE(), name, &own));
    EXPECT_TRUE(own.style & win::CS_DBLCLKS);
    EXPECT_FALSE(own.style & win::CS_GLOBALCLASS);
}
