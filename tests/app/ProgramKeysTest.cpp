// The real program on a private X server, driven from the keyboard as a user does.

#include "tests/app/ProgramOnX.h"

#include "platform/gdi/Surface.h"

#include <cstring>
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
    bool Looks(const win::RECT& area, const gdi::Surface& as)
    {
        const auto now = server_->Screenshot(area);
        return std::memcmp(now->Bits(), as.Bits(), as.StrideBytes() * size_t(as.Height())) == 0;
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
    // The mouse opens the menu on a press, once.
    server_->Click({ (file.left + file.right) / 2, (file.top + file.bottom) / 2 });
    Settles();
    SaveScreenshot("mouse-menu");
    EXPECT_GT(PopupsShown(), 0) << "a click on the button opens its menu";
    server_->PressKey("Escape");
    server_->MoveTo(away);
    Settles();
    EXPECT_EQ(PopupsShown(), 0) << "Esc closes the menu and no other opens";

    // A click on Connect focuses it (its dialog is cancelled with Esc).
    server_->Click({ (connect.left + connect.right) / 2, (connect.top + connect.bottom) / 2 });
    EXPECT_TRUE(WaitShown("Connect"));
    server_->PressKey("Escape");
    EXPECT_TRUE(WaitShown("Connect", false));
    server_->MoveTo(away);
    Settles();
    SaveScreenshot("connect-focused");
    const auto fileUnfocused = server_->Screenshot(file);
    const auto connectFocused = server_->Screenshot(connect);
    server_->PressKey("Tab");
    Settles();
    SaveScreenshot("file-focused");
    EXPECT_FALSE(Looks(file, *fileUnfocused)) << "the Settings File button shows no focus mark";
    EXPECT_FALSE(Looks(connect, *connectFocused)) << "the Connect button showed no focus mark";

    for (const char* key : { "space", "Return" }) {
        SCOPED_TRACE(key);
        server_->PressKey(key);
        Settles();
        SaveScreenshot(std::string("key-menu-") + key);
        EXPECT_GT(PopupsShown(), 0) << "the key does not open the menu";
        server_->PressKey("Escape");
        Settles();
        EXPECT_EQ(PopupsShown(), 0);
    }
    // The about box opens over the focused button; the release of the Enter that closes it is
    // no key of the button's.
    server_->Click(MainPoint(kLogo.x, kLogo.y));
    ASSERT_TRUE(WaitShown("About"));
    Settles();
    server_->PressKey("Return");
    EXPECT_TRUE(WaitShown("About", false)) << "Enter did not close the about box";
    server_->MoveTo(away);
    Settles();
    EXPECT_EQ(PopupsShown(), 0) << "the Enter that closed the about box opened the menu";
    EXPECT_FALSE(Looks(file, *fileUnfocused)) << "the focus did not come back to the Settings File button";
}

// Alt+O closes the about box on the key-down; a user lets go of O and Alt only after it has
// gone. The next dialog gets its keys as they are: Esc cancels it.
TEST_F(ProgramKeysTest, AnAltMnemonicThatClosesADialogLeavesNoAltHeldForTheNext)
{
    if (!Start({ 1024, 768 }, {}))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    server_->Click(MainPoint(kLogo.x, kLogo.y));
    ASSERT_TRUE(WaitShown("About"));
    Settles();
    server_->KeyDown("Alt_L");
    server_->KeyDown("o");
    EXPECT_TRUE(WaitShown("About", false)) << "Alt+O did not close the about box";
    Settles();
    server_->KeyUp("o");
    server_->KeyUp("Alt_L");
    Settles();
    server_->Click(MainPoint(kConnectButton.left + 100, kConnectButton.top + 19));
    ASSERT_TRUE(WaitShown("Connect"));
    Settles();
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
    Settles();
    // The dialog starts on the unit count: the up arrow counts to three.
    server_->PressKey("Up");
    server_->PressKey("Up");
    Settles();
    SaveScreenshot("three-units");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        server_->PressKey("Return");
        ASSERT_TRUE(WaitShown(failureTitle)) << "Enter did not start a connect that fails";
        Settles();
        SaveScreenshot("failure-" + std::to_string(attempt));
        server_->PressKey("Return");
        ASSERT_TRUE(WaitShown(failureTitle, false)) << "Enter did not close the failure's message";
        Settles();
        EXPECT_TRUE(Shown("Connect").has_value());
    }
    server_->PressKey("Escape");
    EXPECT_TRUE(WaitShown("Connect", false)) << "Esc did not cancel the connect dialog";
}

} // namespace
} // namespace apptest
