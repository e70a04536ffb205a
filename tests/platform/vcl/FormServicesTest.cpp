#include "platform/vcl/Application.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "platform/win/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

class FormServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
    }
    void TearDown() override
    {
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

// Two exit handlers that each take the focus back to their own control used to recurse until
// the stack ran out; the change a handler starts wins and the one it interrupted stops.
TEST_F(FormServicesTest, ExitHandlersThatFocusEachOtherStop)
{
    TForm* form = nullptr;
    Application()->CreateForm(form);
    auto* a = Create<TPanel>(form);
    auto* b = Create<TPanel>(form);
    for (TPanel* p : { a, b }) {
        p->SetParent(form);
        p->SetTabStop(true);
    }
    b->SetLeft(100);
    form->Show();
    a->SetFocus();
    ASSERT_EQ(form->ActiveControl(), a);

    int exitsA = 0, exitsB = 0, entersA = 0, entersB = 0;
    a->OnExit = [&](rtl::TObject*) {
        ++exitsA;
        a->SetFocus();
    };
    b->OnExit = [&](rtl::TObject*) {
        ++exitsB;
        b->SetFocus();
    };
    a->OnEnter = [&](rtl::TObject*) { ++entersA; };
    b->OnEnter = [&](rtl::TObject*) { ++entersB; };
    b->SetFocus();

    EXPECT_LE(exitsA + exitsB, 4);
    EXPECT_LE(entersA + entersB, 2);
    // The form and the window system agree on where the focus ended.
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(win::GetFocus(), form->ActiveControl()->Handle());

    a->OnExit = b->OnExit = nullptr;
    // An ordinary change still runs its handlers once each.
    exitsA = entersB = 0;
    a->SetFocus();
    b->OnEnter = [&](rtl::TObject*) { ++entersB; };
    a->OnExit = [&](rtl::TObject*) { ++exitsA; };
    b->SetFocus();
    EXPECT_EQ(exitsA, 1);
    EXPECT_EQ(entersB, 1);
    EXPECT_EQ(form->ActiveControl(), b);
}

} // namespace
