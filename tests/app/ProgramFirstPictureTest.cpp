// The connect dialog's first picture on the screen: the root window read as soon as the dialog is
// mapped, on two screen sizes, is already the dialog as it stays (no black or stale area waiting
// for a repaint): as it is once the program has handled everything up to a pointer passing over
// its Cancel button.

#include "tests/app/ProgramOnX.h"

#include "platform/gdi/PngFile.h"
#include "platform/gdi/Surface.h"

#include <chrono>
#include <string>

namespace apptest {
namespace {

struct Screen {
    win::SIZE size;
    bool windowManager;
};

class ProgramFirstPictureTest : public ProgramOnX, public ::testing::WithParamInterface<Screen> { };

// Pixels of the area (`skip` aside) that are black in the first picture but not in the settled one.
int Blackened(const gdi::Surface& first, const gdi::Surface& settled, const win::RECT& r, const win::RECT& skip)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const bool skipped = x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom;
            if (!skipped && (first.At(x, y) & 0xFFFFFF) == 0 && (settled.At(x, y) & 0xFFFFFF) != 0)
                ++n;
        }
    return n;
}

// Pixels of the area that differ, those of `skip` aside.
int Unlike(const gdi::Surface& a, const gdi::Surface& b, const win::RECT& r, const win::RECT& skip)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const bool skipped = x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom;
            if (!skipped && (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF))
                ++n;
        }
    return n;
}

// The dialog's client area as its form lays it out.
constexpr int kDialogClientWidth = 454;
constexpr int kDialogClientHeight = 175;
// The unit count's edit, whose caret blinks, in the dialog's client coordinates.
constexpr win::RECT kCountEdit { 8 + 124, 104 + 22, 8 + 124 + 40, 104 + 22 + 21 };
// The Cancel button, which shows the pointer over it.
constexpr win::RECT kCancelButton { 348, 130, 348 + 98, 130 + 30 };

TEST_P(ProgramFirstPictureTest, TheConnectDialogIsWholeOnTheScreenAsSoonAsItIsMapped)
{
    const win::SIZE screen = GetParam().size;
    if (!Start(screen, {}, GetParam().windowManager))
        GTEST_SKIP() << "Xvfb is not installed: the program is shown on a private Xvfb server.";
    const std::string name = std::to_string(screen.cx) + "x" + std::to_string(screen.cy)
        + (GetParam().windowManager ? "-wm" : "");
    server_->Click(MainPoint(112, 128));
    // The root window is read as soon as the server shows the dialog.
    std::optional<testsupport::XvfbServer::ShownWindow> dialog;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(dialog = Shown("Connect")) && std::chrono::steady_clock::now() < end) { }
    ASSERT_TRUE(dialog.has_value()) << "the connect dialog did not come up";
    const auto first = server_->Screenshot();
    const win::RECT r = dialog->rect;
    const int border = (r.right - r.left - kDialogClientWidth) / 2;
    const win::POINT client { r.left + border, r.bottom - border - kDialogClientHeight };
    // The only input from here on passes over the Cancel button and leaves it as it was: once
    // the button has followed, the program has handled what came before, the dialog's own
    // drawing included; what the dialog shows then it shows of its own accord.
    const win::RECT cancel { client.x + kCancelButton.left, client.y + kCancelButton.top,
        client.x + kCancelButton.right, client.y + kCancelButton.bottom };
    ASSERT_TRUE(InputHandled(cancel, { r.right + 20, r.bottom + 20 }))
        << "the Cancel button does not show the pointer passing over it";
    const auto settled = server_->Screenshot();
    gdi::WritePng(*first, artifacts_ + "/connect-first-" + name + ".png");
    gdi::WritePng(*settled, artifacts_ + "/connect-settled-" + name + ".png");
    const win::RECT caret { client.x + kCountEdit.left, client.y + kCountEdit.top, client.x + kCountEdit.right,
        client.y + kCountEdit.bottom };
    EXPECT_EQ(Blackened(*first, *settled, r, caret), 0) << "black where the dialog is drawn";
    // The program maps the dialog itself once its pixels are ready: they come with it. A window
    // manager maps it later, and the program draws it when the server asks.
    if (!GetParam().windowManager) {
        EXPECT_EQ(Unlike(*first, *settled, r, caret), 0) << "the dialog's first picture is not what it shows";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgramFirstPictureTest,
    ::testing::Values(Screen { { 1024, 768 }, false }, Screen { { 1280, 1024 }, false },
        Screen { { 1024, 768 }, true }, Screen { { 1280, 1024 }, true }),
    [](const ::testing::TestParamInfo<Screen>& info) {
        return std::to_string(info.param.size.cx) + "x" + std::to_string(info.param.size.cy)
            + (info.param.windowManager ? "WithWindowManager" : "");
    });

} // namespace
} // namespace apptest
