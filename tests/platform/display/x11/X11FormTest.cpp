// End to end on a private X server: a form of the class framework with a button and an edit,
// shown through the X11 display, seen on the server's screen and worked by synthetic input.

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using testsupport::XvfbServer;

class X11FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = XvfbServer::Start({ 640, 480 });
        if (!server)
            GTEST_SKIP() << "Xvfb is not installed: forms are shown on a private Xvfb server.";
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display = std::make_unique<win::x11::X11Display>(server->Name().c_str());
        display->Attach();
        vcl::Application()->Initialize();
        form = vcl::Create<vcl::TForm>(vcl::Application());
        form->SetCaption("Form on X");
        form->SetBounds(60, 40, 320, 200);
        button = vcl::Create<vcl::TButton>(form);
        button->SetParent(form);
        button->SetCaption("Press");
        button->SetBounds(20, 20, 90, 28);
        button->OnClick = [this](rtl::TObject*) { ++clicks; };
        edit = vcl::Create<vcl::TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(20, 70, 150, edit->Height());
    }
    void TearDown() override
    {
        if (!server)
            return;
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display.reset();
        win::ResetEnvironment();
        server.reset();
    }

    void Pump()
    {
        for (int i = 0; i < 5; ++i) {
            vcl::Application()->ProcessMessages();
            display->Sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        vcl::Application()->ProcessMessages();
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            vcl::Application()->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    win::POINT Centre(vcl::TControl* c) const
    {
        return c->ClientToScreen({ c->Width() / 2, c->Height() / 2 });
    }

    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<win::x11::X11Display> display;
    vcl::TForm* form = nullptr;
    vcl::TButton* button = nullptr;
    vcl::TEdit* edit = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(X11FormTest, AFormWithAButtonAppearsAsTheHeadlessDisplayDrawsIt)
{
    form->Show();
    Pump();
    ASSERT_NE(display->XWindowOf(form->Handle()), 0u);
    EXPECT_EQ(server->PropertyText(display->XWindowOf(form->Handle()), "_NET_WM_NAME"), "Form on X");
    win::RECT r;
    win::GetWindowRect(form->Handle(), &r);
    auto onX = server->Screenshot(r);

    // The same form given to a display in memory.
    win::headless::HeadlessDisplay memory({ 640, 480 });
    win::SetDisplayBackend(&memory);
    auto composed = memory.Snapshot();
    win::SetDisplayBackend(display.get());

    int differing = 0;
    for (int y = 0; y < onX->Height(); ++y)
        for (int x = 0; x < onX->Width(); ++x)
            if ((onX->At(x, y) & 0xFFFFFF) != (composed->At(r.left + x, r.top + y) & 0xFFFFFF))
                ++differing;
    EXPECT_EQ(differing, 0) << "of " << onX->Width() * onX->Height() << " pixels";
    // The button stands out from the form's face: the form really was painted with it.
    const win::POINT b = button->ClientToScreen({ 0, 0 });
    const win::POINT f = form->ClientToScreen({ 0, 0 });
    EXPECT_NE(onX->At(b.x - r.left, b.y - r.top), onX->At(f.x + 5 - r.left, f.y + 5 - r.top));
}

TEST_F(X11FormTest, ASyntheticClickReachesTheButtonAndTypingReachesTheEdit)
{
    form->Show();
    Pump();
    server->Click(Centre(button));
    ASSERT_TRUE(PumpUntil([&] { return clicks == 1; })) << "the button's OnClick";

    server->Click(Centre(edit)); // focuses the edit and, without a window manager, the keyboard
    Pump();
    ASSERT_TRUE(edit->Focused());
    for (const char* key : { "a", "eacute", "dead_diaeresis", "u", "b" })
        server->PressKey(key);
    EXPECT_TRUE(PumpUntil([&] { return edit->Text().size() >= 6; }));
    EXPECT_EQ(edit->Text(),
        "a\xC3\xA9\xC3\xBC"
        "b");
}
