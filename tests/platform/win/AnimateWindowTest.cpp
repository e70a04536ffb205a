// Animated showing and hiding, frame by frame on the virtual clock, as the screen shows it.

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/base/Clock.h"
#include "platform/base/Kernel.h"
#include "platform/win/Layered.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "tests/platform/win/WinTestSupport.h"

#include <limits>
#include <optional>
#include <thread>

using namespace win;
using namespace wintest;

namespace {

// The four quarters have four different colours, so the colour at a covered area's corner tells
// which part of the image is shown there.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0);
// The window is 40 by 20 at (50,20), so its quarters are 20 by 10 and it ends at (90,40).
constexpr RECT kPlace { 50, 20, 90, 40 }; // the window: 40 x 20, its quarters in four colours
// Virtual clock time at which each AnimateWindow call begins; Frame::at is measured from it.
constexpr uint64_t kStart = 1000;

struct Frame {
    uint64_t at; // milliseconds since the call began
    std::unique_ptr<gdi::Surface> screen;
    // The frame also keeps the window tree's rectangle, so a test can tell moving pixels apart
    // from a moving window.
    RECT treeRect; // where the window tree says the window is
};

// Keeps what the screen shows after every change of the window's state.
class RecordingDisplay : public headless::HeadlessDisplay {
public:
    // The 160 by 80 headless screen holds kPlace with desktop all around it.
    RecordingDisplay()
        : HeadlessDisplay(SIZE { 160, 80 })
    {
    }
    // Runs after every change to a top-level window's state. The base class draws first, so the
    // snapshot shows the change.
    void UpdateTopLevel(HWND hwnd, const TopLevelState& state) override
    {
        HeadlessDisplay::UpdateTopLevel(hwnd, state);
        // Only the window set in watched is recorded; changes to any other window add no frame.
        if (hwnd != watched)
            return;
        RECT r {};
        GetWindowRect(hwnd, &r);
        // at is the tick count minus kStart, so each test resets the clock to kStart just before
        // the call it measures.
        frames.push_back({ GetTickCount64() - kStart, Snapshot(), r });
    }
    HWND watched;
    std::vector<Frame> frames;
};

// The top byte is masked off, so values compare equal to RGB and GetSysColor values whatever that
// byte holds.
COLORREF ColourAt(const gdi::Surface& s, int x, int y)
{
    return gdi::ColorFromPixel(s.At(x, y)) & 0xFFFFFF;
}

// The bounding box of what differs from the desktop; empty when nothing does.
RECT Covered(const gdi::Surface& s)
{
    const COLORREF desk = GetSysColor(COLOR_DESKTOP) & 0xFFFFFF;
    // The box starts inverted, with left at the width and right at 0, so the first differing pixel
    // sets all four edges. A single differing pixel at (5,3) gives {5,3,6,4}.
    RECT box { s.Width(), s.Height(), 0, 0 };
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (ColourAt(s, x, y) != desk) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // right is greater than left only if some pixel differed; otherwise the empty RECT comes back.
    return box.right > box.left ? box : RECT {};
}

class AnimateWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The recording display becomes the backend before any window is made, so every change to
        // a window reaches it.
        SetDisplayBackend(&display);
        UseVirtualClock(kStart);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        SetDisplayBackend(nullptr);
    }
    // Makes the popup at kPlace that paints the four quarters. A window to be hidden is shown and
    // pumped first, so the animation starts from a window already on screen.
    HWND Quartered(bool shown)
    {
        HWND hwnd = Top(kPlace.left, kPlace.top, 40, 20, WS_POPUP);
        rec.SetHandler(hwnd, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // In client coordinates: red top-left, green top-right, blue bottom-left, yellow
            // bottom-right.
            const std::pair<RECT, COLORREF> quarters[]
                = { { { 0, 0, 20, 10 }, kRed }, { { 20, 0, 40, 10 }, kGreen }, { { 0, 10, 20, 20 }, kBlue },
                      { { 20, 10, 40, 20 }, kYellow } };
            for (const auto& [r, c] : quarters) {
                HBRUSH b = CreateSolidBrush(c);
                FillRect(dc, &r, b);
                DeleteObject(b);
            }
            EndPaint(h, &ps);
            return 0;
        });
        if (shown) {
            ShowWindow(hwnd, SW_SHOWNA);
            Pump();
        }
        // watched is set and frames are cleared only after the initial show, so the frames hold
        // nothing but the animation.
        display.watched = hwnd;
        display.frames.clear();
        return hwnd;
    }
    // Returns the last frame stamped exactly at, or null when there is none. Several state changes
    // can land on the same millisecond, and the last one is what the screen kept.
    const Frame* FrameAt(uint64_t at) const
    {
        const Frame* found = nullptr;
        for (const Frame& f : display.frames)
            if (f.at == at)
                found = &f;
        return found;
    }
    RecordingDisplay display;
};

} // namespace

// For example, with roll rightwards at 50 ms the left 20 columns are revealed in place: covered
// {50,20,70,40}, red at (50,20). With slide rightwards the image's right half sits there instead,
// so the corner is green.
TEST_F(AnimateWindowTest, RollsSlidesAndGrowsTheWayTheFlagsSay)
{
    // Halfway through 100 ms: what part of the screen the window covers and which quarter of
    // its pixels shows at that part's top-left corner (a slide moves the pixels, a roll reveals
    // them in place).
    struct Case {
        const char* name;
        DWORD flags;
        RECT covered;
        COLORREF corner;
    };
    const Case cases[] = {
        { "roll rightwards", AW_HOR_POSITIVE, { 50, 20, 70, 40 }, kRed },
        { "slide rightwards", AW_SLIDE | AW_HOR_POSITIVE, { 50, 20, 70, 40 }, kGreen },
        { "roll leftwards", AW_HOR_NEGATIVE, { 70, 20, 90, 40 }, kGreen },
        { "slide leftwards", AW_SLIDE | AW_HOR_NEGATIVE, { 70, 20, 90, 40 }, kRed },
        { "roll downwards", AW_VER_POSITIVE, { 50, 20, 90, 30 }, kRed },
        { "slide downwards", AW_SLIDE | AW_VER_POSITIVE, { 50, 20, 90, 30 }, kBlue },
        { "roll upwards", AW_VER_NEGATIVE, { 50, 30, 90, 40 }, kBlue },
        { "slide upwards", AW_SLIDE | AW_VER_NEGATIVE, { 50, 30, 90, 40 }, kRed },
        { "slide diagonally", AW_SLIDE | AW_HOR_POSITIVE | AW_VER_POSITIVE, { 50, 20, 70, 30 }, kYellow },
        { "grow from the centre", AW_CENTER, { 60, 25, 80, 35 }, kRed },
        { "hide: roll rightwards", AW_HIDE | AW_HOR_POSITIVE, { 70, 20, 90, 40 }, kGreen },
        { "hide: slide rightwards", AW_HIDE | AW_SLIDE | AW_HOR_POSITIVE, { 70, 20, 90, 40 }, kRed },
        { "hide: slide upwards", AW_HIDE | AW_SLIDE | AW_VER_NEGATIVE, { 50, 20, 90, 30 }, kBlue },
        { "hide: shrink to the centre", AW_HIDE | AW_CENTER, { 60, 25, 80, 35 }, kRed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hide case starts from a shown window, and its covered area must shrink instead of
        // grow.
        const bool hide = c.flags & AW_HIDE;
        HWND hwnd = Quartered(hide);
        // The clock is reset after Quartered's pump, so frame times count from this call.
        UseVirtualClock(kStart);
        ASSERT_TRUE(AnimateWindow(hwnd, 100, c.flags));
        // The call blocks and moves the virtual clock forward by the whole duration.
        EXPECT_EQ(GetTickCount64(), kStart + 100) << "the call takes its time on the clock";
        const Frame* half = FrameAt(50);
        ASSERT_TRUE(half);
        EXPECT_EQ(Covered(*half->screen), c.covered);
        EXPECT_EQ(ColourAt(*half->screen, c.covered.left, c.covered.top), c.corner);
        EXPECT_EQ(half->treeRect, kPlace) << "the window itself never moves";

        // The covered area changes in one direction only, frame after frame, and the window
        // ends whole (or gone) in its own place.
        LONG last = hide ? std::numeric_limits<LONG>::max() : -1;
        int frames = 0;
        for (const Frame& f : display.frames) {
            const RECT r = Covered(*f.screen);
            const LONG area = (r.right - r.left) * (r.bottom - r.top);
            EXPECT_TRUE(hide ? area <= last : area >= last) << "at " << f.at << " ms";
            last = area;
            ++frames;
        }
        EXPECT_GE(frames, 10) << "a frame every 10 ms";
        // The final state comes from a fresh snapshot, not the last recorded frame.
        const RECT end = Covered(*display.Snapshot());
        EXPECT_EQ(end, hide ? RECT {} : kPlace);
        EXPECT_EQ(IsWindowVisible(hwnd) != 0, !hide);
        DestroyWindow(hwnd);
    }
}

// The pixel at (55,25) is window point (5,5), inside the red quarter.
TEST_F(AnimateWindowTest, BlendFadesTheWholeWindowInAndOut)
{
    HWND hwnd = Quartered(false);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP) & 0xFFFFFF;
    // A duration of 0 is taken as 200 ms, as the next line checks.
    ASSERT_TRUE(AnimateWindow(hwnd, 0, AW_BLEND));
    EXPECT_EQ(GetTickCount64(), kStart + 200) << "no time: 200 ms";
    // The red quarter's red rises from the desktop's to full, never falling back.
    int lastRed = -1;
    for (const Frame& f : display.frames) {
        const int red = GetRValue(ColourAt(*f.screen, 55, 25));
        EXPECT_GE(red, lastRed) << "at " << f.at << " ms";
        lastRed = red;
    }
    const Frame* half = FrameAt(100);
    ASSERT_TRUE(half);
    const COLORREF mid = ColourAt(*half->screen, 55, 25);
    // Halfway through, the red is the mean of 255 and the desktop's red, and the green is half the
    // desktop's green, because red has no green; each is within 3.
    EXPECT_NEAR(GetRValue(mid), (255 + GetRValue(desk)) / 2, 3);
    EXPECT_NEAR(GetGValue(mid), GetGValue(desk) / 2, 3);
    EXPECT_EQ(ColourAt(*display.Snapshot(), 55, 25), kRed) << "opaque at the end";
    BYTE alpha = 0;
    DWORD layered = 0;
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &layered))
        << "the window does not become layered";

    // Frames are cleared and the clock is reset, so the hide half is timed from kStart like the
    // show.
    display.frames.clear();
    UseVirtualClock(kStart);
    ASSERT_TRUE(AnimateWindow(hwnd, 100, AW_HIDE | AW_BLEND));
    const Frame* fading = FrameAt(50);
    ASSERT_TRUE(fading);
    EXPECT_NEAR(GetRValue(ColourAt(*fading->screen, 55, 25)), (255 + GetRValue(desk)) / 2, 3);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(ColourAt(*display.Snapshot(), 55, 25), desk);
}

// Each refused call must fail with ERROR_INVALID_PARAMETER, change no visibility and let no
// virtual time pass.
TEST_F(AnimateWindowTest, RefusesWhatItCannotDoAndLeavesTheWindowAlone)
{
    HWND shown = Quartered(true);
    HWND hidden = Top(0, 0, 10, 10, WS_POPUP);
    HWND child = Child(shown, 0, 0, 5, 5, WS_CHILD);
    struct Case {
        const char* name;
        HWND hwnd;
        DWORD flags;
    };
    const Case cases[] = {
        { "show a shown window", shown, AW_BLEND },
        { "hide a hidden window", hidden, AW_HIDE | AW_CENTER },
        { "roll without a direction", hidden, AW_SLIDE },
        { "fade a child window", child, AW_BLEND },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = IsWindowVisible(c.hwnd);
        // The error is cleared first, so the value checked next comes from this call.
        SetLastError(0);
        EXPECT_FALSE(AnimateWindow(c.hwnd, 100, c.flags));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(IsWindowVisible(c.hwnd) != 0, before);
        EXPECT_EQ(GetTickCount64(), kStart) << "no time passes";
    }

    bool answered = true;
    // The call is made on another thread and joined before the check, so answered is only read
    // once that thread has finished.
    std::thread([&] { answered = AnimateWindow(hidden, 100, AW_BLEND); }).join();
    EXPECT_FALSE(answered) << "only the window's own thread animates it";

    EXPECT_TRUE(AnimateWindow(child, 100, AW_HOR_POSITIVE)) << "a child window shows at once";
    EXPECT_TRUE(IsWindowVisible(child));
}

// A clock listener destroys the window once the clock reaches kStart + 30. The call must still
// return TRUE, and it must stop before the full 100 ms.
TEST_F(AnimateWindowTest, AWindowDestroyedWhileItAnimatesEndsTheCall)
{
    HWND hwnd = Quartered(false);
    // A clock listener stands in for whatever else acts while the frames run.
    const int id = AddClockListener([&] {
        if (GetTickCount64() >= kStart + 30 && IsWindow(hwnd))
            DestroyWindow(hwnd);
    });
    EXPECT_TRUE(AnimateWindow(hwnd, 100, AW_BLEND));
    // The listener is removed at once, so it cannot act on later clock changes.
    RemoveClockListener(id);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_LT(GetTickCount64(), kStart + 100) << "no frames after the window went";
}
