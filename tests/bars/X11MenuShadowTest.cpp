// The command menu with its shadow on a private X server: blended by the program over what the
// screen shows where no compositor runs, handed to the compositor with its alpha where one does.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarShadow.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "tests/support/golden/Golden.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace bars;

// Each test opens a three-button menu. OnPopup starts a zero-delay timer that runs whileOpen_
// inside Popup's own loop and then sends Escape, so Popup returns even when the inspection fails.
class X11MenuShadowTest : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 320, 240 }, "the menu is shown on a private Xvfb server.");
        if (!server_)
            return;
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 320, 240);
        form_->Show();
        auto* manager = vcl::Create<TdxBarManager>(form_);
        manager->SetStyle(bmsFlat);
        manager->Categories()->Add("Default");
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        for (const char* caption : { "&Load", "&Save", "&Refresh" }) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(caption);
            menu_->ItemLinks()->Add()->SetItem(button);
        }
        menu_->OnPopup = [](rtl::TObject*) {
            // The timer callback is a lambda without captures, so it cannot reach the fixture;
            // this is why whileOpen_ is static. The timer is killed at its first call, so it fires
            // only once.
            win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
                win::KillTimer(win::HWND(), id);
                if (whileOpen_)
                    whileOpen_();
                // Escape is pressed and released after the inspection in every case, which closes
                // the menu and ends Popup.
                win::InputKey(win::VK_ESCAPE, true);
                win::InputKey(win::VK_ESCAPE, false);
            });
        };
        vcl::Application()->ProcessMessages();
        display_->Sync();
    }
    void TearDown() override
    {
        // whileOpen_ is static and outlives each test, so it is cleared before the early return to
        // keep a callback that captured an earlier test's locals from running again.
        whileOpen_ = nullptr;
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        StopX();
    }
    // Opens the menu at (60, 40) and runs `look` while it is on the screen.
    void WhileOpen(std::function<void(TdxBarSubMenuControl*)> look)
    {
        // Messages are handled and the display is synced before look runs, so the menu and its
        // shadow are drawn on the server before any pixel is read.
        whileOpen_ = [this, look] {
            vcl::Application()->ProcessMessages();
            display_->Sync();
            look(menu_->SubMenuControl());
        };
        menu_->Popup(60, 40);
    }
    static win::RECT WindowRect(win::HWND h)
    {
        win::RECT r {};
        win::GetWindowRect(h, &r);
        return r;
    }
    vcl::TForm* form_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    static inline std::function<void()> whileOpen_;
};

TEST_F(X11MenuShadowTest, TheProgramBlendsTheShadowOverTheScreenWithoutACompositor)
{
    bool looked = false;
    WhileOpen([&](TdxBarSubMenuControl* window) {
        ASSERT_TRUE(window);
        looked = true;
        const win::RECT r = WindowRect(window->Handle());
        // The ramp at the right, half-way down: darker next to the menu, the form's own colour
        // past the shadow.
        const int y = (r.top + r.bottom) / 2;
        // The red channel at 6 pixels past the menu's right edge is the reference outside the
        // shadow. The loop then walks columns 3 down to 0, and each must be strictly darker than
        // the one outside it; for instance, with a reference of 200, column 3 must be below 200,
        // and column 2 below column 3.
        const int past = win::GetRValue(server_->PixelAt({ r.right + 6, y }));
        int last = past;
        for (int x = 3; x >= 0; --x) {
            const int v = win::GetRValue(server_->PixelAt({ r.right + x, y }));
            EXPECT_LT(v, last) << "column " << x;
            last = v;
        }
        // At one pixel below the top, column 2 must equal column 6, so the right strip starts
        // lower than the menu's top edge.
        EXPECT_EQ(server_->PixelAt({ r.right + 2, r.top + 1 }), server_->PixelAt({ r.right + 6, r.top + 1 }))
            << "no shadow beside the top";
        // The capture extends 4 pixels past the menu on the left and top, and 8 pixels on the
        // right and bottom, to take in the shadow.
        auto shot = server_->Screenshot({ r.left - 4, r.top - 4, r.right + 8, r.bottom + 8 });
        EXPECT_GOLDEN(*shot, "bars/x11-menu-shadow");
    });
    EXPECT_TRUE(looked);
}

TEST_F(X11MenuShadowTest, ACompositorGetsTheStripsWithTheirAlpha)
{
    // With a compositor claimed on the server, the program is expected to put the shadow into
    // windows of its own instead of blending it into the screen.
    server_->ClaimCompositor(true);
    bool looked = false;
    WhileOpen([&](TdxBarSubMenuControl* window) {
        ASSERT_TRUE(window);
        looked = true;
        TdxBarShadowPart* right = window->Shadow()->Parts(1);
        ASSERT_TRUE(right && right->HandleAllocated());
        const unsigned long xid = display_->XWindowOf(right->WindowHandle());
        ASSERT_NE(xid, 0u);
        // A depth of 32 is the visual that carries an alpha channel.
        EXPECT_EQ(server_->WindowDepth(xid), 32) << "a window with an alpha channel";
        const int y = right->Height() / 2;
        // The alpha falls by 15 in each column outward, and the colour bits must be zero; column 0
        // is expected to be 60 << 24, which is 0x3C000000.
        const uint32_t alphas[] = { 60, 45, 30, 15 };
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(server_->WindowPixel(xid, { x, y }), alphas[x] << 24) << "column " << x;
    });
    EXPECT_TRUE(looked);
}

} // namespace
