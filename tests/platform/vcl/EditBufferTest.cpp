// The edit text model without any window: selection, word moves, limits, case and undo.

#include "platform/stdwin/EditBuffer.h"

#include <gtest/gtest.h>

using vcl::EditBuffer;
using vcl::EditCase;
using Kind = EditBuffer::EditKind;

namespace {

TEST(EditBufferTest, WordMovesStopAtWordStartsAndLineBreaks)
{
    EditBuffer b(true);
    b.SetText("one  two,three\r\nfour");
    struct Case {
        size_t from, next, prev;
    } cases[] = {
        { 0, 5, 0 }, // "one  " then "two,three"
        { 1, 5, 0 },
        { 5, 14, 0 }, // punctuation belongs to the word
        { 14, 16, 5 }, // the line break is a stop of its own
        { 16, 20, 14 },
        { 20, 20, 16 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.NextWord(c.from), c.next) << "from " << c.from;
        EXPECT_EQ(b.PrevWord(c.from), c.prev) << "from " << c.from;
    }
    size_t s = 0, e = 0;
    b.WordAt(7, s, e);
    EXPECT_EQ(b.Text().substr(s, e - s), "two,three");
    b.WordAt(14, s, e); // at the end of a line: the word before it
    EXPECT_EQ(b.Text().substr(s, e - s), "two,three");
    b.WordAt(3, s, e);
    EXPECT_EQ(b.Text().substr(s, e - s), "  ");
}

TEST(EditBufferTest, PositionsNeverSplitACharacterOrALineBreak)
{
    EditBuffer b(true);
    b.SetText("a\xC3\xA9\r\nb"); // a, e-acute, CRLF, b
    EXPECT_EQ(b.Snap(2), 1u);
    EXPECT_EQ(b.Snap(4), 3u) << "not between CR and LF";
    EXPECT_EQ(b.Snap(99), b.Length());
    EXPECT_EQ(b.Next(1), 3u);
    EXPECT_EQ(b.Next(3), 5u) << "a line break is one step";
    EXPECT_EQ(b.Prev(5), 3u);
    b.SetSel(5, 5);
    EXPECT_TRUE(b.DeleteBack());
    EXPECT_EQ(b.Text(),
        "a\xC3\xA9"
        "b");

    // Damaged bytes: a stray continuation byte is a character of its own, where the moves and
    // the caret agree; bytes that join into one character around an edit leave the caret before it.
    EditBuffer damaged(false);
    damaged.SetText("a\x88"
                    "b\xAC");
    EXPECT_EQ(damaged.Next(0), 1u);
    EXPECT_EQ(damaged.Snap(1), 1u);
    EXPECT_EQ(damaged.Snap(2), 2u);
    damaged.SetSel(3, 3);
    damaged.ReplaceSel("\xE2\x82");
    EXPECT_EQ(damaged.Caret(), 3u) << "E2 82 AC is one character now";
    EXPECT_EQ(damaged.Next(3), 6u);
}

TEST(EditBufferTest, InsertedTextFollowsLinesCaseAndLimit)
{
    EditBuffer single(false);
    single.SetCase(EditCase::Upper);
    single.ReplaceSel("ab\xC3\xA9\r\nsecond line");
    EXPECT_EQ(single.Text(), "AB\xC3\x89") << "one line, upper case";

    EditBuffer multi(true);
    multi.ReplaceSel("a\nb\rc\r\nd");
    EXPECT_EQ(multi.Text(), "a\r\nb\r\nc\r\nd");

    EditBuffer limited(false);
    limited.SetLimit(4);
    EXPECT_TRUE(limited.ReplaceSel("12345"));
    EXPECT_TRUE(limited.LimitHit());
    EXPECT_EQ(limited.Text(), "1234");
    EXPECT_FALSE(limited.ReplaceSel("x", Kind::Typing));
    EXPECT_TRUE(limited.LimitHit());
    // Replacing a selection makes room; a character is never cut in half.
    limited.SetSel(2, 4);
    EXPECT_TRUE(limited.ReplaceSel("\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(limited.Text(), "12\xC3\xA9");
    limited.SetLimit(0);
    EXPECT_EQ(limited.Limit(), EditBuffer::kNoLimit);
    // Text set as a whole is not cut.
    limited.SetLimit(2);
    limited.SetText("longer");
    EXPECT_EQ(limited.Text(), "longer");
}

TEST(EditBufferTest, UndoTakesBackARunOfTypingAndRedoesOnASecondUndo)
{
    EditBuffer b(false);
    b.SetText("x");
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.Modified());
    b.SetSel(1, 1);
    for (char c : std::string("abc"))
        b.ReplaceSel(std::string(1, c), Kind::Typing);
    EXPECT_EQ(b.Text(), "xabc");
    EXPECT_TRUE(b.Modified());
    ASSERT_TRUE(b.CanUndo());
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "x") << "the whole run";
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "xabc") << "undo of undo";

    // Moving the caret ends a run; deleting back is a run of its own.
    b.SetSel(4, 4);
    b.DeleteBack();
    b.DeleteBack();
    EXPECT_EQ(b.Text(), "xa");
    b.SetSel(0, 0);
    b.ReplaceSel("-", Kind::Typing);
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "xa");

    // A replacement that cannot be undone empties the undo.
    b.ReplaceSel("q", Kind::Other, false);
    EXPECT_FALSE(b.CanUndo());
}

} // namespace
