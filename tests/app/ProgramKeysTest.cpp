// The real program on a private X server, driven from the keyboard as a user does. Each step
// waits for what it looks for (a window, a menu, a focus mark), never for a still screen.

#include "tests/app/ProgramOnX.h"

#include "platform/gdi/Surface.h"

#include <string>

namespace apptest {
namespace {

class ProgramKeysTest : public ProgramOnX {
protected:
    // The pop-up windows shown now (menus, lists): override-redirect windows.
    int PopupsShown()
    {
        int n = 0;
        for (auto& w : server_->ShownWindows())
            n += w.overrideRedirect ? 1 : 0;
        return n;
    }
    // Whether the button in the area shows the focus: its dotted rectangle, whose top and bottom
    // lines alternate pixel by pixel over most of the button's width.
    bool ShowsFocus(const win::RECT& area)
    {
        const auto s = server_->Screenshot(area);
        for (int y = 0; y < s->Height(); ++y) {
            int run = 0;
            for (int x = 0; x + 2 < s->Width(); ++x) {
                const bool alternates = s->At(x, y) != s->At(x + 1, y) && s->At(x, y) == s->At(x + 2, y);
                run = alternates ? run + 1 : 0;
                if (run >= s->Width() / 2)
                    return true;
            }
        }
        return false;
    }
    static win::POINT Centre(const win::RECT& r)
    {
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
};

// The two buttons at the top left of the main window, in its client coordinates.
const win::RECT kFileButton { 12, 71 + 4, 212, 71 + 30 };
const win::RECT kConnectButton { 12, 71 + 38, 212, 71 + 76 };
// The logo in the title banner, which opens the about box.
const win::POINT kLogo { 885, 35 };

TEST_F(ProgramKeysTest, TheSettingsFileButtonOpensItsMenuFromTheKeyboardAndShowsTheFocus)
{
    if (!Start({ 1024, 768 }, {}))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const win::RECT file = MainRect(kFileButton.left, kFileButton.top, kFileButton.right, kFileButton.bottom);
    const win::RECT connect
        = MainRect(kConnectButton.left, kConnectButton.top, kConnectButton.right, kConnectButton.bottom);
    const win::POINT away = MainPoint(600, 300);
    // The mouse opens the menu on a press.
    server_->Click(Centre(file));
    EXPECT_TRUE(WaitFor([&] { return PopupsShown() > 0; })) << "a click on the button opens its menu";
    SaveScreenshot("mouse-menu");
    server_->PressKey("Escape");
    server_->MoveTo(away);
    EXPECT_TRUE(WaitFor([&] { return PopupsShown() == 0; })) << "Esc closes the menu";

    // A click on Connect focuses it (its dialog is cancelled with Esc); a menu left open would
    // have taken the click.
    server_->Click(Centre(connect));
    EXPECT_TRUE(WaitShown("Connect"));
    server_->PressKey("Escape");
    EXPECT_TRUE(WaitShown("Connect", false));
    server_->MoveTo(away);
    EXPECT_TRUE(WaitFor([&] { return ShowsFocus(connect) && !ShowsFocus(file); }))
        << "the Connect button does not show the focus";
    SaveScreenshot("connect-focused");
    server_->PressKey("Tab");
    EXPECT_TRUE(WaitFor([&] { return ShowsFocus(file) && !ShowsFocus(connect); }))
        << "Tab did not take the focus mark from the Connect button to the Settings File button";
    SaveScreenshot("file-focused");

    for (const char* key : { "space", "Return" }) {
        SCOPED_TRACE(key);
        server_->PressKey(key);
        EXPECT_TRUE(WaitFor([&] { return PopupsShown() > 0; })) << "the key does not open the menu";
        SaveScreenshot(std::string("key-menu-") + key);
        server_->PressKey("Escape");
        EXPECT_TRUE(WaitFor([&] { return PopupsShown() == 0; }));
    }
    // The about box opens over the focused button; the release of the Enter that closes it is
    // no key of the button's.
    server_->Click(MainPoint(kLogo.x, kLogo.y));
    ASSERT_TRUE(WaitShown("About"));
    server_->PressKey("Return");
    EXPECT_TRUE(WaitShown("About", false)) << "Enter did not close the about box";
    server_->MoveTo(away);
    EXPECT_TRUE(WaitFor([&] { return ShowsFocus(file); }))
        << "the focus did not come back to the Settings File button";
    // Shift+Tab comes after the Enter's release: the focus goes back to Connect once the release
    // has been handled, and only if no menu took the keys.
    server_->KeyDown("Shift_L");
    server_->PressKey("Tab");
    server_->KeyUp("Shift_L");
    EXPECT_TRUE(WaitFor([&] { return ShowsFocus(connect) && !ShowsFocus(file); }))
        << "Shift+Tab did not take the focus back to the Connect button";
    EXPECT_EQ(PopupsShown(), 0) << "the Enter that closed the about box opened the menu";
}

// Alt+O closes the about box on the key-down; a user lets go of O and Alt only after it has
// gone. The next dialog gets its keys as they are: Esc cancels it.
TEST_F(ProgramKeysTest, AnAltMnemonicThatClosesADialogLeavesNoAltHeldForTheNext)
{
    if (!Start({ 1024, 768 }, {}))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    server_->Click(MainPoint(kLogo.x, kLogo.y));
    ASSERT_TRUE(WaitShown("About"));
    server_->KeyDown("Alt_L");
    server_->KeyDown("o");
    EXPECT_TRUE(WaitShown("About", false)) << "Alt+O did not close the about box";
    server_->KeyUp("o");
    server_->KeyUp("Alt_L");
    server_->Click(MainPoint(kConnectButton.left + 100, kConnectButton.top + 19));
    ASSERT_TRUE(WaitShown("Connect"));
    server_->PressKey("Escape");
    EXPECT_TRUE(WaitShown("Connect", false)) << "Esc did not cancel the connect dialog";
}

// Three units asked with nothing on COM1: the failure's message closes and the dialog has the
// keys again, Enter tries once more and Esc cancels it.
TEST_F(ProgramKeysTest, AfterAFailedConnectTheDialogHasTheKeysAgain)
{
    if (!Start({ 1024, 768 }, { "AV400.map", "", "ZC80.map" }))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const std::string failureTitle = "Brenmarrow Tavrinox";
    server_->Click(MainPoint(kConnectButton.left + 100, kConnectButton.top + 19));
    ASSERT_TRUE(WaitShown("Connect"));
    // The dialog starts on the unit count: the up arrow counts to three.
    server_->PressKey("Up");
    server_->PressKey("Up");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        server_->PressKey("Return");
        ASSERT_TRUE(WaitShown(failureTitle)) << "Enter did not start a connect that fails";
        SaveScreenshot("failure-" + std::to_string(attempt));
        server_->PressKey("Return");
        ASSERT_TRUE(WaitShown(failureTitle, false)) << "Enter did not close the failure's message";
        EXPECT_TRUE(Shown("Connect").has_value());
    }
    server_->PressKey("Escape");
    EXPECT_TRUE(WaitShown("Connect", false)) << "Esc did not cancel the connect dialog";
}

} // namespace
} // namespace apptest
