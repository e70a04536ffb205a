// The main window's left column and bottom strip with two units read: the group list keeps its
// buttons beside its scroll bar, and the unit's page keeps its units selector when "Show Nodes"
// brings the nodes' settings in.

#include "tests/app/AppFixture.h"

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/win/Window.h"
#include "skin/SUIButton.h"

#include <set>
#include <string>
#include <vector>

namespace apptest {
namespace {

class MainLayoutTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnit(0, "AV400.map");
        AddUnit(1, "AV400Plus.map");
        CreateMain();
        main->Show();
        PressConnect(2);
        ASSERT_TRUE(ReadEnds());
        // The first group's page shows 100 ms after the read.
        Advance(100);
    }
    std::vector<skin::TsuiImageButton*> Selectors() const
    {
        std::vector<skin::TsuiImageButton*> buttons;
        for (int i = 0; i < main->sbSettingsGroups->ControlCount(); ++i) {
            auto* button = dynamic_cast<skin::TsuiImageButton*>(main->sbSettingsGroups->Controls(i));
            if (button && button->Visible())
                buttons.push_back(button);
        }
        return buttons;
    }
    // Captions of what the bottom strip shows: the settings' names and the buttons.
    std::set<std::string> StripCaptions() const
    {
        std::set<std::string> captions;
        for (int i = 0; i < main->sbGlobalArea->ControlCount(); ++i) {
            vcl::TControl* control = main->sbGlobalArea->Controls(i);
            if (control->Visible()
                && (dynamic_cast<vcl::TLabel*>(control) || dynamic_cast<skin::TsuiButton*>(control)))
                captions.insert(control->Caption());
        }
        return captions;
    }
    vcl::TCustomComboBox* ComboRightOf(const std::string& caption) const
    {
        vcl::TControl* label = nullptr;
        for (int i = 0; i < main->sbGlobalArea->ControlCount(); ++i) {
            vcl::TControl* control = main->sbGlobalArea->Controls(i);
            if (control->Visible() && dynamic_cast<vcl::TLabel*>(control) && control->Caption() == caption)
                label = control;
        }
        if (!label)
            return nullptr;
        for (int i = 0; i < main->sbGlobalArea->ControlCount(); ++i) {
            auto* combo = dynamic_cast<vcl::TCustomComboBox*>(main->sbGlobalArea->Controls(i));
            if (combo && combo->Visible() && combo->Top() <= label->Top() + label->Height()
                && combo->Top() + combo->Height() >= label->Top() && combo->Left() > label->Left())
                return combo;
        }
        return nullptr;
    }
    skin::TsuiButton* StripButton(const std::string& caption) const
    {
        for (int i = 0; i < main->sbGlobalArea->ControlCount(); ++i) {
            auto* button = dynamic_cast<skin::TsuiButton*>(main->sbGlobalArea->Controls(i));
            if (button && button->Visible() && button->Caption() == caption)
                return button;
        }
        return nullptr;
    }
};

// Two units give more selectors than the list shows, so it has its scroll bar: a button partly
// under the bar would be cut off, and the list would scroll sideways when it takes the focus.
TEST_F(MainLayoutTest, TheGroupButtonsLieBesideTheListsScrollBarAndAClickDoesNotMoveThem)
{
    const std::vector<skin::TsuiImageButton*> buttons = Selectors();
    ASSERT_EQ(buttons.size(), 10u);
    ASSERT_TRUE(main->sbSettingsGroups->VertScrollBar()->IsScrollBarVisible());
    const int clientWidth = main->sbSettingsGroups->ClientWidth();
    for (skin::TsuiImageButton* button : buttons) {
        EXPECT_GE(button->Left(), 0) << button->Caption();
        EXPECT_LE(button->Left() + button->Width(), clientWidth) << button->Caption();
    }
    skin::TsuiImageButton* first = buttons.front();
    const int left = first->Left();
    Click(first);
    EXPECT_EQ(main->sbSettingsGroups->HorzScrollBar()->Position(), 0);
    EXPECT_EQ(first->Left(), left);
    EXPECT_FALSE(main->sbSettingsGroups->HorzScrollBar()->IsScrollBarVisible());
}

// The unit's page: its rows show airflows in the chosen units. "Show Nodes" adds the nodes'
// settings to the strip; the rows stay, and so does the selector of their units, working.
TEST_F(MainLayoutTest, ShowNodesKeepsTheDisplayUnitsSelectorOfTheRowsThatStay)
{
    ASSERT_TRUE(StripCaptions().count("Display Units")) << "the unit's page is not the one shown";
    skin::TsuiButton* showNodes = StripButton("Show Nodes");
    ASSERT_TRUE(showNodes);
    Click(showNodes);
    Advance(100);
    const std::set<std::string> shown = StripCaptions();
    EXPECT_TRUE(shown.count("Node Timeout")) << "the nodes' settings did not come";
    EXPECT_TRUE(shown.count("Display Units"));
    vcl::TCustomComboBox* units = ComboRightOf("Display Units");
    ASSERT_TRUE(units);
    EXPECT_TRUE(units->Enabled());
    EXPECT_EQ(units->Text(), "m/sec");
    // The re-read every 30 seconds lays the page out again: the selector is still there.
    Advance(31000);
    EXPECT_TRUE(StripCaptions().count("Display Units"));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace apptest
