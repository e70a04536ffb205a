/*
 * Exercises the drag-and-drop layer by driving a simulated display with mouse presses, moves,
 * releases and keys, then pumping messages so the framework reacts before each check. Event
 * handlers on the controls append lines to a shared journal, and tests compare the exact order of
 * those lines, along with the cursor, the capture and the current drag object. The fixture builds
 * an automatic-drag Source panel and a Target panel whose acceptance follows a flag that tests may
 * flip mid-drag. Further tests cover streaming drag and dock properties through a form resource,
 * drag image windows and a static window showing a bitmap.
 */
#include "platform/vcl/DragObject.h"

#include "CommonControlFixture.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Screen.h"
#include "platform/stdwin/StaticWindow.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "platform/win/Input.h"
#include "platform/base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using win::MouseButton;

// Every handler writes here; SetUp clears it, so each test sees only its own events and can
// compare the whole sequence.
std::vector<std::string> journal;

// A null sender or target becomes "nobody" and a component its Name; any other object, such as a
// custom drag object, becomes "object", which is why drags by TNoteDrag journal "from object".
std::string NameOf(rtl::TObject* object)
{
    if (!object)
        return "nobody";
    if (auto* c = dynamic_cast<TComponent*>(object))
        return c->Name();
    return "object";
}

std::string StateName(TDragState state)
{
    // Every state other than enter and leave is reported as "move".
    return state == dsDragEnter ? "enter" : (state == dsDragLeave ? "leave" : "move");
}

// A drag object of the program's own, with a cursor of its own.
class TNoteDrag : public TDragObject {
public:
    // Over an accepting target this gives crHandPoint, which the graphic-control test expects, and
    // crNo otherwise.
    TCursor GetDragCursor(bool accepted, int, int) override { return accepted ? crHandPoint : crNo; }
    // Logs the target and point handed to the drag object when its drag finishes.
    void EndDrag(rtl::TObject* target, int x, int y) override
    {
        journal.push_back(
            "note end on " + NameOf(target) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
};

class DragTest : public vcltest::CommonControlTest {
protected:
    // The base setup must run first because it provides the form; ShowForm comes last so both
    // panels exist when the form appears. Source sits at (10,10) and Target at (200,10) in form
    // client coordinates.
    void SetUp() override
    {
        CommonControlTest::SetUp();
        journal.clear();
        source = Make<TPanel>("Source", 10, 10, 80, 40);
        source->SetDragMode(dmAutomatic);
        // Only the journal line matters here; the drag object is left for the framework to supply.
        source->OnStartDrag = [](rtl::TObject* sender, std::unique_ptr<TDragObject>&) {
            journal.push_back("start " + NameOf(sender));
        };
        source->OnEndDrag = [](rtl::TObject* sender, rtl::TObject* target, int x, int y) {
            journal.push_back("end " + NameOf(sender) + " on " + NameOf(target) + " at " + std::to_string(x)
                + "," + std::to_string(y));
        };
        target = Make<TPanel>("Target", 200, 10, 100, 100);
        // The acceptance is read from the fixture's flag on every call, so a test can change it
        // between moves and see the cursor change.
        target->OnDragOver = [this](rtl::TObject* sender, rtl::TObject* src, int, int, TDragState state,
                                 bool& accept) {
            journal.push_back("over " + NameOf(sender) + " " + StateName(state) + " from " + NameOf(src));
            accept = accepting;
        };
        target->OnDragDrop = [](rtl::TObject* sender, rtl::TObject* src, int x, int y) {
            journal.push_back("drop on " + NameOf(sender) + " from " + NameOf(src) + " at "
                + std::to_string(x) + "," + std::to_string(y));
        };
        ShowForm();
    }

    // Creates a control owned by the form, names it for the journal and places it in form client
    // coordinates.
    template<class T> T* Make(const std::string& name, int x, int y, int w, int h)
    {
        T* c = Create<T>(form);
        c->SetName(name);
        c->SetBounds(x, y, w, h);
        c->SetParent(form);
        return c;
    }

    void Press(TControl* c, int x, int y)
    {
        // At turns a control-relative point into the display's coordinates; Pump then handles the
        // queued messages before the test looks at state.
        display->Press(MouseButton::Left, At(c, x, y));
        Pump();
    }
    void Move(TControl* c, int x, int y)
    {
        display->MoveMouse(At(c, x, y));
        Pump();
    }
    void Release(TControl* c, int x, int y)
    {
        display->Release(MouseButton::Left, At(c, x, y));
        Pump();
    }
    // Maps a cursor value to the handle Screen holds for it, so it can be compared with the
    // display's current cursor.
    win::HCURSOR CursorOf(TCursor cursor) const { return Screen()->Cursors(cursor); }

    TPanel* source = nullptr;
    TPanel* target = nullptr;
    // The value Target's OnDragOver writes into accept.
    bool accepting = true;
};

TEST_F(DragTest, AnAutomaticControlDragsOnceTheMouseLeavesTheThresholdAndDropsOnAnAcceptingTarget)
{
    // With a threshold of 5, the move to (24,23) is only 4 and 3 pixels from the press at (20,20),
    // so no drag object exists yet even though the control already reports Dragging.
    Mouse()->SetDragThreshold(5);
    Press(source, 20, 20);
    EXPECT_TRUE(source->Dragging());
    Move(source, 24, 23);
    // Still within the threshold: nothing is dragged yet.
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_TRUE(journal.empty());

    // Leaving the threshold creates the drag object; over the accepting target the default cursor
    // is crDrag, checked to differ from the arrow so the check means something.
    Move(target, 30, 40);
    ASSERT_NE(DragObject(), nullptr);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crDrag));
    EXPECT_NE(CursorOf(crDrag), CursorOf(crArrow));
    Move(target, 31, 41);
    Release(target, 32, 42);

    // The target hears leave before the drop, and the source's end comes last; both the drop and
    // the end report the release point in Target's coordinates.
    EXPECT_EQ(journal,
        (std::vector<std::string> { "start Source", "over Target enter from Source",
            "over Target move from Source", "over Target move from Source", "over Target leave from Source",
            "drop on Target from Source at 32,42", "end Source on Target at 32,42" }));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(DragObject(), nullptr);
    // After the drop, the capture is released and the arrow cursor is back.
    EXPECT_FALSE(win::GetCapture());
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crArrow));
}

TEST_F(DragTest, ATargetThatRefusesShowsNoDropAndTheDragEndsWithoutATarget)
{
    accepting = false;
    // A custom drag cursor only shows while a target accepts; refusal shows crNoDrop instead.
    source->SetDragCursor(crMultiDrag);
    Press(source, 20, 20);
    // Over the form, which does not listen: no drop.
    Move(source, 60, 90);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crNoDrop));
    Move(target, 50, 50);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crNoDrop));
    accepting = true;
    Move(target, 51, 50);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crMultiDrag));
    accepting = false;
    Release(target, 52, 50);
    // With no accepting target, the end reports the point in Source's coordinates: 52+200-10 = 242
    // and 50+10-10 = 50.
    EXPECT_EQ(journal.back(), "end Source on nobody at 242,50");
    EXPECT_EQ(std::count_if(
                  journal.begin(), journal.end(), [](const std::string& s) { return s.starts_with("drop"); }),
        0);
}

TEST_F(DragTest, EscapeAnotherButtonOrALostCaptureCancels)
{
    // Each entry ends a running drag in a different way; the last frees the source itself.
    const std::vector<std::pair<std::string, std::function<void()>>> cancels {
        { "escape", [this] { display->KeyDown(win::VK_ESCAPE); } },
        { "right button", [this] { display->Press(MouseButton::Right, At(target, 40, 40)); } },
        { "lost capture", [this] { win::SetCapture(form->Handle()); } },
        { "source freed", [this] { FreeAndNil(source); } },
    };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        // The "source freed" case leaves source null, so a later case would need a new one; it is
        // created without the OnStartDrag and OnEndDrag handlers from SetUp.
        if (!source) {
            source = Make<TPanel>("Source", 10, 10, 80, 40);
            source->SetDragMode(dmAutomatic);
        }
        journal.clear();
        Press(source, 20, 20);
        Move(target, 40, 40);
        ASSERT_NE(DragObject(), nullptr);
        cancel();
        Pump();
        EXPECT_EQ(DragObject(), nullptr);
        EXPECT_EQ(DragControl(), nullptr);
        // Releases every button and key the cancel may have left down, so the next case starts
        // from a released state.
        Release(target, 40, 40);
        display->Release(MouseButton::Right, At(target, 40, 40));
        display->KeyUp(win::VK_ESCAPE);
        Pump();
        // The target heard the drag leave and nothing was dropped; the source (if any) heard the end.
        const std::string from = source ? "Source" : "nobody";
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "over Target leave from " + from), 1);
        for (const std::string& line : journal)
            EXPECT_FALSE(line.starts_with("drop")) << line;
        if (source) {
            // The release point (40,40) in Target becomes 240-10 = 230 and 40+10-10 = 40 in
            // Source's coordinates.
            EXPECT_EQ(journal.back(), "end Source on nobody at 230,40");
        }
        // The "lost capture" case gave the capture to the form, so it is dropped here before the
        // next case.
        win::ReleaseCapture();
    }
}

TEST_F(DragTest, AReleaseWithinTheThresholdDragsNothing)
{
    // The move is 7 pixels off on each axis, within 8, so the release ends the press without any
    // drag starting.
    Mouse()->SetDragThreshold(8);
    Press(source, 20, 20);
    Move(source, 27, 13);
    Release(source, 27, 13);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(source->Dragging());
    EXPECT_FALSE(win::GetCapture());
}

TEST_F(DragTest, AGraphicControlDragsAnObjectOfItsOwnAndTheFormRoutesTheMouseAgainAfterwards)
{
    auto* spot = Make<TPaintBox>("Spot", 20, 150, 60, 40);
    int presses = 0;
    spot->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int, int) {
        // Only the first press starts a drag, with an immediate start, so the later click on Other
        // can show that presses no longer reach Spot.
        if (++presses == 1)
            spot->BeginDrag(true);
    };
    spot->OnStartDrag
        = [](rtl::TObject*, std::unique_ptr<TDragObject>& object) { object = std::make_unique<TNoteDrag>(); };
    Press(spot, 5, 5);
    // Immediate: the drag runs before the mouse moves.
    ASSERT_NE(dynamic_cast<TNoteDrag*>(DragObject()), nullptr);
    Move(target, 10, 10);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crHandPoint));
    Release(target, 10, 12);
    // Spot has no OnEndDrag, so the drag object's own EndDrag line is the last entry.
    EXPECT_EQ(journal,
        (std::vector<std::string> { "over Target enter from object", "over Target move from object",
            "over Target leave from object", "drop on Target from object at 10,12",
            "note end on Target at 10,12" }));

    // The form no longer sends the mouse to the graphic control it captured it for before the drag.
    auto* other = Make<TPaintBox>("Other", 100, 150, 60, 40);
    int otherPresses = 0;
    other->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int, int) { ++otherPresses; };
    display->Click(At(other, 5, 5));
    Pump();
    EXPECT_EQ(otherPresses, 1);
    // Spot's count stays at 1, showing the form sent the click to Other rather than to Spot.
    EXPECT_EQ(presses, 1);
}

TEST_F(DragTest, ATargetMayFreeTheSourceOnTheDrop)
{
    // FreeAndNil clears the fixture's pointer too, so the check below can see that the source is
    // gone.
    target->OnDragDrop = [this](rtl::TObject*, rtl::TObject* src, int, int) {
        journal.push_back("drop");
        if (src == source)
            FreeAndNil(source);
    };
    Press(source, 20, 20);
    Move(target, 10, 10);
    Release(target, 10, 10);
    EXPECT_EQ(source, nullptr);
    // Nothing is journaled after the drop, as the freed source's OnEndDrag is not heard.
    EXPECT_EQ(journal.back(), "drop");
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_FALSE(win::GetCapture());
}

// A form of the program whose resource sets the drag and dock properties and events.
class TDragForm : public TForm {
    VCL_DECLARE_CLASS(TDragForm, TForm)
    using TForm::TForm;
    // Publishing the methods by name lets a form resource bind "OnDragDrop = ListDragDrop" and
    // "OnStartDock = ListStartDock" to them.
    static void Publish(TPublisher<TDragForm>& p)
    {
        p.Method("ListDragDrop", &TDragForm::ListDragDrop);
        p.Method("ListStartDock", &TDragForm::ListStartDock);
    }
    void ListDragDrop(rtl::TObject*, rtl::TObject*, int, int) { journal.push_back("ListDragDrop"); }
    void ListStartDock(rtl::TObject*, std::unique_ptr<TDragDockObject>&)
    {
        journal.push_back("ListStartDock");
    }
};
VCL_IMPLEMENT_CLASS(TDragForm)

TEST_F(DragTest, FormResourcesSetTheDragAndDockPropertiesAndEvents)
{
    // The resource creates its child by class name, so TPanel must be registered before the form
    // is built.
    RegisterClasses({ TPanel::StaticClass() });
    const std::string text = "object DragForm: TDragForm\n"
                             "  object List: TPanel\n"
                             "    DragCursor = crMultiDrag\n"
                             "    DragKind = dkDock\n"
                             "    DragMode = dmAutomatic\n"
                             "    OnDragDrop = ListDragDrop\n"
                             "    OnStartDock = ListStartDock\n"
                             "  end\n"
                             "end\n";
    RegisterFormResource("TDragForm", text);
    auto* f = Create<TDragForm>(Application());
    // The resource is needed only while the form is being constructed.
    UnregisterFormResource("TDragForm");
    auto* list = dynamic_cast<TPanel*>(f->FindComponent("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DragCursor(), crMultiDrag);
    EXPECT_EQ(list->DragKind(), dkDock);
    EXPECT_EQ(list->DragMode(), dmAutomatic);
    ASSERT_TRUE(list->OnDragDrop);
    ASSERT_TRUE(list->OnStartDock);
    // Calling the bound handlers directly shows they reach TDragForm's methods, in order.
    list->OnDragDrop(list, nullptr, 0, 0);
    std::unique_ptr<TDragDockObject> dock;
    list->OnStartDock(list, dock);
    EXPECT_EQ(journal, (std::vector<std::string> { "ListDragDrop", "ListStartDock" }));
    // Writing the form back to text checks that the dock kind, drag mode and both event bindings
    // are streamed out again.
    const std::string written = WriteComponentResText(f);
    for (const char* line : { "DragKind = dkDock", "DragMode = dmAutomatic", "OnDragDrop = ListDragDrop",
             "OnStartDock = ListStartDock" })
        EXPECT_NE(written.find(line), std::string::npos) << line;
}

// A panel whose drags carry a 16 x 8 picture held at (4, 2).
class TPicturePanel : public TPanel {
public:
    using TPanel::TPanel;
    // Builds the list on the first call and returns that same list on each later call: one 16 by 8
    // red bitmap with black as the mask color, and a hot spot at (4,2).
    TDragImageList* GetDragImages() override
    {
        if (!images_) {
            images_ = MakeOwned<TDragImageList>(nullptr);
            images_->SetSize(16, 8);
            auto bitmap = MakeOwned<TBitmap>();
            bitmap->SetSize(16, 8);
            bitmap->Canvas()->Brush()->SetColor(clRed);
            bitmap->Canvas()->FillRect(win::RECT { 0, 0, 16, 8 });
            images_->AddMasked(bitmap.get(), clBlack);
            images_->SetDragImage(0, 4, 2);
        }
        return images_.get();
    }
    TDragImageList* Images() const { return images_.get(); }

private:
    TOwned<TDragImageList> images_;
};

TEST_F(DragTest, DragImagesFollowThePointerOverControlsThatShowThemAndLetTheMouseThrough)
{
    auto* pictured = Make<TPicturePanel>("Pictured", 10, 60, 80, 40);
    pictured->SetDragMode(dmAutomatic);
    // Only controls with csDisplayDragImage show the picture, so Target gets the style and Source
    // does not.
    target->SetControlStyle(target->ControlStyle() + TControlStyle { csDisplayDragImage });
    Mouse()->SetDragThreshold(5);
    Press(pictured, 20, 20);
    Move(target, 30, 40);
    TDragImageList* images = pictured->Images();
    ASSERT_NE(images, nullptr);
    ASSERT_TRUE(images->Dragging());
    const win::HWND window = images->DragImageWindow();
    EXPECT_TRUE(win::IsWindowVisible(window));
    win::RECT r {};
    win::GetWindowRect(window, &r);
    const win::POINT at = At(target, 30, 40);
    // The window's corner is the pointer minus the hot spot, and its width is the image's 16
    // pixels.
    EXPECT_EQ(r.left, at.x - 4);
    EXPECT_EQ(r.top, at.y - 2);
    EXPECT_EQ(r.right - r.left, 16);
    const auto ex = static_cast<win::DWORD>(win::GetWindowLong(window, win::GWL_EXSTYLE));
    // Being layered and transparent to the mouse, the picture window is skipped by
    // WindowFromPoint, which still finds Target under the pointer.
    EXPECT_EQ(ex & (win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT), win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT);
    EXPECT_EQ(win::WindowFromPoint(at), target->Handle());
    Move(source, 20, 20); // a control without csDisplayDragImage: the picture hides
    EXPECT_FALSE(win::IsWindowVisible(window));
    Move(target, 31, 41);
    EXPECT_TRUE(win::IsWindowVisible(window));
    Release(target, 31, 41);
    EXPECT_FALSE(images->Dragging());
    // Ending the drag destroys the picture window, not just hides it.
    EXPECT_FALSE(win::IsWindow(window));
    // Driven by hand: locked to a window's client coordinates, hidden and shown, ended.
    ASSERT_TRUE(images->DragLock(target->Handle(), 10, 10));
    win::GetWindowRect(images->DragImageWindow(), &r);
    EXPECT_EQ(r.left, At(target, 10, 10).x - 4);
    images->DragUnlock();
    EXPECT_FALSE(win::IsWindowVisible(images->DragImageWindow()));
    images->ShowDragImage();
    EXPECT_TRUE(win::IsWindowVisible(images->DragImageWindow()));
    // The list holds a single image at index 0, so index 3 is refused.
    EXPECT_FALSE(images->SetDragImage(3, 0, 0));
    EXPECT_TRUE(images->EndDrag());
    // A second EndDrag fails, since no drag is running any more.
    EXPECT_FALSE(images->EndDrag());
}

TEST_F(DragTest, AStaticWindowShowsItsBitmap)
{
    // A bitmap of the caller's, not held by any device context.
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    // A 6 by 4, 32-bit bitmap is filled through a temporary memory context and deselected before
    // that context is deleted.
    const win::HBITMAP bitmap = win::CreateBitmap(6, 4, 1, 32, nullptr);
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    // As a COLORREF, 0xFF0000 is pure blue, since blue sits in the high byte.
    const win::HBRUSH blue = win::CreateSolidBrush(0xFF0000);
    const win::RECT all { 0, 0, 6, 4 };
    win::FillRect(dc, &all, blue);
    win::SelectObject(dc, old);
    win::DeleteObject(blue);
    win::DeleteDC(dc);
    const win::HWND w = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, "STATIC", "", win::WS_POPUP | SS_BITMAP, 300, 300,
        6, 4, win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    ASSERT_TRUE(w);
    // The control must hand back the very handle it was given.
    win::SendMessage(w, STM_SETIMAGE, IMAGE_BITMAP, static_cast<win::LPARAM>(bitmap.raw()));
    EXPECT_EQ(win::SendMessage(w, STM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<win::LRESULT>(bitmap.raw()));
    win::ShowWindow(w, win::SW_SHOWNOACTIVATE);
    win::UpdateWindow(w);
    const auto pixels = win::GetTopLevelPixels(w);
    ASSERT_TRUE(pixels);
    // The surface pixel keeps blue in its low byte, unlike the COLORREF, so the blue fill reads as
    // 0x0000FF.
    EXPECT_EQ(pixels->At(3, 2) & 0xFFFFFF, 0x0000FFu);
    win::DestroyWindow(w);
    win::DeleteObject(bitmap);
}

} // namespace
