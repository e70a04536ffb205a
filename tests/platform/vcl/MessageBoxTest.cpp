// Message boxes and message dialogs as modal forms, answered by keys and clicks.
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/win/Caption.h"
#include "platform/win/Sound.h"
#include "platform/base/Monitors.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/ModalDriver.h"
#include "tests/support/golden/Golden.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using vcltest::ModalDriver;

// Message box tests on the shared control fixture: its display sends the keys and clicks, and each
// step receives the modal box it acts on.
class MessageBoxTest : public vcltest::CommonControlTest {
protected:
    // The captions of the box's buttons, "*" marking the default one and "^" the cancelling one.
    static std::vector<std::string> Buttons(TCustomForm* form)
    {
        std::vector<std::string> captions;
        // Controls are visited in the form's order, so the list gives the buttons' order; controls
        // other than buttons are skipped.
        for (int i = 0; i < form->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(form->Controls(i)))
                captions.push_back(b->Caption() + (b->Default() ? "*" : "") + (b->Cancel() ? "^" : ""));
        return captions;
    }
    ModalDriver::Step Key(int vk)
    {
        return [this, vk](TCustomForm*) { display->PressKey(vk); };
    }
    ModalDriver::Step ClickButton(const std::string& caption)
    {
        // Clicks 10 pixels in from the top-left of each button whose caption matches exactly, &
        // included; with no match nothing is clicked.
        return [this, caption](TCustomForm* form) {
            for (int i = 0; i < form->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TButton*>(form->Controls(i)); b && b->Caption() == caption)
                    display->Click(b->ClientToScreen({ 10, 10 }));
        };
    }
    int Box(unsigned flags, std::deque<ModalDriver::Step> steps)
    {
        // The driver lives across the ShowMessageBox call, so its steps are at hand while the box
        // runs modally; text and caption are the same for every case.
        ModalDriver driver(std::move(steps));
        return ShowMessageBox("Text", "Caption", flags);
    }
};

TEST_F(MessageBoxTest, FlagsChooseButtonsDefaultAndEscape)
{
    struct Case {
        unsigned flags;
        std::vector<std::string> buttons;
    };
    // Each entry lists the buttons in order, with the default and cancel markers: MB_OK's one
    // button is both, and MB_RETRYCANCEL with MB_DEFBUTTON3 falls back to the first button as
    // default, since there is no third.
    const Case cases[] = {
        { win::MB_OK, { "OK*^" } }, { win::MB_OKCANCEL, { "OK*", "Cancel^" } },
        { win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, { "&Abort", "&Retry*", "&Ignore" } },
        { win::MB_YESNOCANCEL | win::MB_DEFBUTTON3, { "&Yes", "&No", "Cancel*^" } },
        { win::MB_YESNO, { "&Yes*", "&No" } },
        { win::MB_RETRYCANCEL | win::MB_DEFBUTTON3, { "&Retry*", "Cancel^" } }, // no third button
    };
    for (const Case& c : cases) {
        // The form is built from the content alone, without being shown, and TOwned frees it at
        // the end of each pass.
        TOwned<TForm> form(CreateMessageForm(MessageBoxContent("Text", "Caption", c.flags)));
        EXPECT_EQ(Buttons(form.get()), c.buttons) << c.flags;
        EXPECT_EQ(form->Caption(), "Caption");
    }
}

// The close box of a box is drawn available exactly when it answers (with the cancelling
// button's answer); a click on an unavailable one does nothing and the box waits for a button.
TEST_F(MessageBoxTest, TheCloseBoxIsAvailableOnlyOnABoxItCloses)
{
    struct Case {
        unsigned flags;
        bool closes;
        int answer; // to a click on the close box, then Return
    };
    // Boxes with a cancelling button close with that button's answer; Yes/No and
    // Abort/Retry/Ignore have none, so their close box stays unavailable and the Return that
    // follows gives the default answer.
    const Case cases[] = { { win::MB_OK, true, IDOK }, { win::MB_OKCANCEL, true, IDCANCEL },
        { win::MB_YESNOCANCEL, true, IDCANCEL }, { win::MB_YESNO, false, IDYES },
        { win::MB_ABORTRETRYIGNORE, false, IDABORT } };
    std::unique_ptr<gdi::Surface> available, unavailable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::unique_ptr<gdi::Surface> look;
        // Starts at the wrong value, so the check after the box fails if the step never ran.
        bool enabled = !c.closes;
        {
            // Looks at the close box, then clicks it.
            const ModalDriver::Step clickCloseBox = [&](TCustomForm* f) {
                win::UpdateWindow(f->Handle());
                // The caption layout gives the close box in window coordinates; offsetting it by
                // the window's screen origin gives the rectangle that is cropped and clicked at
                // its centre.
                const win::detail::CaptionLayout caption = win::detail::LayoutCaption(f->Handle());
                enabled = caption.closeEnabled;
                win::RECT frame;
                win::GetWindowRect(f->Handle(), &frame);
                win::RECT box = caption.close;
                win::OffsetRect(&box, frame.left, frame.top);
                look = Crop(box);
                display->Click({ (box.left + box.right) / 2, (box.top + box.bottom) / 2 });
            };
            // Return answers, with its default button, any box still open after the click.
            ModalDriver driver({ clickCloseBox, Key(win::VK_RETURN) });
            EXPECT_EQ(ShowMessageBox("Text", "Caption", c.flags), c.answer);
        }
        EXPECT_EQ(enabled, c.closes);
        ASSERT_TRUE(look);
        // The first close box of each kind is kept; later ones of the same kind must match it by
        // checksum.
        auto& seen = c.closes ? available : unavailable;
        if (!seen)
            seen = std::move(look);
        else
            EXPECT_TRUE(golden::Checksum(*seen) == golden::Checksum(*look))
                << "boxes of one kind draw their close box alike";
    }
    ASSERT_TRUE(available && unavailable);
    EXPECT_FALSE(golden::Checksum(*available) == golden::Checksum(*unavailable))
        << "the unavailable close box looks available";
}

TEST_F(MessageBoxTest, KeysAndClicksAnswer)
{
    struct Case {
        const char* what;
        unsigned flags;
        std::deque<ModalDriver::Step> steps;
        int answer;
    };
    // Each case names the situation, the steps run in the box and the answer expected.
    std::vector<Case> cases;
    cases.push_back({ "Enter on OK", win::MB_OK, { Key(win::VK_RETURN) }, IDOK });
    // MB_OK's only button is also the cancelling one, so Escape answers IDOK.
    cases.push_back({ "Escape on OK", win::MB_OK, { Key(win::VK_ESCAPE) }, IDOK });
    cases.push_back({ "Escape cancels", win::MB_OKCANCEL, { Key(win::VK_ESCAPE) }, IDCANCEL });
    cases.push_back(
        { "second default", win::MB_YESNOCANCEL | win::MB_DEFBUTTON2, { Key(win::VK_RETURN) }, IDNO });
    cases.push_back(
        { "Tab moves the focus", win::MB_YESNO, { Key(win::VK_TAB), Key(win::VK_RETURN) }, IDNO });
    cases.push_back({ "accelerator", win::MB_ABORTRETRYIGNORE, { Key('I') }, IDIGNORE });
    cases.push_back({ "click", win::MB_RETRYCANCEL, { ClickButton("&Retry") }, IDRETRY });
    // Yes/No and Abort/Retry/Ignore have no cancelling answer: Escape and the close box do
    // nothing, and the box waits for a button.
    cases.push_back(
        { "Escape on Yes/No", win::MB_YESNO, { Key(win::VK_ESCAPE), Key(win::VK_RETURN) }, IDYES });
    // Close asks the form to close, as the close box would; the Return after it shows the box
    // stayed open.
    cases.push_back({ "close box on Yes/No", win::MB_YESNO,
        { [](TCustomForm* f) { f->Close(); }, Key(win::VK_RETURN) }, IDYES });
    cases.push_back({ "Escape on Abort/Retry/Ignore", win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON3,
        { Key(win::VK_ESCAPE), Key(win::VK_RETURN) }, IDIGNORE });
    cases.push_back(
        { "close box cancels", win::MB_YESNOCANCEL, { [](TCustomForm* f) { f->Close(); } }, IDCANCEL });
    // Cases are taken by non-const reference because their steps are moved into Box.
    for (Case& c : cases)
        EXPECT_EQ(Box(c.flags, std::move(c.steps)), c.answer) << c.what;
}

TEST_F(MessageBoxTest, TheApplicationsBoxTakesItsTitleAndCanBeAnsweredByAHandler)
{
    // With an empty caption, Application()->MessageBox takes the application's title, which the
    // step records.
    Application()->SetTitle("Live Status");
    std::string caption;
    {
        ModalDriver driver({ [&](TCustomForm* f) {
            caption = f->Caption();
            display->PressKey(win::VK_RETURN);
        } });
        EXPECT_EQ(Application()->MessageBox(
                      "Are you sure you wish to disconnect?", "", win::MB_YESNO | win::MB_ICONINFORMATION),
            IDYES);
    }
    EXPECT_EQ(caption, "Live Status");

    std::vector<std::string> asked;
    // With a handler set, no driver step is queued and the handler alone answers: IDNO for Yes/No
    // types, IDOK for the rest.
    Application()->SetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned flags) {
        asked.push_back(text);
        return (flags & win::MB_TYPEMASK) == win::MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(Application()->MessageBox("Replace?", "", win::MB_YESNO), IDNO);
    EXPECT_EQ(asked, std::vector<std::string> { "Replace?" });
    // The handler is cleared so that boxes show again.
    Application()->SetMessageBoxHandler(nullptr);
}

TEST_F(MessageBoxTest, MessageDialogsTakeCaptionDefaultAndCancelFromTheirKindAndButtons)
{
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* caption;
        std::vector<std::string> captions;
    };
    Application()->SetTitle("Live Status");
    // The caption comes from the dialog type, with mtCustom taking the application's title. The
    // button order is the dialog's own, as the custom case shows with No to All before Yes to All,
    // and unlike a message box's Yes/No, mbYesNo makes No the cancelling button.
    const Case cases[] = {
        { mtConfirmation, mbOKCancel, "Confirm", { "OK*", "Cancel^" } },
        { mtWarning, mbYesNo, "Warning", { "&Yes*", "&No^" } },
        { mtError, { mbOK }, "Error", { "OK*^" } },
        { mtInformation, { mbAbort, mbIgnore, mbAll }, "Information", { "&Abort*", "&Ignore", "&All" } },
        { mtCustom, { mbYes, mbNo, mbCancel, mbYesToAll, mbNoToAll }, "Live Status",
            { "&Yes*", "&No", "Cancel^", "N&o to All", "Yes to &All" } },
    };
    for (const Case& c : cases) {
        TOwned<TForm> dialog(CreateMessageDialog("Delete record?", c.type, c.buttons));
        EXPECT_EQ(dialog->Caption(), c.caption);
        EXPECT_EQ(Buttons(dialog.get()), c.captions) << c.caption;
    }

    {
        ModalDriver driver({ Key(win::VK_ESCAPE) });
        // No is the cancelling button, so Escape answers mrNo.
        EXPECT_EQ(MessageDlg("Delete record?", mtConfirmation, mbYesNo, 0), mrNo);
    }
    {
        ModalDriver driver({ Key(win::VK_RETURN) });
        EXPECT_EQ(MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0), mrOk);
    }
    // With a handler set, MessageDlg returns the handler's result and no driver is running; the
    // handler is cleared right after.
    SetMessageDlgHandler([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return mrCancel; });
    EXPECT_EQ(MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0), mrCancel);
    SetMessageDlgHandler(nullptr);
}

// The error of a folder that refuses a file quotes the path the user named: no space to break at.
std::string RefusedPath(size_t length)
{
    // Appends unit segments until the length is reached, then cuts to exactly that length; after
    // the first space the path has nothing to wrap at, so a length of 300 puts a 300-character
    // path inside the quotes.
    std::string path = "/home/operator/site records";
    for (int i = 0; path.size() < length; ++i)
        path += "/unit" + std::to_string(i % 10) + "_backup";
    path.resize(length);
    return "Cannot create file \"" + path + "\". Permission denied";
}

// The lines of text drawn in a box's client area right of `left` and above `bottom` (bands of
// rows with dark pixels), and whether any of them comes within `margin` of the right edge.
struct TextInk {
    int lines = 0;
    bool reachesRightEdge = false;
};
TextInk InkOf(const gdi::Surface& client, int left, int bottom, int margin)
{
    TextInk ink;
    bool inLine = false;
    for (int y = 0; y < bottom; ++y) {
        bool dark = false;
        for (int x = left; x < client.Width(); ++x) {
            const win::COLORREF c = gdi::ColorFromPixel(client.At(x, y));
            // COLORREF keeps red in the low byte, then green, then blue; a pixel counts as ink
            // when all three are below half.
            if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80) {
                dark = true;
                ink.reachesRightEdge = ink.reachesRightEdge || x >= client.Width() - margin;
            }
        }
        // A line is counted where a row with ink follows one without, so each band of rows counts
        // once.
        ink.lines += dark && !inLine;
        inLine = dark;
    }
    return ink;
}

// What a shown box looked like: its window, its client area and its button on the screen, a line
// of its font, and the text's width on one line.
struct ShownBox {
    win::RECT window {}, client {}, button {};
    int lineHeight = 0;
    int oneLineWidth = 0;
    std::unique_ptr<gdi::Surface> pixels; // the client area, where the headless screen shows it
};

TEST_F(MessageBoxTest, ABoxStaysInsideTheWorkAreaOfItsMonitorAndWrapsItsText)
{
    std::string manyLines;
    for (int i = 1; i <= 200; ++i)
        manyLines += "Register " + std::to_string(i) + " was refused by the unit.\n";
    struct Text {
        const char* what;
        std::string text;
        bool whole; // the screen has room for all of it
    };
    // whole is false for the texts too tall for the work area, which must be cut.
    const Text texts[] = {
        { "300-character path", RefusedPath(300), true },
        { "4.5 KB path", RefusedPath(4500), false },
        { "short", "Are you sure you wish to disconnect?", true },
        { "many lines", manyLines, false },
    };
    // The headless screen with a task bar, and a second monitor beside it that the box opens on
    // when the active form stands there.
    const win::RECT primary { 0, 0, 640, 480 }, primaryWork { 0, 0, 640, 450 };
    const win::RECT second { 640, -100, 1240, 400 }, secondWork { 640, -100, 1240, 380 };
    // The primary's work area ends 30 pixels above its bottom and the second's 20 above, so each
    // box must stay clear of its task bar.
    ASSERT_TRUE(win::SetMonitors({ { primary, primaryWork }, { second, secondWork } }));
    win::SIZE shortBox {};
    for (const bool onSecond : { false, true }) {
        if (onSecond) {
            // Moving the active form onto the second monitor makes the later boxes open there.
            form->SetBounds(700, 0, 300, 200);
            ShowForm();
        }
        const win::RECT work = onSecond ? secondWork : primaryWork;
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(t.what) + (onSecond ? " on the second monitor" : ""));
            ShownBox shown;
            {
                // Measures the shown box, its client area, its button and the text's one-line size
                // in the box's font, then answers with Return.
                ModalDriver driver({ [&](TCustomForm* f) {
                    win::UpdateWindow(f->Handle());
                    win::GetWindowRect(f->Handle(), &shown.window);
                    const win::POINT origin = f->ClientToScreen({ 0, 0 });
                    shown.client
                        = { origin.x, origin.y, origin.x + f->ClientWidth(), origin.y + f->ClientHeight() };
                    for (int i = 0; i < f->ControlCount(); ++i)
                        if (auto* b = dynamic_cast<TButton*>(f->Controls(i)))
                            win::GetWindowRect(b->Handle(), &shown.button);
                    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
                    const win::HGDIOBJ old = win::SelectObject(dc, f->Font()->Handle());
                    win::RECT line {};
                    // DT_CALCRECT draws nothing: it returns the line height and sets line to the
                    // width of the text on one unbroken line.
                    shown.lineHeight = win::DrawText(dc, t.text, -1, &line,
                        win::DT_CALCRECT | win::DT_SINGLELINE | win::DT_NOPREFIX | win::DT_EXPANDTABS);
                    shown.oneLineWidth = line.right - line.left;
                    win::SelectObject(dc, old);
                    win::DeleteDC(dc);
                    const win::RECT& c = shown.client;
                    // Pixels are kept only for a client area lying wholly on the primary monitor,
                    // the area the headless screen shows.
                    if (c.left >= primary.left && c.top >= primary.top && c.right <= primary.right
                        && c.bottom <= primary.bottom)
                        shown.pixels = Crop(c);
                    display->PressKey(win::VK_RETURN);
                } });
                EXPECT_EQ(ShowMessageBox(t.text, "Save Settings", win::MB_OK | win::MB_ICONHAND), IDOK);
            }
            const win::RECT& box = shown.window;
            EXPECT_GE(box.left, work.left);
            EXPECT_GE(box.top, work.top);
            EXPECT_LE(box.right, work.right);
            EXPECT_LE(box.bottom, work.bottom);
            // The gaps left and right of the box differ by at most one pixel.
            EXPECT_LE(std::abs((box.left - work.left) - (work.right - box.right)), 1) << "centred";
            EXPECT_GE(shown.button.top, shown.client.top);
            EXPECT_LE(shown.button.bottom, shown.client.bottom);
            // A text is cut only where the box takes the whole height.
            if (!t.whole) {
                // A cut text means the box's height falls short of the work area's by less than
                // one line.
                EXPECT_GT(box.bottom - box.top, work.bottom - work.top - shown.lineHeight);
            }
            const win::SIZE size { box.right - box.left, box.bottom - box.top };
            // The first pass stores the short box's size; on the second monitor the same text must
            // give the same size.
            if (std::string(t.what) == "short") {
                if (onSecond) {
                    EXPECT_TRUE(size.cx == shortBox.cx && size.cy == shortBox.cy)
                        << "the same box on each monitor";
                }
                shortBox = size;
            }
            if (!shown.pixels)
                continue;
            // Right of the icon, above the button: lines that end short of the right edge, as
            // many as the text needs at the box's width.
            const int textLeft = 12 + 32 + 12;
            // Ink is looked for from 4 pixels left of where the text starts down to the button's
            // top, flagging any within 8 pixels of the right edge.
            const TextInk ink = InkOf(*shown.pixels, textLeft - 4, shown.button.top - shown.client.top, 8);
            EXPECT_FALSE(ink.reachesRightEdge);
            const int textWidth = (shown.client.right - shown.client.left) - textLeft - 12;
            // Lines needed are one per newline plus the one-line width over the text width,
            // rounded up; 900 pixels at 400 gives (900 + 399) / 400 = 3. A whole text draws at
            // least that many lines, a cut one fewer.
            const int needed = static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'))
                + (shown.oneLineWidth + textWidth - 1) / textWidth;
            if (t.whole) {
                EXPECT_GE(ink.lines, needed);
            } else {
                EXPECT_LT(ink.lines, needed);
            }
        }
    }
}

TEST_F(MessageBoxTest, Look)
{
    std::unique_ptr<gdi::Surface> shot;
    {
        ModalDriver driver({ [&](TCustomForm* f) {
            win::UpdateWindow(f->Handle());
            // The whole box window is captured after it has painted, then Escape answers with
            // Cancel and closes it.
            shot = Pixels(f->Handle());
            display->PressKey(win::VK_ESCAPE);
        } });
        ShowMessageBox("Are you sure you wish to load the new settings?  This will overwrite any settings "
                       "stored in the unit.",
            "Load Settings", win::MB_YESNOCANCEL | win::MB_ICONWARNING | win::MB_DEFBUTTON2);
    }
    ASSERT_TRUE(shot);
    EXPECT_GOLDEN(*shot, "vcl/dialog-messagebox");

    // The four icons side by side, each taken from its own box at (8, 8) of the client area.
    const unsigned icons[]
        = { win::MB_ICONHAND, win::MB_ICONEXCLAMATION, win::MB_ICONASTERISK, win::MB_ICONQUESTION };
    // Four 40-pixel squares side by side, one for each icon flag in order.
    gdi::Surface sheet(4 * 40, 40);
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<gdi::Surface> icon;
        {
            ModalDriver driver({ [&](TCustomForm* f) {
                win::UpdateWindow(f->Handle());
                const win::POINT origin = f->ClientToScreen({ 8, 8 });
                // A 40 by 40 square from the client area's (8, 8), in screen coordinates, is
                // copied into the sheet at column i.
                icon = Crop({ origin.x, origin.y, origin.x + 40, origin.y + 40 });
                display->PressKey(win::VK_RETURN);
            } });
            ShowMessageBox("x", "", win::MB_OK | icons[i]);
        }
        ASSERT_TRUE(icon);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                sheet.At(i * 40 + x, y) = icon->At(x, y);
    }
    EXPECT_GOLDEN(sheet, "vcl/dialog-icons");
}

} // namespace
