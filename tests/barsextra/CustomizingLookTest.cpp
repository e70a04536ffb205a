// The Customize dialog as the user sees it: each page, the command entries of every kind in the
// Standard, Flat, Office 11 and XP looks, and the name dialog.
// The dialogs read their form resources from the clone (TAV_SOURCE_DIR).

#include "tests/barsextra/CustomizingFixture.h"

#include "bars/dxBarCombo.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarSubItem.h"
#include "barsextra/dxBarCustomizingFormPainter.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/win/ThemeRenderer.h"
#include "platform/win/ThemeService.h"
#include "barsextra/dxBarNameEd.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Panel.h"

#include "tests/support/golden/Golden.h"

namespace {

using namespace barsextra;
using namespace barsextra::testing;
using namespace bars;

class CustomizingLookTest : public CustomizingFixture {
protected:
    // One command of every kind the list draws apart, in category 1.
    void Commands()
    {
        TdxBarButton* open = Command("Open", 1);
        vcl::TBitmap glyph;
        glyph.SetSize(16, 16);
        glyph.Canvas()->Brush()->SetColor(vcl::TColor(0x00C08040));
        glyph.Canvas()->FillRect({ 0, 0, 16, 16 });
        glyph.Canvas()->Brush()->SetColor(vcl::TColor(0x0000FFFF));
        glyph.Canvas()->FillRect({ 4, 4, 12, 12 });
        open->SetGlyph(&glyph);
        Command("SaveAs", 1)->SetCaption("Save &As");
        Command("Undo", 1)->SetButtonStyle(bsDropDown);
        auto* recent = vcl::Create<TdxBarSubItem>(form_);
        recent->SetCaption("Recent");
        recent->SetCategory(1);
        auto* find = vcl::Create<TdxBarEdit>(form_);
        find->SetCaption("Find");
        find->SetCategory(1);
        auto* size = vcl::Create<TdxBarCombo>(form_);
        size->SetCaption("Size");
        size->SetCategory(1);
        auto* windows = vcl::Create<TdxBarContainerItem>(form_);
        windows->SetCaption("Windows");
        windows->SetCategory(1);
    }
    // The first two commands of Commands(), "Open" with an image and "Save As" without, focused
    // in turn: against the same list unfocused, only the painter's mark may change, a dotted
    // frame `inset` pixels inside the entry that leaves out `imageColumn` pixels on the left of a
    // command with an image; without a mark, nothing.
    void ExpectOnlyThePaintersFocusMark(TdxBarManagerStyle style, TdxBarCustomizingFormPainterClass painter,
        bool mark, int inset, int imageColumn)
    {
        manager_->SetStyle(style);
        TdxBarCustomizingForm* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dxBarCustomizingFormPainterOf(manager_), painter);
        dialog->SelectPage(1);
        dialog->LCategories->SetItemIndex(1);
        dialog->LCategoriesClick(nullptr);
        vcl::TListBox* list = dialog->LCommands;
        win::RECT window {};
        win::GetWindowRect(list->WindowHandle(), &window);
        const win::POINT client = list->ClientToScreen(win::POINT { 0, 0 });
        for (const int entry : { 0, 1 }) {
            const bool image = entry == 0;
            SCOPED_TRACE(list->Items()->Get(entry));
            ASSERT_EQ(list->Items()->Get(entry), image ? "Open" : "Save &As");
            list->SetItemIndex(entry);
            dialog->LCategories->SetFocus();
            Pump();
            const auto plain = Picture(list->WindowHandle());
            list->SetFocus();
            Pump();
            ASSERT_TRUE(list->Focused());
            ASSERT_EQ(list->ItemIndex(), entry);
            const auto focused = Picture(list->WindowHandle());

            win::RECT frame = list->ItemRect(entry);
            frame.left += inset + (image ? imageColumn : 0);
            frame.top += inset;
            frame.right -= inset;
            frame.bottom -= inset;
            const auto onFrame = [&](int x, int y) {
                return x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom
                    && (x == frame.left || x == frame.right - 1 || y == frame.top || y == frame.bottom - 1);
            };
            int on = 0, off = 0;
            for (int y = 0; y < plain->Height(); ++y)
                for (int x = 0; x < plain->Width(); ++x)
                    if (plain->At(x, y) != focused->At(x, y))
                        ++(onFrame(x - (client.x - window.left), y - (client.y - window.top)) ? on : off);
            EXPECT_EQ(off, 0) << "pixels changed off the painter's mark";
            // A dotted frame inverts every other pixel of its outline.
            const int dots = (frame.right - frame.left) + (frame.bottom - frame.top) - 2;
            EXPECT_GE(on, mark ? dots - 2 : 0);
            EXPECT_LE(on, mark ? dots + 2 : 0);
        }
        manager_->Customizing(false);
    }
};

TEST_F(CustomizingLookTest, Pages)
{
    NewBar("Standard");
    NewBar("Formatting", false);
    Commands();
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const char* names[] = { "toolbars", "commands", "options" };
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        dialog->SelectPage(page);
        if (page == 1) {
            dialog->LCategories->SetItemIndex(1);
            dialog->LCategoriesClick(nullptr);
        }
        Pump();
        EXPECT_GOLDEN(*Picture(dialog->WindowHandle()), std::string("barsextra/customize-") + names[page]);
    }
    manager_->Customizing(false);
}

TEST_F(CustomizingLookTest, CommandEntriesInEachLook)
{
    Commands();
    struct Case {
        TdxBarManagerStyle style;
        const char* name;
    };
    for (const Case c : { Case { bmsStandard, "standard" }, Case { bmsFlat, "flat" },
             Case { bmsOffice11, "office11" }, Case { bmsXP, "xp" } }) {
        SCOPED_TRACE(c.name);
        manager_->SetStyle(c.style);
        TdxBarCustomizingForm* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        dialog->SelectPage(1);
        dialog->LCategories->SetItemIndex(1);
        dialog->LCategoriesClick(nullptr);
        // Taller (over the description), so every entry shows; the first one selected.
        dynamic_cast<vcl::TControl*>(dialog->FindComponent("Panel9"))->SetVisible(false);
        dialog->LCommands->SetAlign(vcl::alNone);
        dialog->LCommands->SetBounds(dialog->LCommands->Left(), 0, dialog->LCommands->Width(), 7 * 22 + 30);
        dialog->LCommands->SetItemIndex(0);
        Pump();
        const auto entries = Picture(dialog->LCommands->WindowHandle());
        EXPECT_GOLDEN(*entries, std::string("barsextra/customize-entries-") + c.name);
        // Below the last entry the painter's colour for an entry, not the list box's own.
        auto* last = dynamic_cast<TdxBarItem*>(
            dialog->LCommands->Items()->GetObject(dialog->LCommands->Count() - 1));
        EXPECT_EQ(entries->At(entries->Width() / 2, entries->Height() - 10) & 0xFFFFFFu,
            gdi::PixelFromColor(
                vcl::ColorToRGB(dxBarCustomizingFormPainterOf(manager_)->BrushColors(false, last))));
        // The same entries selected one by one draw without failing; the drop-down one is kept.
        dialog->LCommands->SetItemIndex(2);
        Pump();
        EXPECT_GOLDEN(*Picture(dialog->LCommands->WindowHandle()),
            std::string("barsextra/customize-entries-dropdown-") + c.name);
        manager_->Customizing(false);
    }
}

// The focused command carries its painter's own mark and nothing else: none in the Flat and
// Office 11 looks, a dotted frame 2 pixels inside the entry in the Standard look (which an XP
// manager without visual styles uses too).
TEST_F(CustomizingLookTest, AFocusedCommandShowsOnlyItsPaintersMark)
{
    Commands();
    const TdxBarCustomizingFormPainterClass standard = TdxBarCustomizingFormStandardPainter::Painter();
    {
        SCOPED_TRACE("standard");
        ExpectOnlyThePaintersFocusMark(bmsStandard, standard, true, 2, 0);
    }
    {
        SCOPED_TRACE("xp without visual styles");
        ExpectOnlyThePaintersFocusMark(bmsXP, standard, true, 2, 0);
    }
    {
        SCOPED_TRACE("flat");
        ExpectOnlyThePaintersFocusMark(bmsFlat, TdxBarCustomizingFormFlatPainter::Painter(), false, 0, 0);
    }
    {
        SCOPED_TRACE("office11");
        ExpectOnlyThePaintersFocusMark(bmsOffice11, TdxBarCustomizingFormOffice11Painter::Painter(), false, 0, 0);
    }
}

// With the program's own visual styles switched on, the XP manager gets the XP dialog painter, whose
// entries take their frames and parts from the theme: they no longer look like the Standard ones.
class CustomizingThemedLookTest : public CustomizingLookTest {
protected:
    void SetUp() override
    {
        CustomizingLookTest::SetUp();
        win::SetThemeService(win::CreateThemeRenderer());
        lookandfeel::dxThemeManagerInitialize();
    }
    void TearDown() override
    {
        lookandfeel::dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        CustomizingLookTest::TearDown();
    }
};

TEST_F(CustomizingThemedLookTest, TheXPPainterDrawsThemedEntries)
{
    Commands();
    const auto entries = [&](TdxBarManagerStyle style) {
        manager_->SetStyle(style);
        TdxBarCustomizingForm* dialog = Open();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return std::make_unique<gdi::Surface>(1, 1);
        dialog->SelectPage(1);
        dialog->LCategories->SetItemIndex(1);
        dialog->LCategoriesClick(nullptr);
        dynamic_cast<vcl::TControl*>(dialog->FindComponent("Panel9"))->SetVisible(false);
        dialog->LCommands->SetAlign(vcl::alNone);
        dialog->LCommands->SetBounds(dialog->LCommands->Left(), 0, dialog->LCommands->Width(), 7 * 22 + 30);
        dialog->LCommands->SetItemIndex(0);
        Pump();
        auto shot = Picture(dialog->LCommands->WindowHandle());
        manager_->Customizing(false);
        return shot;
    };
    const auto standard = entries(bmsStandard);
    const auto xp = entries(bmsXP);
    EXPECT_EQ(dxBarCustomizingFormPainterOf(manager_), TdxBarCustomizingFormXPPainter::Painter());
    EXPECT_GOLDEN(*xp, "barsextra/customize-entries-xp-themed");
    ASSERT_EQ(xp->Width(), standard->Width());
    ASSERT_EQ(xp->Height(), standard->Height());
    int differing = 0;
    for (int y = 0; y < xp->Height(); ++y)
        for (int x = 0; x < xp->Width(); ++x)
            differing += xp->At(x, y) != standard->At(x, y);
    EXPECT_GT(differing, 0);
}

// The XP painter's mark is a dotted frame round the entry, past the image column of a command with
// an image.
TEST_F(CustomizingThemedLookTest, AFocusedCommandShowsOnlyTheXPMark)
{
    Commands();
    ExpectOnlyThePaintersFocusMark(bmsXP, TdxBarCustomizingFormXPPainter::Painter(), true, 0, 24);
}

// A focused command list without commands shows no focus line: it is all one colour.
TEST_F(CustomizingLookTest, AnEmptyFocusedCommandListIsPlain)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(1);
    ASSERT_EQ(dialog->LCommands->Count(), 0);
    dialog->LCommands->SetFocus();
    dialog->LCommands->Invalidate();
    Pump();
    ASSERT_TRUE(dialog->LCommands->Focused());
    const auto shot = Picture(dialog->LCommands->WindowHandle());
    const int border = (dialog->LCommands->Width() - dialog->LCommands->ClientWidth()) / 2;
    int other = 0;
    for (int y = border; y < shot->Height() - border; ++y)
        for (int x = border; x < shot->Width() - border; ++x)
            other += shot->At(x, y) != shot->At(border, shot->Height() - border - 1);
    EXPECT_EQ(other, 0);
    manager_->Customizing(false);
}

TEST_F(CustomizingLookTest, NameDialog)
{
    NewBar("Standard");
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<gdi::Surface> picture;
    bool okEnabledWhenEmpty = true;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarNameEd>();
        if (!editor)
            return true;
        picture = Picture(editor->WindowHandle());
        editor->EName->SetText("");
        okEnabledWhenEmpty = editor->BOK->Enabled();
        display_->Click(editor->BCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    std::string name = "Standard";
    EXPECT_FALSE(dxBarEditName(name, 0, 1, manager_, manager_->Bars()->Items(0)));
    EXPECT_FALSE(okEnabledWhenEmpty);
    ASSERT_NE(picture, nullptr);
    EXPECT_GOLDEN(*picture, "barsextra/name-dialog");
    manager_->Customizing(false);
}

// The help button with the picture of the dialog's own resource.
TEST_F(CustomizingLookTest, HelpButton)
{
    manager_->SetShowHelpButton(true);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Pump();
    EXPECT_GOLDEN(*Picture(dialog->Panel1->WindowHandle()), "barsextra/customize-help-button");
    manager_->Customizing(false);
}

} // namespace
