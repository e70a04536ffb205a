// Help: F1 on whatever has the keyboard reaches the form as a help request, the form finds the
// topic and hands it to the application, whose OnHelp or help viewer shows it.

#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/TreeView.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Shell.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;

struct HelpCall {
    unsigned command;
    intptr_t data;
};

class HelpTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        Application()->OnHelp = [this](unsigned command, intptr_t data, bool& callHelp) {
            calls.push_back({ command, data });
            callHelp = false;
            return true;
        };
    }
    void PressF1()
    {
        display->PressKey(win::VK_F1);
        Pump();
    }

    std::vector<HelpCall> calls;
};

struct FocusCase {
    const char* what;
    std::function<TWinControl*(TComponent*)> make;
};

// F1 reaches the form from each kind of control, whatever the control does with keys itself; the
// topic is the control's own, or its panel's when it has none.
TEST_F(HelpTest, F1OnAnyFocusedControlAsksForItsTopic)
{
    const std::vector<FocusCase> cases {
        { "edit", [](TComponent* o) { return Create<TEdit>(o); } },
        { "memo", [](TComponent* o) { return Create<TMemo>(o); } },
        { "button", [](TComponent* o) { return Create<TButton>(o); } },
        { "check box", [](TComponent* o) { return Create<TCheckBox>(o); } },
        { "list box",
            [](TComponent* o) {
                auto* l = Create<TListBox>(o);
                return l;
            } },
        { "drop-down combo (its edit has the keyboard)", [](TComponent* o) { return Create<TComboBox>(o); } },
        { "drop-down list",
            [](TComponent* o) {
                auto* c = Create<TComboBox>(o);
                c->SetStyle(csDropDownList);
                return c;
            } },
        { "tree view", [](TComponent* o) { return Create<TTreeView>(o); } },
        { "scroll bar", [](TComponent* o) { return Create<TScrollBar>(o); } },
    };
    auto* panel = Create<TPanel>(form);
    panel->SetBounds(0, 0, 400, 300);
    panel->SetParent(form);
    panel->SetHelpContext(500);
    ShowForm();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        TWinControl* control = cases[i].make(form);
        control->SetBounds(10, 10, 150, 100);
        control->SetParent(panel);
        control->SetTabStop(true);
        control->SetFocus();
        Pump();
        ASSERT_TRUE(control->Focused() || win::IsChild(control->Handle(), win::GetFocus()));

        control->SetHelpContext(static_cast<int>(100 + i));
        calls.clear();
        PressF1();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].command, win::HELP_CONTEXT);
        EXPECT_EQ(calls[0].data, static_cast<intptr_t>(100 + i));

        control->SetHelpContext(0);
        calls.clear();
        PressF1();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].data, 500);
        Free(control);
    }
}

// With the help button in its caption the form asks for a pop-up beside the control; without any
// topic up the control's parents nothing is asked at all.
TEST_F(HelpTest, AFormWithTheHelpButtonAsksForAPopupAtTheControl)
{
    form->SetBorderIcons({ biSystemMenu, biHelp });
    auto* edit = Create<TEdit>(form);
    edit->SetBounds(30, 40, 100, 21);
    edit->SetParent(form);
    ShowForm();
    edit->SetFocus();
    PressF1();
    EXPECT_TRUE(calls.empty());

    edit->SetHelpContext(77);
    PressF1();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, win::HELP_SETPOPUP_POS);
    const win::POINT corner = edit->ClientToScreen({ 0, 0 });
    EXPECT_EQ(win::GET_X_LPARAM(calls[0].data), corner.x);
    EXPECT_EQ(win::GET_Y_LPARAM(calls[0].data), corner.y);
    EXPECT_EQ(calls[1].command, win::HELP_CONTEXTPOPUP);
    EXPECT_EQ(calls[1].data, 77);
}

// A request about a menu entry takes the entry's topic, or its parent entry's.
TEST_F(HelpTest, AMenuEntryTakesItsOwnTopicOrItsParentsTopic)
{
    auto* menu = Create<TMainMenu>(form);
    auto* file = Create<TMenuItem>(menu);
    file->SetCaption("&File");
    file->SetHelpContext(10);
    menu->Items()->Add(file);
    auto* open = Create<TMenuItem>(menu);
    open->SetCaption("&Open");
    file->Add(open);
    auto* save = Create<TMenuItem>(menu);
    save->SetCaption("&Save");
    save->SetHelpContext(12);
    file->Add(save);
    form->SetMenu(menu);
    ShowForm();
    for (const auto& [item, topic] : { std::pair { open, 10 }, std::pair { save, 12 } }) {
        win::HELPINFO info;
        info.iContextType = win::HELPINFO_MENUITEM;
        info.iCtrlId = static_cast<int>(item->Command());
        calls.clear();
        win::SendMessage(form->Handle(), win::WM_HELP, 0, reinterpret_cast<win::LPARAM>(&info));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].data, topic);
    }
    // F1 in the open menu asks about the entry chosen there; the menu closes.
    calls.clear();
    display->KeyDown(win::VK_MENU);
    display->PressKey('F');
    display->KeyUp(win::VK_MENU);
    display->PressKey(win::VK_DOWN);
    display->PressKey(win::VK_F1);
    Pump();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data, 12);
}

// The help viewer: the desktop's opener gets the help file, or the user learns why there is no help.
class HelpViewerTest : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        Application()->OnHelp = nullptr;
        Application()->SetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            messages.push_back(text);
            return IDOK;
        });
        win::SetShellSpawner([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        });
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        std::filesystem::create_directory(dir / "bin");
        setenv("PATH", (dir / "bin").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        win::SetShellSpawner(nullptr);
        HelpTest::TearDown();
    }
    void InstallOpener()
    {
        std::ofstream(dir / "bin/xdg-open") << "#!/bin/sh\n";
        std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    }

    TempDir dir;
    std::string savedPath;
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> started;
};

TEST_F(HelpViewerTest, TheOpenerShowsTheHelpFileOrAMessageSaysWhyNot)
{
    TApplication* app = Application();
    const std::string helpFile = dir / "Program.hlp";
    std::ofstream(helpFile) << "help";

    EXPECT_FALSE(app->HelpContext(5));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This program has no help file.");

    app->SetHelpFile(dir / "Missing.hlp");
    EXPECT_FALSE(app->HelpContext(5));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "The help file \"" + (dir / "Missing.hlp") + "\" was not found.");

    app->SetHelpFile(helpFile);
    EXPECT_FALSE(app->HelpContext(5));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find("xdg-open was not found"), std::string::npos) << messages[2];
    EXPECT_TRUE(started.empty());

    InstallOpener();
    EXPECT_TRUE(app->HelpContext(5));
    EXPECT_TRUE(app->HelpCommand(win::HELP_CONTEXTPOPUP, 5));
    EXPECT_EQ(messages.size(), 3u);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::vector<std::string> { "xdg-open", helpFile }));

    // Placing a pop-up and quitting open nothing.
    app->HelpCommand(win::HELP_SETPOPUP_POS, win::PointToLParam(5, 5));
    app->HelpCommand(win::HELP_QUIT, 0);
    EXPECT_EQ(started.size(), 2u);

    // A handler that deals with the help keeps the viewer out of it; one that lets it through
    // hears the command first.
    std::vector<unsigned> heard;
    app->OnHelp = [&](unsigned command, intptr_t, bool& callHelp) {
        heard.push_back(command);
        callHelp = heard.size() > 1;
        return false;
    };
    EXPECT_FALSE(app->HelpContext(7));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_TRUE(app->HelpContext(7));
    EXPECT_EQ(started.size(), 3u);
    EXPECT_EQ(heard, (std::vector<unsigned> { win::HELP_CONTEXT, win::HELP_CONTEXT }));
}

// F1 without a handler ends in the opener.
TEST_F(HelpViewerTest, F1WithoutAHandlerOpensTheHelpFile)
{
    const std::string helpFile = dir / "Program.hlp";
    std::ofstream(helpFile) << "help";
    Application()->SetHelpFile(helpFile);
    InstallOpener();
    auto* edit = Create<TEdit>(form);
    edit->SetParent(form);
    edit->SetHelpContext(3);
    ShowForm();
    edit->SetFocus();
    PressF1();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].back(), helpFile);
    EXPECT_TRUE(messages.empty());
}

} // namespace
