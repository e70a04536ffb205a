// The name dialog: its captions for toolbars and categories, OK only with text, and a toolbar
// name that another toolbar has refused while the bar's own name is accepted.
// The dialogs read their form resources from the clone (TAV_SOURCE_DIR).

#include "tests/barsextra/CustomizingFixture.h"

#include "barsextra/dxBarNameEd.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/win/Sound.h"

namespace {

using namespace barsextra;
using namespace barsextra::testing;
using namespace bars;

using NameDialogTest = CustomizingFixture;

TEST_F(NameDialogTest, CaptionsAndLabelFollowKindAndMode)
{
    struct Case {
        int kind, mode;
        const char* caption;
        const char* label;
    };
    for (const Case c : { Case { 0, 0, "Add Toolbar", "&Toolbar name:" }, Case { 0, 1, "Rename Toolbar", "&Toolbar name:" },
             Case { 1, 0, "Add Category", "&Category name:" }, Case { 1, 1, "Insert Category", "&Category name:" },
             Case { 1, 2, "Rename Category", "&Category name:" } }) {
        SCOPED_TRACE(c.caption);
        std::string caption, label;
        WhileModal([&] {
            auto* editor = ShownForm<TdxBarNameEd>();
            if (!editor)
                return true;
            caption = editor->Caption();
            label = editor->LName->Caption();
            EXPECT_EQ(editor->ClientWidth(), 266);
            EXPECT_EQ(editor->ClientHeight(), 87);
            display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
            return false;
        });
        std::string name = "Name";
        EXPECT_TRUE(dxBarEditName(name, c.kind, c.mode, manager_, nullptr));
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(label, c.label);
    }
}

TEST_F(NameDialogTest, AToolbarNameTakenByAnotherBarIsRefusedAndItsOwnAccepted)
{
    NewBar("Standard");
    TdxBar* formatting = NewBar("Formatting");
    int step = 0;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarNameEd>();
        if (!editor)
            return true;
        switch (step++) {
        case 0:
            editor->EName->SetText("Standard");
            display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
            return true;
        case 1:
            // Still open after the refusal: the bar's own name closes it.
            editor->EName->SetText("Formatting");
            display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
            return false;
        default:
            return false;
        }
    });
    std::string name = "Formatting";
    EXPECT_TRUE(dxBarEditName(name, 0, 1, manager_, formatting));
    EXPECT_EQ(name, "Formatting");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "A toolbar named 'Standard' already exists. Type another name.");
    EXPECT_EQ(messages_[0].flags, win::MB_ICONHAND);
}

} // namespace
