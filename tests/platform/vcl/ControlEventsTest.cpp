/*
 * Checks how the framework's controls and forms route context menu requests, the 3-D look, size
 * limits, scaling, activation, system colours, the mouse wheel, device contexts, double buffering,
 * window handle swaps, idle action updates and paint controls. The helper classes note what
 * reaches them in the shared journal, and each test compares that journal, or counters its own
 * handlers keep, with the expected sequence. The fixture resets the environment and window system
 * and initializes the application before each test, and undoes this in reverse afterwards. Tests
 * clear the journal just before the step they check, so entries from building the controls are not
 * compared.
 */
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PaintControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Context menus, the 3-D look, size limits, scaling, activation, system colours, the mouse
// wheel and device contexts as the framework's controls and forms pass them on.
namespace {

using namespace vcl;

// Shared by every helper class and test; SetUp empties it, so no entries carry over from an
// earlier test.
std::vector<std::string> journal;

// Formats a handler's point as "Box 20,30", matching the expected journal strings.
std::string At(const std::string& who, win::POINT p)
{
    return who + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// A windowed control that accepts children, so it can parent other boxes. Its default bounds of
// 10,10 and 100 x 60 are what the scaling test starts from.
class TEventBox : public TCustomControl {
    VCL_DECLARE_CLASS(TEventBox, TCustomControl)
    explicit TEventBox(TComponent* owner)
        : TCustomControl(owner)
    {
        SetControlStyle(ControlStyle() + TControlStyle { csAcceptsControls });
        SetTabStop(true);
        SetBounds(10, 10, 100, 60);
    }
    // Each marked message is noted before the base handling runs, so it is journalled whether or
    // not the base handles it. Ctl3D() is read as the message arrives, so the entry gives the new
    // value.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_CTL3DCHANGED)
            journal.push_back(Name() + " ctl3d " + (Ctl3D() ? "on" : "off"));
        if (m.Msg == CM_SYSCOLORCHANGE)
            journal.push_back(Name() + " syscolors");
        // A marker message the tests send to a window to learn whether it still reaches this
        // control's Dispatch.
        if (m.Msg == win::WM_USER + 5)
            journal.push_back(Name() + " user");
        TCustomControl::Dispatch(m);
    }
};

// A windowless control covering form pixels 50..89 by 100..139. A form point of 55,110 becomes
// 5,10 in its own coordinates.
class TEventShape : public TGraphicControl {
    VCL_DECLARE_CLASS(TEventShape, TGraphicControl)
    explicit TEventShape(TComponent* owner)
        : TGraphicControl(owner)
    {
        SetBounds(50, 100, 40, 40);
    }
};

// A form that looks at every wheel message before the default handling, as a dialog that
// scrolls the list under the cursor does, and notes its activation messages.
class TWheelForm : public TForm {
    VCL_DECLARE_CLASS(TWheelForm, TForm)
    using TForm::TForm;
    // When true, the form's handler claims every wheel message and the default handling is
    // skipped.
    bool takeWheel = false;
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_ACTIVATE)
            journal.push_back("form activate");
        if (m.Msg == CM_DEACTIVATE)
            journal.push_back("form deactivate");
        TForm::Dispatch(m);
    }
    void MouseWheelHandler(TMessage& m) override
    {
        // The high word of WParam holds the wheel delta; the cast to int16_t makes a packed -120
        // read as -120 rather than 65416.
        journal.push_back("form handler " + std::to_string(static_cast<int16_t>(m.WParam >> 16)));
        // Setting Result without calling the base handler keeps the message from the base
        // handling, and with it from OnMouseWheel.
        if (takeWheel)
            m.Result = 1;
        else
            TForm::MouseWheelHandler(m);
    }
};

// A control with no place of its own that draws wherever it is told to, as a canvas on the
// whole screen does.
class TElsewhere : public TControl {
    VCL_DECLARE_CLASS(TElsewhere, TControl)
    using TControl::TControl;
    // The window the canvas is sent to; it must be set before a canvas asks this control for a
    // device context.
    win::HWND target;
    // Reports target through windowHandle as well, so the caller releases the context against the
    // same window it came from.
    win::HDC GetDeviceContext(win::HWND& windowHandle) override
    {
        windowHandle = target;
        return win::GetDC(target);
    }
};

// Notes what it paints on and what it finds there before it draws.
class TBufferedBox : public TCustomControl {
    VCL_DECLARE_CLASS(TBufferedBox, TCustomControl)
    explicit TBufferedBox(TComponent* owner)
        : TCustomControl(owner)
    {
        SetBounds(0, 0, 10, 10);
        SetColor(clLime);
    }
    // GetObjectType of the canvas handle at paint time: OBJ_DC when painting on the window,
    // OBJ_MEMDC when painting into a buffer.
    win::DWORD paintedOn = 0;
    TColor foundFirst = clNone;

protected:
    void Paint() override
    {
        paintedOn = win::GetObjectType(Canvas()->Handle());
        // Pixel 1,1 lies outside the red fill of 2..8, so it shows what the surface held before
        // Paint drew, which is the erase colour.
        foundFirst = Canvas()->Pixels(1, 1);
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect({ 2, 2, 8, 8 });
    }
};

// An action that works on whatever box it is given, as the data actions work on the focused
// data control.
class TBoxAction : public TBasicAction {
    VCL_DECLARE_CLASS(TBoxAction, TBasicAction)
    using TBasicAction::TBasicAction;
    // Accepts only TEventBox targets, so the form is refused and ExecuteAction on it returns
    // false.
    bool HandlesTarget(rtl::TObject* target) override { return dynamic_cast<TEventBox*>(target) != nullptr; }
    void ExecuteTarget(rtl::TObject* target) override
    {
        // The static_cast relies on the target having passed HandlesTarget first.
        journal.push_back("execute on " + static_cast<TComponent*>(target)->Name());
    }
    void UpdateTarget(rtl::TObject* target) override
    {
        journal.push_back("update on " + static_cast<TComponent*>(target)->Name());
    }
};

// Registers each helper class with the framework's class machinery.
VCL_IMPLEMENT_CLASS(TBoxAction)
VCL_IMPLEMENT_CLASS(TBufferedBox)
VCL_IMPLEMENT_CLASS(TElsewhere)
VCL_IMPLEMENT_CLASS(TEventBox)
VCL_IMPLEMENT_CLASS(TEventShape)
VCL_IMPLEMENT_CLASS(TWheelForm)

class ControlEventsTest : public ::testing::Test {
protected:
    // The window system is reset before Initialize, so each test starts without windows left over
    // from the previous one.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        journal.clear();
        Application()->Initialize();
    }
    void TearDown() override
    {
        // The application is freed first, then the window system and environment it used are
        // reset.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    // Messages are processed after Show so the form's window exists and the work Show queued is
    // done before the test looks.
    template<class F = TForm> F* ShownForm(const std::string& name = "Form")
    {
        F* form = Create<F>(Application());
        form->SetBounds(0, 0, 300, 200);
        form->SetName(name);
        form->Show();
        Application()->ProcessMessages();
        return form;
    }
    // A screen point of -1,-1 is sent as lParam -1, the keyboard form with no point; otherwise the
    // point is packed. The handler's result is returned, 1 when a handler took the request.
    static win::LRESULT ContextMenu(TWinControl* target, win::POINT screen)
    {
        return win::SendMessage(target->Handle(), win::WM_CONTEXTMENU, 0,
            screen.x == -1 ? -1 : win::PointToLParam(screen.x, screen.y));
    }
};

TEST_F(ControlEventsTest, AContextMenuRequestIsOfferedToTheControlBeforeItsPopupMenu)
{
    TForm* form = ShownForm();
    auto* box = Create<TEventBox>(form);
    box->SetName("Box");
    box->SetParent(form);
    auto* shape = Create<TEventShape>(form);
    shape->SetName("Shape");
    shape->SetParent(form);
    auto* popup = Create<TPopupMenu>(form);
    int popups = 0;
    popup->SetOnPopup([&](rtl::TObject*) { ++popups; });
    box->SetPopupMenu(popup);
    bool boxHandles = true;
    // boxHandles stays true in this test, so Box takes every request it sees and the popup never
    // opens.
    box->OnContextPopup = [&](rtl::TObject*, win::POINT p, bool& handled) {
        journal.push_back(At("Box", p));
        handled = boxHandles;
    };
    shape->OnContextPopup = [&](rtl::TObject*, win::POINT p, bool&) { journal.push_back(At("Shape", p)); };
    form->OnContextPopup = [&](rtl::TObject*, win::POINT p, bool& handled) {
        journal.push_back(At("Form", p));
        handled = true;
    };
    // Lets the creation work finish before requests are sent and counted.
    Application()->ProcessMessages();

    // A handler that takes the request keeps the menu from showing; the point is the control's.
    EXPECT_EQ(ContextMenu(box, box->ClientToScreen({ 20, 30 })), 1);
    // From the keyboard there is no point.
    EXPECT_EQ(ContextMenu(box, { -1, -1 }), 1);
    // The point reaches the handler in the box's client coordinates: the screen point converts
    // back to 20,30. The keyboard request keeps -1,-1 unconverted.
    EXPECT_EQ(journal, (std::vector<std::string> { "Box 20,30", "Box -1,-1" }));
    EXPECT_EQ(popups, 0);

    // A point outside the control's client area is not the control's: its parent is asked.
    journal.clear();
    // Form point 200,150 lies outside the box (10..110 by 10..70), so the box is not asked and the
    // form gets the point in its own client coordinates.
    ContextMenu(box, form->ClientToScreen({ 200, 150 }));
    EXPECT_EQ(journal, (std::vector<std::string> { "Form 200,150" }));

    // A right click on a control without a window: it is asked first, then, having no menu of
    // its own, its parent.
    journal.clear();
    // 55,110 falls inside the shape, which is asked with 5,10. Its handler leaves handled false
    // and it has no popup menu, so the form is asked next with its own point.
    win::SendMessage(form->Handle(), win::WM_RBUTTONDOWN, win::MK_RBUTTON, win::PointToLParam(55, 110));
    win::SendMessage(form->Handle(), win::WM_RBUTTONUP, 0, win::PointToLParam(55, 110));
    EXPECT_EQ(journal, (std::vector<std::string> { "Shape 5,10", "Form 55,110" }));

    // A handler may free the control it was asked about.
    journal.clear();
    // The handler frees the box in the middle of its own request. The weak link shows the box is
    // gone, and the window handle is taken first because it cannot be read from a freed box.
    box->OnContextPopup = [&](rtl::TObject*, win::POINT, bool&) { Free(box); };
    TWeakLink<TEventBox> link(box);
    const win::HWND boxWindow = box->Handle();
    win::SendMessage(boxWindow, win::WM_CONTEXTMENU, 0, -1);
    EXPECT_FALSE(link);
    EXPECT_EQ(popups, 0);
    Free(form);
}

TEST_F(ControlEventsTest, TheThreeDLookFollowsTheParentUntilAControlSetsItsOwn)
{
    TForm* form = ShownForm();
    auto* outer = Create<TEventBox>(form);
    outer->SetName("Outer");
    outer->SetParent(form);
    auto* inner = Create<TEventBox>(form);
    inner->SetName("Inner");
    inner->SetParent(outer);
    auto* own = Create<TEventBox>(form);
    own->SetName("Own");
    own->SetCtl3D(true); // its own value, even though it equals the parent's
    own->SetParent(outer);
    // Setting Ctl3D clears ParentCtl3D even when the value equals the parent's.
    EXPECT_FALSE(own->ParentCtl3D());

    journal.clear();
    // The change reaches the children that follow their parent, Outer then Inner. Own keeps its
    // own value and is sent no change message.
    form->SetCtl3D(false);
    EXPECT_FALSE(outer->Ctl3D());
    EXPECT_FALSE(inner->Ctl3D());
    EXPECT_TRUE(outer->ParentCtl3D()) << "following the parent is not setting a value of its own";
    EXPECT_TRUE(own->Ctl3D());
    EXPECT_EQ(journal, (std::vector<std::string> { "Outer ctl3d off", "Inner ctl3d off" }));

    // Taking the parent's value again; a new child takes it when it is inserted.
    own->SetParentCtl3D(true);
    // Own takes Outer's current value, false, as soon as it follows its parent again.
    EXPECT_FALSE(own->Ctl3D());
    auto* late = Create<TEventBox>(form);
    // A child inserted under Inner takes the inherited false at insertion.
    late->SetParent(inner);
    EXPECT_FALSE(late->Ctl3D());

    // Only a value of the control's own is written to its resource: the form's.
    const std::string text = WriteComponentResText(form);
    int written = 0;
    for (size_t at = text.find("  Ctl3D = "); at != std::string::npos; at = text.find("  Ctl3D = ", at + 1))
        ++written;
    EXPECT_EQ(written, 1) << text;
    EXPECT_NE(text.find("  Ctl3D = False"), std::string::npos);
    Free(form);
}

TEST_F(ControlEventsTest, SizeLimitsAndResizeRequestsGoThroughTheirEvents)
{
    TForm* form = ShownForm();
    auto* box = Create<TEventBox>(form);
    box->SetParent(form);
    box->Constraints()->SetMaxWidth(200);
    int maxWidth = 0;
    // The handler gets the limits by reference. It sees MaxWidth 200 and lowers maxW to 150 for
    // this resize only, so a request for 180 ends at 150.
    box->OnConstrainedResize = [&](rtl::TObject*, int&, int&, int& maxW, int&) {
        maxWidth = maxW;
        maxW = 150;
    };
    box->SetWidth(180);
    EXPECT_EQ(maxWidth, 200) << "the handler sees the constraints";
    EXPECT_EQ(box->Width(), 150);
    EXPECT_EQ(box->Constraints()->MaxWidth(), 200) << "the constraints themselves are not changed";

    box->OnConstrainedResize = nullptr;
    bool allow = false;
    // Both calls report the requested 120x70. With allow false the box keeps 150 x 60; with allow
    // true it takes 120 wide and the handler's 44 high.
    box->OnCanResize = [&](rtl::TObject*, int& w, int& h, bool& resize) {
        journal.push_back(std::to_string(w) + "x" + std::to_string(h));
        h = 44;
        resize = allow;
    };
    box->SetBounds(5, 5, 120, 70);
    EXPECT_EQ(box->Width(), 150);
    EXPECT_EQ(box->Height(), 60);
    allow = true;
    box->SetBounds(5, 5, 120, 70);
    EXPECT_EQ(box->Width(), 120);
    EXPECT_EQ(box->Height(), 44);
    EXPECT_EQ(journal, (std::vector<std::string> { "120x70", "120x70" }));
    Free(form);
}

TEST_F(ControlEventsTest, ActivationAndSystemColoursArriveAsComponentMessages)
{
    auto* first = ShownForm<TWheelForm>();
    auto* outer = Create<TEventBox>(first);
    outer->SetName("Outer");
    outer->SetParent(first);
    auto* inner = Create<TEventBox>(first);
    inner->SetName("Inner");
    inner->SetParent(outer);
    int activations = 0;
    first->OnActivate = [&](rtl::TObject*) { ++activations; };
    journal.clear();
    // Showing Second deactivates the first form, then SetActiveWindow activates it again.
    // OnActivate was set after the first form was shown, so only the second activation is counted.
    TForm* second = ShownForm("Second");
    win::SetActiveWindow(first->Handle());
    Application()->ProcessMessages();
    EXPECT_EQ(journal, (std::vector<std::string> { "form deactivate", "form activate" }));
    EXPECT_EQ(activations, 1);
    // A form that is sent CM_ACTIVATE on its own runs its activation.
    first->Perform(CM_ACTIVATE);
    EXPECT_EQ(activations, 2);

    journal.clear();
    // Changing one system colour sends CM_SYSCOLORCHANGE to the controls, parent before child:
    // Outer, then Inner.
    const int index = win::COLOR_BTNFACE;
    const win::COLORREF colour = 0x123456;
    win::SetSysColors(1, &index, &colour);
    Application()->ProcessMessages();
    EXPECT_EQ(journal, (std::vector<std::string> { "Outer syscolors", "Inner syscolors" }));
    Free(second);
    Free(first);
}

TEST_F(ControlEventsTest, WheelMessagesNoWindowTookReachTheFormsHandler)
{
    auto* form = ShownForm<TWheelForm>();
    auto* box = Create<TEventBox>(form);
    box->SetParent(form);
    std::vector<int> deltas;
    form->OnMouseWheel = [&](rtl::TObject*, TShiftState, int delta, win::POINT, bool& handled) {
        deltas.push_back(delta);
        handled = true;
    };
    // Focusing the box makes its window the one that gets the wheel.
    box->SetFocus();
    Application()->ProcessMessages();
    journal.clear();

    // The focused control's window passes the wheel on to its parent, the form.
    EXPECT_EQ(win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, 120), 0), 1);
    // takeWheel is false, so the form's handler passes the message to the default handling.
    // OnMouseWheel takes it, and SendMessage returns 1.
    EXPECT_EQ(journal, (std::vector<std::string> { "form handler 120" }));
    EXPECT_EQ(deltas, (std::vector<int> { 120 }));

    // A form that takes the wheel in its handler keeps it from OnMouseWheel.
    form->takeWheel = true;
    // -120 is packed into the high word as a WORD. The form's handler claims the message, so
    // OnMouseWheel records nothing new.
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-120)), 0);
    EXPECT_EQ(deltas, (std::vector<int> { 120 }));

    // CM_MOUSEWHEEL climbs the parents to the form.
    auto* inner = Create<TEventBox>(form);
    inner->SetParent(box);
    // OnMouseWheel records 240 even though takeWheel is still true.
    EXPECT_EQ(inner->Perform(CM_MOUSEWHEEL, win::MAKEWPARAM(0, 240), 0), 1);
    EXPECT_EQ(deltas, (std::vector<int> { 120, 240 }));
    Free(form);
}

TEST_F(ControlEventsTest, AControlCanvasDrawsOnTheDeviceContextItsControlGives)
{
    TForm* form = ShownForm();
    form->SetColor(clWhite);
    auto* shape = Create<TEventShape>(form);
    shape->SetParent(form);
    Application()->ProcessMessages();
    // Reads the form's window pixel as a COLORREF, 0x00BBGGRR, so red reads 0x0000FF and blue
    // 0xFF0000.
    auto Pixel = [&](int x, int y) {
        win::HDC dc = win::GetDC(form->Handle());
        const win::COLORREF c = win::GetPixel(dc, x, y);
        win::ReleaseDC(form->Handle(), dc);
        return c;
    };

    // A graphic control's canvas is its parent's, moved to the control and clipped to it.
    TControlCanvas canvas;
    canvas.SetControl(shape);
    canvas.Brush()->SetColor(clRed);
    // The fill is given in the shape's coordinates. The shape is 40 x 40 at 50,100, so only form
    // pixels 50..89 by 100..139 change.
    canvas.FillRect({ 0, 0, 100, 100 });
    // Releases the device context taken for the shape before the form's pixels are read.
    canvas.FreeHandle();
    EXPECT_EQ(Pixel(50, 100), 0x0000FFu);
    EXPECT_EQ(Pixel(89, 139), 0x0000FFu);
    // The two white checks lie one pixel past the right edge and one pixel before the top-left
    // corner.
    EXPECT_EQ(Pixel(90, 100), 0xFFFFFFu) << "clipped to the control";
    EXPECT_EQ(Pixel(49, 99), 0xFFFFFFu);

    // A control may point its canvas anywhere.
    auto* elsewhere = Create<TElsewhere>(form);
    // Set before the canvas asks the control for a device context.
    elsewhere->target = form->Handle();
    canvas.SetControl(elsewhere);
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect({ 0, 0, 10, 10 });
    // Detaching the canvas ends its use of the context from TElsewhere before the pixel is read.
    canvas.SetControl(nullptr);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    Free(form);
}

TEST_F(ControlEventsTest, ScalingMovesAndSizesTheChildrenAndTheirOwnFonts)
{
    TForm* form = ShownForm();
    form->Font()->SetSize(8);
    auto* box = Create<TEventBox>(form); // 10, 10, 100 x 60
    box->SetParent(form);
    box->Constraints()->SetMaxWidth(200);
    auto* own = Create<TEventBox>(form);
    // Placed in the box at 5,5 with edges at 25 and 16; Own has its own font size, unlike Filler.
    own->SetBounds(5, 5, 20, 11);
    own->Font()->SetSize(10);
    own->SetParent(box);
    auto* filler = Create<TEventBox>(form);
    filler->SetAlign(alBottom);
    filler->SetHeight(10);
    filler->SetParent(box);

    // Scale by 3 / 2: places and sizes round half away from zero; edges scale, not widths.
    form->ScaleControls(3, 2);
    EXPECT_EQ(box->BoundsRect(), (win::RECT { 15, 15, 165, 105 }));
    EXPECT_EQ(box->Constraints()->MaxWidth(), 300);
    // Own's edges 5,5,25,16 become 7.5, 7.5, 37.5 and 24, rounded to 8, 8, 38 and 24. The height
    // comes out 16, where scaling the height of 11 would give 17.
    EXPECT_EQ(own->BoundsRect(), (win::RECT { 8, 8, 38, 24 }));
    EXPECT_EQ(own->Font()->Size(), 15);
    EXPECT_TRUE(filler->ParentFont());
    EXPECT_EQ(filler->Font()->Size(), 8) << "a font taken from the parent is not scaled";
    // The box's client area is now 150 x 90. Filler's height of 10 scales to 15, and aligning to
    // the bottom places it at 90 - 15 = 75.
    EXPECT_EQ(filler->BoundsRect(), (win::RECT { 0, 75, 150, 90 })) << "aligned again in the new size";
    EXPECT_EQ(form->Width(), 300) << "the form itself keeps its size";

    // ScaleBy scales the control itself too but keeps its place; a zero divisor scales nothing.
    box->ScaleBy(1, 3);
    EXPECT_EQ(box->BoundsRect(), (win::RECT { 15, 15, 65, 45 }));
    box->ScaleBy(5, 0);
    EXPECT_EQ(box->BoundsRect(), (win::RECT { 15, 15, 65, 45 }));
    Free(form);
}

TEST_F(ControlEventsTest, ADoubleBufferedControlPaintsIntoABufferErasedFirst)
{
    TForm* form = ShownForm();
    auto* box = Create<TBufferedBox>(form);
    box->SetParent(form);
    Application()->ProcessMessages();
    // Without double buffering, Paint draws on the window's own device context.
    EXPECT_EQ(box->paintedOn, win::OBJ_DC);

    box->SetDoubleBuffered(true);
    box->Invalidate();
    // Paints at once, so paintedOn reflects the buffered paint when it is checked.
    win::UpdateWindow(box->Handle());
    EXPECT_EQ(box->paintedOn, win::OBJ_MEMDC);
    // Pixel 1,1 is outside the red fill. It is lime both in the buffer before drawing and on
    // screen after, while 4,4 is red (0x0000FF).
    EXPECT_EQ(box->foundFirst, clLime) << "the buffer is erased in the control's colour";
    win::HDC dc = win::GetDC(box->Handle());
    EXPECT_EQ(win::GetPixel(dc, 1, 1), 0x00FF00u);
    EXPECT_EQ(win::GetPixel(dc, 4, 4), 0x0000FFu);
    win::ReleaseDC(box->Handle(), dc);
    Free(form);
}

TEST_F(ControlEventsTest, AControlForgetsItsWindowWithoutDestroyingItAndTakesItBack)
{
    TForm* form = ShownForm();
    auto* box = Create<TEventBox>(form);
    box->SetName("Box");
    box->SetParent(form);
    const win::HWND hwnd = box->Handle();
    win::RECT before;
    win::GetWindowRect(hwnd, &before);
    journal.clear();

    // A null handle detaches the box from its window without destroying it. The window no longer
    // maps to the box, so the marker message reaches only the default handling.
    box->SetWindowHandle(win::HWND());
    EXPECT_FALSE(box->HandleAllocated());
    EXPECT_TRUE(win::IsWindow(hwnd));
    EXPECT_EQ(TWinControl::FindControl(hwnd), nullptr);
    win::SendMessage(hwnd, win::WM_USER + 5, 0, 0);
    EXPECT_TRUE(journal.empty()) << "the forgotten window has only the default handling";
    // Bounds change without moving the window.
    box->SetBounds(40, 40, 50, 20);
    win::RECT during;
    win::GetWindowRect(hwnd, &during);
    EXPECT_EQ(during, before);

    // Taking the window back makes FindControl find the box again and routes the marker message to
    // its Dispatch.
    box->SetWindowHandle(hwnd);
    EXPECT_EQ(TWinControl::FindControl(hwnd), box);
    win::SendMessage(hwnd, win::WM_USER + 5, 0, 0);
    EXPECT_EQ(journal, (std::vector<std::string> { "Box user" }));

    // A forgotten window may outlive its control.
    box->SetWindowHandle(win::HWND());
    // After the box is freed the window still exists and answers with default handling only, so
    // the test destroys it itself.
    Free(box);
    EXPECT_TRUE(win::IsWindow(hwnd));
    win::SendMessage(hwnd, win::WM_USER + 5, 0, 0);
    win::DestroyWindow(hwnd);
    EXPECT_FALSE(win::IsWindow(hwnd));
    Free(form);
}

TEST_F(ControlEventsTest, AControlSwitchingBetweenTwoWindowsItMadeDrawsAndHoldsItsChildrenInTheOneItHas)
{
    TForm* form = ShownForm();
    auto* box = Create<TEventBox>(form);
    box->SetName("Box");
    box->SetParent(form);
    auto* inner = Create<TEventBox>(form);
    inner->SetName("Inner");
    inner->SetBounds(20, 20, 30, 20);
    inner->SetParent(box);
    auto* other = Create<TEventBox>(form);
    other->SetName("Other");
    other->SetBounds(10, 120, 40, 40);
    other->SetParent(form);
    const win::HWND first = box->Handle();
    // Inner's window starts as a child of the box's first window.
    ASSERT_EQ(win::GetParent(inner->Handle()), first);
    // The canvas takes a device context outside any painting, as code that draws at once does.
    box->Canvas()->Brush()->SetColor(clBlue);
    // Drawing outside painting makes the canvas hold a device context of the first window. The
    // later steps show the canvas follows the window in use.
    box->Canvas()->FillRect(win::RECT { 0, 0, 4, 4 });

    // A second window beside the first, made while the first is kept.
    box->SetWindowHandle(win::HWND());
    box->SetBounds(150, 10, 100, 60);
    const win::HWND second = box->Handle();
    ASSERT_NE(second, first);
    ASSERT_TRUE(win::IsWindow(first));
    auto pixel = [](win::HWND hwnd) {
        win::HDC dc = win::GetDC(hwnd);
        const win::COLORREF c = win::GetPixel(dc, 1, 1);
        win::ReleaseDC(hwnd, dc);
        return c;
    };
    struct Step {
        const char* name;
        win::HWND takes;
        win::HWND untouched;
        TColor colour;
        win::COLORREF expected;
    };
    // Goes back to the first window in red, then over to the second in lime. Each step checks the
    // handle, the lookup, where Inner lives, where drawing lands, and that of two marker messages
    // only the window in use journals one.
    for (const Step step : { Step { "back to the first", first, second, clRed, 0x0000FFu },
             Step { "over to the second", second, first, clLime, 0x00FF00u } }) {
        SCOPED_TRACE(step.name);
        const win::COLORREF before = pixel(step.untouched);
        box->SetWindowHandle(step.takes);
        EXPECT_EQ(box->Handle(), step.takes);
        EXPECT_EQ(TWinControl::FindControl(step.takes), box);
        EXPECT_EQ(win::GetParent(inner->Handle()), step.takes) << "the children live in the window in use";
        box->Canvas()->Brush()->SetColor(step.colour);
        box->Canvas()->FillRect(win::RECT { 0, 0, 4, 4 });
        EXPECT_EQ(pixel(step.takes), step.expected) << "the canvas draws on the window in use";
        EXPECT_EQ(pixel(step.untouched), before) << "and no more on the one given up";
        journal.clear();
        win::SendMessage(step.untouched, win::WM_USER + 5, 0, 0);
        win::SendMessage(step.takes, win::WM_USER + 5, 0, 0);
        EXPECT_EQ(journal, (std::vector<std::string> { "Box user" }));
    }

    // Another control's window is not taken: both would believe they own it.
    EXPECT_THROW(box->SetWindowHandle(other->Handle()), rtl::EInvalidOperation);
    EXPECT_EQ(box->Handle(), second);
    EXPECT_EQ(TWinControl::FindControl(other->Handle()), other);
    // The first window no longer belongs to the box, so the test destroys it itself.
    win::DestroyWindow(first);
    Free(form);
}

TEST_F(ControlEventsTest, IdleTimeUpdatesTheActionsOfShowingControls)
{
    TForm* form = ShownForm();
    int shownUpdates = 0, hiddenUpdates = 0, otherFormUpdates = 0;
    // Each call makes an action whose update counts and disables it, plus a box under the given
    // parent linked to that action. The lambda captures the counter by reference and the action
    // pointer by value.
    auto Linked = [&](TForm* owner, TWinControl* parent, int& count) {
        auto* action = Create<TAction>(owner);
        action->SetOnUpdate([&count, action](rtl::TObject*) {
            ++count;
            action->SetEnabled(false);
        });
        auto* box = Create<TEventBox>(owner);
        box->SetParent(parent);
        box->SetAction(action);
        return box;
    };
    auto* outer = Create<TEventBox>(form);
    outer->SetParent(form);
    TEventBox* shown = Linked(form, outer, shownUpdates);
    TEventBox* hidden = Linked(form, form, hiddenUpdates);
    // A hidden box and a box on a form never shown: only the box that is showing is expected to be
    // updated.
    hidden->SetVisible(false);
    TForm* notShown = Create<TForm>(Application());
    Linked(notShown, notShown, otherFormUpdates);

    // One idle pass (after whatever is waiting); the handler posts a message so that the loop
    // does not wait.
    int idles = 0;
    // Posting WM_NULL gives the next HandleMessage a message, so the loop does not wait. The loop
    // stops after the first idle pass or 50 messages.
    Application()->OnIdle = [&](rtl::TObject*) {
        ++idles;
        win::PostMessage(Application()->Handle(), win::WM_NULL, 0, 0);
    };
    for (int i = 0; i < 50 && idles == 0; ++i)
        Application()->HandleMessage();
    EXPECT_EQ(idles, 1);
    Application()->OnIdle = nullptr;
    EXPECT_EQ(shownUpdates, 1);
    // Disabling the action in its update disables the linked box.
    EXPECT_FALSE(shown->Enabled()) << "the control follows what the update decided";
    EXPECT_EQ(hiddenUpdates, 0);
    EXPECT_EQ(otherFormUpdates, 0);

    // A component is the target of an action that handles it.
    auto* boxAction = Create<TBoxAction>(form);
    shown->SetName("Shown");
    journal.clear();
    // The box is a TEventBox, so it handles both calls and each returns true. The form is not and
    // returns false, as does a null action.
    EXPECT_TRUE(shown->ExecuteAction(boxAction));
    EXPECT_TRUE(shown->UpdateAction(boxAction));
    EXPECT_FALSE(form->ExecuteAction(boxAction));
    EXPECT_FALSE(shown->ExecuteAction(nullptr));
    EXPECT_EQ(journal, (std::vector<std::string> { "execute on Shown", "update on Shown" }));
    Free(notShown);
    Free(form);
}

TEST_F(ControlEventsTest, APaintControlIsAHiddenWindowOfItsClassUnderItsOwner)
{
    TForm* form = ShownForm();
    auto* box = Create<TEventBox>(form);
    // The box has no parent and so no window yet; the paint control makes none and its handle is
    // null.
    TPaintControl early(box, "BUTTON");
    EXPECT_FALSE(early.Handle()) << "no window before the owner has one";
    box->SetParent(form);
    TPaintControl copy(box, "BUTTON");
    // Asks for the 3-D button look, which shows below as WS_EX_CLIENTEDGE on its window.
    copy.SetCtl3DButton(true);
    const win::HWND hwnd = copy.Handle();
    ASSERT_TRUE(win::IsWindow(hwnd));
    EXPECT_EQ(win::GetParent(hwnd), box->Handle());
    EXPECT_FALSE(win::IsWindowVisible(hwnd));
    EXPECT_EQ(win::GetClassNameOf(hwnd), "BUTTON");
    EXPECT_TRUE(win::GetWindowLongPtr(hwnd, win::GWL_EXSTYLE) & win::WS_EX_CLIENTEDGE);
    // Asking again returns the same window rather than making another.
    EXPECT_EQ(copy.Handle(), hwnd);
    // Its window goes with the owner's; it is made again when asked for.
    box->RecreateWnd();
    box->HandleNeeded();
    EXPECT_NE(copy.Handle(), hwnd);
    EXPECT_TRUE(win::IsWindow(copy.Handle()));
    Free(form);
    // Freeing the form frees the box, and the paint control, still alive on the stack, is left
    // with no window.
    EXPECT_FALSE(copy.Handle());
}

} // namespace
