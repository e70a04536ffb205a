// Accelerators of a keyboard layout other than US: a caption marking a letter beyond ASCII
// ("&Öffnen") answers the key that layout gives it, Alt+key on the main menu bar and the key
// alone on the active bar; the US layout has no such key and nothing answers.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarItem.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/KeyboardLayout.h"

namespace {

using namespace bars;

// "ö" where the US ";" is; "é" on no key.
std::vector<win::KeyboardLayoutKey> LayoutWithUmlaut()
{
    std::vector<win::KeyboardLayoutKey> keys(win::UsKeyboardLayout().begin(), win::UsKeyboardLayout().end());
    for (win::KeyboardLayoutKey& k : keys)
        if (k.vk == win::VK_OEM_1)
            k = { win::VK_OEM_1, k.scan, U'\u00F6', U'\u00D6' };
    return keys;
}

// "Ö" between two parts of a caption, kept apart so that no hex escape runs into the letters.
std::string Umlaut(const std::string& before, const std::string& after)
{
    return before + "\xC3\x96" + after;
}

class ToolbarOtherLayoutTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        win::SetKeyboardLayout(LayoutWithUmlaut());
        win::SetActiveWindow(form_->Handle());
        menu_ = NewBar("Main Menu", dsTop, { "&Datei", Umlaut("&", "ffnen"), Umlaut("&", "lstand") });
        menu_->SetVisible(false);
        menu_->SetIsMainMenu(true);
        menu_->SetWholeRow(true);
        menu_->SetVisible(true);
        for (int i = 0; i < menu_->ItemLinks()->Count(); ++i)
            menu_->ItemLinks()->Items(i)->Item()->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(i); };
        Pump();
    }
    void TearDown() override
    {
        win::SetKeyboardLayout({});
        ToolbarWindowFixture::TearDown();
    }
    void SetCaption(int index, const std::string& caption)
    {
        menu_->ItemLinks()->Items(index)->Item()->SetCaption(caption);
        Pump();
    }
    static void AltKey(int vk)
    {
        Type(win::VK_MENU, true);
        Key(vk);
        Type(win::VK_MENU, false);
    }
    bool MenuActive() const { return menu_->Control() && menu_->Control()->IsActive(); }
    TdxBar* menu_ = nullptr;
    std::vector<int> clicks_;
};

TEST_F(ToolbarOtherLayoutTest, AMarkedLetterBeyondAsciiMatchesItsKey)
{
    struct Case {
        std::string caption;
        win::WORD key;
        vcl::TShiftState shift;
        bool match;
    };
    const std::string lowerOe = "\xC3\xB6";
    const Case cases[] = {
        { Umlaut("&", "ffnen"), win::VK_OEM_1, {}, true },
        { Umlaut("&", "ffnen"), win::VK_OEM_1, { vcl::ssShift }, true },
        { "Gr&" + lowerOe + "sse", win::VK_OEM_1, {}, true },
        { "Gr&" + lowerOe + "sse", win::VK_OEM_1, { vcl::ssShift }, false },
        { Umlaut("&&", "l"), win::VK_OEM_1, {}, false }, // a literal ampersand
        { "&\xC3\xA9tat", win::VK_OEM_1, {}, false }, // no key gives it
        { "&;", win::VK_OEM_1, {}, false }, // the key no longer gives ";"
    };
    TdxBarItemLink* link = menu_->ItemLinks()->Items(0);
    for (const Case& c : cases) {
        link->Item()->SetCaption(c.caption);
        EXPECT_EQ(link->IsAccel(c.key, c.shift), c.match) << c.caption;
    }
    win::SetKeyboardLayout({});
    link->Item()->SetCaption(Umlaut("&", "ffnen"));
    EXPECT_FALSE(link->IsAccel(win::VK_OEM_1, {})) << "the US layout has no key for it";
}

TEST_F(ToolbarOtherLayoutTest, AltWithTheKeyRunsAUniqueEntryAndWalksSharedOnes)
{
    SetCaption(2, "Status");
    AltKey(win::VK_OEM_1);
    EXPECT_EQ(clicks_, std::vector<int> { 1 }) << "a unique accelerator runs its button";

    clicks_.clear();
    SetCaption(2, Umlaut("&", "lstand"));
    AltKey(win::VK_OEM_1);
    EXPECT_TRUE(clicks_.empty());
    ASSERT_TRUE(MenuActive()) << "two entries share it: the first is selected";
    EXPECT_EQ(menu_->Control()->SelectedControl(), menu_->ItemLinks()->Items(1)->Control());
    Key(win::VK_OEM_1);
    EXPECT_EQ(menu_->Control()->SelectedControl(), menu_->ItemLinks()->Items(2)->Control())
        << "the active bar takes the key alone";
    EXPECT_TRUE(clicks_.empty());
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(MenuActive());
}

} // namespace
