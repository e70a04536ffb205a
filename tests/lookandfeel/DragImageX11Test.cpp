// A drag image on a private X server, moved over another top-level window of the program: the
// compositor is told to show it translucent, and a real click on it reaches the window below.

#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxDragImage.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lookandfeel;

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

class DragImageX11Test : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 400, 300 }, "the drag image is shown on a private Xvfb server.");
        if (!server_)
            return;
        cxControlsInitialize();
    }
    void TearDown() override
    {
        if (!server_)
            return;
        cxControlsFinalize();
        vcl::DoneApplication();
        StopX();
    }
    TClickTarget* Target(int x, int y, int w, int h, vcl::TColor colour)
    {
        auto* f = vcl::Create<TClickTarget>(vcl::Application());
        f->SetBounds(x, y, w, h);
        f->SetColor(colour);
        f->Show();
        return f;
    }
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
    // What the image uncovered shows again once the window beneath has repainted it.
    EXPECT_TRUE(PumpUntil([&] { return server_->PixelAt({ 150, 110 }) == win::RGB(0, 0, 255); }))
        << "and nowhere else";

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
