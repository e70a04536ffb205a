// The control container: one control per item of a manager, never the form or a control holding
// the bars; the control placed on the bar and given back; size changes made in code lay the bar
// out again, those made by placing do not; the hook survives a recreated window.

#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarStatic.h"
#include "bars/dxBarStrs.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Panel.h"
#include "platform/win/Window.h"
#include "tests/barsextra/ExtItemsSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace barsextra::testing {

// A row bar that counts how often it is asked to lay itself out again.
class TCountingRowBar : public TRowBar {
    VCL_DECLARE_CLASS(TCountingRowBar, TRowBar)
    using TRowBar::TRowBar;
    void RepaintBar() override
    {
        ++relayouts;
        Layout();
        Invalidate();
    }
    int relayouts = 0;
};
VCL_IMPLEMENT_CLASS(TCountingRowBar)

class TCountingToolbar : public TRowToolbar {
public:
    using TRowToolbar::TRowToolbar;
    TCustomdxBarControl* CreateToolbarControl(TdxBarManager*, TdxBarItemLinks* links) override
    {
        return vcl::Create<TCountingRowBar>(Owner(), links);
    }
};

namespace {

class ControlContainerTest : public ExtItemsFixture {
protected:
    void SetUp() override
    {
        ExtItemsFixture::SetUp();
        links_->SetOwner(vcl::Create<TCountingToolbar>(form_));
        edit_ = vcl::Create<vcl::TEdit>(form_);
        edit_->SetName("PortEdit");
        edit_->SetParent(form_);
        edit_->SetBounds(10, 150, 80, 21);
        item_ = vcl::Create<TdxBarControlContainerItem>(form_);
        item_->SetName("PortContainer");
    }
    TCountingRowBar* Bar() { return dynamic_cast<TCountingRowBar*>(ShowBar()); }
    TdxBarControlContainerControl* Control() const
    {
        return dynamic_cast<TdxBarControlContainerControl*>(links_->Items(0)->Control());
    }

    vcl::TEdit* edit_ = nullptr;
    TdxBarControlContainerItem* item_ = nullptr;
};

TEST_F(ControlContainerTest, OneControlGoesToOneItemOfAManager)
{
    auto* other = vcl::Create<TdxBarControlContainerItem>(form_);
    item_->SetControl(edit_);
    item_->SetControl(edit_); // again on the same item: nothing to refuse
    try {
        other->SetControl(edit_);
        ADD_FAILURE() << "a second item took the control";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "You cannot assign the same control to more than one TdxBarControlContainerItem.");
    }
    EXPECT_EQ(other->Control(), nullptr);
    EXPECT_EQ(item_->Control(), edit_);
    // Once the first item lets go the second may take it.
    item_->SetControl(nullptr);
    other->SetControl(edit_);
    EXPECT_EQ(other->Control(), edit_);
}

TEST_F(ControlContainerTest, TheFormAndControlsHoldingTheBarsAreRefused)
{
    auto* panel = vcl::Create<vcl::TPanel>(form_);
    panel->SetParent(form_);
    panel->SetBounds(0, 0, 300, 100);
    OnBar(item_);
    TCountingRowBar* bar = Bar();
    bar->SetParent(panel);
    for (vcl::TControl* refused : std::initializer_list<vcl::TControl*> { form_, panel }) {
        SCOPED_TRACE(refused->ClassName());
        EXPECT_THROW(item_->SetControl(refused), rtl::Exception);
        EXPECT_EQ(item_->Control(), nullptr);
    }
    EXPECT_EQ(panel->Parent(), form_) << "nothing was moved";
    EXPECT_EQ(bar->Parent(), panel);
    // The bar still paints, and an ordinary control is still taken.
    bar->Update();
    item_->SetControl(edit_);
    bar->Update();
    EXPECT_EQ(edit_->Parent(), item_->Place());
}

TEST_F(ControlContainerTest, APlacedControlIsGivenBackWhenFreedReplacedOrTheItemGoes)
{
    OnBar(item_);
    item_->SetControl(edit_);
    TCountingRowBar* bar = Bar();
    TPlaceForm* place = item_->Place();
    EXPECT_EQ(edit_->Parent(), place);
    EXPECT_EQ(place->ParentWindow(), bar->Handle());
    EXPECT_TRUE(win::IsWindowVisible(place->Handle()));
    EXPECT_EQ(place->ContainerControl(), Control());
    EXPECT_EQ(Control()->Width(ptHorz), 80);

    // Freed: the item forgets it and the row becomes the place-holder named after the item.
    vcl::Free(edit_);
    edit_ = nullptr;
    EXPECT_EQ(item_->Control(), nullptr);
    EXPECT_FALSE(place->Visible());
    const int nameWidth = bar->Canvas()->TextWidth("PortContainer") + bar->Canvas()->Font()->Size();
    EXPECT_EQ(Control()->Width(ptHorz), nameWidth);
    bar->Update();

    // Replaced and released with the item: each control is back off the bars, unhooked.
    auto* first = vcl::Create<vcl::TEdit>(form_);
    auto* second = vcl::Create<vcl::TEdit>(form_);
    item_->SetControl(first);
    bar->Layout();
    bar->Update();
    item_->SetControl(second);
    EXPECT_EQ(first->Parent(), nullptr);
    first->SetBounds(0, 0, 50, 30); // reaches no item any more
    bar->Layout();
    bar->Update();
    EXPECT_EQ(second->Parent(), item_->Place());
    vcl::Free(item_);
    item_ = nullptr;
    EXPECT_EQ(second->Parent(), nullptr);
    second->SetBounds(0, 0, 60, 30);
}

TEST_F(ControlContainerTest, ResizesInCodeLayTheBarOutAgainButPlacingDoesNot)
{
    // A taller neighbour makes the row higher than the edit: placing stretches the edit.
    auto* tall = vcl::Create<TdxBarStatic>(form_);
    tall->SetCaption("Unit 1");
    tall->SetSize(TdxBarStatic::siHeight, 40);
    OnBar(item_);
    OnBar(tall);
    item_->SetControl(edit_);
    TCountingRowBar* bar = Bar();
    ASSERT_EQ(edit_->Parent(), item_->Place());
    EXPECT_EQ(edit_->Height(), 40) << "the control fills its row";
    EXPECT_EQ(item_->SavedHeight(), 21) << "placing is not a change of the control's size";
    const int before = bar->relayouts;
    bar->Update();
    EXPECT_EQ(bar->relayouts, before);

    edit_->SetBounds(edit_->Left(), edit_->Top(), 150, 40);
    EXPECT_EQ(item_->SavedWidth(), 150);
    EXPECT_EQ(bar->relayouts, before + 1);
    EXPECT_EQ(Control()->Width(ptHorz), 150);

    // A recreated window runs unhooked and is hooked again afterwards.
    edit_->RecreateWnd();
    ASSERT_TRUE(edit_->HandleAllocated());
    edit_->SetBounds(edit_->Left(), edit_->Top(), 120, 40);
    EXPECT_EQ(item_->SavedWidth(), 120);
    EXPECT_EQ(bar->relayouts, before + 2);

    // A placing that fails half-way does not leave the item placing for good.
    bool fail = true;
    edit_->OnResize = [&](rtl::TObject*) {
        if (std::exchange(fail, false))
            throw rtl::Exception("the resize handler failed");
    };
    tall->SetSize(TdxBarStatic::siHeight, 44);
    EXPECT_THROW(Control()->PlaceControl(), rtl::Exception);
    EXPECT_FALSE(Control()->Placing());
    EXPECT_FALSE(item_->GetInPlaceControl());
    Control()->PlaceControl();
    EXPECT_EQ(edit_->Height(), 44);
    const int afterPlacing = bar->relayouts;
    edit_->SetBounds(edit_->Left(), edit_->Top(), 100, 44);
    EXPECT_EQ(bar->relayouts, afterPlacing + 1) << "code resizes still lay the bar out";
}

// The container first in a menu too long for the screen: scrolled down, its row is gone and the
// borrowed edit with it (it would cover the up arrow); scrolled back, the edit shows again.
class ControlContainerMenuTest : public ExtItemsStepsFixture { };

TEST_F(ControlContainerMenuTest, TheControlLeavesWithItsRowWhenTheMenuScrolls)
{
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 150, 80, 21);
    auto* item = vcl::Create<TdxBarControlContainerItem>(form_);
    item->SetControl(edit);
    InMenu(item);
    for (int i = 0; i < 42; ++i) {
        auto* b = vcl::Create<TdxBarButton>(form_);
        b->SetCaption("Register " + std::to_string(i + 1));
        InMenu(b);
    }
    bool shownAtFirst = false, hiddenScrolled = false, shownBack = false;
    Steps({ [] {},
        [&] {
            TdxBarSubMenuControl* window = menu_->SubMenuControl();
            ASSERT_TRUE(window);
            ASSERT_TRUE(window->DownArrowExists()) << "43 rows do not fit";
            window->Update();
            shownAtFirst = item->GetControlVisible() && edit->Parent() == item->Place();
            window->SetTopIndex(6);
            window->Update();
            hiddenScrolled = !item->GetControlVisible();
            window->SetTopIndex(0);
            window->Update();
            shownBack = item->GetControlVisible();
        } });
    EXPECT_TRUE(shownAtFirst);
    EXPECT_TRUE(hiddenScrolled) << "the edit stays over the up arrow";
    EXPECT_TRUE(shownBack);
}

} // namespace
} // namespace barsextra::testing
