/*
 * Checks that ShortCutToText and TextToShortCut invert each other for plain and modified keys,
 * that a zero or unnamed key gives empty text, and that parsing ignores case and modifier order
 * but answers 0 for text it cannot read.
 */
#include "platform/rtl/ShortCuts.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortCuts, TextAndBack)
{
    const struct {
        rtl::TShortCut shortCut;
        const char* text;
    } cases[] = {
        { rtl::MakeShortCut('S', rtl::scCtrl), "Ctrl+S" },
        { rtl::MakeShortCut(0x74, 0), "F5" },
        { rtl::MakeShortCut(0x2E, rtl::scShift | rtl::scCtrl | rtl::scAlt), "Shift+Ctrl+Alt+Del" },
        { rtl::MakeShortCut(0x0D, rtl::scAlt), "Alt+Enter" },
        { rtl::MakeShortCut(0x67, 0), "Num 7" },
        { rtl::MakeShortCut(0xBC, rtl::scCtrl), "Ctrl+," },
        { rtl::MakeShortCut('0', rtl::scShift), "Shift+0" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::ShortCutToText(c.shortCut), c.text);
        EXPECT_EQ(rtl::TextToShortCut(c.text), c.shortCut) << c.text;
    }
    EXPECT_EQ(rtl::ShortCutToText(0), "");
    EXPECT_EQ(rtl::ShortCutToText(rtl::MakeShortCut(0xFF, rtl::scCtrl)), ""); // a key without a name
    // Reading accepts any case and modifier order; the texts the cases expect list Shift, Ctrl,
    // Alt in that order.
    EXPECT_EQ(rtl::TextToShortCut("alt+ctrl+s"), rtl::MakeShortCut('S', rtl::scCtrl | rtl::scAlt));
    // A bare modifier, an unknown key or modifier, and a function key past the named ones all give
    // 0.
    for (const char* none : { "", "Ctrl+", "Ctrl+Nothing", "Hyper+A", "F25" })
        EXPECT_EQ(rtl::TextToShortCut(none), 0) << none;
}

} // namespace
