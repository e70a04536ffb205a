/*
 * Checks that a TPageControl keeps its native tab control showing only the pages whose tab is
 * visible, in page order, and that only the active page is visible. SetUp puts three sheets,
 * First, Second and Third, on a page control on the fixture's form. OnChanging logs the page being
 * left and answers with allowChange, and OnChange logs the new page. Clicks, Ctrl+Tab and arrow
 * keys go through those events, while a page chosen by the program asks nobody. Further tests
 * cover loading from form text, a golden image and a long random run of edits.
 */
#include "platform/vcl/PageControl.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TabControl.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A focusable control to stand on a page.
class TProbeField : public TWinControl {
    // A tab stop lets the control take the focus, so Ctrl+Tab can start from a control standing on
    // a page.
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
        // The page control and sheets are owned by the form, and the sheets join in caption order,
        // so their page indices are 0, 1 and 2.
        pc = Create<TPageControl>(form);
        pc->SetParent(form);
        pc->SetBounds(10, 10, 300, 200);
        for (const char* caption : { "First", "Second", "Third" }) {
            auto* sheet = Create<TTabSheet>(form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pc);
            sheets.push_back(sheet);
        }
        // Logs the caption of the page being left, or none, checks that the sender is the page
        // control, and answers with allowChange.
        pc->OnChanging = [this](TObject* sender, bool& allow) {
            EXPECT_EQ(sender, pc);
            log.push_back(
                "changing from " + (pc->ActivePage() ? pc->ActivePage()->Caption() : std::string("none")));
            allow = allowChange;
        };
        pc->OnChange = [this](TObject*) { log.push_back("change to " + pc->ActivePage()->Caption()); };
    }
    // The native control holds only the tabs that show, so this can be less than PageCount.
    int TabCount() { return static_cast<int>(win::SendMessage(pc->Handle(), win::TCM_GETITEMCOUNT, 0, 0)); }
    void ClickTab(int tab)
    {
        win::RECT r;
        // TCM_GETITEMRECT fills r in the control's client coordinates and the click lands in its
        // centre: left 2 and right 60 give x 31.
        ASSERT_TRUE(win::SendMessage(pc->Handle(), win::TCM_GETITEMRECT, static_cast<win::WPARAM>(tab),
            reinterpret_cast<win::LPARAM>(&r)));
        Click(pc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void CtrlTab(bool shift = false)
    {
        // Control is held while Tab is pressed, with Shift inside it for going backward; the keys
        // are released in reverse order and Pump delivers them.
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
    // A refused change moves neither the page nor the tab's selection; only the question is
    // logged, with no change.
    ClickTab(1);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(win::SendMessage(pc->Handle(), win::TCM_GETCURSEL, 0, 0), 2) << "the tab stays too";
    EXPECT_EQ(log, std::vector<std::string> { "changing from Third" });
    // Clicked again at once (a double click to the window), the tab is asked for again.
    allowChange = true;
    ClickTab(1);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    // Returning to Third makes the SetActivePageIndex(1) below a real change.
    ClickTab(2);

    // A program choosing a page asks nobody.
    log.clear();
    pc->SetActivePageIndex(1);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    EXPECT_EQ(win::SendMessage(pc->Handle(), win::TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(log.empty());

    // The sheets fill the display area the tab control gives.
    win::RECT area = pc->ClientRect();
    // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area; area.top above
    // 10 shows the tab row was taken off.
    win::SendMessage(pc->Handle(), win::TCM_ADJUSTRECT, win::FALSE, reinterpret_cast<win::LPARAM>(&area));
    EXPECT_EQ(sheets[1]->BoundsRect(), area);
    EXPECT_GT(area.top, 10);

    // The active page taken away and brought back while another shows stays hidden.
    sheets[1]->SetPageControl(nullptr);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    sheets[1]->SetPageControl(pc);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_FALSE(sheets[1]->Visible());
    EXPECT_TRUE(sheets[2]->Visible());
}

TEST_F(PageControlTest, HiddenTabsAreSkippedByClicksKeysAndCtrlTab)
{
    // With Second's tab hidden, Third takes tab 1 while Second keeps page index 1 and has tab
    // index -1.
    sheets[1]->SetTabVisible(false);
    auto* field = Create<TProbeField>(form);
    field->SetParent(sheets[0]);
    ShowForm();
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);

    // Tab 1 is Third's.
    ClickTab(1);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);

    // Ctrl+Tab turns the pages from a control on a page, going round; Ctrl+Shift+Tab goes back.
    pc->SetActivePage(sheets[0]);
    field->SetFocus();
    log.clear();
    // Ctrl+Tab skips the hidden Second, so First goes to Third and then wraps round to First.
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
    // A refused Ctrl+Tab leaves Third active.
    CtrlTab();
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    allowChange = true;

    // Arrow keys on the focused tabs move one tab, with the same questions.
    log.clear();
    // The focus went to the page control at the first Ctrl+Tab, so Left moves its selection from
    // Third to First.
    display->PressKey(win::VK_LEFT);
    Pump();
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(log, (std::vector<std::string> { "changing from Third", "change to First" }));

    // Hiding the active page's tab hands over to the tab in its place; freeing a page too.
    sheets[1]->SetTabVisible(true);
    pc->SetActivePage(sheets[1]);
    // Hiding the active Second's tab hands over to Third; freeing Third hands over to First,
    // leaving one tab because Second's is hidden.
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    Free(sheets[2]);
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(TabCount(), 1);
}

TEST_F(PageControlTest, FormResourcesBuildPagesWithHiddenTabs)
{
    // Registering the classes lets the reader build objects by class name; the fixture's page
    // control is freed so only the loaded one remains.
    RegisterClasses({ TPageControl::StaticClass(), TTabSheet::StaticClass() });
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
    // ActivePage in the text is resolved by name to the second sheet.
    EXPECT_EQ(loaded->ActivePage(), loaded->Pages(1));
    EXPECT_FALSE(loaded->Pages(2)->TabVisible());
    ShowForm();
    // The hidden TabSheet3 leaves two tabs, and the selection 1 is TabSheet2's.
    EXPECT_EQ(static_cast<int>(win::SendMessage(loaded->Handle(), win::TCM_GETITEMCOUNT, 0, 0)), 2);
    EXPECT_EQ(win::SendMessage(loaded->Handle(), win::TCM_GETCURSEL, 0, 0), 1);
}

TEST_F(PageControlTest, ClassicLook)
{
    // Fixed colours, bounds, an ampersand caption and a hidden tab make the drawing repeatable for
    // comparison with the stored image.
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

// Long random runs of adding, detaching, freeing, moving, hiding and renaming pages, choosing
// them by program, by keys and by clicks on their tabs, some refused: after every step the tabs
// are the pages whose tab shows, in order, and only the active page shows.
TEST_F(PageControlTest, RandomEditsKeepTheTabsAndTheShownPageInStep)
{
    ShowForm();
    std::vector<TTabSheet*> loose;
    // A fixed seed makes every run take the same steps, so a failure repeats; rnd steps a 64-bit
    // linear congruential generator and reduces its bits from 33 up modulo n.
    uint64_t state = 77;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    int serial = 0;
    for (int step = 0; step < 400; ++step) {
        const int count = pc->PageCount();
        // With no pages pick is null and op is limited to 0 and 1, which do not touch it.
        TTabSheet* pick = count ? pc->Pages(rnd(count)) : nullptr;
        TTabSheet* before = pc->ActivePage();
        // Ops 0 to 10, 10 being the default click; 5 and 6 both toggle a tab, so that happens
        // twice as often as the other edits.
        const int op = rnd(pick ? 11 : 2);
        std::string what;
        // One step in four refuses changes.
        allowChange = rnd(4) != 0;
        switch (op) {
        case 0: {
            auto* sheet = Create<TTabSheet>(form);
            sheet->SetCaption("P" + std::to_string(serial++));
            sheet->SetTabVisible(rnd(4) != 0);
            sheet->SetPageControl(pc);
            what = "add";
            break;
        }
        case 1:
            if (!loose.empty()) {
                loose.back()->SetPageControl(pc);
                loose.pop_back();
            }
            what = "add back";
            break;
        case 2:
            pick->SetPageControl(nullptr);
            loose.push_back(pick);
            what = "detach";
            break;
        case 3:
            Free(pick);
            what = "free";
            break;
        case 4:
            // rnd(count + 1) can give count, one past the last index; the checks below confirm the
            // indices stay 0 to PageCount - 1.
            pick->SetPageIndex(rnd(count + 1));
            what = "move";
            break;
        case 5:
        case 6:
            pick->SetTabVisible(!pick->TabVisible());
            what = "tab visible";
            break;
        case 7:
            // One choice in five asks for no active page.
            pc->SetActivePage(rnd(5) ? pick : nullptr);
            what = "activate";
            break;
        case 8:
            pc->SelectNextPage(rnd(2) == 0);
            what = "next page";
            break;
        case 9:
            pick->SetCaption("Renamed" + std::to_string(serial++));
            what = "rename";
            break;
        default: {
            const int tabs = TabCount();
            if (tabs == 0)
                break;
            const int tab = rnd(tabs);
            win::RECT r;
            win::SendMessage(pc->Handle(), win::TCM_GETITEMRECT, static_cast<win::WPARAM>(tab),
                reinterpret_cast<win::LPARAM>(&r));
            // A tab within 40 pixels of the right edge is not clicked.
            if (r.right > pc->ClientWidth() - 40)
                break; // beyond the tab row's scroll arrows
            ClickTab(tab);
            TTabSheet* clicked = nullptr;
            // Finds the page behind the clicked tab by counting visible tabs in page order.
            for (int i = 0, seen = 0; i < pc->PageCount(); ++i)
                if (pc->Pages(i)->TabVisible() && seen++ == tab)
                    clicked = pc->Pages(i);
            // Clicking the already active tab changes nothing, so only a different tab is checked
            // against allowChange.
            if (clicked != before) {
                EXPECT_EQ(pc->ActivePage(), allowChange ? clicked : before);
            }
            what = "click tab " + std::to_string(tab);
            break;
        }
        }
        // Queued messages are handled before the checks.
        Pump();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // tabbed collects, in page order, the pages whose tab shows; each such page's TabIndex
        // must equal its position there.
        std::vector<TTabSheet*> tabbed;
        for (int i = 0; i < pc->PageCount(); ++i) {
            TTabSheet* page = pc->Pages(i);
            ASSERT_EQ(page->PageIndex(), i);
            ASSERT_EQ(page->PageControl(), pc);
            EXPECT_EQ(page->TabIndex(), page->TabVisible() ? static_cast<int>(tabbed.size()) : -1);
            if (page->TabVisible())
                tabbed.push_back(page);
            EXPECT_EQ(page->Visible(), page == pc->ActivePage()) << page->Caption();
        }
        ASSERT_EQ(TabCount(), static_cast<int>(tabbed.size()));
        for (size_t t = 0; t < tabbed.size(); ++t) {
            // Zeroed so the text is terminated; the captions used here are short.
            char text[64] = {};
            win::TCITEM item;
            item.mask = win::TCIF_TEXT | win::TCIF_PARAM;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ASSERT_TRUE(
                win::SendMessage(pc->Handle(), win::TCM_GETITEM, t, reinterpret_cast<win::LPARAM>(&item)));
            EXPECT_EQ(text, tabbed[t]->Caption());
        }
        TTabSheet* active = pc->ActivePage();
        if (active) {
            EXPECT_EQ(active->PageControl(), pc);
        }
        // The selection must be -1 when no page is active.
        EXPECT_EQ(win::SendMessage(pc->Handle(), win::TCM_GETCURSEL, 0, 0), active ? active->TabIndex() : -1);
        // Losing the active page, or its tab, hands over to a page whose tab shows.
        if ((what == "detach" || what == "free" || what == "tab visible") && before && before != active) {
            EXPECT_TRUE(active == nullptr ? tabbed.empty() : active->TabVisible());
        }
        // Detached sheets belong to no page control until added back.
        for (TTabSheet* sheet : loose)
            EXPECT_FALSE(sheet->PageControl());
    }
}

} // namespace
