#include "skin/SUIButton.h"
#include "skin/SUIEdit.h"
#include "skin/SUIMainMenu.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPopupMenu.h"
#include "skin/frmThemeMgr.h"

#include "platform/rtl/Locale.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/FileDialog.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/FormKeyWitnesses.h"
#include "tests/platform/vcl/TypedAheadDialog.h"
#include "tests/skin/SkinFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

// What the menu loop does each time it has nothing left to do; with nothing left it closes.
std::deque<std::function<void()>> menuSteps;

win::LRESULT MenuIdle(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU) {
        if (menuSteps.empty()) {
            win::EndMenu();
        } else {
            auto step = std::move(menuSteps.front());
            menuSteps.pop_front();
            step();
        }
    }
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

constexpr TsuiUIStyle kStyles[] = { MacOS, WinXP, DeepBlue, Protein, BlueGlass };

class SkinMenuTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        StartSUIPopupMenus();
        hook = win::SetWindowsHookEx(
            win::WH_CALLWNDPROC, &MenuIdle, win::HINSTANCE(), win::GetCurrentThreadId());
        menuSteps.clear();
    }
    void TearDown() override
    {
        win::UnhookWindowsHookEx(hook);
        menuSteps.clear();
        vcl::SetDialogResponder(nullptr);
        vcl::Application()->OnIdle = nullptr;
        CommonControlTest::TearDown();
        ShutdownSUIPopupMenus();
    }
    vcl::TMenuItem* Item(vcl::TMenu* menu, const std::string& caption, const char* shortCut = nullptr)
    {
        auto* item = vcl::Create<vcl::TMenuItem>(form);
        item->SetCaption(caption);
        if (shortCut)
            item->SetShortCut(rtl::TextToShortCut(shortCut));
        menu->Items()->Add(item);
        return item;
    }
    // One item drawn alone into a bitmap of w x h.
    std::unique_ptr<gdi::Surface> Drawn(
        TsuiPopupMenu* menu, vcl::TMenuItem* item, int w, int h, bool selected)
    {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(w, h);
        menu->DrawItem(item, bitmap->Canvas(), { 0, 0, w, h }, selected);
        return skintest::SurfaceOf(*bitmap);
    }
    // Pixels of `s` in the rectangle whose colour is `colour`.
    // Text is drawn with smoothed edges in some faces: a pixel counts as a colour when each of its
    // channels is within a quarter of the range of it.
    static bool Near(win::COLORREF a, win::COLORREF b)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 0x40)
                return false;
        return true;
    }
    static int Count(const gdi::Surface& s, const win::RECT& r, win::COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += Near(ColorAt(s, x, y), colour);
        return n;
    }
    // Pixels of `s` in the rectangle that are not the background.
    static int Ink(const gdi::Surface& s, const win::RECT& r, win::COLORREF background)
    {
        return (r.right - r.left) * (r.bottom - r.top) - Count(s, r, background);
    }
    // A 16 x 16 image list of one green square.
    vcl::TImageList* GreenImages()
    {
        auto* list = vcl::Create<vcl::TImageList>(form);
        list->SetSize(16, 16);
        auto square = vcl::MakeOwned<vcl::TBitmap>();
        square->SetSize(16, 16);
        square->Canvas()->Brush()->SetColor(0x00C000);
        square->Canvas()->FillRect({ 0, 0, 16, 16 });
        list->Add(square.get(), nullptr);
        return list;
    }
    win::HHOOK hook;
};

// ---- measuring

TEST_F(SkinMenuTest, ItemsAreMeasuredByTheStylesHeightsAndTheWidthRule)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    vcl::TMenuItem* line = Item(menu, "-");
    vcl::TMenuItem* open = Item(menu, "&Open...", "Ctrl+O");
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(10, 10);
    vcl::TCanvas* canvas = bitmap->Canvas();
    for (TsuiUIStyle style : kStyles) {
        SCOPED_TRACE(style);
        menu->SetUIStyle(style);
        const bool mac = style == MacOS;
        EXPECT_EQ(menu->Look().barWidth, 26);
        // A separator keeps its height whatever the font.
        canvas->Font()->SetHeight(-40);
        int w = 0, h = 0;
        menu->MeasureItem(line, canvas, w, h);
        EXPECT_EQ(h, mac ? 12 : 5);
        canvas->Font()->SetHeight(-11);
        menu->MeasureItem(open, canvas, w, h);
        EXPECT_EQ(h, mac ? 20 : 21);
        EXPECT_EQ(w, canvas->TextWidth("&Open...") + canvas->TextWidth("Ctrl+O") + 26 + 40);
        // A font taller than the row makes the row taller.
        canvas->Font()->SetHeight(-30);
        menu->MeasureItem(open, canvas, w, h);
        EXPECT_EQ(h, canvas->TextHeight("&Open..."));
    }
}

TEST_F(SkinMenuTest, MacOSKeepsItsHeightsAndOwnerDrawStaysOn)
{
    auto* popup = vcl::Create<TsuiPopupMenu>(form);
    auto* main = vcl::Create<TsuiMainMenu>(form);
    for (vcl::TMenu* m : { static_cast<vcl::TMenu*>(popup), static_cast<vcl::TMenu*>(main) }) {
        vcl::SetOrdProp(m, "UIStyle", MacOS);
        vcl::SetOrdProp(m, "MenuItemHeight", 30);
        vcl::SetOrdProp(m, "SeparatorHeight", 9);
        vcl::SetOrdProp(m, "OwnerDraw", 0);
        EXPECT_TRUE(m->OwnerDraw());
        EXPECT_EQ(vcl::GetOrdProp(m, "OwnerDraw"), 1);
        EXPECT_EQ(vcl::GetOrdProp(m, "SeparatorHeight"), 12);
    }
    EXPECT_EQ(popup->Look().menuItemHeight, 20) << "the pop-up menu ignores it under MacOS";
    EXPECT_EQ(main->Look().menuItemHeight, 30) << "the main menu always stores it";
    popup->SetUIStyle(WinXP);
    popup->SetMenuItemHeight(30);
    popup->SetSeparatorHeight(9);
    EXPECT_EQ(popup->Look().menuItemHeight, 30);
    EXPECT_EQ(popup->Look().separatorHeight, 9);
    EXPECT_EQ(popup->Look().color, 0xFFFFFF);
    EXPECT_EQ(popup->Look().selectedColor, 0xEFD3C6);
    EXPECT_EQ(popup->Look().separatorColor, 0x848284);
}

TEST_F(SkinMenuTest, MainMenuUsesItsOwnCheckMarksUntilGivenImages)
{
    auto* native = vcl::Create<vcl::TMainMenu>(form);
    form->SetMenu(native);
    auto* menu = vcl::Create<TsuiMainMenu>(form);
    EXPECT_EQ(form->Menu(), nullptr) << "the form's own menu bar is switched off";
    ASSERT_TRUE(menu->CheckMarks());
    EXPECT_EQ(menu->CheckMarks()->Count(), 1);
    EXPECT_EQ(menu->Images(), nullptr);
    EXPECT_EQ(menu->vcl::TMenu::Images(), menu->CheckMarks());
    vcl::TImageList* images = GreenImages();
    menu->SetImages(images);
    EXPECT_EQ(menu->Images(), images);
    EXPECT_EQ(vcl::GetObjectProp(menu, "Images"), images);
    vcl::SetObjectProp(menu, "Images", nullptr);
    EXPECT_EQ(menu->Images(), nullptr);
    EXPECT_EQ(menu->vcl::TMenu::Images(), menu->CheckMarks());
    // A freed list is let go of like nil.
    menu->SetImages(images);
    vcl::Free(images);
    EXPECT_EQ(menu->Images(), nullptr);
}

TEST_F(SkinMenuTest, ItemsAddedLaterAreHookedToo)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    vcl::TMenuItem* parent = Item(menu, "&File");
    auto* child = vcl::Create<vcl::TMenuItem>(form);
    child->SetCaption("&Close");
    parent->Add(child);
    EXPECT_TRUE(child->OnDrawItem());
    EXPECT_TRUE(child->OnMeasureItem());
    // Hooked only weakly: an item that outlives its menu draws nothing and does not crash.
    parent->Remove(child);
    vcl::Free(menu);
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(40, 20);
    int w = 5, h = 6;
    child->OnMeasureItem()(child, bitmap->Canvas(), w, h);
    EXPECT_EQ(w, 5);
    vcl::Free(child);
}

// ---- drawing

TEST_F(SkinMenuTest, CheckedItemsShowTheBoxWithAnImageAndTheMarkWithout)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    menu->SetUIStyle(WinXP);
    menu->SetImages(GreenImages());
    vcl::TMenuItem* withImage = Item(menu, "&Image");
    withImage->SetImageIndex(0);
    withImage->SetChecked(true);
    vcl::TMenuItem* plain = Item(menu, "&Plain");
    plain->SetChecked(true);

    auto boxed = Drawn(menu, withImage, 150, 21, false);
    EXPECT_EQ(ColorAt(*boxed, 2, 1), 0u) << "black frame of the box";
    EXPECT_EQ(ColorAt(*boxed, 20, 19), 0u);
    EXPECT_EQ(ColorAt(*boxed, 3, 2), 0xEFD3C6u) << "the box is filled with the selected colour";
    EXPECT_EQ(ColorAt(*boxed, 10, 10), 0x00C000u) << "the image over it";
    EXPECT_EQ(Count(*boxed, { 4, 3, 20, 19 }, 0), 0) << "no check mark";

    auto marked = Drawn(menu, plain, 150, 21, false);
    EXPECT_GT(Count(*marked, { 4, 3, 20, 19 }, 0), 20) << "the check mark";
    EXPECT_EQ(ColorAt(*marked, 2, 1), 0xCED3D6u) << "no box: the bar's colour";
    EXPECT_EQ(ColorAt(*marked, 100, 2), 0xFFFFFFu) << "the menu's colour right of the bar";

    // Without the shared list (before start-up) the mark is simply not drawn.
    ShutdownSUIPopupMenus();
    auto bare = Drawn(menu, plain, 150, 21, false);
    EXPECT_EQ(Count(*bare, { 4, 3, 20, 19 }, 0), 0);
    StartSUIPopupMenus();
}

TEST_F(SkinMenuTest, SelectedDisabledAndDefaultItems)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    menu->SetUIStyle(DeepBlue);
    vcl::TMenuItem* item = Item(menu, "Settings");
    const win::RECT text { 30, 0, 150, 21 };
    auto normal = Drawn(menu, item, 150, 21, false);
    const int ink = Ink(*normal, text, 0xFFFFFF);
    EXPECT_GT(ink, 40);
    EXPECT_GT(Count(*normal, text, 0), 0) << "black text";

    auto selected = Drawn(menu, item, 150, 21, true);
    EXPECT_EQ(ColorAt(*selected, 0, 0), 0xA04A44u) << "framed in the selected border colour";
    EXPECT_EQ(ColorAt(*selected, 5, 5), 0xA04A44u) << "filled with the selected colour";
    EXPECT_GT(Count(*selected, text, 0xFFFFFF), 0) << "the selected font colour";

    item->SetEnabled(false);
    auto disabled = Drawn(menu, item, 150, 21, true);
    EXPECT_EQ(ColorAt(*disabled, 5, 5), 0xCED3D6u) << "a disabled item is not highlighted";
    EXPECT_GT(Count(*disabled, text, 0x808080), 0) << "grey text";
    EXPECT_EQ(Count(*disabled, text, 0), 0);
}

// In the forms' Tahoma face too, whose bold file has regular stems.
TEST_F(SkinMenuTest, ADefaultItemIsBold)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    menu->SetUIStyle(DeepBlue);
    vcl::TMenuItem* item = Item(menu, "Settings");
    const win::RECT text { 30, 0, 150, 21 };
    const int ink = Ink(*Drawn(menu, item, 150, 21, false), text, 0xFFFFFF);
    item->SetDefault(true);
    auto bold = Drawn(menu, item, 150, 21, false);
    EXPECT_GT(Ink(*bold, text, 0xFFFFFF), ink + 10) << "a default item is bold";
}

TEST_F(SkinMenuTest, SeparatorsAndMirroringUnderAMiddleEastLocale)
{
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    menu->SetUIStyle(WinXP);
    vcl::TMenuItem* line = Item(menu, "-");
    vcl::TMenuItem* item = Item(menu, "Settings", "Ctrl+S");
    auto sep = Drawn(menu, line, 150, 5, false);
    EXPECT_EQ(ColorAt(*sep, 10, 2), 0xCED3D6u);
    EXPECT_EQ(ColorAt(*sep, 29, 2), 0xFFFFFFu);
    EXPECT_EQ(ColorAt(*sep, 30, 2), 0x848284u) << "the line starts after the bar";
    EXPECT_EQ(ColorAt(*sep, 147, 2), 0x848284u);
    EXPECT_EQ(ColorAt(*sep, 148, 2), 0xFFFFFFu);

    menu->SetBiDiMode(vcl::bdRightToLeft);
    auto notMirrored = Drawn(menu, item, 150, 21, false);
    EXPECT_EQ(ColorAt(*notMirrored, 10, 10), 0xCED3D6u) << "right to left alone does not mirror";

    rtl::LocaleInfo info;
    info.rightToLeft = true;
    rtl::ScopedLocale locale(info);
    auto mirrored = Drawn(menu, item, 150, 21, false);
    EXPECT_EQ(ColorAt(*mirrored, 140, 10), 0xCED3D6u) << "the bar moves to the right";
    EXPECT_EQ(ColorAt(*mirrored, 10, 2), 0xFFFFFFu);
    EXPECT_GT(Ink(*mirrored, { 80, 0, 120, 21 }, 0xFFFFFF), 40) << "the caption ends before the bar";
    EXPECT_EQ(Ink(*mirrored, { 124, 0, 150, 21 }, 0xCED3D6), 0);
    auto mirroredLine = Drawn(menu, line, 150, 5, false);
    EXPECT_EQ(ColorAt(*mirroredLine, 2, 2), 0x848284u);
    EXPECT_EQ(ColorAt(*mirroredLine, 119, 2), 0x848284u);
    EXPECT_EQ(ColorAt(*mirroredLine, 120, 2), 0xFFFFFFu);
}

// ---- shown

TEST_F(SkinMenuTest, AFlatMenuFramesItsOwnWindowAndLeavesTheOneBeneathAlone)
{
    form->SetColor(0x0000FF);
    form->SetBounds(20, 20, 300, 240);
    ShowForm();
    const auto before = display->Snapshot();
    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    menu->SetUIStyle(WinXP);
    menu->MutableLook().flatMenu = true;
    Item(menu, "&Open");
    Item(menu, "-");
    Item(menu, "&Close");
    std::unique_ptr<gdi::Surface> screen, own;
    win::RECT shown {};
    menuSteps.push_back([&] {
        const win::HWND window = win::detail::OpenMenuWindows().at(0);
        win::GetWindowRect(window, &shown);
        screen = display->Snapshot();
        own = display->WindowPixels(window);
        win::EndMenu();
    });
    menu->Popup(60, 60);
    ASSERT_TRUE(screen && own);
    int changed = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x) {
            const bool inside = x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
            if (!inside && screen->At(x, y) != before->At(x, y))
                ++changed;
        }
    EXPECT_EQ(changed, 0) << "nothing outside the menu's window was drawn on";
    EXPECT_EQ(ColorAt(*own, 0, 1), 0u) << "the black frame";
    EXPECT_EQ(ColorAt(*own, 1, 2), 0xFFFFFFu) << "the white one inside it";
    EXPECT_EQ(ColorAt(*own, own->Width() - 1, 5), 0xDEEBEFu) << "the form colour down the right";
    EXPECT_EQ(ColorAt(*own, 5, own->Height() - 1), 0xDEEBEFu) << "and along the bottom";
}

TEST_F(SkinMenuTest, APopupMenuInEachStyle)
{
    ShowForm();
    std::vector<std::unique_ptr<gdi::Surface>> pictures;
    for (TsuiUIStyle style : kStyles) {
        auto* menu = vcl::Create<TsuiPopupMenu>(form);
        menu->SetUIStyle(style);
        Item(menu, "&Open...", "Ctrl+O");
        Item(menu, "&Save")->SetDefault(true);
        Item(menu, "&Word wrap")->SetChecked(true);
        Item(menu, "-");
        Item(menu, "&Print")->SetEnabled(false);
        Item(menu, "E&xit", "Alt+F4");
        menuSteps.push_back([] {
            win::InputKey(win::VK_DOWN, true);
            win::InputKey(win::VK_DOWN, false);
        });
        menuSteps.push_back([&] {
            pictures.push_back(display->WindowPixels(win::detail::OpenMenuWindows().at(0)));
            win::EndMenu();
        });
        menu->Popup(40, 40);
        vcl::Free(menu);
    }
    ASSERT_EQ(pictures.size(), 5u);
    skintest::Sheet sheet(5 * 190, 1, 0xFF808080);
    for (const auto& p : pictures)
        sheet.Add(*p);
    EXPECT_GOLDEN(*sheet.Render(), "skin/popup-menus");
}

// A skinned menu over a form with a default and a cancel button, the focus in an edit of the
// form (where Enter would click the default button and Esc the cancel one). The key that chooses
// an item or closes the menu reaches no control of the form, even when the item's command opens
// a modal dialog: the keys typed ahead of the dialog reach the dialog alone.
TEST_F(SkinMenuTest, AKeyTheMenuTakesReachesNoOtherControlEvenWhenItsCommandOpensADialog)
{
    vcltest::FormKeyWitnesses<TsuiEdit, TsuiButton> witnesses(form, 10, 100);
    ShowForm();
    form->SetActiveControl(witnesses.edit);
    ASSERT_EQ(win::GetFocus(), witnesses.edit->Handle());

    auto* menu = vcl::Create<TsuiPopupMenu>(form);
    std::vector<int> chosen;
    Item(menu, "&Load")->SetOnClick([&](rtl::TObject*) { chosen.push_back(0); });
    vcltest::TypedAheadDialogRun dialog;
    // The second item's command: a modal dialog whose edit takes what is typed, closed by Esc.
    Item(menu, "&Save")->SetOnClick([&](rtl::TObject*) {
        chosen.push_back(1);
        dialog = vcltest::RunTypedAheadDialog(form);
    });
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        { "Enter on an item", { win::VK_DOWN, win::VK_RETURN }, { 0 } },
        { "Esc", { win::VK_ESCAPE }, {} },
        { "Enter on an item that opens a dialog", { win::VK_DOWN, win::VK_DOWN, win::VK_RETURN, 'R', win::VK_ESCAPE },
            { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosen.clear();
        witnesses.Reset();
        dialog = {};
        menuSteps.push_back([&] {
            for (int k : c.keys) {
                win::InputKey(k, true);
                win::InputKey(k, false);
            }
        });
        menu->Popup(40, 40);
        Pump(); // the chosen command
        EXPECT_TRUE(win::detail::OpenMenuWindows().empty());
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(witnesses.defaultClicks, 0) << "the form's default button was clicked";
        EXPECT_EQ(witnesses.cancelClicks, 0) << "the form's cancel button was clicked";
        EXPECT_EQ(witnesses.edit->Text(), "") << "the form's edit got a key";
        if (c.chosen == std::vector<int> { 1 }) {
            EXPECT_EQ(dialog.typed, "r");
            EXPECT_EQ(dialog.result, vcl::mrCancel);
        }
    }
}

// ---- editing the components

class SkinMgrEditTest : public SkinMenuTest {
protected:
    void SetUp() override
    {
        SkinMenuTest::SetUp();
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        manager = vcl::Create<TsuiThemeManager>(form);
        manager->SetName("Manager");
        for (const char* name : { "Button1", "Edit1" }) {
            vcl::TComponent* c = name[0] == 'B' ? static_cast<vcl::TComponent*>(vcl::Create<TsuiButton>(form))
                                                : vcl::Create<TsuiEdit>(form);
            c->SetName(name);
            static_cast<vcl::TControl*>(c)->SetParent(form);
        }
        vcl::Create<vcl::TButton>(form)->SetName("Plain");
    }
    void TearDown() override
    {
        vcl::SetFormResourceDir("");
        SkinMenuTest::TearDown();
    }
    // The dialog while it is shown modally.
    static TfrmMgr* Dialog()
    {
        for (int i = 0; i < vcl::Application()->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TfrmMgr*>(vcl::Application()->Components(i));
                d && d->FormState().Contains(vcl::fsModal))
                return d;
        return nullptr;
    }
    // Queues a click for the dialog's own loop to handle.
    void Press(vcl::TControl* c) { display->Click(At(c, 5, 5)); }
    // Runs the editor; `act` plays the user once the dialog is up.
    void Edit(const std::function<void(TfrmMgr*)>& act)
    {
        bool done = false;
        vcl::Application()->OnIdle = [&](rtl::TObject*) {
            if (TfrmMgr* d = Dialog(); d && !done) {
                done = true;
                act(d);
            }
        };
        ThemeManagerEdit(manager);
        vcl::Application()->OnIdle = nullptr;
        EXPECT_TRUE(done);
    }
    TsuiThemeManager* manager = nullptr;
};

TEST_F(SkinMgrEditTest, TheDialogListsTheSkinnedComponentsAndOkTakesTheChecked)
{
    manager->CompList()->Add("Edit1");
    std::vector<std::string> listed;
    std::vector<bool> checked;
    Edit([&](TfrmMgr* d) {
        EXPECT_EQ(d->Caption(), "Theme Manager - ZEDUzov");
        EXPECT_EQ(d->ClientWidth(), 233);
        EXPECT_EQ(d->ClientHeight(), 301);
        EXPECT_EQ(d->List->Left(), 16);
        EXPECT_EQ(d->List->Width(), 201);
        EXPECT_EQ(d->btn_sel->Left(), 120);
        EXPECT_EQ(d->btn_unsel->Caption(), "&Unselect all");
        EXPECT_EQ(d->btn_ok->Top(), 264);
        EXPECT_TRUE(d->btn_ok->Default());
        for (int i = 0; i < d->List->Items()->Count(); ++i) {
            listed.push_back(d->List->Items()->Get(i));
            checked.push_back(d->List->Checked(i));
        }
        Press(d->btn_sel);
        Press(d->btn_ok);
    });
    EXPECT_EQ(listed, (std::vector<std::string> { "Button1", "Edit1" }));
    EXPECT_EQ(checked, (std::vector<bool> { false, true }));
    ASSERT_EQ(manager->CompList()->Count(), 2);
    EXPECT_EQ(manager->CompList()->Get(0), "Button1");
}

TEST_F(SkinMgrEditTest, UnselectAllAndOkEmptiesTheListTheCloseBoxKeepsItButUpdates)
{
    manager->CompList()->Add("Button1");
    Edit([&](TfrmMgr* d) {
        Press(d->btn_unsel);
        Press(d->btn_ok);
    });
    EXPECT_EQ(manager->CompList()->Count(), 0);

    manager->CompList()->Add("Button1");
    auto* button = dynamic_cast<TsuiButton*>(form->FindComponent("Button1"));
    button->SetUIStyle(MacOS);
    manager->SetUIStyle(WinXP); // updates Button1 ...
    button->SetUIStyle(MacOS); // ... which the user then changes back
    Edit([&](TfrmMgr* d) {
        Press(d->btn_unsel);
        win::PostMessage(d->Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    });
    ASSERT_EQ(manager->CompList()->Count(), 1);
    EXPECT_EQ(button->UIStyle(), WinXP) << "the listed components are updated whatever the answer";
}

TEST_F(SkinMgrEditTest, FileThemesTakeThePickedFileAndACancelChangesNothing)
{
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    auto* builtIn = vcl::Create<TsuiBuiltInFileTheme>(form);
    builtIn->SetSourceThemeFile("/themes/kept.sui");
    std::vector<std::string> filters;
    vcl::SetDialogResponder([&](vcl::TCommonDialog& d) {
        filters.push_back(static_cast<vcl::TOpenDialog&>(d).Filter());
        return false;
    });
    FileThemeEdit(theme);
    BuiltInFileThemeEdit(builtIn);
    EXPECT_EQ(theme->ThemeFile(), "");
    EXPECT_EQ(builtIn->SourceThemeFile(), "/themes/kept.sui");
    EXPECT_EQ(filters, (std::vector<std::string>(2, "ZEDUzov Theme File(*.sui)|*.sui")));
    vcl::SetDialogResponder([&](vcl::TCommonDialog& d) {
        static_cast<vcl::TOpenDialog&>(d).SetFileName("/themes/new.sui");
        return true;
    });
    BuiltInFileThemeEdit(builtIn);
    EXPECT_EQ(builtIn->SourceThemeFile(), "/themes/new.sui") << "only named, not loaded";
    // A pick that names no file leaves the theme as it was (nothing is found to load).
    FileThemeEdit(theme);
    EXPECT_FALSE(theme->CanUse());
}

} // namespace
