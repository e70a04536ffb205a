#include "platform/vcl/PageControl.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/FormStream.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TabControl.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A focusable control to stand on a page.
class TProbeField : public TWinControl {
    VCL_DECLARE_CLASS(TProbeField, TWinControl)
    explicit TProbeField(TComponent* owner)
        : TWinControl(owner)
    {
        SetTabStop(true);
        SetBounds(8, 8, 80, 20);
    }
};

VCL_IMPLEMENT_CLASS(TProbeField)

class PageControlTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        pc = Create<TPageControl>(form);
        pc->SetParent(form);
        pc->SetBounds(10, 10, 300, 200);
        for (const char* caption : { "First", "Second", "Third" }) {
            auto* sheet = Create<TTabSheet>(form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pc);
            sheets.push_back(sheet);
        }
        pc->OnChanging = [this](TObject* sender, bool& allow) {
            EXPECT_EQ(sender, pc);
            log.push_back(
                "changing from " + (pc->ActivePage() ? pc->ActivePage()->Caption() : std::string("none")));
            allow = allowChange;
        };
        pc->OnChange = [this](TObject*) { log.push_back("change to " + pc->ActivePage()->Caption()); };
    }
    int TabCount() { return static_cast<int>(win::SendMessage(pc->Handle(), win::TCM_GETITEMCOUNT, 0, 0)); }
    void ClickTab(int tab)
    {
        win::RECT r;
        ASSERT_TRUE(win::SendMessage(pc->Handle(), win::TCM_GETITEMRECT, static_cast<win::WPARAM>(tab),
            reinterpret_cast<win::LPARAM>(&r)));
        Click(pc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void CtrlTab(bool shift = false)
    {
        display->KeyDown(win::VK_CONTROL);
        if (shift)
            display->KeyDown(win::VK_SHIFT);
        display->PressKey(win::VK_TAB);
        if (shift)
            display->KeyUp(win::VK_SHIFT);
        display->KeyUp(win::VK_CONTROL);
        Pump();
    }
    TPageControl* pc = nullptr;
    std::vector<TTabSheet*> sheets;
    std::vector<std::string> log;
    bool allowChange = true;
};

TEST_F(PageControlTest, ClickedTabsChangeThePageUnlessOnChangingRefuses)
{
    ShowForm();
    EXPECT_EQ(pc->ActivePage(), sheets[0]) << "the first page shows";
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(TabCount(), 3);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());

    ClickTab(2);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    EXPECT_EQ(log, (std::vector<std::string> { "changing from First", "change to Third" }));

    log.clear();
    allowChange = false;
    ClickTab(1);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(win::SendMessage(pc->Handle(), win::TCM_GETCURSEL, 0, 0), 2) << "the tab stays too";
    EXPECT_EQ(log, std::vector<std::string> { "changing from Third" });

    // A program choosing a page asks nobody.
    log.clear();
    pc->SetActivePageIndex(1);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    EXPECT_EQ(win::SendMessage(pc->Handle(), win::TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(log.empty());

    // The sheets fill the display area the tab control gives.
    win::RECT area = pc->ClientRect();
    win::SendMessage(pc->Handle(), win::TCM_ADJUSTRECT, win::FALSE, reinterpret_cast<win::LPARAM>(&area));
    EXPECT_EQ(sheets[1]->BoundsRect(), area);
    EXPECT_GT(area.top, 10);
}

TEST_F(PageControlTest, HiddenTabsAreSkippedByClicksKeysAndCtrlTab)
{
    sheets[1]->SetTabVisible(false);
    auto* field = Create<TProbeField>(form);
    field->SetParent(sheets[0]);
    ShowForm();
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);

    ClickTab(1);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);

    // Ctrl+Tab turns the pages from a control on a page, going round; Ctrl+Shift+Tab goes back.
    pc->SetActivePage(sheets[0]);
    field->SetFocus();
    log.clear();
    CtrlTab();
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_TRUE(pc->Focused()) << "the focus left the page that went away";
    CtrlTab();
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    CtrlTab(true);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(log,
        (std::vector<std::string> { "changing from First", "change to Third", "changing from Third",
            "change to First", "changing from First", "change to Third" }));
    allowChange = false;
    CtrlTab();
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    allowChange = true;

    // Arrow keys on the focused tabs move one tab, with the same questions.
    log.clear();
    display->PressKey(win::VK_LEFT);
    Pump();
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(log, (std::vector<std::string> { "changing from Third", "change to First" }));

    // Hiding the active page's tab hands over to the tab in its place; freeing a page too.
    sheets[1]->SetTabVisible(true);
    pc->SetActivePage(sheets[1]);
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    Free(sheets[2]);
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(TabCount(), 1);
}

TEST_F(PageControlTest, FormResourcesBuildPagesWithHiddenTabs)
{
    Free(pc);
    sheets.clear();
    ReadComponentResText(form, R"(object Form: TForm
  object PageControl: TPageControl
    Left = 6
    Top = 8
    Width = 354
    Height = 266
    ActivePage = TabSheet2
    object TabSheet1: TTabSheet
      Caption = ' Toolbars '
    end
    object TabSheet2: TTabSheet
      Caption = ' Commands '
    end
    object TabSheet3: TTabSheet
      Caption = ' Options '
      TabVisible = False
    end
  end
end
)");
    auto* loaded = static_cast<TPageControl*>(form->FindComponent("PageControl"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->PageCount(), 3);
    EXPECT_EQ(loaded->Pages(1)->Caption(), " Commands ");
    EXPECT_EQ(loaded->ActivePage(), loaded->Pages(1));
    EXPECT_FALSE(loaded->Pages(2)->TabVisible());
    ShowForm();
    EXPECT_EQ(static_cast<int>(win::SendMessage(loaded->Handle(), win::TCM_GETITEMCOUNT, 0, 0)), 2);
    EXPECT_EQ(win::SendMessage(loaded->Handle(), win::TCM_GETCURSEL, 0, 0), 1);
}

TEST_F(PageControlTest, ClassicLook)
{
    form->SetColor(clBtnFace);
    pc->SetBounds(8, 8, 240, 100);
    sheets[1]->SetCaption("&Options");
    auto* more = Create<TTabSheet>(form);
    more->SetCaption("Hidden");
    more->SetPageControl(pc);
    more->SetTabVisible(false);
    pc->SetActivePage(sheets[1]);
    ShowForm();
    EXPECT_GOLDEN(*Crop({ 0, 0, 256, 116 }), "vcl/pages");
}

} // namespace
