// The image combo: the image index of each entry and its stream, the image list going away, the
// list drawn with and without text, and the dialog "Select item".

#include "barsextra/dxBarImageCombo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "tests/barsextra/ExtItemsSteps.h"
#include "tests/support/golden/Golden.h"

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace barsextra::testing {
namespace {

// Tests the image combo item. The fixture builds combos from text and picture-index pairs and a
// four-picture image list. The tests then write a combo to a text form stream and read it back,
// and feed hand-written streams with too many or too few index values. They free the image list
// under a shown toolbar, compare the drop-down and the "Select item" dialog with golden pictures,
// and throw from a draw handler inside that dialog. DoClick only returns when the modal dialog
// closes, so dialog checks are queued with Soon first and run from a timer inside the dialog's
// modal loop.
class ImageComboTest : public ExtItemsStepsFixture {
protected:
    void SetUp() override
    {
        ExtItemsStepsFixture::SetUp();
        // A fixed font name and size keep measured text widths and the golden pictures from
        // depending on the manager's default font.
        manager_->Font()->SetName("DejaVu Sans");
        manager_->Font()->SetSize(8);
    }
    // Four 16 x 16 pictures: a red, a green, a blue and a yellow disc.
    vcl::TImageList* Discs()
    {
        auto* list = vcl::Create<vcl::TImageList>(form_);
        list->SetWidth(16);
        list->SetHeight(16);
        for (const vcl::TColor c : { vcl::clRed, vcl::clGreen, vcl::clBlue, vcl::clYellow }) {
            auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
            bitmap->SetSize(16, 16);
            // The fuchsia background is passed to AddMasked as the mask colour, so the corners
            // around each disc draw transparent.
            bitmap->Canvas()->Brush()->SetColor(vcl::clFuchsia);
            bitmap->Canvas()->FillRect({ 0, 0, 16, 16 });
            bitmap->Canvas()->Pen()->SetColor(vcl::clBlack);
            bitmap->Canvas()->Brush()->SetColor(c);
            bitmap->Canvas()->Ellipse(2, 2, 14, 14);
            // Pictures are added in the colour list's order, so the tests rely on 0 red, 1 green,
            // 2 blue and 3 yellow.
            list->AddMasked(bitmap.get(), vcl::clFuchsia);
        }
        return list;
    }
    TdxBarImageCombo* Combo(std::vector<std::pair<std::string, int>> entries)
    {
        auto* combo = vcl::Create<TdxBarImageCombo>(form_);
        for (const auto& [text, image] : entries) {
            const int i = combo->Items()->Add(text);
            // A -1 skips SetImageIndexes entirely, so such an entry keeps whatever an entry that
            // was never given an index reads.
            if (image != -1)
                combo->SetImageIndexes(i, image);
        }
        return combo;
    }
    // A step that runs inside the next modal loop (a thread timer comes after queued input).
    static void Soon(std::function<void()> step)
    {
        // Only one step is pending at a time: a second Soon before the timer fires replaces the
        // first.
        Later() = std::move(step);
        // With no window, the system picks the timer id, so the callback kills the id it is
        // handed. A zero delay makes it fire at the first message loop that fetches timer
        // messages, here the dialog's modal loop.
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            // std::exchange empties the slot before the call, so the step runs once and may itself
            // queue another with Soon.
            if (auto f = std::exchange(Later(), nullptr))
                f();
        });
    }
    static std::function<void()>& Later()
    {
        // A function-local static, because the captureless timer callback cannot reach an
        // instance.
        static std::function<void()> later;
        return later;
    }
};

TEST_F(ImageComboTest, ImageIndexesRoundTripThroughTheStream)
{
    // Entry 0 gets picture 2, entry 1 none, entry 2 picture 0 and entry 3 INT_MAX. The fifth entry
    // below is added through Items alone.
    TdxBarImageCombo* combo = Combo({ { "Unit 1", 2 }, { "Unit 2", -1 }, { "Unit 3", 0 }, { "Top", INT_MAX } });
    combo->SetName("Units");
    combo->Items()->Add("added later");
    EXPECT_EQ(combo->GetImageIndexes(4), -1) << "an entry added without an index";
    EXPECT_EQ(combo->GetImageIndexes(3), INT_MAX) << "the + 1 does not overflow";
    // Index 9 is past the five entries.
    EXPECT_EQ(combo->GetImageIndexes(9), -1) << "outside the entries";
    const std::string text = vcl::WriteComponentResText(form_);
    ASSERT_NE(text.find("ImageIndexes = (\n"), std::string::npos) << text;
    // The combo's own object, on a form of its own.
    const size_t from = text.find("  object Units: TdxBarImageCombo");
    ASSERT_NE(from, std::string::npos) << text;
    // The needle "\n  end\n" is 7 characters long, so to + 7 cuts the text just after the newline
    // that closes the combo's own object.
    const size_t to = text.find("\n  end\n", from);
    ASSERT_NE(to, std::string::npos) << text;
    vcl::TForm* holder = nullptr;
    vcl::Application()->CreateForm(holder);
    // The cut-out object is wrapped in a form header and footer so it is read into the new holder
    // form on its own.
    vcl::ReadComponentResText(holder, "object Holder: TForm\n" + text.substr(from, to + 7 - from) + "end\n");
    auto* back = dynamic_cast<TdxBarImageCombo*>(holder->FindComponent("Units"));
    ASSERT_TRUE(back);
    std::vector<int> indexes;
    for (int i = 0; i < back->Items()->Count(); ++i)
        indexes.push_back(back->GetImageIndexes(i));
    // The fifth entry still reads -1 after the round trip, as it did before writing.
    EXPECT_EQ(indexes, (std::vector<int> { 2, -1, 0, INT_MAX, -1 }));
}

TEST_F(ImageComboTest, StreamsWithMoreOrFewerValuesThanEntries)
{
    struct Case {
        const char* what;
        const char* values;
        std::vector<int> indexes;
    };
    // Both streams hold two entries, 'a' and 'b'. Four values keep only the first two, one value
    // leaves the second entry at -1, and an empty list leaves both at -1.
    const Case cases[] = {
        { "more values", "1\n 2\n 3\n 4", { 1, 2 } },
        { "fewer values", "3", { 3, -1 } },
        { "none", "", { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcl::TForm* holder = nullptr;
        vcl::Application()->CreateForm(holder);
        const std::string text = std::string("object Holder: TForm\n  object Pick: TdxBarImageCombo\n")
            + "    Items.Strings = (\n      'a'\n      'b')\n    ImageIndexes = (\n      " + c.values
            + ")\n    ShowText = False\n  end\nend\n";
        vcl::ReadComponentResText(holder, text);
        auto* combo = dynamic_cast<TdxBarImageCombo*>(holder->FindComponent("Pick"));
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->GetImageIndexes(0), c.indexes[0]);
        EXPECT_EQ(combo->GetImageIndexes(1), c.indexes[1]);
        EXPECT_FALSE(combo->ShowText()) << "the stream stayed in step after the list";
        vcl::Free(holder);
    }
}

TEST_F(ImageComboTest, RemovingTheImageListClearsImages)
{
    TdxBarImageCombo* combo = Combo({ { "Unit 1", 1 } });
    vcl::TImageList* list = Discs();
    combo->SetImages(list);
    OnBar(combo);
    TRowBar* bar = ShowBar();
    // This is the height with 16-pixel pictures, at least 22.
    const int tall = links_->Items(0)->Control()->Height(ptHorz);
    EXPECT_GE(tall, 22);
    vcl::Free(list);
    EXPECT_EQ(combo->Images(), nullptr);
    // The layout is redone so the height is measured again now that the combo has no pictures.
    bar->Layout();
    bar->Update(); // the base drawing, on no freed list
    EXPECT_LE(links_->Items(0)->Control()->Height(ptHorz), tall);
}

TEST_F(ImageComboTest, ListWithAndWithoutText)
{
    vcl::TImageList* discs = Discs();
    struct Case {
        bool showText;
        const char* golden;
    };
    // Both cases share the one disc list, but each gets a new combo.
    for (const Case c : { Case { true, "barsextra/image-combo-list-text" }, Case { false, "barsextra/image-combo-list-images" } }) {
        SCOPED_TRACE(c.golden);
        TdxBarImageCombo* combo = Combo({ { "Red", 0 }, { "Green", 1 }, { "None", -1 }, { "Blue", 2 } });
        combo->SetCaption("&Marker");
        combo->SetImages(discs);
        combo->SetShowText(c.showText);
        combo->SetItemIndex(1);
        // The menu is cleared so the combo is its only row.
        menu_->ItemLinks()->Clear();
        InMenu(combo);
        Steps({
            [] {},
            [&] { Click(Entry(0)); },
            [&] {
                // F4 opens the drop-down only when the click has not already done so.
                if (!combo->GetDropDownWindow())
                    Key(win::VK_F4);
            },
            [&] {
                ASSERT_TRUE(combo->GetDropDownWindow());
                win::UpdateWindow(combo->GetDropDownWindow());
                EXPECT_GOLDEN(*MenuPicture(combo->GetDropDownWindow()), c.golden);
                // Rows and widths make room for the images, the text only when it shows.
                int height = 0, width = 0, textWidth = 0;
                combo->MeasureItem(1, height);
                EXPECT_GE(height, 18);
                combo->MeasureItemWidth(1, width);
                textWidth = combo->GetCanvas()->TextWidth("Green") + 2;
                // The expected width is the picture's 16 plus 2, plus the text only when shown.
                // For example, if "Green" is 30 pixels wide, textWidth is 32, and the width is 50
                // with text and 18 without.
                EXPECT_EQ(width, c.showText ? textWidth + 18 : 18);
            },
        });
    }
}

TEST_F(ImageComboTest, DialogShowsAtMostDropDownCountRows)
{
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({ "Unit " + std::to_string(i + 1), i % 4 });
    TdxBarImageCombo* combo = Combo(entries);
    combo->SetImages(Discs());
    // Five of twelve rows show, so the dialog's list has to scroll.
    combo->SetDropDownCount(5);
    combo->SetItemIndex(2);
    int clientHeight = 0, rowHeight = 0;
    Soon([&] {
        vcl::TListBox* list = combo->DialogListBox();
        ASSERT_TRUE(list);
        EXPECT_EQ(combo->DialogForm()->Caption(), "Select item");
        EXPECT_EQ(list->ItemIndex(), 2);
        clientHeight = list->ClientHeight();
        const win::RECT row = list->ItemRect(0);
        rowHeight = row.bottom - row.top;
        win::UpdateWindow(combo->DialogForm()->Handle());
        EXPECT_GOLDEN(*Picture(combo->DialogForm()->Handle(), 0), "barsextra/image-combo-dialog");
        // Row 7 is picked and the dialog closed with mrOk, so the combo should take "Unit 8".
        list->SetItemIndex(7);
        combo->DialogForm()->SetModalResult(vcl::mrOk);
    });
    combo->DoClick();
    // The list's client area is exactly five rows tall. For example, 18-pixel rows give 90.
    EXPECT_EQ(clientHeight, 5 * rowHeight);
    EXPECT_EQ(combo->ItemIndex(), 7);
    EXPECT_EQ(combo->Text(), "Unit 8");
    EXPECT_FALSE(combo->DialogForm());
}

TEST_F(ImageComboTest, RaisingDrawHandlerLeavesNoBorrowedCanvas)
{
    TdxBarImageCombo* combo = Combo({ { "a", 0 }, { "b", 1 } });
    combo->SetImages(Discs());
    vcl::TCanvas* own = combo->GetCanvas();
    bool raised = false;
    Soon([&] {
        vcl::TListBox* list = combo->DialogListBox();
        ASSERT_TRUE(list);
        // A handler that throws on every call.
        combo->OnDrawItem = [](TdxBarCustomCombo*, int, const win::RECT&, vcl::TOwnerDrawState) {
            throw rtl::Exception("drawing failed");
        };
        try {
            // The list's draw handler is called directly, as its own painting would call it, with
            // a 10 by 10 rectangle.
            list->OnDrawItem(list, 0, win::RECT { 0, 0, 10, 10 }, {});
        } catch (const rtl::Exception&) {
            raised = true;
        }
        EXPECT_EQ(combo->GetCanvas(), own) << "the list's canvas is given back";
        // The handler is cleared before closing so no repaint during the close throws.
        combo->OnDrawItem = nullptr;
        combo->DialogForm()->SetModalResult(vcl::mrCancel);
    });
    combo->DoClick();
    EXPECT_TRUE(raised);
    EXPECT_EQ(combo->GetCanvas(), own);
}

} // namespace
} // namespace barsextra::testing
