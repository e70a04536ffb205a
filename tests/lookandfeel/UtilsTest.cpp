/*
 * Checks the lookandfeel helper functions: integer rounding and range centres, hex parsing, path
 * separators, UTF-8 character positions, locale lookup with a fallback, unique component names and
 * renaming, offset-based buffer reads and writes, enum value lists and stream comparison. Most
 * tests run a table of inputs and expected results and stream the inputs into failure messages so
 * a broken row is easy to spot.
 */
#include "lookandfeel/cxUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/classes/Create.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

TEST(Utils, IntegerHelpers)
{
    // RoundDiv rounds halves upward (7/2 = 3.5 gives 4, -7/2 = -3.5 gives -2); GetRangeCenter
    // floors the midpoint ((7+2)/2 = 4.5 gives 4, (-7+2)/2 = -2.5 gives -3), and the last row
    // shows the midpoint of two INT_MAX values does not overflow.
    struct Case {
        int a, b, roundDiv, center;
    } cases[] = {
        { 7, 2, 4, 4 },
        { 6, 2, 3, 4 },
        { -3, 0, 0, -2 }, // RoundDiv by 0 is guarded; the centre is the floor
        { -7, 2, -2, -3 },
        { 0, 0, 0, 0 },
        { 2147483647, 2147483647, 1, 2147483647 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundDiv(c.a, c.b), c.roundDiv) << c.a << "/" << c.b;
        EXPECT_EQ(GetRangeCenter(c.a, c.b), c.center) << c.a << "," << c.b;
    }
    // Zero counts as positive.
    EXPECT_EQ(cxSign(0), 1);
    EXPECT_EQ(cxSign(-0.1), -1);
    EXPECT_EQ(HexToByte("fF"), 255);
    EXPECT_EQ(HexToByte("0a"), 10);
    // Exactly two hex digits are required; a non-hex digit, one digit, three digits or an empty
    // string throws.
    for (const char* bad : { "g0", "1", "123", "" })
        EXPECT_THROW(HexToByte(bad), rtl::EConvertError) << bad;
    EXPECT_EQ(GetCorrectPath("a/b/c"), "a\\b\\c");
}

TEST(Utils, CharacterPositionsFollowUtf8)
{
    // Positions are 1-based byte indices into the UTF-8 text: a at 1, ä at 2 to 3, b at 4, € at 5
    // to 7.
    const std::string s = "aäb€"; // a, two-byte ä, b, three-byte €
    // cxStrCharLength gives the byte length of the character starting there, and 0 past the end.
    EXPECT_EQ(cxStrCharLength(s, 1), 1);
    EXPECT_EQ(cxStrCharLength(s, 2), 2);
    EXPECT_EQ(cxStrCharLength(s, 5), 3);
    EXPECT_EQ(cxStrCharLength(s, 99), 0);
    // The next position skips the whole character: from ä at 2 to 4, from € at 5 to 8.
    EXPECT_EQ(cxNextCharPos(s, 2), 4);
    EXPECT_EQ(cxNextCharPos(s, 5), 8);
    EXPECT_EQ(cxPrevCharPos(s, 4), 2);
    EXPECT_EQ(cxPrevCharPos(s, 8), 5);
    // At the first position there is no previous character, so the position stays at 1.
    EXPECT_EQ(cxPrevCharPos(s, 1), 1);
}

TEST(Utils, LocaleInfoWithDefault)
{
    rtl::LocaleInfo info;
    info.decimalSeparator = ",";
    rtl::ScopedLocale scoped(info);
    EXPECT_EQ(cxGetLocaleInfo(win::LOCALE_USER_DEFAULT, win::LOCALE_SDECIMAL, "."), ",");
    // An unknown locale type yields the given default.
    EXPECT_EQ(cxGetLocaleInfo(win::LOCALE_USER_DEFAULT, 0x7777, "fallback"), "fallback");
}

TEST(Utils, NamesOfNewComponents)
{
    auto* form = vcl::Create<vcl::TComponent>(nullptr);
    auto* bar = vcl::Create<vcl::TComponent>(form);
    bar->SetName("Bar");
    for (const char* n : { "BarButton1", "BarButton2", "BarSave" }) {
        auto* c = vcl::Create<vcl::TComponent>(form);
        c->SetName(n);
    }
    // fresh is the component being named; the existing names BarButton1, BarButton2 and BarSave
    // make collisions.
    auto* fresh = vcl::Create<vcl::TComponent>(form);
    struct Case {
        const char* prefix;
        const char* field;
        const char* expected;
    } cases[] = {
        { "", "", "BarComponent1" }, // the class name without its "T", numbered from 1
        { "TComp", "", "Baronent1" }, // a prefix to cut, compared without case
        { "", "Save", "BarSave1" }, // a field name starts at 0, which is taken here
        { "", "Print", "BarPrint" }, { "", "Ö-x 3_", "Barx3_" }, // cleaned to letters, digits and "_"
        { "", "9", "BarComponent" }, // a base starting with a digit falls back to the class
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateUniqueName(form, bar, fresh, c.prefix, c.field), c.expected) << c.field;

    // With the flag a number is always appended, the first free one after BarButton1 and
    // BarButton2; without it a free name stays as is and a taken one gets 1.
    EXPECT_EQ(GetValidName(fresh, "BarButton", true), "BarButton3");
    EXPECT_EQ(GetValidName(fresh, "Free"), "Free");
    EXPECT_EQ(GetValidName(fresh, "BarSave"), "BarSave1");

    // Components whose names start with "barbutton", compared without case, get the new prefix
    // "Menu" while their numbers are kept, so BarSave is left alone.
    RenameComponents(
        bar, form, "Menu", "barbutton", form->ComponentCount(), [&](int i) { return form->Components(i); });
    EXPECT_NE(form->FindComponent("Menu1"), nullptr);
    EXPECT_NE(form->FindComponent("Menu2"), nullptr);
    EXPECT_NE(form->FindComponent("BarSave"), nullptr);
    vcl::Free(form);
}

TEST(Utils, BuffersAndEnumLists)
{
    uint8_t buffer[12] = {};
    // Offsets are byte positions: the integer fills bytes 1 to 4, the word 5 to 6, the Boolean 7
    // to 8 and the byte 9, so no value overlaps another.
    WriteInteger(buffer, -2, 1);
    WriteWord(buffer, 0xBEEF, 5);
    WriteBoolean(buffer, true, 7);
    WriteByte(buffer, 9, 9);
    EXPECT_EQ(ReadInteger(buffer, 1), -2);
    EXPECT_EQ(ReadWord(buffer, 5), 0xBEEF);
    EXPECT_TRUE(ReadBoolean(buffer, 7));
    EXPECT_EQ(buffer[8], 0); // a Boolean takes two bytes
    EXPECT_EQ(ReadByte(buffer, 9), 9);
    uint8_t copy[4] = {};
    cxCopyData(buffer, copy, -3, 2, 2); // a negative offset counts as none
    // Two bytes are copied from source offset 0 into the destination starting at offset 2.
    EXPECT_EQ(copy[2], buffer[0]);
    EXPECT_EQ(copy[3], buffer[1]);
    void* block = cxAllocMem(16);
    ASSERT_NE(block, nullptr);
    // A fresh block reads as zero.
    EXPECT_EQ(ReadInteger(block, 12), 0);
    cxFreeMem(block);
    EXPECT_EQ(cxAllocMem(0), nullptr);

    rtl::TStringList list;
    list.Add("stale");
    // The stale entry is cleared first; value 2 maps to an empty name and is left out, so values
    // 0, 1 and 3 make three entries, each carrying its value as its object.
    FillStringsWithEnumTypeValues(
        list, 0, 3, [](int v) { return v == 2 ? std::string() : "v" + std::to_string(v); });
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2], "v3");
    EXPECT_EQ(EnumValueOfObject(list.Objects(2)), 3);

    rtl::TMemoryStream a, b;
    a.Write("abc", 3);
    b.Write("abd", 3);
    EXPECT_FALSE(StreamsEqual(a, b));
    b.SetSize(2);
    a.SetSize(2);
    // Cutting both streams to two bytes leaves "ab" in each, so they now compare equal.
    EXPECT_TRUE(StreamsEqual(a, b));
}

} // namespace
