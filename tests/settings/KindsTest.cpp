// The setting kinds, each by a table: definition attributes, typed or chosen input, the register
// image and the messages.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/StringList.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingBit.h"
#include "settings/SettingButton.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingDropDownLabel.h"
#include "settings/SettingInt.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/UnitsConversion.h"
#include "tests/settings/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settings {
namespace {

using settingstest::TBoundStore;
using settingstest::TDefinition;
using settingstest::TRecordedMessages;

// Wraps the given setting elements in one group; tests then reach each setting as Setting(0, n) in
// the order it was written.
std::string Group(const std::string& settings)
{
    return "<group name=\"G\" description=\"d\">" + settings + "</group>";
}

// Reads one holding register back from the bound store. Every test here finds a setting's word at
// its register attribute plus one: register 4 at 5, register 12 at 13, register 1 at 2.
uint16_t Word(TBoundStore& bound, int reference)
{
    std::vector<uint16_t> word(1);
    bound.Store().GetHoldingRegisters(reference, word);
    return word[0];
}

struct Entry {
    // Text handed to AcceptText, as if typed by the user.
    const char* typed;
    bool accepted; // false: refused, the focus goes back
    int value; // the value afterwards
    const char* message; // empty: none
};

TEST(IntKind, EntriesAgainstTheLimits)
{
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"T\" value_type=\"int\" register=\"4\" type=\"holding_register\" min=\"5\" "
                          "max=\"35\" default=\"21\" value_text=\"C\" value_offset=\"40\"/>"),
        0);
    // Each test that later checks words through Word calls this once, before any setting is
    // touched.
    def.Settings().RequestAllRegisters();
    auto& t = dynamic_cast<TSettingInt&>(def.Setting(0, 0));
    EXPECT_EQ(t.GetDefaultValue(), 21);
    // With min=5 the expected disabled value is 4, the value just below the minimum.
    EXPECT_EQ(t.GetDisabledValue(), 4);
    t.SetValue(4);
    EXPECT_EQ(t.FormatValue(true), "-") << "the value below the minimum shows as not in use";
    t.SetValue(20);
    // Entries run in order against the same setting, so each refused entry must leave the last
    // accepted value: after "35", the entries "4", "36" and "abc" all still read 35.
    const Entry entries[] = {
        { "5", true, 5, "" },
        { "35", true, 35, "" },
        { "4", false, 35, "The minimum value this setting can be is '5'" },
        { "36", false, 35, "The maximum value this setting can be is '35'" },
        { "abc", false, 35, "'abc' is not a valid integer value" },
        { "22", true, 22, "" },
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed);
        // A new recorder for each entry, so the entry sees only its own messages; errorsWithOk is
        // expected to be true for every entry, even when nothing was reported.
        TRecordedMessages messages;
        EXPECT_EQ(t.AcceptText(e.typed), e.accepted);
        EXPECT_EQ(t.GetValue(), e.value);
        // An empty expected message means no message at all, not one empty text.
        EXPECT_EQ(messages.texts, e.message[0] ? std::vector<std::string> { e.message } : std::vector<std::string> {});
        EXPECT_TRUE(messages.errorsWithOk);
    }
    // 22 plus value_offset 40 gives 62, in register 4's word at reference 5.
    EXPECT_EQ(Word(bound, 5), 62) << "stored with its offset";
    EXPECT_EQ(t.FormatValue(true), "22 C");
    EXPECT_EQ(t.FormatValue(false), "22");
}

// With min=50 above max=10, "20" is still accepted and "60" refused, so the text is not rejected
// outright for the reversed limits.
TEST(IntKind, LimitsTheWrongWayRoundStillTakeAnEntry)
{
    TRecordedMessages messages;
    TDefinition def(Group("<setting name=\"T\" value_type=\"int\" register=\"4\" type=\"holding_register\" min=\"50\" "
                          "max=\"10\" default=\"20\" value_text=\"s\"/>"),
        0);
    auto& t = dynamic_cast<TSettingInt&>(def.Setting(0, 0));
    EXPECT_TRUE(t.AcceptText("20"));
    EXPECT_FALSE(t.AcceptText("60"));
}

// Going by these cases, a word with no flag holds hundredths of m/sec, 0x8000 marks whole ft/min,
// 0xC000 whole pascal and 0x4000 hundredths of inches water. Across units, 150 hundredths of m/sec
// show as 150 / 0.51 = 294.118 ft/min, 300 ft/min as 1.53 m/sec, and 1.00 ins Wg as 249.1 Pa. A
// word without a flag, read in inches water, gives negative hundredths.
TEST(UnitsKind, ConversionsBetweenTheFourUnits)
{
    struct {
        uint16_t raw;
        TDisplayUnit unit;
        float shown;
    } const cases[] = {
        { 150, TDisplayUnit::MetresPerSecond, 1.5f },
        { 150, TDisplayUnit::FeetPerMinute, 294.11765f },
        { 0x8000 | 300, TDisplayUnit::FeetPerMinute, 300.0f },
        { 0x8000 | 300, TDisplayUnit::MetresPerSecond, 1.53f },
        { 0x4000 | 100, TDisplayUnit::InchesWater, 1.0f },
        { 100, TDisplayUnit::InchesWater, -1.0f },
        { 0xC000 | 250, TDisplayUnit::Pascal, 250.0f },
        { 0x4000 | 100, TDisplayUnit::Pascal, 249.1f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ConvertToDisplay(c.raw, c.unit), c.shown, 1e-3) << c.raw;
    // The reverse of the flagless inches water case: -2.5 goes back to 250 with no flag.
    EXPECT_EQ(ConvertToRaw(-2.5, TDisplayUnit::InchesWater), 250);
    EXPECT_EQ(ConvertToRaw(120, TDisplayUnit::Pascal), 0xC000 | 120);
    EXPECT_EQ(ConvertToRaw(1.5, TDisplayUnit::MetresPerSecond), 150);
    // A velocity beyond the word's magnitude never turns into the other unit.
    EXPECT_EQ(ConvertToRaw(400.0, TDisplayUnit::MetresPerSecond) & 0x8000, 0);
    // A negative ft/min value keeps only the flag, with zero magnitude.
    EXPECT_EQ(ConvertToRaw(-3, TDisplayUnit::FeetPerMinute), 0x8000);
    // 199 hundredths are 1.99 m/sec; the bound is cut to whole metres per second, 1.0.
    EXPECT_EQ(UnitsBoundValue(199, TDisplayUnit::MetresPerSecond), 1.0);
}

// A drop_down with a units attribute acts as the selector: its chosen item names the unit that the
// units setting shows and takes input in. Choosing an item changes only the display, not the
// stored air word.
TEST(UnitsKind, ShownAndTypedInTheSelectedUnit)
{
    const rtl::ScopedLocale point { rtl::LocaleInfo {} }; // the texts below use a decimal point
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"U\" value_type=\"drop_down\" register=\"0\" type=\"holding_register\" units=\"x\">"
                          "<ddvalue name=\"m/sec\" value=\"0\"/><ddvalue name=\"ft/min\" value=\"1\"/></setting>"
                          "<setting name=\"Air\" value_type=\"units\" register=\"1\" type=\"holding_register\" min=\"50\" max=\"1500\" default=\"250\"/>"),
        0);
    def.Settings().RequestAllRegisters();
    auto& units = dynamic_cast<TSettingDropDown&>(def.Setting(0, 0));
    auto& air = dynamic_cast<TSettingUnits&>(def.Setting(0, 1));
    // Loading picks the item whose value is 0, since the selector's own word is still 0.
    EXPECT_EQ(def.Settings().GetCurrentUnits(), "m/sec") << "the item of value 0 at loading";
    air.SetValue(150);
    EXPECT_EQ(air.FormatUnitsValue(true), "1.50 m/sec");
    ASSERT_TRUE(units.Choose(1));
    EXPECT_EQ(air.FormatUnitsValue(true), "294 ft/min");
    // Reference 1 is the selector's own register 0; choosing ft/min leaves it 0.
    EXPECT_EQ(Word(bound, 1), 0) << "the selector stores nothing";

    TRecordedMessages messages;
    // In ft/min the raw limits 50 and 1500 become 50 / 0.51 = 98.04 and 1500 / 0.51 = 2941.18, so
    // "50" falls below and "3000" above.
    EXPECT_FALSE(air.AcceptText("50"));
    EXPECT_FALSE(air.AcceptText("3000"));
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "The minimum value this setting can be is '98.04'",
                                  "The maximum value this setting can be is '2941.18'" }));
    EXPECT_TRUE(air.AcceptText("300"));
    // "300" typed in ft/min is kept in that unit's encoding, with the 0x8000 flag and not
    // converted to m/sec.
    EXPECT_EQ(air.GetValue(), 0x8000 | 300);
    EXPECT_EQ(Word(bound, 2), 0x8000 | 300) << "an accepted entry is stored";
    units.Choose(0);
    messages.texts.clear();
    // Back in m/sec the minimum shows as 50 hundredths, 0.50.
    EXPECT_FALSE(air.AcceptText("-2")) << "a negative velocity has no word";
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "The minimum value this setting can be is '0.50'" }));
}

// With no selector, GetCurrentUnits is empty and the raw word is used as is. 0x8000 | 300 = 32768
// + 300 = 33068, shown with and without units and written to the CSV line.
TEST(UnitsKind, WithoutASelectorTheWordItselfIsShownTypedAndExported)
{
    const rtl::ScopedLocale point { rtl::LocaleInfo {} }; // the texts below use a decimal point
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"Air\" value_type=\"units\" register=\"1\" type=\"holding_register\" min=\"50\" max=\"1500\" default=\"250\"/>"), 0);
    def.Settings().RequestAllRegisters();
    auto& air = dynamic_cast<TSettingUnits&>(def.Setting(0, 0));
    EXPECT_EQ(def.Settings().GetCurrentUnits(), "");
    air.SetValue(0x8000 | 300);
    EXPECT_EQ(air.FormatUnitsValue(true), "33068");
    EXPECT_EQ(air.FormatUnitsValue(false), "33068");
    rtl::TStringList csv;
    air.AddCsvLine(csv);
    EXPECT_EQ(csv.Get(0), "Air,33068");

    TRecordedMessages messages;
    EXPECT_FALSE(air.AcceptText("1501"));
    // The limits keep two decimals even though the text is the raw word: 1500.00.
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "The maximum value this setting can be is '1500.00'" }));
    EXPECT_TRUE(air.AcceptText("1200"));
    EXPECT_EQ(air.GetValue(), 1200);
    EXPECT_EQ(Word(bound, 2), 1200);
}

// A label named by minsetting bounds the units setting. Both sides are compared in whole units of
// one kind: velocities in whole m/sec, pressures in whole pascal, whatever unit the selector
// shows.
TEST(LabelKind, AsABoundItComparesInTheUnitsKindsWholeUnits)
{
    const rtl::ScopedLocale point { rtl::LocaleInfo {} }; // the texts below use a decimal point
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"U\" value_type=\"drop_down\" register=\"0\" type=\"holding_register\" units=\"x\">"
                          "<ddvalue name=\"m/sec\" value=\"0\"/><ddvalue name=\"ft/min\" value=\"1\"/>"
                          "<ddvalue name=\"Pa\" value=\"2\"/><ddvalue name=\"ins Wg\" value=\"3\"/></setting>"
                          "<setting name=\"Low\" value_type=\"label\" register=\"1\" type=\"holding_register\" default=\"0\"/>"
                          "<setting name=\"Air\" value_type=\"units\" register=\"2\" type=\"holding_register\" min=\"0\" max=\"1500\" default=\"250\" minsetting=\"Low\"/>"),
        0);
    def.Settings().RequestAllRegisters();
    auto& units = dynamic_cast<TSettingDropDown&>(def.Setting(0, 0));
    TSetting& low = def.Setting(0, 1);
    auto& air = dynamic_cast<TSettingUnits&>(def.Setting(0, 2));
    // Label register 1, so this lands at reference 2; 199 is 1.99 m/sec in the flagless encoding.
    low.SetValue(199); // 1.99 m/sec
    EXPECT_EQ(low.ToDisplayValue(199), 1.0);
    EXPECT_EQ(low.ToDisplayValue(0x8000 | 300), 1.0) << "300 ft/min are 1.53 m/sec";
    ASSERT_TRUE(units.Choose(1));
    EXPECT_EQ(low.ToDisplayValue(199), 1.0) << "compared in m/sec whatever velocity unit shows";
    ASSERT_TRUE(units.Choose(3));
    // 0x4000 | 100 is 1.00 ins Wg, 249.1 Pa, cut to 249.
    EXPECT_EQ(low.ToDisplayValue(0x4000 | 100), 249.0) << "1.00 ins Wg compares as whole pascal";
    ASSERT_TRUE(units.Choose(0));

    TRecordedMessages messages;
    // 2.50 m/sec compares as 2 against the label's 1.
    EXPECT_TRUE(air.AcceptText("2.50")) << "above the label's 1.99 m/sec";
    EXPECT_EQ(air.GetValue(), 250);
    // 1.20 compares as 1, equal to the label's 1, and is still accepted. CheckRange(50) compares
    // 0.50 as 0, below 1, is refused, and raises the only message recorded. Its refusal leaves 120
    // in place.
    EXPECT_TRUE(air.AcceptText("1.20")) << "in the same whole metre per second";
    EXPECT_FALSE(air.CheckRange(50));
    EXPECT_EQ(air.GetValue(), 120);
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "Setting 'Air' must be greater than setting 'Low'" }));
}

// Register 13 is read back at reference 14; the value is shown zero-padded to four digits.
TEST(PasswordKind, FourDigitsExactly)
{
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"P\" value_type=\"password\" register=\"13\" type=\"holding_register\"/>"), 0);
    def.Settings().RequestAllRegisters();
    auto& p = dynamic_cast<TSettingPassword&>(def.Setting(0, 0));
    p.SetValue(7);
    EXPECT_EQ(p.FormatPassword(), "0007");
    // Too many digits and too few get different messages. A leading minus counts as too few, and
    // letters fail as an integer before the length is checked.
    const Entry entries[] = {
        { "12345", false, 7, "The password must contain only 4 digits" },
        { "123", false, 7, "The password must contain 4 digits" },
        { "-123", false, 7, "The password must contain 4 digits" },
        { "12a4", false, 7, "'12a4' is not a valid integer value" },
        { "0042", true, 42, "" },
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed);
        TRecordedMessages messages;
        EXPECT_EQ(p.AcceptText(e.typed), e.accepted);
        EXPECT_EQ(p.GetValue(), e.value);
        EXPECT_EQ(messages.texts, e.message[0] ? std::vector<std::string> { e.message } : std::vector<std::string> {});
    }
    // Accepting "0042" marks the setting modified and stores 42.
    EXPECT_TRUE(p.IsModified());
    EXPECT_EQ(Word(bound, 14), 42);
}

// A and B share exclusiongroup 1, so A may not take a value B already holds. excludeallowed names
// value 0 as one both may share. L is a drop_down_label whose LabelOffset attribute is read back
// as 120.
TEST(DropDownKind, ItemsDefaultsExclusionAndTexts)
{
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"A\" value_type=\"drop_down\" register=\"1\" type=\"holding_register\" exclusiongroup=\"1\" excludeallowed=\"0\">"
                          "<ddvalue name=\"None\" value=\"0\" default=\"true\"/><ddvalue name=\"One\" value=\"1\" default=\"true\"/>"
                          "<ddvalue name=\"Two\" value=\"2\" default=\"True\"/></setting>"
                          "<setting name=\"B\" value_type=\"drop_down\" register=\"2\" type=\"holding_register\" exclusiongroup=\"1\" excludeallowed=\"0\">"
                          "<ddvalue name=\"None\" value=\"0\"/><ddvalue name=\"One\" value=\"1\"/><ddvalue name=\"Two\" value=\"2\"/></setting>"
                          "<setting name=\"L\" value_type=\"drop_down_label\" register=\"3\" type=\"holding_register\" LabelOffset=\"120\">"
                          "<ddvalue name=\"Clean\" value=\"0\"/></setting>"),
        0);
    def.Settings().RequestAllRegisters();
    auto& a = dynamic_cast<TSettingDropDown&>(def.Setting(0, 0));
    auto& b = dynamic_cast<TSettingDropDown&>(def.Setting(0, 1));
    auto& l = dynamic_cast<TSettingDropDownLabel&>(def.Setting(0, 2));
    // Among A's items, None and One carry "true" and Two carries "True"; One, the later "true", is
    // the default.
    EXPECT_EQ(a.GetDefaultValue(), 1) << "the later \"true\" wins; \"True\" does not count";
    EXPECT_EQ(l.GetLabelOffset(), 120);
    // 9 matches no item: its index reads as 0 and its text as empty, yet ShownText falls back to
    // the first item.
    a.SetValue(9);
    EXPECT_EQ(a.IndexOfValue(9), 0);
    EXPECT_EQ(a.ShownText(), "None") << "a value no item has shows the first item";
    EXPECT_EQ(a.TextOfValue(9), "");

    b.SetValue(2);
    TRecordedMessages messages;
    // B holds 2, so A choosing 2 is refused with one message and A keeps 9.
    EXPECT_FALSE(a.Choose(2));
    EXPECT_EQ(a.GetValue(), 9) << "refused: unchanged";
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(a.Choose(1));
    // A's register 1, at reference 2, now holds 1.
    EXPECT_EQ(Word(bound, 2), 1);
    b.SetValue(0);
    EXPECT_TRUE(a.Choose(0)) << "the shared value is allowed";
}

// F writes checked_value or unchecked_value plus value_offset: 5 + 10 = 15 when checked, 2 + 10 =
// 12 when unchecked. Reading back takes only 15 as checked, so a raw 5 without the offset, or 99,
// reads as unchecked. A default of "checked" gives 1; any other text, such as "x", gives 0.
TEST(CheckBoxKind, UseValuesWriteAndReadWithTheOffset)
{
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"F\" value_type=\"checkbox\" register=\"12\" type=\"holding_register\" default=\"checked\" unchecked_value=\"2\" checked_value=\"5\" value_offset=\"10\"/>"
                          "<setting name=\"P\" value_type=\"checkbox\" register=\"13\" type=\"holding_register\" default=\"x\" checked_value=\"5\"/>"
                          "<setting name=\"C\" value_type=\"checkbox\" register=\"3\" type=\"coil\" default=\"unchecked\"/>"),
        0);
    def.Settings().RequestAllRegisters();
    auto& f = dynamic_cast<TSettingCheckBox&>(def.Setting(0, 0));
    auto& p = dynamic_cast<TSettingCheckBox&>(def.Setting(0, 1));
    auto& c = dynamic_cast<TSettingCheckBox&>(def.Setting(0, 2));
    EXPECT_EQ(f.GetDefaultValue(), 1);
    EXPECT_EQ(p.GetDefaultValue(), 0);
    // Without unchecked_value, P writes plain 1 when checked, as seen at reference 14.
    EXPECT_FALSE(p.UsesValues()) << "checked_value alone counts for nothing";

    f.AcceptChecked(true);
    EXPECT_EQ(Word(bound, 13), 15);
    f.AcceptChecked(false);
    EXPECT_EQ(Word(bound, 13), 12);
    // Each word set in the store reaches the setting only through QueueRead followed by
    // ProcessRead.
    for (const auto& [word, value] : std::vector<std::pair<uint16_t, int>> { { 15, 1 }, { 12, 0 }, { 5, 0 }, { 99, 0 } }) {
        bound.Store().SetHoldingRegister(13, word);
        f.QueueRead();
        f.ProcessRead();
        EXPECT_EQ(f.GetValue(), value) << word;
    }
    p.AcceptChecked(true);
    EXPECT_EQ(Word(bound, 14), 1);
    c.AcceptChecked(true);
    int coil = 0;
    // A coil setting at register 3 writes coil 4.
    bound.Store().GetCoil(4, coil);
    EXPECT_EQ(coil, 1);

    rtl::TStringList lines;
    f.AddCsvLine(lines);
    c.AddCsvLine(lines);
    // F's last read, word 99, left it unchecked, so its CSV line reads Disabled; C was checked, so
    // Enabled.
    EXPECT_EQ(lines[0], "F,Disabled");
    EXPECT_EQ(lines[1], "C,Enabled");
}

// A bit with a multi-bit mask shows its active text only when every bit of the mask is set: in 3
// only 2 of mask 6 is set, so I6 shows. Mask 0 always gives its active text, and each text is
// followed by " - ".
TEST(BitKind, FieldTexts)
{
    TDefinition def(Group("<setting name=\"S\" value_type=\"bits\" register=\"24\" type=\"holding_register\">"
                          "<bit activeText=\"A1\" inactiveText=\"I1\" mask=\"1\"/><bit activeText=\"A6\" inactiveText=\"I6\" mask=\"6\"/>"
                          "<bit activeText=\"Always\" inactiveText=\"Never\" mask=\"0\"/></setting>"),
        0);
    auto& s = dynamic_cast<TSettingBit&>(def.Setting(0, 0));
    EXPECT_EQ(s.FormatBitTexts(3), "A1 - I6 - Always - ");
    EXPECT_EQ(s.FormatBitTexts(6), "I1 - A6 - Always - ");
}

TEST(MultiRegisterKinds, IdentifierDateAndTimeEncodings)
{
    TBoundStore bound(0);
    TDefinition def(Group("<setting name=\"Id\" value_type=\"4PartID\" register=\"14\" type=\"holding_register\" min=\"0\" max=\"300\" default=\"4294967295\" value_text=\"(IP)\"/>"
                          "<setting name=\"Day\" value_type=\"date\" register=\"16\" type=\"holding_register\"/>"
                          "<setting name=\"Start\" value_type=\"time\" register=\"18\" type=\"holding_register\" default_hrs=\"7\" default_mins=\"30\" value_text=\"h\"/>"
                          "<setting name=\"End\" value_type=\"time\" register=\"20\" type=\"holding_register\" default_hrs=\"18\" default_mins=\"0\" value_text=\"h\" GreaterThan=\"18\"/>"),
        0);
    def.Settings().RequestAllRegisters();
    auto& id = dynamic_cast<TSetting4PartID&>(def.Setting(0, 0));
    auto& day = dynamic_cast<TSettingDate&>(def.Setting(0, 1));
    auto& start = dynamic_cast<TSettingTime&>(def.Setting(0, 2));
    auto& end = dynamic_cast<TSettingTime&>(def.Setting(0, 3));

    // The identifier: the default read unsigned, a part above 255 carries into its neighbour.
    EXPECT_EQ(id.GetDefaultIdentifier(), 4294967295u);
    // The default, 0xFFFFFFFF read unsigned, gives 255 in part 0.
    EXPECT_EQ(id.GetPart(0), 255);
    id.UnpackParts(0xC0A80114);
    // Part 3 is the lowest byte, 0x14; 256 leaves 0 there and carries one into the next byte, 0x01
    // to 0x02. The low word 0x0200 goes to reference 15 and the high word 0xC0A8 to 16.
    EXPECT_TRUE(id.AcceptPart(3, "256"));
    EXPECT_EQ(id.PackParts(), 0xC0A80200u);
    EXPECT_EQ(Word(bound, 15), 0x0200);
    EXPECT_EQ(Word(bound, 16), 0xC0A8);

    // The date: registers count from 1, February has 28 days, an impossible date reads as 1 January.
    ASSERT_TRUE(day.Choose(0, 0));
    // Choose takes a field, 0 month and 1 day, and a zero-based index: day index 30 is the 31st.
    ASSERT_TRUE(day.Choose(1, 30));
    EXPECT_EQ(day.GetDay(), 30);
    ASSERT_TRUE(day.Choose(0, 1));
    // Moving to February cuts day 31 to 28, index 27. The store holds them counted from 1: month 2
    // at reference 17, day 28 at 18.
    EXPECT_EQ(day.GetDay(), 27) << "31 January becomes 28 February";
    EXPECT_EQ(day.GetList(1).size(), 28u);
    EXPECT_EQ(Word(bound, 17), 2);
    EXPECT_EQ(Word(bound, 18), 28);
    // Month 13 is impossible, so the read gives index 0 for both month and day.
    bound.Store().SetHoldingRegisters(17, std::vector<uint16_t> { 13, 5 });
    day.QueueRead();
    day.ProcessRead();
    EXPECT_EQ(day.GetMonth(), 0);
    EXPECT_EQ(day.GetDay(), 0);
    EXPECT_EQ(Word(bound, 17), 13) << "shown as 1 January, not written back";

    // The time: 99:99 is not in use; a following time copies its earlier one.
    start.RestoreDefault();
    // RestoreDefault writes default_hrs 7 and default_mins 30 to reference 19 and 20.
    EXPECT_EQ(Word(bound, 19), 7);
    EXPECT_EQ(Word(bound, 20), 30) << "the default minutes";
    EXPECT_TRUE(end.AcceptTime(0, "17"));
    EXPECT_EQ(Word(bound, 21), 17);
    // Disabling writes 99 into both hours and minutes.
    start.AcceptEnabled(false);
    EXPECT_EQ(Word(bound, 19), 99);
    EXPECT_EQ(Word(bound, 20), 99);
    // Re-enabling End copies Start's 99:99, so End still reads as disabled.
    end.AcceptEnabled(false);
    end.AcceptEnabled(true);
    EXPECT_FALSE(end.IsTimeEnabled()) << "copies the earlier 99:99 and so stays off";
    TRecordedMessages messages;
    // Field 1 is minutes, capped at 59.
    EXPECT_FALSE(start.AcceptTime(1, "60"));
    EXPECT_EQ(messages.texts, (std::vector<std::string> { "The maximum value this setting can be is '59'" }));
}

TEST(ButtonKind, NodesGroupAddedOnceAndShown)
{
    TBoundStore bound(0);
    // Two groups: a button with function="1" in the first, and a Nodes group holding a label.
    TDefinition def("<group name=\"Unit\" description=\"d\">"
                    "<setting name=\"Show Nodes\" value_type=\"button\" register=\"59\" type=\"holding_register\" function=\"1\"/>"
                    "<setting name=\"Other\" value_type=\"button\" register=\"58\" type=\"holding_register\" function=\"one\"/>"
                    "</group>"
                    "<group name=\"Nodes\" description=\"n\">"
                    "<setting name=\"Node Count\" value_type=\"label\" register=\"1400\" type=\"holding_register\" default=\"0\"/>"
                    "</group>",
        0);
    auto& show = dynamic_cast<TSettingButton&>(def.Setting(0, 0));
    // The function attribute is read as a number; "one" gives 0.
    EXPECT_EQ(show.GetFunction(), 1);
    // Clicking twice must not add the Nodes group a second time, and it leaves group 1 as the
    // static current group.
    show.Click();
    show.Click();
    EXPECT_EQ(def.Settings().GetGroupCount(), 2) << "not added twice";
    EXPECT_EQ(TGroup::CurrentGroup(), &def.Group(1));
    // The current group is static state; clearing it here lets the next check see whether a
    // function 0 click sets it.
    TGroup::ClearCurrentGroup();
    auto& other = dynamic_cast<TSettingButton&>(def.Setting(0, 1));
    EXPECT_EQ(other.GetFunction(), 0);
    other.Click();
    EXPECT_EQ(TGroup::CurrentGroup(), nullptr) << "function 0 does nothing";
    rtl::TStringList lines;
    other.AddCsvLine(lines);
    // A button contributes no CSV line.
    EXPECT_EQ(lines.Count(), 0);
}

} // namespace
} // namespace settings
