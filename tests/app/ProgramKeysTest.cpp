// The real program on a private X server, driven from the keyboard as a user does. Each step
// waits for what it looks for (a window, a menu, a focus mark), never for a still screen.

#include "tests/app/ProgramOnX.h"

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {
namespace {

// The two buttons at the top left of the main window, in its client coordinates.
const win::RECT kFileButton { 12, 71 + 4, 212, 71 + 30 };
const win::RECT kConnectButton { 12, 71 + 38, 212, 71 + 76 };
// The Exit button at the bottom right, which lights up under the pointer.
const win::RECT kExitButton { 866, 654, 972, 680 };
// The logo in the title banner, which opens the about box.
const win::POINT kLogo { 885, 35 };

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
    // The program's windows on show other than the main window and the pop-ups: its dialogs and
    // message boxes, by title.
    std::vector<std::string> DialogsShown()
    {
        std::vector<std::string> titles;
        for (auto& w : server_->ShownWindows())
            if (!w.overrideRedirect && w.title != "Tavrinox Live Status")
                titles.push_back(w.title);
        return titles;
    }
    // The main window's places the tests use, on the screen.
    win::RECT FileButton()
    {
        return MainRect(kFileButton.left, kFileButton.top, kFileButton.right, kFileButton.bottom);
    }
    win::RECT ExitButton()
    {
        return MainRect(kExitButton.left, kExitButton.top, kExitButton.right, kExitButton.bottom);
    }
    // A point of the page where the pointer rests out of the way.
    win::POINT Away() { return MainPoint(600, 300); }
    enum class MenuBy { Mouse, Enter, Space };
    // Opens the Settings File menu: by a click on the button, or by a key on the button once a
    // click and Esc (which closes the menu and leaves the focus there) have given it the focus.
    void OpenFileMenu(MenuBy by)
    {
        server_->Click(Centre(FileButton()));
        ASSERT_TRUE(WaitFor([&] { return MenuRect().has_value(); })) << "a click did not open the menu";
        if (by == MenuBy::Mouse)
            return;
        server_->PressKey("Escape");
        ASSERT_TRUE(WaitFor([&] { return !MenuRect().has_value(); }));
        server_->MoveTo(Away());
        server_->PressKey(by == MenuBy::Space ? "space" : "Return");
        ASSERT_TRUE(WaitFor([&] { return MenuRect().has_value(); })) << "the key did not open the menu";
    }
    // Connects the one unit with Enter in the connect dialog and waits for its first page: the
    // first edit (Airflow Setpoint) turns white once the first read has ended and the file
    // commands are enabled.
    bool ConnectAndRead()
    {
        server_->Click(MainPoint(kConnectButton.left + 100, kConnectButton.top + 19));
        if (!WaitShown("Connect"))
            return false;
        server_->PressKey("Return");
        if (!WaitShown("Connect", false))
            return false;
        const win::POINT firstPageEdit = MainPoint(441, 179);
        return WaitFor([&] { return (server_->PixelAt(firstPageEdit) & 0xFFFFFF) == 0xFFFFFF; },
            std::chrono::seconds(90));
    }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The menu's own window: the largest pop-up shown (the others are its shadows).
    std::optional<win::RECT> MenuRect()
    {
        std::optional<win::RECT> menu;
        for (auto& w : server_->ShownWindows())
            if (w.overrideRedirect
                && (!menu
                    || (w.rect.right - w.rect.left) * (w.rect.bottom - w.rect.top)
                        > (menu->right - menu->left) * (menu->bottom - menu->top)))
                menu = w.rect;
        return menu;
    }
};

TEST_F(ProgramKeysTest, TheSettingsFileButtonOpensItsMenuFromTheKeyboardAndShowsTheFocus)
{
    if (!Start({ 1024, 768 }, {}))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const win::RECT file = FileButton();
    const win::RECT connect
        = MainRect(kConnectButton.left, kConnectButton.top, kConnectButton.right, kConnectButton.bottom);
    const win::POINT away = Away();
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

// The Settings File menu's commands, each chosen by Return, by its letter and by the mouse, with
// one AV400 connected: each opens its dialog or question alone, with no menu over it, and the
// keys typed there reach the dialog only. An "r" in a file name restores nothing, and a Save
// cancelled with Esc writes nothing.
TEST_F(ProgramKeysTest, AFileMenuCommandOpensItsDialogAloneAndTheDialogHasTheKeys)
{
    if (!Start({ 1024, 768 }, { "AV400.map" }))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const win::RECT exit = ExitButton();
    const win::POINT away = Away();
    ASSERT_TRUE(ConnectAndRead())
        << "Enter did not connect, or the first read did not end with the unit's first page";
    // The release of the Enter that connected reaches the Connect button beneath: it opens
    // nothing.
    EXPECT_TRUE(InputHandled(exit, away));
    EXPECT_EQ(DialogsShown(), std::vector<std::string> {});

    struct Command {
        const char* shows; // the title of its dialog or question
        int item; // its place in the menu
        const char* letter;
    };
    const Command save { "Save Settings...", 1, "s" };
    const Command load { "Load Settings...", 0, "l" };
    const Command restore { "Information", 2, "r" };
    // Where each item lies in the menu (the separator before Restore Factory Defaults is 4 px).
    const int itemMiddle[] = { 12, 35, 62 };
    enum class Way { Mouse, Return, Letter };
    struct Case {
        Way way;
        const char* name;
        const char* file; // what its Save is called; the mouse's comes first
    };

    auto choose = [&](const Command& c, Way way) {
        ASSERT_NO_FATAL_FAILURE(OpenFileMenu(way == Way::Mouse ? MenuBy::Mouse : MenuBy::Enter));
        if (way == Way::Return) {
            for (int i = 0; i <= c.item; ++i)
                server_->PressKey("Down");
            server_->PressKey("Return");
        } else if (way == Way::Letter) {
            server_->PressKey(c.letter);
        } else {
            const win::RECT menu = *MenuRect();
            server_->Click({ menu.left + 40, menu.top + itemMiddle[c.item] });
        }
        ASSERT_TRUE(WaitShown(c.shows)) << c.shows << " did not come up";
        EXPECT_EQ(DialogsShown(), std::vector<std::string> { c.shows });
        EXPECT_FALSE(MenuRect().has_value()) << "a menu is on show over the dialog";
    };
    // Esc closes the dialog, or answers No; once it has gone every key before it was handled,
    // so anything they opened would be on show.
    auto escape = [&](const char* shows) {
        server_->PressKey("Escape");
        EXPECT_TRUE(WaitShown(shows, false)) << "Esc did not close " << shows;
        EXPECT_EQ(DialogsShown(), std::vector<std::string> {});
        EXPECT_FALSE(MenuRect().has_value()) << "a menu is on show";
    };
    auto runFolder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(RunDir()))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        return names;
    };

    const std::string byMouse = RunDir() + "/mouse.RUV";
    for (const Case& c : { Case { Way::Mouse, "the mouse", "mouse" },
             Case { Way::Return, "Return", "return" }, Case { Way::Letter, "its letter", "letter" } }) {
        SCOPED_TRACE(std::string("chosen by ") + c.name);
        const std::string saved = RunDir() + "/" + c.file + ".RUV";
        {
            SCOPED_TRACE("Save");
            const auto before = runFolder();
            choose(save, c.way);
            server_->Type("r");
            escape(save.shows);
            EXPECT_EQ(runFolder(), before) << "a cancelled Save wrote a file";
            // The path reaches the name box alone, r's and all, and the unit's values are saved,
            // as after the mouse.
            choose(save, c.way);
            server_->Type(RunDir() + "/" + c.file);
            server_->PressKey("Return");
            EXPECT_TRUE(WaitShown(save.shows, false));
            EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); })) << "nothing was saved";
            EXPECT_EQ(DialogsShown(), std::vector<std::string> {});
            EXPECT_TRUE(Contents(saved) == Contents(byMouse))
                << "the file differs from the one saved by the mouse";
        }
        {
            SCOPED_TRACE("Load");
            choose(load, c.way);
            server_->Type("r");
            escape(load.shows);
            // The saved file's path reaches the name box alone: the question before a load comes.
            choose(load, c.way);
            server_->Type(saved);
            server_->PressKey("Return");
            EXPECT_TRUE(WaitShown(load.shows, false));
            ASSERT_TRUE(WaitShown("Information")) << "the file was not taken";
            EXPECT_EQ(DialogsShown(), std::vector<std::string> { "Information" });
            // Enter answers Yes; the Settings File button beneath, which has the focus again,
            // opens nothing on its release. The file holds what the unit holds.
            server_->PressKey("Return");
            EXPECT_TRUE(WaitShown("Information", false)) << "Enter did not answer the question";
            EXPECT_TRUE(InputHandled(exit, away));
            EXPECT_EQ(DialogsShown(), std::vector<std::string> {});
            EXPECT_FALSE(MenuRect().has_value()) << "the Enter that answered the question opened the menu";
        }
        {
            SCOPED_TRACE("Restore Factory Defaults");
            choose(restore, c.way);
            escape(restore.shows);
        }
        if (HasFailure())
            return; // what is on show now is the failure's; the next ways would only wait
    }
}

// The Settings File menu opened by Space, by Enter and by the mouse, times Save, Load and Restore
// Factory Defaults, the command's last dialog or question answered by Return and by Escape, with
// one AV400 connected. A Return that answered inside the command is still down when the command
// returns; the button that opened the menu must not take it for a press of its own. Once the
// command is over the main window alone is on show, with no menu and the button at rest, and the
// page and any file written are what the command gives: each state the page reaches is read back
// by a Save answered with Return. The re-read every 30 seconds puts the unit's registers back on
// the page, and one that runs across a Restore leaves some of them at their defaults: the page
// is known again only from the next Load or Restore on.
TEST_F(ProgramKeysTest, TheSettingsFileMenuOpensOncePerPressWhateverAnswersItsCommand)
{
    if (!Start({ 1024, 768 }, { "AV400.map" }))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const win::RECT file = FileButton();
    const win::RECT exit = ExitButton();
    const win::POINT away = Away();
    ASSERT_TRUE(ConnectAndRead())
        << "Enter did not connect, or the first read did not end with the unit's first page";
    ASSERT_TRUE(InputHandled(exit, away));

    enum class Command { Save, Load, Restore };
    // The pointer rests over the box a key answers, as a user's does who has just read it.
    auto answer = [&](const char* title, const char* key) {
        ASSERT_TRUE(WaitShown(title)) << title << " did not come up";
        server_->MoveTo(Centre(Shown(title)->rect));
        server_->PressKey(key);
        ASSERT_TRUE(WaitShown(title, false)) << key << " did not close " << title;
    };
    // Runs the command on `path` (the file to save or load) and answers its last dialog or question
    // with `key`.
    auto run = [&](MenuBy way, Command command, const char* key, const std::string& path) {
        ASSERT_NO_FATAL_FAILURE(OpenFileMenu(way));
        switch (command) {
        case Command::Save:
            server_->PressKey("s");
            ASSERT_TRUE(WaitShown("Save Settings..."));
            server_->Type(path);
            answer("Save Settings...", key);
            break;
        case Command::Load:
            server_->PressKey("l");
            ASSERT_TRUE(WaitShown("Load Settings..."));
            server_->Type(path);
            answer("Load Settings...", "Return");
            answer("Information", key);
            break;
        case Command::Restore:
            server_->PressKey("r");
            answer("Information", key);
            break;
        }
        // Every key and release before has been handled once the Exit button follows the pointer.
        EXPECT_TRUE(InputHandled(exit, away)) << "the main window does not take the mouse";
        EXPECT_EQ(DialogsShown(), std::vector<std::string> {});
        EXPECT_FALSE(MenuRect().has_value()) << "the menu is on show again after its command";
    };

    // What the unit holds, and the factory defaults: the page shows one or the other (the unit's
    // values are what a read gives). The defaults are saved again when a read came in between.
    const std::string unit = RunDir() + "/unit.RUV";
    const std::string defaults = RunDir() + "/defaults.RUV";
    ASSERT_NO_FATAL_FAILURE(run(MenuBy::Mouse, Command::Save, "Return", unit));
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 3) << "a read came between every Restore and the Save after it";
        const size_t requests = UnitRequests();
        ASSERT_NO_FATAL_FAILURE(run(MenuBy::Mouse, Command::Restore, "Return", ""));
        ASSERT_NO_FATAL_FAILURE(run(MenuBy::Mouse, Command::Save, "Return", defaults));
        if (UnitRequests() == requests)
            break;
    }
    size_t shownSince = UnitRequests(); // the unit's requests when the page took its values
    ASSERT_NO_FATAL_FAILURE(run(MenuBy::Mouse, Command::Load, "Return", unit));
    ASSERT_FALSE(Contents(unit).empty());
    ASSERT_NE(Contents(unit), Contents(defaults)) << "the unit holds its defaults: a restore would not show";
    // At rest the focused button shows its focus mark and nothing else.
    server_->MoveTo(away);
    const auto atRest = server_->Screenshot(file);

    std::string shown = unit; // the file whose values the page shows; empty: not known
    for (const auto& [way, name] : { std::pair { MenuBy::Space, "space" },
             std::pair { MenuBy::Enter, "enter" }, std::pair { MenuBy::Mouse, "mouse" } }) {
        SCOPED_TRACE(std::string("menu opened by ") + name);
        const std::string saved = RunDir() + "/" + name;
        struct Case {
            Command command;
            const char* key;
            std::string path;
            std::string shownAfter; // empty: as before
        };
        const Case cases[] = {
            { Command::Restore, "Escape", "", "" },
            { Command::Save, "Return", saved + "-1.RUV", "" },
            { Command::Restore, "Return", "", defaults },
            { Command::Save, "Escape", saved + "-cancelled.RUV", "" },
            { Command::Load, "Escape", unit, "" },
            { Command::Save, "Return", saved + "-2.RUV", "" },
            { Command::Load, "Return", unit, unit },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command == Command::Save ? "Save"
                                 : c.command == Command::Load   ? "Load"
                                                                : "Restore")
                + " answered by " + c.key);
            const size_t before = UnitRequests();
            ASSERT_NO_FATAL_FAILURE(run(way, c.command, c.key, c.path));
            EXPECT_TRUE(Looks(file, *atRest)) << "the Settings File button is not at rest";
            if (shown != unit && UnitRequests() != shownSince)
                shown.clear(); // a read since has put back some of the unit's registers, or all
            if (c.command == Command::Save && std::string(c.key) == "Return") {
                if (!shown.empty()) {
                    EXPECT_TRUE(Contents(c.path) == Contents(shown))
                        << c.path << " does not hold what the page shows";
                }
            } else if (c.command == Command::Save) {
                EXPECT_FALSE(std::filesystem::exists(c.path)) << "a cancelled Save wrote a file";
            }
            if (!c.shownAfter.empty()) {
                shown = c.shownAfter;
                shownSince = before;
            }
            if (HasFailure())
                return; // what is on show now is the failure's; the next cases would only wait
        }
    }
    // The last Load's values are on the page.
    ASSERT_NO_FATAL_FAILURE(run(MenuBy::Mouse, Command::Save, "Return", RunDir() + "/last.RUV"));
    EXPECT_TRUE(Contents(RunDir() + "/last.RUV") == Contents(unit));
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

// A click on the close box of the about box, then of the Restore Factory Defaults question,
// closes each at once: nothing is typed, clicked or moved after the click.
TEST_F(ProgramKeysTest, AClickOnABoxsCloseBoxClosesItWithNoInputAfter)
{
    if (!Start({ 1024, 768 }, { "AV400.map" }))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    ASSERT_TRUE(ConnectAndRead());
    // The close box of a dialog frame (3 pixels) lies 2 pixels in from the end of the caption,
    // 16 pixels wide under the 19-pixel caption: its middle, from the window's top right corner.
    const auto closeBox = [](const win::RECT& window) {
        return win::POINT { window.right - 13, window.top + 12 };
    };
    const auto clickCloseBox = [&](const std::string& title) {
        const auto box = Shown(title);
        ASSERT_TRUE(box.has_value());
        server_->MoveTo(closeBox(box->rect));
        server_->ButtonDown(1);
        server_->ButtonUp(1);
        EXPECT_TRUE(WaitShown(title, false, std::chrono::seconds(1)))
            << "\"" << title << "\" is still on show a second after the click on its close box";
    };

    server_->Click(MainPoint(kLogo.x, kLogo.y));
    ASSERT_TRUE(WaitShown("About"));
    clickCloseBox("About");
    // Restore Factory Defaults asks first; its close box answers No.
    OpenFileMenu(MenuBy::Mouse);
    server_->PressKey("r");
    ASSERT_TRUE(WaitShown("Information"));
    clickCloseBox("Information");
    server_->MoveTo(Away());
    EXPECT_TRUE(Running());
    EXPECT_EQ(DialogsShown(), std::vector<std::string> {});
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
