// A drag image on a private X server, moved over another top-level window of the program: the
// compositor is told to show it translucent, and a real click on it reaches the window below.

#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxDragImage.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Environment.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace lookandfeel;
using testsupport::XvfbServer;

namespace {

// A borderless form of one colour that counts the presses it gets.
class TClickTarget : public vcl::TForm {
    VCL_DECLARE_CLASS(TClickTarget, vcl::TForm)
    explicit TClickTarget(vcl::TComponent* owner)
        : vcl::TForm(owner, vcl::TCreateNew {})
    {
        SetBorderStyle(vcl::bsNone);
    }
    int presses = 0;
    void Dispatch(vcl::TMessage& m) override
    {
        if (m.Msg == win::WM_LBUTTONDOWN)
            ++presses;
        vcl::TForm::Dispatch(m);
    }
};

VCL_IMPLEMENT_CLASS(TClickTarget)

class DragImageX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 400, 300 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the drag image is shown on a private Xvfb server.";
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        cxControlsInitialize();
    }
    void TearDown() override
    {
        if (!server_)
            return;
        cxControlsFinalize();
        vcl::DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (;;) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    TClickTarget* Target(int x, int y, int w, int h, vcl::TColor colour)
    {
        auto* f = vcl::Create<TClickTarget>(vcl::Application());
        f->SetBounds(x, y, w, h);
        f->SetColor(colour);
        f->Show();
        return f;
    }
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
};

TEST_F(DragImageX11Test, OverAnotherWindowItShowsTranslucentAndTakesNoClick)
{
    server_->ClaimCompositor(true);
    TClickTarget* main = Target(10, 10, 380, 280, vcl::clBlue);
    TClickTarget* other = Target(200, 60, 150, 120, vcl::clLime);
    ASSERT_TRUE(PumpUntil([&] { return server_->PixelAt({ 250, 100 }) == win::RGB(0, 255, 0); }));

    vcl::TOwned<TcxDragImage> image(vcl::Create<TcxDragImage>());
    image->Init({ 0, 0, 60, 40 }, { 30, 20 });
    image->ImageCanvas()->FillRect(cxRect(0, 0, 60, 40), vcl::clRed);
    image->MoveTo({ 60, 60 });
    image->Show();
    // Dragged over the other window.
    for (int x = 60; x <= 270; x += 30)
        image->MoveTo({ x, 110 });
    ASSERT_TRUE(PumpUntil([&] { return server_->PixelAt({ 270, 110 }) == win::RGB(255, 0, 0); }))
        << "the image is where the mouse is (Xvfb itself composites nothing)";
    EXPECT_EQ(server_->PixelAt({ 150, 110 }), win::RGB(0, 0, 255)) << "and nowhere else";

    const auto opacity = server_->Property32(display_->XWindowOf(image->Handle()), "_NET_WM_WINDOW_OPACITY");
    ASSERT_EQ(opacity.size(), 1u);
    EXPECT_EQ(static_cast<unsigned long>(opacity[0]) & 0xFFFFFFFFul, 180ul * 0xFFFFFFFFul / 255ul);

    server_->Click({ 270, 110 });
    ASSERT_TRUE(PumpUntil([&] { return other->presses > 0; })) << "the click reaches the window below";
    EXPECT_EQ(other->presses, 1);
    EXPECT_EQ(main->presses, 0);
    EXPECT_TRUE(image->GetVisible());
}

} // namespace
