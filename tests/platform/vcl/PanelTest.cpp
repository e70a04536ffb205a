#include "platform/vcl/Panel.h"
#include "platform/vcl/FormStream.h"
#include "platform/win/SysColors.h"
#include "platform/win/WindowStyles.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

class PanelTest : public ContainerTest {
protected:
    TPanel* NewPanel(TWinControl* parent, const win::RECT& r)
    {
        TPanel* p = Create<TPanel>(form);
        p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        p->SetParent(parent);
        return p;
    }
    TPanel* Child(TWinControl* parent, TAlign align, int w, int h)
    {
        TPanel* c = Create<TPanel>(form);
        c->SetBounds(0, 0, w, h);
        c->SetAlign(align);
        c->SetParent(parent);
        return c;
    }
};

TEST_F(PanelTest, ChildrenAreAlignedInsideTheBevelsAndTheBorder)
{
    struct Case {
        TBevelCut outer, inner;
        int bevelWidth, borderWidth, inset;
    };
    const Case cases[] = {
        { bvNone, bvNone, 1, 0, 0 },
        { bvRaised, bvNone, 1, 0, 1 },
        { bvRaised, bvLowered, 2, 0, 4 },
        { bvLowered, bvSpace, 3, 2, 8 },
        { bvNone, bvRaised, 2, 5, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outer << " inner " << c.inner << " width "
                                        << c.bevelWidth << " border " << c.borderWidth);
        TPanel* panel = NewPanel(form, { 0, 0, 200, 100 });
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        TPanel* top = Child(panel, alTop, 10, 20);
        TPanel* left = Child(panel, alLeft, 30, 10);
        TPanel* client = Child(panel, alClient, 10, 10);
        const int i = c.inset;
        EXPECT_EQ(top->BoundsRect(), (win::RECT { i, i, 200 - i, i + 20 }));
        EXPECT_EQ(left->BoundsRect(), (win::RECT { i, i + 20, i + 30, 100 - i }));
        EXPECT_EQ(client->BoundsRect(), (win::RECT { i + 30, i + 20, 200 - i, 100 - i }));
        // Changing a bevel later moves the children too.
        panel->SetBevelWidth(c.bevelWidth + 1);
        const int grown = i + (c.outer != bvNone) + (c.inner != bvNone);
        EXPECT_EQ(client->BoundsRect(), (win::RECT { grown + 30, grown + 20, 200 - grown, 100 - grown }));
        Free(panel);
    }
}

TEST_F(PanelTest, AutoSizeFitsTheChildrenOnTheFreeSidesOnly)
{
    TPanel* panel = NewPanel(form, { 0, 0, 200, 100 });
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(2);
    TPanel* a = Create<TPanel>(form);
    a->SetBounds(10, 5, 50, 30);
    a->SetParent(panel);
    panel->SetAutoSize(true);
    EXPECT_EQ(panel->Width(), 62);
    EXPECT_EQ(panel->Height(), 37);
    a->SetBounds(10, 5, 50, 60);
    EXPECT_EQ(panel->Height(), 67);
    // Aligned to the top, the parent decides the width.
    panel->SetAlign(alTop);
    EXPECT_EQ(panel->Width(), form->ClientWidth());
    EXPECT_EQ(panel->Height(), 67);
}

TEST_F(PanelTest, SingleBorderIsAClientEdgeAndNarrowsTheClientArea)
{
    TPanel* panel = NewPanel(form, { 0, 0, 100, 50 });
    panel->SetBevelOuter(bvNone);
    ShowAndPaint();
    EXPECT_EQ(panel->ClientWidth(), 100);
    panel->SetBorderStyle(bsSingle);
    ShowAndPaint();
    EXPECT_TRUE(win::GetWindowLong(panel->Handle(), win::GWL_EXSTYLE) & win::WS_EX_CLIENTEDGE);
    EXPECT_EQ(panel->ClientWidth(), 96);
    TPanel* client = Child(panel, alClient, 1, 1);
    EXPECT_EQ(client->BoundsRect(), (win::RECT { 0, 0, 96, 46 }));
}

TEST_F(PanelTest, ParentBackgroundShowsWhatTheParentPaints)
{
    form->SetColor(clYellow);
    TPanel* panel = NewPanel(form, { 10, 10, 100, 60 });
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clRed);
    auto pixels = Pixels();
    EXPECT_EQ(Rgb(*pixels, 50, 30), 0x0000FFu);
    panel->SetParentBackground(true);
    pixels = Pixels();
    EXPECT_EQ(Rgb(*pixels, 50, 30), 0x00FFFFu);
}

TEST_F(PanelTest, PanelsAreReadFromFormText)
{
    const char* text = "object Form1: TForm\n"
                       "  object Panel1: TPanel\n"
                       "    Left = 4\n    Top = 6\n    Width = 90\n    Height = 30\n"
                       "    BevelInner = bvLowered\n    BevelOuter = bvNone\n    BevelWidth = 2\n"
                       "    Alignment = taLeftJustify\n    Caption = 'Hello'\n    FullRepaint = False\n"
                       "  end\n"
                       "end\n";
    ReadComponentResText(form, text);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->Alignment(), taLeftJustify);
    EXPECT_EQ(panel->Caption(), "Hello");
    EXPECT_FALSE(panel->FullRepaint());
}

} // namespace
