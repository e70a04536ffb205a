/*
 * Checks the skinned title bar: its default buttons and sections, how styles and file themes
 * change its look, the collection rules, button frames, layout and caption placement, mouse
 * handling, closing, and the system menu. Menus run a modal loop inside a click, so a thread hook
 * drives them. Each time the menu loop goes idle, the hook runs the next step queued in
 * barMenuSteps, or ends the menu when none is left. A test queues its steps before the click that
 * opens the menu. Error message boxes are caught and recorded in boxes instead of being shown.
 */
#include "skin/SUITitleBar.h"

#include "platform/rtl/Locale.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/skin/SkinFixture.h"
#include "tests/skin/TitleBarTheme.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

// A global, because the hook is a plain function and can reach no test object.
std::deque<std::function<void()>> barMenuSteps;

win::LRESULT BarMenuIdle(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    // Acts only on idle messages from a menu loop, and runs at most one step per idle.
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU) {
        if (barMenuSteps.empty()) {
            // An empty queue ends the menu, so no open menu can keep a test waiting.
            win::EndMenu();
        } else {
            auto step = std::move(barMenuSteps.front());
            barMenuSteps.pop_front();
            step();
        }
    }
    // Other hooks still see every message.
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

// A key press followed by its release, as the menu loop expects.
void MenuKey(int vk)
{
    win::InputKey(vk, true);
    win::InputKey(vk, false);
}

class TitleBarTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Popup menus are started before any bar exists. They are shut down only after the base
        // teardown, which is the reverse order.
        StartSUIPopupMenus();
        hook = win::SetWindowsHookEx(
            win::WH_CALLWNDPROC, &BarMenuIdle, win::HINSTANCE(), win::GetCurrentThreadId());
        barMenuSteps.clear();
        // Records each message box text instead of showing one. It checks that only error boxes
        // with a single OK button appear, and answers OK.
        vcl::SetMessageDlgHandler(
            [this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
                EXPECT_EQ(type, vcl::mtError);
                EXPECT_EQ(buttons, vcl::TMsgDlgButtons { vcl::mbOK });
                boxes.push_back(text);
                return vcl::mrOk;
            });
        form->SetBounds(20, 20, 400, 300);
        bar = vcl::Create<TsuiTitleBar>(form);
        bar->SetParent(form);
        // Every test starts from WinXP on a 400-pixel-wide form.
        bar->SetUIStyle(WinXP);
        bar->SetCaption("Tavrinox Live Status");
    }
    void TearDown() override
    {
        win::UnhookWindowsHookEx(hook);
        barMenuSteps.clear();
        vcl::SetMessageDlgHandler(nullptr);
        CommonControlTest::TearDown();
        ShutdownSUIPopupMenus();
    }
    // The first button of the given type, or nullptr when there is none.
    TsuiTitleBarButton* Button(TsuiTitleBarBtnType type)
    {
        for (int i = 0; i < bar->Buttons()->Count(); ++i)
            if (bar->Buttons()->Items(i)->ButtonType() == type)
                return bar->Buttons()->Items(i);
        return nullptr;
    }
    // Where the mouse hovers over the bar, after the bar has painted.
    int HotAt(int x, int y)
    {
        display->MoveMouse(At(bar, x, y));
        Pump();
        // The hot button is taken from the last paint, so the bar is repainted before asking. The
        // result is -1 when no button is hot.
        bar->Repaint();
        return bar->HotButton();
    }
    // The form's top-left corner on the screen.
    win::POINT WindowAt() const
    {
        win::RECT r {};
        win::GetWindowRect(form->Handle(), &r);
        return { r.left, r.top };
    }
    // What the bar draws, alone in a bitmap of its size.
    std::unique_ptr<gdi::Surface> Drawn()
    {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(bar->Width(), bar->Height());
        // The separate bitmap needs the bar's font for the caption to match.
        bitmap->Canvas()->SetFont(bar->Font());
        bar->DrawSectionsTo(bitmap.get());
        bar->DrawButtons(bitmap.get());
        return skintest::SurfaceOf(*bitmap);
    }
    // The first column where the caption changes the bar's picture.
    int CaptionStart()
    {
        // Draws without and with the caption, then restores it. A caption that changes no pixel
        // gives -1.
        const std::string caption = bar->Caption();
        bar->SetCaption("");
        auto empty = Drawn();
        bar->SetCaption(caption);
        auto with = Drawn();
        for (int x = 0; x < with->Width(); ++x)
            for (int y = 0; y < with->Height(); ++y)
                if (with->At(x, y) != empty->At(x, y))
                    return x;
        return -1;
    }
    static uint64_t Checksum(vcl::TGraphic* g)
    {
        auto* b = dynamic_cast<vcl::TBitmap*>(g);
        // A graphic that is not a bitmap, or none at all, gives 0.
        return b ? golden::Checksum(*skintest::SurfaceOf(*b)) : 0;
    }
    static uint64_t Frame(TsuiUIStyle style, int frame)
    {
        auto b = vcl::MakeOwned<vcl::TBitmap>();
        // The title bar buttons come from an 18-frame strip, and frames are numbered from 1.
        ThemeBitmap(nullptr, style, SUI_THEME_TITLEBAR_BUTTON_IMAGE, b.get(), 18, frame);
        return golden::Checksum(*skintest::SurfaceOf(*b));
    }
    // A button's normal, mouse-on and mouse-down pictures are three frames in a row. For the close
    // button these are 16, 17 and 18.
    void ExpectFrames(TsuiTitleBarButton* b, TsuiUIStyle style, int first)
    {
        EXPECT_EQ(Checksum(b->PicNormal()->Graphic()), Frame(style, first)) << "frame " << first;
        EXPECT_EQ(Checksum(b->PicMouseOn()->Graphic()), Frame(style, first + 1));
        EXPECT_EQ(Checksum(b->PicMouseDown()->Graphic()), Frame(style, first + 2));
    }

    win::HHOOK hook;
    TsuiTitleBar* bar = nullptr;
    std::vector<std::string> boxes;
};

// ---- properties and styles

TEST_F(TitleBarTest, ABarStartsWithFourButtonsThreeSectionsAndTheStylesLook)
{
    std::vector<TsuiTitleBarBtnType> types;
    for (int i = 0; i < bar->Buttons()->Count(); ++i)
        types.push_back(bar->Buttons()->Items(i)->ButtonType());
    EXPECT_EQ(types, (std::vector<TsuiTitleBarBtnType> { suiControlBox, suiClose, suiMax, suiMin }));
    ASSERT_EQ(bar->Sections()->Count(), 3);
    EXPECT_TRUE(bar->CanPaint());
    EXPECT_EQ(bar->Sections()->Items(1)->Align(), suiRight);
    EXPECT_EQ(bar->Sections()->Items(2)->Align(), suiClient);
    EXPECT_TRUE(bar->Sections()->Items(2)->Stretch());
    EXPECT_EQ(bar->Sections()->Items(0)->Width(), bar->GetLeftImage()->Width()) << "auto-sized";
    EXPECT_TRUE(bar->AutoSize());
    EXPECT_EQ(bar->Height(), bar->GetLeftImage()->Height());
    EXPECT_EQ(bar->Align(), vcl::alTop);
    EXPECT_EQ(bar->Font()->Name(), "Tahoma");
    EXPECT_TRUE(bar->Font()->Style().Contains(vcl::fsBold));
    EXPECT_EQ(bar->Font()->Color(), 0xFFFFFF);
    EXPECT_EQ(bar->LeftBtnXOffset(), 2);
    EXPECT_EQ(bar->RightBtnXOffset(), -2);
    EXPECT_EQ(bar->ButtonTop(), 5);
    EXPECT_EQ(bar->RoundCorner(), 13);
    EXPECT_EQ(bar->RoundCornerBottom(), 0);
    EXPECT_EQ(form->Constraints()->MinWidth(), 150);
    // The bar counts as in a form only when a skinned form exists.
    EXPECT_FALSE(bar->InForm()) << "no skinned form exists yet";
    EXPECT_FALSE(bar->InMDIForm());

    bar->SetUIStyle(MacOS);
    EXPECT_EQ(bar->Font()->Color(), 0) << "black on the light MacOS bar";
    EXPECT_EQ(bar->SystemMenu()->UIStyle(), MacOS);
    EXPECT_EQ(Button(suiClose)->UIStyle(), MacOS);
    // Without a file theme, FromThemeFile falls back to DeepBlue's look.
    bar->SetUIStyle(FromThemeFile); // without a file theme: DeepBlue's look
    EXPECT_EQ(bar->Font()->Color(), 0xFFFFFF);
    EXPECT_EQ(bar->ButtonTop(), 2);
}

TEST_F(TitleBarTest, ACustomBarKeepsItsSectionsButtonsAndFontColour)
{
    bar->SetCustom(true);
    bar->Sections()->Items(0)->SetAutoSize(false);
    bar->Sections()->Items(0)->SetWidth(3);
    Button(suiMin)->SetVisible(false);
    bar->Font()->SetColor(0x123456);
    bar->SetUIStyle(MacOS);
    EXPECT_EQ(bar->UIStyle(), MacOS);
    EXPECT_EQ(bar->Sections()->Items(0)->Width(), 3);
    EXPECT_FALSE(Button(suiMin)->Visible());
    EXPECT_EQ(bar->Font()->Color(), 0x123456);
    // A custom bar does not pass the new style to its buttons, so they keep WinXP and its frames.
    EXPECT_EQ(Button(suiClose)->UIStyle(), WinXP);
    ExpectFrames(Button(suiClose), WinXP, 16);
}

TEST_F(TitleBarTest, CollectionRulesRefuseASecondControlBoxOrClientSection)
{
    TsuiTitleBarButton* close = Button(suiClose);
    close->SetButtonType(suiControlBox);
    EXPECT_EQ(close->ButtonType(), suiClose);
    // Assigning a button the type it already has is no second control box, so no message is shown.
    Button(suiControlBox)->SetButtonType(suiControlBox); // itself: no second one
    TsuiTitleBarSection* left = bar->Sections()->Items(0);
    left->SetAlign(suiClient);
    EXPECT_EQ(left->Align(), suiLeft);
    // Both refusals show an error box and keep the old value.
    EXPECT_EQ(boxes,
        (std::vector<std::string> { "Sorry, only one button's ButtonType property can be \"suiControlBox\"",
            "Sorry, only one section's Align property can be \"suiClient\"" }));
    // Stretch stays on for the client section; AutoSize follows the picture.
    TsuiTitleBarSection* client = bar->Sections()->Items(2);
    client->SetStretch(false);
    EXPECT_TRUE(client->Stretch());
    left->SetStretch(false);
    EXPECT_FALSE(left->Stretch());
    left->SetAutoSize(false);
    left->SetWidth(4);
    // Turning AutoSize back on restores the picture's width and drops the 4.
    left->SetAutoSize(true);
    EXPECT_EQ(left->Width(), left->Picture()->Width());
    // Without sections AutoSize turns itself off.
    bar->Sections()->Clear();
    bar->SetAutoSize(true);
    EXPECT_FALSE(bar->AutoSize());
    // Without sections there is nothing to paint pictures from.
    EXPECT_FALSE(bar->CanPaint());
    Drawn(); // and the bar paints without its pictures
}

TEST_F(TitleBarTest, ButtonsTakeTheirFramesOfTheStripRestoreWhileMaximized)
{
    for (TsuiUIStyle style : { WinXP, MacOS }) {
        bar->SetUIStyle(style);
        ExpectFrames(Button(suiControlBox), style, 1);
        ExpectFrames(Button(suiMax), style, 7);
        ExpectFrames(Button(suiMin), style, 13);
        // The frame numbers are 1 for the control box, 4 for help, 7 for maximise, 10 for restore,
        // 13 for minimise and 16 for close.
        ExpectFrames(Button(suiClose), style, 16);
        Button(suiMin)->SetButtonType(suiHelp);
        ExpectFrames(Button(suiHelp), style, 4);
        Button(suiHelp)->SetButtonType(suiMin);
    }
    ShowForm();
    form->SetWindowState(vcl::wsMaximized);
    bar->SetUIStyle(WinXP);
    ExpectFrames(Button(suiMax), WinXP, 10);
    form->SetWindowState(vcl::wsNormal);
    // Going back to normal does not swap the picture by itself. ProcessMaxBtn does.
    bar->ProcessMaxBtn();
    ExpectFrames(Button(suiMax), WinXP, 7);
    // A custom button keeps the pictures it was given.
    TsuiTitleBarButton* custom = bar->Buttons()->Add();
    // A custom button starts without a picture, and a style change gives it none.
    EXPECT_EQ(custom->PicNormal()->Graphic(), nullptr);
    custom->SetUIStyle(MacOS);
    EXPECT_EQ(custom->PicNormal()->Graphic(), nullptr);
}

// ---- layout

TEST_F(TitleBarTest, ButtonsArePlacedFromTheRightWithTheOffsetsAndInterval)
{
    ShowForm();
    // WinXP: 21-pixel buttons, right offset -2, top 5; the close button is first from the right.
    struct Case {
        int interval, rightOffset;
        int closeX, maxX, minX;
    };
    const Case cases[] = {
        { 0, -2, 377, 355, 333 }, { 3, -2, 374, 349, 324 },
        { 0, 50, 378, 356, 334 }, // pushed past the edge: each starts again at the edge
    };
    for (const Case& c : cases) {
        bar->SetButtonInterval(c.interval);
        bar->SetRightBtnXOffset(c.rightOffset);
        // Rows 5 to 25 and 21 columns cover a button. Hot indices are positions in Buttons: 1
        // close, 2 maximise, 3 minimise.
        EXPECT_EQ(HotAt(c.closeX, 5), 1);
        EXPECT_EQ(HotAt(c.closeX + 20, 25), 1);
        EXPECT_EQ(HotAt(c.maxX + 10, 12), 2);
        EXPECT_EQ(HotAt(c.minX + 10, 12), 3);
        // Two pixels left of minimise is a gap and no button.
        EXPECT_EQ(HotAt(c.minX - 2, 12), -1);
    }
    bar->SetButtonInterval(0);
    bar->SetRightBtnXOffset(-2);
    // The control box at the left offset, one pixel higher.
    EXPECT_EQ(HotAt(2, 4), 0);
    EXPECT_EQ(HotAt(23, 24), 0);
    EXPECT_EQ(HotAt(150, 12), -1);
    Button(suiClose)->SetVisible(false);
    // With close hidden, maximise moves into close's place, and 380 falls within its 377 to 397.
    EXPECT_EQ(HotAt(380, 12), 2) << "hidden buttons take no place";
}

TEST_F(TitleBarTest, TheCaptionStartsAfterTheControlBoxOrTheIconOrAtSix)
{
    bar->SetCaption("WWW");
    // The control box ends at column 2 + 21 = 23, and the caption starts 5 after it.
    EXPECT_EQ(CaptionStart(), 2 + 21 + 5) << "after the control box";
    bar->SetDrawAppIcon(true);
    // With the application icon, the caption starts right at the control box's right edge.
    EXPECT_EQ(CaptionStart(), 2 + 21);
    bar->SetDrawAppIcon(false);
    Button(suiControlBox)->SetVisible(false);
    // With the control box hidden, the caption starts at the left offset.
    EXPECT_EQ(CaptionStart(), 2);
    bar->SetLeftBtnXOffset(0);
    // With both the control box and the left offset gone, the caption starts at 6.
    EXPECT_EQ(CaptionStart(), 6);
    // Inactive: the caption changes colour.
    auto active = Drawn();
    bar->SetFormActive(false);
    auto inactive = Drawn();
    EXPECT_NE(golden::Checksum(*active), golden::Checksum(*inactive));
}

TEST_F(TitleBarTest, ALongCaptionEndsInAnEllipsisOfWholeCharacters)
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(10, 10);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetName("Tahoma");
    // The text holds characters of more than one byte, so a cut could fall inside one.
    const std::string text = "Grüße aus Köln";
    EXPECT_EQ(SUITitleBarEllipsis(canvas, text, 1000), text);
    EXPECT_EQ(SUITitleBarEllipsis(canvas, text, canvas->TextWidth(text)), text);
    EXPECT_EQ(SUITitleBarEllipsis(canvas, text, 0), "...");
    for (int width = 0; width < canvas->TextWidth(text); ++width) {
        const std::string s = SUITitleBarEllipsis(canvas, text, width);
        ASSERT_GE(s.size(), 3u);
        EXPECT_EQ(s.substr(s.size() - 3), "...");
        const std::string kept = s.substr(0, s.size() - 3);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
        // The first byte not kept must not be a UTF-8 continuation byte, so the text is only cut
        // between whole characters.
        EXPECT_TRUE(
            kept.size() == text.size() || (static_cast<unsigned char>(text[kept.size()]) & 0xC0) != 0x80)
            << "cut inside a character at " << width;
        // Only "..." may be wider than the width. A kept part must fit with the ellipsis.
        if (kept.size() > 0) {
            EXPECT_LE(canvas->TextWidth(s), width);
        }
    }
}

// ---- mouse

TEST_F(TitleBarTest, DraggingTheCaptionMovesTheForm)
{
    ShowForm();
    const win::POINT grab = At(bar, 150, 12);
    display->Press(win::MouseButton::Left, grab);
    Pump();
    EXPECT_EQ(win::detail::SizeMoveWindow(), form->Handle()) << "the form's move loop runs";
    display->MoveMouse({ grab.x + 40, grab.y + 30 });
    Pump();
    display->Release(win::MouseButton::Left, { grab.x + 40, grab.y + 30 });
    Pump();
    // The form started at 20,20 and moved by 40,30.
    EXPECT_EQ(WindowAt(), (win::POINT { 60, 50 }));
    EXPECT_EQ(win::detail::SizeMoveWindow(), win::HWND()) << "the release ends it";
    // Over a button the press does not drag.
    display->Drag(At(bar, 360, 12), At(bar, 300, 100));
    Pump();
    EXPECT_EQ(WindowAt(), (win::POINT { 60, 50 }));
}

TEST_F(TitleBarTest, TheButtonsMaximizeRestoreAndMinimizeTheForm)
{
    ShowForm();
    Click(bar, 360, 12); // maximise
    EXPECT_EQ(form->WindowState(), vcl::wsMaximized);
    ExpectFrames(Button(suiMax), WinXP, 10);
    win::RECT work {};
    win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &work, 0);
    // Maximised, the form reaches 2 pixels past each side and 1 past the bottom of the work area.
    EXPECT_EQ(form->Left(), work.left - 2);
    EXPECT_EQ(form->Width(), work.right - work.left + 4);
    EXPECT_EQ(form->Height(), work.bottom - work.top + 1);
    // Maximised, a press on the caption does not drag.
    display->Drag(At(bar, 150, 12), At(bar, 190, 52));
    Pump();
    EXPECT_EQ(form->Left(), work.left - 2);
    // The maximise button starts 45 from the bar's new right edge, so 44 hits it.
    Click(bar, bar->Width() - 44, 12); // restore
    EXPECT_EQ(form->WindowState(), vcl::wsNormal);
    ExpectFrames(Button(suiMax), WinXP, 7);
    display->DoubleClick(At(bar, 150, 12));
    Pump();
    EXPECT_EQ(form->WindowState(), vcl::wsMaximized) << "a double click on the caption maximises";
    display->DoubleClick(At(bar, 150, 12));
    Pump();
    EXPECT_EQ(form->WindowState(), vcl::wsNormal);
    Button(suiMax)->SetVisible(false);
    display->DoubleClick(At(bar, 150, 12));
    Pump();
    EXPECT_EQ(form->WindowState(), vcl::wsNormal) << "without a maximise button nothing happens";
    // With maximise hidden, minimise moves to 355 to 375.
    Click(bar, 370, 12); // the minimise button now stands next to close
    EXPECT_EQ(form->WindowState(), vcl::wsMinimized);
}

TEST_F(TitleBarTest, CustomAndHelpButtonsReportTheirIndex)
{
    ShowForm();
    // Help takes minimise's index 3. The custom button is added as index 4 and sits next left, at
    // 311 to 331.
    Button(suiMin)->SetButtonType(suiHelp);
    TsuiTitleBarButton* custom = bar->Buttons()->Add();
    custom->SetPicNormal(Button(suiClose)->PicNormal());
    std::vector<std::pair<std::string, int>> events;
    bar->OnCustomBtnsClick = [&](rtl::TObject* sender, int index) {
        EXPECT_EQ(sender, bar);
        events.push_back({ "custom", index });
    };
    bar->OnHelpBtnClick = [&](rtl::TObject*, int index) { events.push_back({ "help", index }); };
    Click(bar, 340, 12);
    Click(bar, 320, 12);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>> { { "help", 3 }, { "custom", 4 } }));
    // The hot index of the last paint means nothing once that button is gone.
    display->MoveMouse(At(bar, 320, 12));
    Pump();
    display->Press(win::MouseButton::Left, At(bar, 320, 12));
    Pump();
    // The press made button 4 hot. The button is then deleted while the mouse button is still
    // down.
    ASSERT_EQ(bar->HotButton(), 4);
    bar->Buttons()->Delete(4);
    display->Release(win::MouseButton::Left, At(bar, 320, 12));
    Pump();
    // The release over the deleted button's place fires no event.
    EXPECT_EQ(events.size(), 2u);
}

// Each way of closing leaves the form and its bar alone once OnClose has freed them.
TEST_F(TitleBarTest, ClosingThroughTheBarSurvivesAFormFreedByOnClose)
{
    enum How { CloseButton, ControlBoxDoubleClick, MenuClose };
    for (How how : { CloseButton, ControlBoxDoubleClick, MenuClose }) {
        SCOPED_TRACE(how);
        auto* victim = vcl::Create<vcl::TForm>(vcl::Application());
        victim->SetBorderStyle(vcl::bsNone);
        victim->SetBounds(30, 30, 300, 200);
        auto* b = vcl::Create<TsuiTitleBar>(victim);
        b->SetParent(victim);
        b->SetUIStyle(WinXP);
        int closed = 0;
        // caNone and the free inside the handler test that the bar does nothing more with the form
        // once OnClose returns.
        victim->OnClose = [&](rtl::TObject*, vcl::TCloseAction& action) {
            ++closed;
            action = vcl::caNone;
            vcl::Free(victim);
        };
        victim->Show();
        Pump();
        const win::POINT p = b->ClientToScreen({ 0, 0 });
        switch (how) {
        case CloseButton:
            // The bar is 300 wide, so close covers 277 to 297.
            display->Click({ p.x + 280, p.y + 12 });
            break;
        case ControlBoxDoubleClick:
            // The first click of a real double click opens the system menu, whose loop takes the
            // second; the double click itself comes here as the window system sends it.
            display->MoveMouse({ p.x + 10, p.y + 12 });
            Pump();
            win::SendMessage(b->Handle(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, win::MAKELPARAM(10, 12));
            break;
        case MenuClose:
            // Up from the opened system menu wraps to its last item, Close, and Enter chooses it.
            barMenuSteps.push_back([] { MenuKey(win::VK_UP); });
            barMenuSteps.push_back([] { MenuKey(win::VK_RETURN); });
            display->Click({ p.x + 10, p.y + 12 });
            break;
        }
        Pump();
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(TitleBarTest, TheSystemMenuOffersWhatTheButtonsDo)
{
    ShowForm();
    std::vector<std::string> captions;
    std::vector<bool> enabled;
    win::RECT shown {};
    // The first step records the open menu's position and its items while they are shown, then
    // moves down.
    barMenuSteps.push_back([&] {
        win::GetWindowRect(win::detail::OpenMenuWindows().at(0), &shown);
        vcl::TMenuItem* items = bar->SystemMenu()->Items();
        for (int i = 0; i < items->Count(); ++i) {
            captions.push_back(items->Items(i)->Caption());
            enabled.push_back(items->Items(i)->Enabled());
        }
        MenuKey(win::VK_DOWN);
    });
    barMenuSteps.push_back([] { MenuKey(win::VK_DOWN); }); // Ma&ximize/Restore
    barMenuSteps.push_back([] { MenuKey(win::VK_RETURN); });
    // With minimise hidden, the system menu's Minimize item is disabled.
    Button(suiMin)->SetVisible(false);
    // The menu is expected at the bar's bottom-left corner.
    const win::POINT corner = bar->ClientToScreen({ 0, bar->Height() });
    Click(bar, 10, 12);
    Pump();
    EXPECT_EQ(captions, (std::vector<std::string> { "Mi&nimize", "Ma&ximize/Restore", "-", "&Close" }));
    EXPECT_EQ(enabled, (std::vector<bool> { false, true, true, true }));
    EXPECT_EQ(shown.left, corner.x);
    EXPECT_EQ(shown.top, corner.y);
    EXPECT_EQ(form->WindowState(), vcl::wsMaximized) << "chosen by Down, Down (the first is disabled), Enter";
    EXPECT_EQ(bar->SystemMenu()->AutoHotkeys(), vcl::maManual);
}

TEST_F(TitleBarTest, MirroredCaptionAndControlBoxMenuUnderAMiddleEastLocale)
{
    ShowForm();
    bar->SetCaption("WWW");
    auto* own = vcl::Create<TsuiPopupMenu>(form);
    auto* item = vcl::Create<vcl::TMenuItem>(form);
    item->SetCaption("Own");
    own->Items()->Add(item);
    Button(suiControlBox)->SetControlBoxMenu(own);
    win::RECT shown {};
    barMenuSteps.push_back([&] {
        win::GetWindowRect(win::detail::OpenMenuWindows().at(0), &shown);
        win::EndMenu();
    });
    rtl::LocaleInfo info;
    info.rightToLeft = true;
    rtl::ScopedLocale locale(info);
    form->SetBiDiMode(vcl::bdRightToLeft);
    // Mirrored, the caption starts right of column 250, left of the buttons.
    EXPECT_GT(CaptionStart(), 250) << "the caption stands left of the buttons";
    Click(bar, 10, 12);
    EXPECT_EQ(shown.left, bar->ClientToScreen({ 176, 0 }).x)
        << "the control box's menu opens 176 to the right";
    vcl::Free(own);
    // The control box notices the menu being freed and drops it.
    EXPECT_EQ(Button(suiControlBox)->ControlBoxMenu(), nullptr) << "a freed menu is let go of";
    // No steps are queued, so the hook ends the system menu at once.
    Click(bar, 10, 12); // and the system menu opens instead
}

// ---- pictures

TEST_F(TitleBarTest, WinXPAndMacOSBarsActiveAndInactive)
{
    ShowForm();
    skintest::Sheet sheet(420, 1, 0xFF808080);
    // The vector holds every drawn surface until the sheet is rendered.
    std::vector<std::unique_ptr<gdi::Surface>> pictures;
    for (TsuiUIStyle style : { WinXP, MacOS })
        for (bool active : { true, false }) {
            bar->SetUIStyle(style);
            bar->SetFormActive(active);
            // The mouse is moved off the bar so no button is hot in the picture.
            display->MoveMouse({ 600, 470 });
            Pump();
            pictures.push_back(Drawn());
            sheet.Add(*pictures.back());
            sheet.Break();
        }
    EXPECT_GOLDEN(*sheet.Render(), "skin/title-bars");
}

// One theme per case. Each colour is written into the file unless it is -1.
struct ThemeFontCase {
    int titleBarFontColor, controlFontColor; // -1: left out of the file
    vcl::TColor expected;
};

TEST_F(TitleBarTest, AFileThemesPicturesStripAndCaptionColours)
{
    TempDir dir;
    ShowForm();
    // The theme's own caption colour, else black on the dark control-text colours, else white.
    const ThemeFontCase cases[] = { { 0x00FFFF, 0x010000, 0x00FFFF }, { -1, 0x010000, 0 },
        { -1, 0x050000, 0 }, { -1, 0x020000, 0xFFFFFF }, { -1, -1, 0xFFFFFF } };
    skintest::Sheet sheet(420, 1, 0xFF808080);
    std::vector<std::unique_ptr<gdi::Surface>> pictures;
    int n = 0;
    for (const ThemeFontCase& c : cases) {
        // n counts the cases, so it is 1 after the first file is named.
        const std::string file = dir / ("t" + std::to_string(n++) + ".sui");
        {
            TsuiThemeFileWriter writer(file);
            skintest::AddTitleBarPictures(writer, dir.path());
            if (c.titleBarFontColor != -1)
                writer.AddInteger("TitleBarFontColor", c.titleBarFontColor);
            if (c.controlFontColor != -1)
                writer.AddInteger("ControlFontColor", c.controlFontColor);
        }
        auto* theme = vcl::Create<TsuiFileTheme>(form);
        theme->SetThemeFile(file);
        bar->SetFileTheme(theme);
        bar->SetUIStyle(FromThemeFile);
        EXPECT_EQ(bar->Font()->Color(), c.expected) << n;
        EXPECT_EQ(bar->Height(), skintest::kTitleBandHeight);
        // Each button is its three frames of the strip.
        auto strip = vcl::MakeOwned<vcl::TBitmap>();
        // Frame count 0 with frame 0 returns the whole strip.
        theme->GetBitmap(SUI_THEME_TITLEBAR_BUTTON_IMAGE, strip.get(), 0, 0);
        EXPECT_EQ(strip->Width(), 18 * skintest::kTitleButtonSize);
        // Frames 1, 7 and 13 each come out one button wide.
        for (int frame = 1; frame <= 18; frame += 6) {
            auto b = vcl::MakeOwned<vcl::TBitmap>();
            theme->GetBitmap(SUI_THEME_TITLEBAR_BUTTON_IMAGE, b.get(), 18, frame);
            EXPECT_EQ(b->Width(), skintest::kTitleButtonSize);
        }
        auto frameOf = [&](int frame) {
            auto b = vcl::MakeOwned<vcl::TBitmap>();
            theme->GetBitmap(SUI_THEME_TITLEBAR_BUTTON_IMAGE, b.get(), 18, frame);
            return golden::Checksum(*skintest::SurfaceOf(*b));
        };
        EXPECT_EQ(Checksum(Button(suiClose)->PicNormal()->Graphic()), frameOf(16));
        EXPECT_EQ(Checksum(Button(suiClose)->PicMouseDown()->Graphic()), frameOf(18));
        EXPECT_EQ(Checksum(Button(suiMin)->PicMouseOn()->Graphic()), frameOf(14));
        EXPECT_EQ(Checksum(Button(suiControlBox)->PicNormal()->Graphic()), frameOf(1));
        // Two themes are enough on the picture: the theme's own colour and the dark fallback,
        // the second with the mouse over its close button (the button's mouse-on frame).
        if (n <= 2) {
            // The close button's middle, 9 pixels in from the right edge.
            const int closeX = bar->Width() - 9 - skintest::kTitleButtonSize / 2;
            display->MoveMouse(n == 1 ? win::POINT { 600, 470 } : At(bar, closeX, 15));
            Pump();
            pictures.push_back(Drawn());
            EXPECT_EQ(bar->HotButton(), n == 1 ? -1 : 1);
            sheet.Add(*pictures.back());
            sheet.Break();
        }
        // The bar is detached before the theme is freed, so the next case starts without a file
        // theme.
        bar->SetFileTheme(nullptr);
        vcl::Free(theme);
    }
    EXPECT_GOLDEN(*sheet.Render(), "skin/title-bar-file-theme");
}

} // namespace
