/*
 * Checks that the about box shows the program file's version, set for the test, in its label, and
 * keeps its client size.
 */
#include "tests/app/AppFixture.h"

#include "app/About.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Label.h"
#include "platform/base/FileVersion.h"

namespace apptest {
namespace {

using AboutTest = AppFixture;

TEST_F(AboutTest, TheBoxShowsTheProgramFileVersion)
{
    win::SetFileVersion(1, 2, 3, 4);
    EXPECT_EQ(app::GetVersionString(), "1.2.3.4");
    vcl::TOwned<app::TfmAbout> about(vcl::Create<app::TfmAbout>(nullptr));
    EXPECT_EQ(about->lbSoftwareVersion->Caption(), "Software Version 1.2.3.4");
    EXPECT_EQ(about->ClientWidth(), 380);
    EXPECT_EQ(about->ClientHeight(), 310);
    EXPECT_GT(about->Height(), 310); // the frame and caption come on top
    win::ResetFileVersion();
    // No message box or dialog came up while the box was made or read.
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace apptest
