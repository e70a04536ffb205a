#include "platform/vcl/DragObject.h"

#include "CommonControlFixture.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/FormStream.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using win::MouseButton;

std::vector<std::string> journal;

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
    return state == dsDragEnter ? "enter" : (state == dsDragLeave ? "leave" : "move");
}

// A drag object of the program's own, with a cursor of its own.
class TNoteDrag : public TDragObject {
public:
    TCursor GetDragCursor(bool accepted, int, int) override { return accepted ? crHandPoint : crNo; }
    void EndDrag(rtl::TObject* target, int x, int y) override
    {
        journal.push_back(
            "note end on " + NameOf(target) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
};

class DragTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        journal.clear();
        source = Make<TPanel>("Source", 10, 10, 80, 40);
        source->SetDragMode(dmAutomatic);
        source->OnStartDrag = [](rtl::TObject* sender, std::unique_ptr<TDragObject>&) {
            journal.push_back("start " + NameOf(sender));
        };
        source->OnEndDrag = [](rtl::TObject* sender, rtl::TObject* target, int x, int y) {
            journal.push_back("end " + NameOf(sender) + " on " + NameOf(target) + " at " + std::to_string(x)
                + "," + std::to_string(y));
        };
        target = Make<TPanel>("Target", 200, 10, 100, 100);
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
    win::HCURSOR CursorOf(TCursor cursor) const { return Screen()->Cursors(cursor); }

    TPanel* source = nullptr;
    TPanel* target = nullptr;
    bool accepting = true;
};

TEST_F(DragTest, AnAutomaticControlDragsOnceTheMouseLeavesTheThresholdAndDropsOnAnAcceptingTarget)
{
    Mouse()->SetDragThreshold(5);
    Press(source, 20, 20);
    EXPECT_TRUE(source->Dragging());
    Move(source, 24, 23);
    // Still within the threshold: nothing is dragged yet.
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_TRUE(journal.empty());

    Move(target, 30, 40);
    ASSERT_NE(DragObject(), nullptr);
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crDrag));
    EXPECT_NE(CursorOf(crDrag), CursorOf(crArrow));
    Move(target, 31, 41);
    Release(target, 32, 42);

    EXPECT_EQ(journal,
        (std::vector<std::string> { "start Source", "over Target enter from Source",
            "over Target move from Source", "over Target move from Source", "over Target leave from Source",
            "drop on Target from Source at 32,42", "end Source on Target at 32,42" }));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_FALSE(win::GetCapture());
    EXPECT_EQ(display->CurrentCursor(), CursorOf(crArrow));
}

TEST_F(DragTest, ATargetThatRefusesShowsNoDropAndTheDragEndsWithoutATarget)
{
    accepting = false;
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
    EXPECT_EQ(journal.back(), "end Source on nobody at 242,50");
    EXPECT_EQ(std::count_if(
                  journal.begin(), journal.end(), [](const std::string& s) { return s.starts_with("drop"); }),
        0);
}

TEST_F(DragTest, EscapeAnotherButtonOrALostCaptureCancels)
{
    const std::vector<std::pair<std::string, std::function<void()>>> cancels {
        { "escape", [this] { display->KeyDown(win::VK_ESCAPE); } },
        { "right button", [this] { display->Press(MouseButton::Right, At(target, 40, 40)); } },
        { "lost capture", [this] { win::SetCapture(form->Handle()); } },
        { "source freed", [this] { FreeAndNil(source); } },
    };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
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
            EXPECT_EQ(journal.back(), "end Source on nobody at 230,40");
        }
        win::ReleaseCapture();
    }
}

TEST_F(DragTest, AReleaseWithinTheThresholdDragsNothing)
{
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
    EXPECT_EQ(presses, 1);
}

TEST_F(DragTest, ATargetMayFreeTheSourceOnTheDrop)
{
    target->OnDragDrop = [this](rtl::TObject*, rtl::TObject* src, int, int) {
        journal.push_back("drop");
        if (src == source)
            FreeAndNil(source);
    };
    Press(source, 20, 20);
    Move(target, 10, 10);
    Release(target, 10, 10);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(journal.back(), "drop");
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_FALSE(win::GetCapture());
}

// A form of the program whose resource sets the drag and dock properties and events.
class TDragForm : public TForm {
    VCL_DECLARE_CLASS(TDragForm, TForm)
    using TForm::TForm;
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
    UnregisterFormResource("TDragForm");
    auto* list = dynamic_cast<TPanel*>(f->FindComponent("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DragCursor(), crMultiDrag);
    EXPECT_EQ(list->DragKind(), dkDock);
    EXPECT_EQ(list->DragMode(), dmAutomatic);
    ASSERT_TRUE(list->OnDragDrop);
    ASSERT_TRUE(list->OnStartDock);
    list->OnDragDrop(list, nullptr, 0, 0);
    std::unique_ptr<TDragDockObject> dock;
    list->OnStartDock(list, dock);
    EXPECT_EQ(journal, (std::vector<std::string> { "ListDragDrop", "ListStartDock" }));
    const std::string written = WriteComponentResText(f);
    for (const char* line : { "DragKind = dkDock", "DragMode = dmAutomatic", "OnDragDrop = ListDragDrop",
             "OnStartDock = ListStartDock" })
        EXPECT_NE(written.find(line), std::string::npos) << line;
}

} // namespace
