// What the progress bar, the control container's place-holder, the in-place sub item and the
// recent-entries list look like, in the Standard and the Flat painter.

#include "bars/dxBarButton.h"
#include "bars/dxBarContainerItemControl.h"
#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarInPlaceSubItem.h"
#include "barsextra/dxBarMRUListItem.h"
#include "barsextra/dxBarProgressItem.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/Paint.h"
#include "tests/barsextra/ExtItemsSteps.h"
#include "tests/support/golden/Golden.h"

#include <string>

namespace barsextra::testing {

// A vertical toolbar's window that turns its items: the controls in one column from the top.
class TColumnBar : public TCustomdxBarControl, public IdxBarToolbarWindow {
    // Renders the progress bar, the control container item, the in-place sub item and the
    // recent-entries list under each painter in kMoreLooks, and compares screenshots with golden
    // pictures. TColumnToolbar lets a links collection build a TColumnBar. Its Layout stacks each
    // control in one column at the widest control's width, and its Paint draws them with the
    // vertical paint type. Each test sets the manager's style, shows a bar or menu, takes the
    // picture and frees the bar before the next style.
    VCL_DECLARE_CLASS(TColumnBar, TCustomdxBarControl)
    using TCustomdxBarControl::TCustomdxBarControl;
    bool Vertical() const override { return true; }
    bool RotateWhenVertical() const override { return true; }
    bool ShowsRecentItemsOnly() const override { return false; }
    void BarGetFocus(TdxBarItemControl*) override { }

    void Layout()
    {
        // Drawing constants and controls must exist before any control can be asked for its size.
        CalcDrawingConsts();
        CreateControls();
        // For example, controls 20 and 22 high with widths 110 and 100 get rectangles {2,2,112,22}
        // and {2,24,112,46}. That leaves y at 48 and bounds of 114 by 48.
        int y = 2, width = 0;
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control())
                width = std::max(width, c->Width(ptVert));
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control()) {
                const int h = c->Height(ptVert);
                c->SetItemRect({ 2, y, 2 + width, y + h });
                y += h + 2;
            }
        // The width gets 2 pixels of margin on each side, and y already includes the gap below the
        // last control.
        SetBounds(0, 0, width + 4, y);
    }

protected:
    void Paint() override
    {
        win::RECT all = ClientRect();
        // The whole client area is filled first, so the gaps between controls show the toolbar
        // background.
        win::FillRect(Canvas()->Handle(), &all, ToolbarBrushOf(this));
        for (int i = 0; i < ItemLinks()->Count(); ++i)
            if (TdxBarItemControl* c = ItemLinks()->Items(i)->Control())
                c->Paint(Canvas(), c->ItemRect(), ptVert, false);
    }
};
VCL_IMPLEMENT_CLASS(TColumnBar)

class TColumnToolbar : public vcl::TComponent, public IdxBarToolbar {
public:
    using vcl::TComponent::TComponent;
    TCustomdxBarControl* CreateToolbarControl(TdxBarManager*, TdxBarItemLinks* links) override
    {
        // The bar is owned by this component's owner, not by this component.
        return vcl::Create<TColumnBar>(Owner(), links);
    }
    bool ToolbarLockUpdate() const override { return false; }
};

namespace {

struct Look {
    TdxBarManagerStyle style;
    const char* name;
};
// Each look test loops over both styles, and their names go into the golden file names.
constexpr Look kMoreLooks[] = { { bmsStandard, "standard" }, { bmsFlat, "flat" } };

std::string GoldenName(const Look& look, const char* what)
{
    // For example, "barsextra/flat-progress-horizontal".
    return std::string("barsextra/") + look.name + "-" + what;
}

class MoreItemsLookTest : public ExtItemsStepsFixture {
protected:
    TdxBarProgressItem* Progress(const char* caption, int position, bool smooth, int width = 0)
    {
        auto* p = vcl::Create<TdxBarProgressItem>(form_);
        p->SetCaption(caption);
        // An empty caption turns the caption off.
        p->SetShowCaption(caption[0] != 0);
        p->SetSmooth(smooth);
        p->SetPosition(position);
        p->SetSize(TdxBarStatic::siWidth, width);
        return p;
    }
};

TEST_F(MoreItemsLookTest, ProgressBarsSmoothAndInBlocks)
{
    // Two with the 150-pixel bar of a zero width, two of a fixed width.
    TdxBarProgressItem* items[] = { Progress("Reading", 60, true), Progress("Writing", 35, false),
        Progress("Idle", 0, false, 110), Progress("", 80, true, 90) };
    items[2]->SetParams(5, 5); // an empty range: an empty bar
    items[3]->SetColor(vcl::clGreen);
    form_->SetWidth(640); // the screen's width: room for the four bars in one row
    for (TdxBarProgressItem* p : items)
        OnBar(p);
    // The links live on the stack, and their owner makes CreateBarControl build a TColumnBar.
    TdxBarItemLinks column(manager_);
    column.SetOwner(vcl::Create<TColumnToolbar>(form_));
    // Standing, without captions: the bars alone turn with the toolbar.
    column.Add()->SetItem(Progress("", 60, true, 110));
    column.Add()->SetItem(Progress("", 35, false, 110));
    for (const Look& look : kMoreLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        TRowBar* bar = ShowBar();
        EXPECT_LE(bar->Width(), form_->ClientWidth()) << "the whole row shows";
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), GoldenName(look, "progress-horizontal"));
        vcl::Free(bar);
        auto* vertical = dynamic_cast<TColumnBar*>(column.CreateBarControl());
        vertical->SetParent(form_);
        vertical->Show();
        // Layout comes before Update so the controls have rectangles when they are painted.
        vertical->Layout();
        vertical->Update();
        EXPECT_GOLDEN(*Shot(vertical->Handle(), 0), GoldenName(look, "progress-vertical"));
        vcl::Free(vertical);
    }
}

TEST_F(MoreItemsLookTest, ContainerPlaceHolderAndPlacedControl)
{
    // No control is ever given to this one, so it shows only its place-holder.
    auto* empty = vcl::Create<TdxBarControlContainerItem>(form_);
    empty->SetName("UnitSelector");
    auto* hosted = vcl::Create<TdxBarControlContainerItem>(form_);
    hosted->SetName("PortContainer");
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 150, 90, 21);
    edit->SetText("COM1");
    hosted->SetControl(edit);
    auto* label = vcl::Create<TdxBarStatic>(form_);
    label->SetCaption("Port");
    OnBar(label);
    OnBar(hosted);
    OnBar(empty);
    InMenu(empty);
    for (const Look& look : kMoreLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        TRowBar* bar = ShowBar();
        // The place window and the edit are painted first so that the screenshot includes them.
        win::UpdateWindow(hosted->Place()->Handle());
        win::UpdateWindow(edit->Handle());
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), GoldenName(look, "container-toolbar"));
        vcl::Free(bar);
        Steps({ [] {}, [&] { EXPECT_GOLDEN(*MenuPicture(), GoldenName(look, "container-menu")); } });
    }
}

TEST_F(MoreItemsLookTest, InTheDesignerThePlaceHolderNamesTheControl)
{
    vcl::TForm* designed = nullptr;
    vcl::Application()->CreateForm(designed);
    designed->SetBounds(0, 0, 400, 200);
    // A designing form makes the manager report IsDesigning, which the check below requires.
    designed->SetDesigning(true);
    designed->Show();
    auto* manager = vcl::Create<TdxBarManager>(designed);
    ASSERT_TRUE(manager->IsDesigning());
    auto* edit = vcl::Create<vcl::TEdit>(designed);
    edit->SetName("PortEdit");
    edit->SetParent(designed);
    edit->SetBounds(10, 120, 150, 21);
    auto* item = vcl::Create<TdxBarControlContainerItem>(designed);
    item->SetName("PortContainer");
    item->SetControl(edit);
    auto links = std::make_unique<TdxBarItemLinks>(manager);
    links->SetOwner(vcl::Create<TRowToolbar>(designed));
    links->Add()->SetItem(item);
    for (const Look& look : kMoreLooks) {
        SCOPED_TRACE(look.name);
        manager->SetStyle(look.style);
        auto* bar = dynamic_cast<TRowBar*>(links->CreateBarControl());
        bar->SetParent(designed);
        bar->Show();
        bar->Layout();
        bar->Update();
        EXPECT_EQ(edit->Parent(), designed) << "the control stays on the form";
        // The item takes the edit's width of 150.
        EXPECT_EQ(links->Items(0)->Control()->Width(ptHorz), 150);
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), GoldenName(look, "container-designing"));
        vcl::Free(bar);
    }
    // The links go before the form, which owns the manager they were made with.
    links.reset();
    vcl::Free(designed);
}

TEST_F(MoreItemsLookTest, InPlaceSubItemCollapsedExpandedAndSelected)
{
    auto* units = vcl::Create<TdxBarInPlaceSubItem>(form_);
    units->SetCaption("Units");
    units->SetKeepBeginGroupWhileExpanded(true);
    for (const char* caption : { "Unit 1", "Unit 2" }) {
        auto* b = vcl::Create<TdxBarButton>(form_);
        b->SetCaption(caption);
        units->ItemLinks()->Add()->SetItem(b);
    }
    TdxBarItemLink* link = InMenu(units);
    link->SetIndex(1);
    for (const Look& look : kMoreLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        // Each style starts collapsed, since the previous round left the block expanded.
        units->SetExpanded(false);
        Steps({
            [] {},
            [&] {
                EXPECT_GOLDEN(*MenuPicture(), GoldenName(look, "inplace-collapsed"));
                Click(Entry(1));
            },
            [&] {
                ASSERT_TRUE(units->Expanded());
                EXPECT_GOLDEN(*MenuPicture(), GoldenName(look, "inplace-expanded-selected"));
                // Down moves the selection off Units for the last picture.
                Key(win::VK_DOWN);
            },
            [&] { EXPECT_GOLDEN(*MenuPicture(), GoldenName(look, "inplace-expanded")); },
        });
    }
}

TEST_F(MoreItemsLookTest, RecentEntriesWithAShortenedPath)
{
    auto* recent = vcl::Create<TdxBarMRUListItem>(form_);
    recent->SetCaption("Recent");
    // Three entries, the first a long path that is shortened when drawn.
    recent->AddItem("/home/operator/settings/plant-north/line-2/cabinet-7/unit-3/2026-12-01/pump.RUV", nullptr);
    recent->AddItem("Devices.xml", nullptr);
    recent->AddItem("unit1.RUV", nullptr);
    InMenu(recent);
    for (const Look& look : kMoreLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        Steps({
            [] {},
            [&] { Click(Entry(3)); },
            [&] {
                TCustomdxBarControl* sub = recent->ItemLinks()->BarControl();
                ASSERT_TRUE(sub);
                // The sub-menu is painted before its picture is taken.
                sub->Update();
                EXPECT_GOLDEN(*MenuPicture(sub->Handle()), GoldenName(look, "recent-entries"));
            },
        });
    }
}

} // namespace
} // namespace barsextra::testing
