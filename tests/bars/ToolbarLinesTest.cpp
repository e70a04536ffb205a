// How toolbar windows break their links into lines: groups wrapped whole on multi-line bars,
// upright multi-line bars filling their columns from the right, and a combo among buttons.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarCombo.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarItem.h"

#include <map>
#include <set>

namespace {

using namespace bars;

class ToolbarLinesTest : public ToolbarWindowFixture {
protected:
    // The line of each link, counted from the first line, read from the links' rectangles:
    // `across` picks the rectangle's edge across the lines.
    static std::vector<int> LinesOf(TdxBar* bar, int (*across)(const win::RECT&))
    {
        std::set<int> starts;
        for (int i = 0; i < bar->ItemLinks()->Count(); ++i)
            starts.insert(across(bar->ItemLinks()->Items(i)->ItemRect()));
        std::map<int, int> index;
        for (int start : starts)
            index.emplace(start, static_cast<int>(index.size()));
        std::vector<int> lines;
        for (int i = 0; i < bar->ItemLinks()->Count(); ++i)
            lines.push_back(index[across(bar->ItemLinks()->Items(i)->ItemRect())]);
        return lines;
    }
};

TEST_F(ToolbarLinesTest, AMultiLineBarMovesAGroupThatDoesNotFitToTheNextLineWhole)
{
    // Seven equal buttons; a floating bar is always multi-line and lays out for its client width.
    const std::vector<std::string> buttons(7, "Poll");
    TdxBar* probe = NewBar("Probe", dsNone, buttons);
    probe->SetVisible(false);
    probe->SetFloatClientWidth(2000);
    probe->SetVisible(true);
    Pump();
    const win::RECT one = probe->ItemLinks()->Items(0)->ItemRect();
    const int w = one.right - one.left, h = one.bottom - one.top;
    const int s = probe->Control()->GetBeginGroupSize();
    ASSERT_LT(s, w);
    probe->SetVisible(false);

    struct Case {
        const char* name;
        std::vector<int> groups;
        int length;
        std::vector<int> lines;
        int height;
    };
    const Case cases[] = {
        { "no groups: links wrap one by one", {}, 3 * w, { 0, 0, 0, 1, 1, 1, 2 }, 3 * h },
        // The third group's first two links would fit; its last does not, so all three go.
        { "the third group goes whole", { 2, 4 }, 7 * w + 2 * s - 1, { 0, 0, 0, 0, 1, 1, 1 }, 2 * h + s },
        // A group longer than a line is split; the next group then starts a line of its own,
        // and a separator between two lines counts across.
        { "a split group ends its line before the next group", { 2, 6 }, 3 * w + s, { 0, 0, 1, 1, 1, 2, 3 },
            4 * h + 2 * s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBar* bar = NewBar("Lines", dsNone, buttons, c.groups);
        bar->SetVisible(false);
        bar->SetFloatClientWidth(c.length);
        bar->SetVisible(true);
        Pump();
        ASSERT_TRUE(bar->Control());
        EXPECT_EQ(LinesOf(bar, [](const win::RECT& r) { return static_cast<int>(r.top); }), c.lines);
        EXPECT_EQ(bar->Control()->ClientHeight(), c.height);
        EXPECT_LE(bar->Control()->ClientWidth(), c.length);
        for (int i = 0; i < bar->ItemLinks()->Count(); ++i)
            EXPECT_EQ(bar->ItemLinks()->Items(i)->Control()->StartsNewLine,
                i > 0 && c.lines[i] != c.lines[i - 1])
                << i;
        bar->SetVisible(false);
    }
}

TEST_F(ToolbarLinesTest, AnUprightMultiLineBarFillsItsColumnsFromTheRight)
{
    form_->SetBounds(0, 0, 560, 220);
    TdxBar* bar = NewBar("Units", dsLeft, std::vector<std::string>(8, "Unit"));
    bar->SetVisible(false);
    bar->SetMultiLine(true);
    bar->SetWholeRow(true);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const std::vector<int> columns = LinesOf(bar, [](const win::RECT& r) { return -static_cast<int>(r.right); });
    ASSERT_GT(columns.back(), 0) << "the bar's height holds fewer than eight buttons";
    // Column 0 is the rightmost: the links run down it first, then down the next one to its left.
    for (size_t i = 1; i < columns.size(); ++i)
        EXPECT_GE(columns[i], columns[i - 1]) << i;
    EXPECT_EQ(bar->ItemLinks()->Items(0)->ItemRect().right, control->ClientWidth());
    const win::RECT first = bar->ItemLinks()->Items(0)->ItemRect();
    const win::RECT last = bar->ItemLinks()->Items(7)->ItemRect();
    EXPECT_EQ(last.right, control->ClientWidth() - columns.back() * (first.right - first.left));
    EXPECT_GE(last.left, 0);
}

TEST_F(ToolbarLinesTest, AComboTakesItsWidthAmongTheButtonsOfAToolbar)
{
    TdxBar* bar = NewBar("Port", dsTop, { "Connect", "Poll" });
    auto* combo = vcl::Create<TdxBarCombo>(form_);
    combo->SetCaption("Port");
    combo->SetWidth(120);
    bar->SetVisible(false);
    TdxBarItemLink* link = bar->ItemLinks()->Add();
    link->SetItem(combo);
    link->SetIndex(1);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::RECT connect = bar->ItemLinks()->Items(0)->ItemRect();
    const win::RECT port = bar->ItemLinks()->Items(1)->ItemRect();
    const win::RECT poll = bar->ItemLinks()->Items(2)->ItemRect();
    EXPECT_EQ(port.left, connect.right);
    EXPECT_EQ(port.right - port.left, 120) << "the combo's own width";
    EXPECT_EQ(poll.left, port.right);
    EXPECT_GE(control->ClientHeight(), port.bottom - port.top);
    EXPECT_GE(control->ClientWidth(), poll.right);
    // Centred across the line with the buttons.
    EXPECT_EQ(port.top, (control->ClientHeight() - (port.bottom - port.top)) / 2);

    // Wider, it pushes the button after it along.
    combo->SetWidth(160);
    Pump();
    EXPECT_EQ(bar->ItemLinks()->Items(1)->ItemRect().right - bar->ItemLinks()->Items(1)->ItemRect().left, 160);
    EXPECT_EQ(bar->ItemLinks()->Items(2)->ItemRect().left, bar->ItemLinks()->Items(1)->ItemRect().right);
}

TEST_F(ToolbarLinesTest, AnUprightBarShowsItsComboAsAButtonOnlyWhileItTurnsItsItems)
{
    TdxBar* bar = NewBar("Port", dsLeft, { "Connect" });
    auto* combo = vcl::Create<TdxBarCombo>(form_);
    combo->SetCaption("Port");
    bar->SetVisible(false);
    bar->ItemLinks()->Add()->SetItem(combo);
    bar->SetVisible(true);
    Pump();
    TdxBarItemLink* link = bar->ItemLinks()->Items(1);
    auto isButton = [&] { return dynamic_cast<TdxBarButtonControl*>(link->Control()) != nullptr; };
    ASSERT_TRUE(link->Control());
    EXPECT_TRUE(isButton()) << "turned: the combo is a button";
    bar->SetRotateWhenVertical(false);
    Pump();
    ASSERT_TRUE(link->Control());
    EXPECT_FALSE(isButton()) << "upright text: the combo is a combo again";
    EXPECT_FALSE(win::IsRectEmpty(&link->ItemRect()));
    bar->SetRotateWhenVertical(true);
    Pump();
    EXPECT_TRUE(isButton());
}

} // namespace
