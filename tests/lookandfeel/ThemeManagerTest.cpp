/*
 * Checks that the theme manager binds the theme entry points, forwards calls to the theme service
 * and keeps one cached handle per themed object type, all against a fake service installed in
 * SetUp. The fake logs each call by name with its class list, part, state and rectangle, so tests
 * assert on what reached the service. Start counts initializations so TearDown finalizes the same
 * number of times before it removes the fake and restores module availability and the reported
 * version. Tests that withdraw exports, withdraw the module or report an older version do so
 * before Start, so initialization sees the change.
 */
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/base/Modules.h"
#include "platform/win/ThemeFake.h"
#include "platform/base/Version.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ownership moves to the service below; fake_ keeps a non-owning pointer that the tests
        // use only while the service is installed.
        auto fake = std::make_unique<win::ThemeFake>();
        fake_ = fake.get();
        // Only these three class lists open; "Clock" and "NoSuchClass" in later tests fail because
        // they are not in this set.
        fake_->SetOpens("Button");
        fake_->SetOpens("ToolBar");
        fake_->SetOpens("Menu");
        win::SetThemeService(std::move(fake));
    }
    void TearDown() override
    {
        // The postfix decrement runs one finalize per Start and stops at zero, so a test that
        // never started finalizes nothing.
        while (started_-- > 0)
            dxThemeManagerFinalize();
        // Global service, module, export and version settings would otherwise leak into the next
        // test.
        win::SetThemeService(nullptr);
        win::ResetModuleAvailability();
        win::ResetVersion();
    }
    void Start()
    {
        dxThemeManagerInitialize();
        ++started_;
    }
    // Class lists of every OpenThemeData call logged since the last ClearLog, in call order.
    std::vector<std::string> OpenedLists() const
    {
        std::vector<std::string> lists;
        for (const auto& call : fake_->CallsOf("OpenThemeData"))
            lists.push_back(call.className);
        return lists;
    }

    win::ThemeFake* fake_ = nullptr;
    int started_ = 0;
};

TEST_F(ThemeManagerTest, BindsEveryEntryPointAndForwardsToTheService)
{
    Start();
    ASSERT_TRUE(IsWindowsXPOrLater());
    ASSERT_TRUE(IsThemeLibraryLoaded());
    // All exports are present here; withdrawing two in the next test brings the count to 50.
    EXPECT_EQ(BoundThemeFunctionCount(), 52);
    const HTHEME theme = OpenTheme(totButton);
    ASSERT_TRUE(theme);
    const win::RECT r { 1, 2, 30, 40 };
    EXPECT_TRUE(win::SUCCEEDED(lookandfeel::DrawThemeBackground(theme, win::HDC {}, 1, 2, r, nullptr)));
    const auto calls = fake_->CallsOf("DrawThemeBackground");
    ASSERT_EQ(calls.size(), 1u);
    // totButton's default class list reaches the service as "BUTTON".
    EXPECT_EQ(calls[0].className, "BUTTON");
    EXPECT_EQ(calls[0].part, 1);
    EXPECT_EQ(calls[0].state, 2);
    ASSERT_TRUE(calls[0].rect);
    EXPECT_EQ(calls[0].rect->right, 30);
}

TEST_F(ThemeManagerTest, MissingEntryPointFailsWithZeroedOutputs)
{
    win::SetExportAvailable("uxtheme", "GetThemePartSize", false);
    win::SetExportAvailable("uxtheme", "GetThemeColor", false);
    Start();
    EXPECT_EQ(BoundThemeFunctionCount(), 50);
    const HTHEME theme = OpenTheme(totButton);
    ASSERT_TRUE(theme);
    // Outputs start nonzero, so the zero checks show that a failing wrapper clears them rather
    // than leaving them untouched.
    win::SIZE size { 7, 7 };
    EXPECT_TRUE(win::FAILED(lookandfeel::GetThemePartSize(theme, win::HDC {}, 1, 1, win::TS_TRUE, size)));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    win::COLORREF color = 0x123456;
    EXPECT_TRUE(win::FAILED(lookandfeel::GetThemeColor(theme, 1, 1, 3802, color)));
    EXPECT_EQ(color, 0u);
}

TEST_F(ThemeManagerTest, WithoutTheLibraryNothingIsAvailable)
{
    win::SetModuleAvailable("uxtheme", false);
    Start();
    EXPECT_FALSE(IsThemeLibraryLoaded());
    EXPECT_FALSE(AreVisualStylesAvailable(TdxThemedObjectTypes {}));
    EXPECT_FALSE(AreVisualStylesAvailable(totButton));
    EXPECT_FALSE(OpenTheme(totButton));
    // Without the library CloseTheme answers 1, unlike the 0 it returns when the library is loaded
    // but nothing is cached.
    EXPECT_EQ(CloseTheme(totButton), 1);
    EXPECT_FALSE(lookandfeel::IsThemeActive());
    EXPECT_FALSE(IsStandardTheme());
    TdxThemeChangedNotificator n; // joins no list and must not crash
}

TEST_F(ThemeManagerTest, BeforeWindowsXPTheLibraryIsNotLoaded)
{
    // Reports NT 5.0, one minor version below XP's 5.1, so initialization leaves the library
    // unloaded.
    win::SetReportedVersion(win::VER_PLATFORM_WIN32_NT, 5, 0, 2195);
    Start();
    EXPECT_FALSE(IsWindowsXPOrLater());
    EXPECT_FALSE(IsThemeLibraryLoaded());
    EXPECT_FALSE(OpenTheme(totButton));
}

TEST_F(ThemeManagerTest, AvailabilityOfSets)
{
    Start();
    EXPECT_TRUE(AreVisualStylesAvailable(TdxThemedObjectTypes {}));
    EXPECT_EQ(fake_->OpenedTotal(), 0); // the empty set opens nothing
    EXPECT_TRUE(AreVisualStylesAvailable(TdxThemedObjectTypes { totButton, totToolBar }));
    // Tried in value order, stopping at the first that does not open.
    fake_->ClearLog();
    EXPECT_FALSE(AreVisualStylesAvailable(TdxThemedObjectTypes { totMenu, totClock, totEdit }));
    // Only Clock was opened, so the check stopped at the first failure; Menu and Edit come after
    // Clock in value order and were never tried.
    EXPECT_EQ(OpenedLists(), (std::vector<std::string> { "Clock" }));
    EXPECT_EQ(fake_->CallsOf("OpenThemeData").size(), 1u);
    EXPECT_FALSE(AreVisualStylesAvailable(totClock));

    // With the theme inactive and the change announced, even the empty set is unavailable and no
    // handle opens.
    fake_->active = false;
    fake_->ChangeTheme(false);
    EXPECT_FALSE(AreVisualStylesAvailable(TdxThemedObjectTypes {}));
    EXPECT_FALSE(OpenTheme(totButton));
}

TEST_F(ThemeManagerTest, CacheKeepsOneHandlePerTypeAndClassList)
{
    Start();
    const HTHEME first = OpenTheme(totButton);
    ASSERT_TRUE(first);
    EXPECT_EQ(OpenTheme(totButton), first);
    EXPECT_EQ(OpenTheme(totButton, "button"), first); // the same list in another case
    EXPECT_EQ(fake_->OpenedTotal(), 1);

    // A different list for a cached type closes the old handle (one CloseThemeData) and caches the
    // new list.
    const HTHEME other = OpenTheme(totButton, "ToolBar");
    ASSERT_TRUE(other);
    EXPECT_EQ(fake_->CallsOf("CloseThemeData").size(), 1u);
    EXPECT_EQ(CachedThemeClassList(totButton), "ToolBar");
    EXPECT_EQ(OpenTheme(totButton), other); // nil keeps the new list
    // Only one handle is live after the swap.
    EXPECT_EQ(fake_->OpenCount(), 1);

    // A list that does not open leaves nothing cached.
    EXPECT_FALSE(OpenTheme(totButton, "NoSuchClass"));
    // The failed open drops the cached list and leaves no handle, so CloseTheme finds nothing to
    // close and returns 0.
    EXPECT_EQ(CachedThemeClassList(totButton), "");
    EXPECT_EQ(fake_->OpenCount(), 0);
    EXPECT_EQ(CloseTheme(totButton), 0);
}

TEST_F(ThemeManagerTest, ThemeChangeClosesHandlesKeepsListsAndNotifiesInOrder)
{
    Start();
    ASSERT_TRUE(OpenTheme(totButton, "Menu"));
    ASSERT_TRUE(OpenTheme(totToolBar));
    std::vector<std::string> heard;
    auto a = std::make_unique<TdxThemeChangedNotificator>();
    TdxThemeChangedNotificator silent; // no handler: skipped
    auto b = std::make_unique<TdxThemeChangedNotificator>();
    // Reading OpenCount inside the handler shows the handles are already closed when listeners are
    // called.
    a->OnThemeChanged = [&] {
        // By now every handle is closed and the active flag is read again.
        heard.push_back("a:" + std::to_string(fake_->OpenCount()));
        b.reset(); // a listener freed by another one's handler is not called
    };
    b->OnThemeChanged = [&] { heard.push_back("b"); };

    // Only "a:0" is heard: a runs first, b is freed by a's handler before its turn, and silent has
    // no handler.
    fake_->ChangeTheme(true);
    EXPECT_EQ(heard, (std::vector<std::string> { "a:0" }));
    // Handles are closed but class lists survive, so a later OpenTheme without a list reopens
    // "Menu".
    EXPECT_EQ(CachedThemeClassList(totButton), "Menu");
    fake_->ClearLog();
    EXPECT_TRUE(OpenTheme(totButton));
    EXPECT_EQ(OpenedLists(), (std::vector<std::string> { "Menu" }));

    a.reset();
    fake_->ChangeTheme(true);
    // With a freed and b gone, the second change reaches no handler, so nothing is added.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ThemeManagerTest, StandardThemeIgnoresFolderAndCase)
{
    Start();
    struct Case {
        const char* file;
        bool standard;
    } cases[] = {
        { "C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", true },
        { "D:Royale.MSSTYLES", true },
        { "royale.msstyles", true },
        { "C:\\Themes\\Luna.msstyles.bak", false },
        { "C:\\Themes\\Standard.msstyles", false },
    };
    // Only the file's base name counts, without case; a trailing ".bak" or another base name is
    // not standard.
    for (const Case& c : cases) {
        fake_->fileName = c.file;
        EXPECT_EQ(IsStandardTheme(), c.standard) << c.file;
    }
    // After a change announced with false, even a standard file name no longer counts.
    fake_->ChangeTheme(false);
    fake_->fileName = "luna.msstyles";
    EXPECT_FALSE(IsStandardTheme());
}

} // namespace
