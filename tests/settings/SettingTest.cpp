/*
 * Tests how a single setting behaves against a definition fixture and a bound register store. A
 * parameterised table checks how a label decodes store words and writes them back under scale,
 * offset, mask, two registers and coil. Single tests cover register numbering across the 250 group
 * copies, attribute parsing and its error messages, register types that never reach the store,
 * read and write steps with their status reports, range checks against named settings, word
 * swapping, and copying and settings-file values. Each definition is wrapped in one group by Plain
 * and reached through the fixture's Setting(group, index).
 */
#include "settings/Setting.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/settings/DefinitionFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace settings {
namespace {

using settingstest::TBoundStore;
using settingstest::TDefinition;
using settingstest::TRecordedMessages;

// Wraps setting elements in a single group element, which is the smallest definition the fixture
// loads.
std::string Plain(const std::string& settings)
{
    return "<group name=\"G\" description=\"d\">" + settings + "</group>";
}

// One row of the codec table: the label's extra attributes, the starting words, the value they
// decode to, and a value written back together with the words it must leave.
struct CodecCase {
    const char* name;
    const char* attributes; // of a label on holding register 100 (or coil 100)
    bool coil;
    std::vector<uint16_t> words; // the store's words from register 101 on
    int decoded;
    int written; // a value written back
    std::vector<uint16_t> wordsAfter; // the store's words after writing it
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingCodec : public testing::TestWithParam<CodecCase> { };

// Decoding takes the words from the store; encoding is its exact inverse, and two-register
// values go back to the halves they came from.
TEST_P(SettingCodec, DecodesAndWritesBackTheExactInverse)
{
    const CodecCase& c = GetParam();
    TBoundStore bound(0);
    auto& store = bound.Store();
    // Register 100 maps to store word 101, because store numbers are one-based.
    TDefinition def(Plain(std::string("<setting name=\"S\" value_type=\"label\" default=\"0\" register=\"100\" type=\"")
                        + (c.coil ? "coil" : "holding_register") + "\" " + c.attributes + "/>"),
        0);
    TSetting& s = def.Setting(0, 0);
    // Requesting registers is what adds the setting's words to the store; the count check confirms
    // one word per register, or one coil.
    s.RequestRegisters();
    if (c.coil) {
        EXPECT_EQ(store.CoilCount(), 1);
        store.SetCoil(101, c.words[0]);
    } else {
        EXPECT_EQ(store.RegisterCount(), static_cast<int>(c.words.size()));
        store.SetHoldingRegisters(101, c.words);
    }

    // QueueRead followed by ProcessRead runs one read step synchronously on this thread.
    s.QueueRead();
    s.ProcessRead();
    EXPECT_EQ(s.GetValue(), c.decoded);
    EXPECT_FALSE(s.IsReadPending());

    // Storing the value it read leaves the unit's words alone, even where several words read the
    // same (a scaled or masked value).
    std::vector<uint16_t> now(c.words.size());
    // In scale_half, words 100 and 101 both decode to 50, so this write must keep 101 rather than
    // encode 50 back as 100.
    s.WriteValue();
    if (c.coil) {
        int coil = 0;
        store.GetCoil(101, coil);
        now[0] = static_cast<uint16_t>(coil);
    } else {
        store.GetHoldingRegisters(101, now);
    }
    EXPECT_EQ(now, c.words);

    // A new value goes through the encoder, and the read that follows must decode exactly that
    // value again.
    s.SetValue(c.written);
    s.WriteValue();
    if (c.coil) {
        int coil = 0;
        store.GetCoil(101, coil);
        now[0] = static_cast<uint16_t>(coil);
    } else {
        store.GetHoldingRegisters(101, now);
    }
    EXPECT_EQ(now, c.wordsAfter);
    s.QueueRead();
    s.ProcessRead();
    EXPECT_EQ(s.GetValue(), c.written) << "a written value reads back unchanged";
}

// Worked examples: offset gives 100 - 40 = 60; offset_and_scale decodes (15 - 10) x 2 = 10 and
// writes -4 as -4 / 2 + 10 = 8; signed_mask -256 is 0xFF00 in a word, so 0x1234 keeps 0x1200;
// two_registers reads 1 x 65536 + 2 = 65538; two_registers_negative reads 0xFFFFFFFE as -2 and
// writes -70000 as 0xFFFE then 0xEE90; a bitmask of 15 is ignored for two registers.
INSTANTIATE_TEST_SUITE_P(Table, SettingCodec,
    testing::Values(
        // One register is an unsigned word.
        CodecCase { "unsigned", "", false, { 0x8000 }, 32768, 65535, { 0xFFFF } },
        CodecCase { "scale_half", "ScaleBy=\"0.5\"", false, { 101 }, 50, 40, { 80 } },
        CodecCase { "scale_ten", "ScaleBy=\"10\"", false, { 30 }, 300, 1230, { 123 } },
        // 0.3 is not exact in single precision: the nearest word may fall short, its neighbour fits.
        CodecCase { "scale_third", "ScaleBy=\"0.3\"", false, { 4 }, 1, 1, { 4 } },
        CodecCase { "offset", "value_offset=\"40\"", false, { 100 }, 60, -10, { 30 } },
        CodecCase { "offset_and_scale", "value_offset=\"10\" ScaleBy=\"2\"", false, { 15 }, 10, -4, { 8 } },
        // A mask selects bits without shifting them and writes only those bits.
        CodecCase { "mask", "bitmask=\"240\"", false, { 0x1234 }, 0x30, 0x50, { 0x1254 } },
        CodecCase { "signed_mask", "bitmask=\"-256\"", false, { 0x1234 }, 0x1200, 0xAB00, { 0xAB34 } },
        // Two registers: the first is the high half, both on reading and on writing.
        CodecCase { "two_registers", "NumOfRegisters=\"2\"", false, { 1, 2 }, 65538, 0x00030004, { 3, 4 } },
        CodecCase { "two_registers_mask_dropped", "NumOfRegisters=\"2\" bitmask=\"15\"", false, { 1, 2 }, 65538,
            0x12345678, { 0x1234, 0x5678 } },
        CodecCase { "two_registers_negative", "NumOfRegisters=\"2\"", false, { 0xFFFF, 0xFFFE }, -2, -70000,
            { 0xFFFE, 0xEE90 } },
        CodecCase { "two_registers_offset", "NumOfRegisters=\"2\" value_offset=\"1000\"", false, { 0, 1000 }, 0,
            -1000, { 0, 0 } },
        CodecCase { "coil", "", true, { 1 }, 1, 0, { 0 } }),
    [](const testing::TestParamInfo<CodecCase>& info) { return info.param.name; });

TEST(Setting, RegisterNumbersAreOneBasedAndStepByOffsetPerCopy)
{
    // register + 1 + offset x group index, where copy g of controller c has index (c-1) x 50 + g - 1.
    TDefinition def("<group name=\"Group\" description=\"d\">"
                    "<setting name=\"A\" value_type=\"label\" default=\"0\" register=\"27\" type=\"holding_register\"/>"
                    "<setting name=\"B\" value_type=\"label\" default=\"0\" register=\"100\" type=\"holding_register\" offset=\"0\"/>"
                    "<setting name=\"C\" value_type=\"label\" default=\"0\" register=\"100\" type=\"holding_register\" offset=\"2\"/>"
                    "</group>",
        0);
    // The single group is copied 50 times for each of 5 controllers, which gives 250 groups.
    ASSERT_EQ(def.Settings().GetGroupCount(), 250);
    struct {
        int controller, group, index;
    } const copies[] = { { 1, 1, 0 }, { 1, 8, 7 }, { 2, 7, 56 }, { 5, 50, 249 } };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.index);
        // Example: copy 7 of controller 2 has index (2 - 1) x 50 + 7 - 1 = 56, so C sits at 101 +
        // 2 x 56 = 213.
        TGroup& g = def.Group(copy.index);
        EXPECT_EQ(g.GetControllerNumber(), copy.controller);
        EXPECT_EQ(g.GetGroupNumber(), copy.group);
        // Setting 0 is the copy's section label.
        EXPECT_EQ(g.GetSetting(1).GetRegister(), 28);
        // A has no offset attribute, so it is not indexed and stays on register 28 in every copy.
        EXPECT_TRUE(g.GetSetting(1).IsNotIndexed());
        // B's offset of 0 likewise keeps it on 101 in every copy; only a nonzero offset steps the
        // register by copy.
        EXPECT_EQ(g.GetSetting(2).GetRegister(), 101);
        EXPECT_TRUE(g.GetSetting(2).IsNotIndexed());
        EXPECT_EQ(g.GetSetting(3).GetRegister(), 101 + 2 * copy.index);
        EXPECT_FALSE(g.GetSetting(3).IsNotIndexed());
        EXPECT_EQ(g.GetSetting(3).GetGroupIndex(), copy.index);
    }
    // A settings file gets the 0-based number back.
    io::IXMLDocument doc = io::NewXMLDocument("1.0");
    doc->LoadFromXML("<group/>");
    // Setting(0, 1) is A in the first copy: the file stores 27, the number as written in the
    // definition, not the store's 28.
    EXPECT_EQ(def.Setting(0, 1).SaveValueToXml(doc->GetDocumentElement()).GetAttribute("register"), "27");
}

TEST(Setting, CommonAttributesAndTheirFailures)
{
    // NextSequenceId gives the id the next setting will take, so the three settings here get
    // firstId through firstId + 2 in document order.
    const int firstId = TSetting::NextSequenceId();
    TDefinition def(Plain("<setting name=\"A\" value_type=\"label\" default=\"0\" register=\"5\" type=\"coil\" units=\"x\""
                          " exclusiongroup=\"3\" excludeallowed=\"0\" minsetting=\"B\" maxsetting=\"C\" bold=\"true\""
                          " XOffset=\"12\" YOffset=\"7\" label=\"false\" visible=\"false\"/>"
                          "<setting name=\"B\" value_type=\"label\" default=\"0\" register=\"6\" type=\"discrete_input\"/>"
                          "<setting name=\"C\" value_type=\"label\" default=\"0\" register=\"7\" type=\"input_register\"/>"),
        2);
    const TSetting& a = def.Setting(0, 0);
    EXPECT_EQ(a.GetSequenceId(), firstId);
    EXPECT_EQ(def.Setting(0, 2).GetSequenceId(), firstId + 2);
    EXPECT_EQ(a.GetRegisterType(), TRegisterType::Coil);
    EXPECT_EQ(def.Setting(0, 1).GetRegisterType(), TRegisterType::DiscreteInput);
    EXPECT_EQ(def.Setting(0, 2).GetRegisterType(), TRegisterType::InputRegister);
    // The units attribute, here "x", makes A a units selector.
    EXPECT_TRUE(a.IsUnitsSelector());
    EXPECT_EQ(a.GetExclusionGroup(), 3);
    EXPECT_EQ(a.GetExcludeAllowed(), 0);
    EXPECT_EQ(a.GetMinSetting(), "B");
    EXPECT_EQ(a.GetMaxSetting(), "C");
    EXPECT_TRUE(a.IsBold());
    EXPECT_EQ(a.GetXOffset(), 12);
    EXPECT_EQ(a.GetYOffset(), 7);
    EXPECT_FALSE(a.HasLabel());
    EXPECT_FALSE(a.IsVisible());
    // The fixture's second argument, 2, is the device index that the setting takes.
    EXPECT_EQ(a.GetDeviceIndex(), 2);
    EXPECT_EQ(def.Setting(0, 1).GetIndexInGroup(), 1);

    struct {
        const char* xml;
        const char* message;
    } const failures[] = {
        { "<setting value_type=\"label\" default=\"0\" register=\"1\" type=\"coil\"/>",
            "Could not find attribute \"name\" in XML node." },
        { "<setting name=\"A\" value_type=\"label\" default=\"0\" register=\"1\" type=\"word\"/>",
            "Unknown value type : word" },
        { "<setting name=\"A\" value_type=\"slider\" register=\"1\" type=\"coil\"/>", "Unknown setting type slider" },
        { "<setting name=\"A\" value_type=\"label\" default=\"0\" register=\"x1\" type=\"coil\"/>",
            "'x1' is not a valid integer value" },
    };
    // Each malformed element must throw from the definition's constructor; reaching FAIL means it
    // was accepted.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.xml);
        try {
            TDefinition bad(Plain(f.xml), 0);
            FAIL() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), f.message);
        }
    }
}

TEST(Setting, OtherRegisterTypesAreNeverTransferred)
{
    // The store is bound to slot 1, the same index the definition below is built with.
    TBoundStore bound(1);
    TDefinition def(Plain("<setting name=\"I\" value_type=\"label\" default=\"0\" register=\"5\" type=\"input_register\"/>"
                          "<setting name=\"D\" value_type=\"label\" default=\"0\" register=\"5\" type=\"discrete_input\"/>"),
        1);
    def.Settings().RequestAllRegisters();
    // Input registers and discrete inputs add no item to the store, so reading and writing never
    // touch it.
    EXPECT_EQ(bound.Store().ItemCount(), 0);
    TSetting& s = def.Setting(0, 0);
    s.SetValue(9);
    s.WriteValue();
    // A read keeps the value and still reports.
    s.QueueRead();
    // The step returns true with no error even though nothing was fetched, and the value set
    // earlier stays at 9.
    EXPECT_TRUE(s.ProcessWrite(1, nullptr));
    EXPECT_EQ(s.GetValue(), 9);
    EXPECT_TRUE(s.IsStatusPending());
    EXPECT_TRUE(s.IsValueRead());
    EXPECT_FALSE(s.HasError());
}

TEST(Setting, TransferStepReportsOnTheUserInterfaceSide)
{
    TBoundStore bound(0);
    TDefinition def(Plain("<setting name=\"Fan\" value_type=\"label\" default=\"7\" register=\"9\" type=\"holding_register\"/>"), 0);
    def.Settings().RequestAllRegisters();
    // Register 9 is store word 10, so 42 is the value the read should bring.
    bound.Store().SetHoldingRegister(10, 42);
    std::vector<std::string> reports;
    // The handler checks that the setting itself is the sender and that each step counts as one.
    def.Settings().SetStatusEvent([&](rtl::TObject* sender, const std::string& text, bool failed, int steps) {
        EXPECT_EQ(sender, &def.Setting(0, 0));
        EXPECT_EQ(steps, 1);
        reports.push_back(text + (failed ? " failed" : ""));
    });

    TSetting& s = def.Setting(0, 0);
    // Nothing pending: the step reports nothing.
    s.ProcessWrite(1, nullptr);
    s.ReportStatus();
    EXPECT_TRUE(reports.empty());

    s.QueueRead();
    // QueueRead adds one pending step; ProcessWrite runs it and empties the queue.
    EXPECT_EQ(s.PendingCount(), 1);
    s.ProcessWrite(1, nullptr);
    EXPECT_EQ(s.GetValue(), 42);
    EXPECT_EQ(s.PendingCount(), 0);
    s.ReportStatus();
    s.ReportStatus(); // once only
    EXPECT_EQ(reports, (std::vector<std::string> { "Reading setting Fan..." }));

    // A queued store (of the base; a label never asks for one) writes the value, and the read
    // after it reads it back.
    io::IXMLDocument doc = io::NewXMLDocument("1.0");
    doc->LoadFromXML("<setting name=\"Base\" register=\"9\" type=\"holding_register\"/>");
    // A plain TSetting is added because a label ignores QueueWrite, as the zero count below shows.
    TSetting& base = def.Group(0).AddSetting(std::make_unique<TSetting>(def.Group(0)));
    base.LoadFromXml(doc->GetDocumentElement());
    base.SetValue(5);
    base.QueueWrite();
    s.QueueWrite();
    EXPECT_EQ(s.PendingCount(), 0);
    base.QueueRead();
    // A write and a read are now queued; after one ProcessWrite the value is no longer modified
    // and still reads 5.
    EXPECT_EQ(base.PendingCount(), 2);
    base.ProcessWrite(1, nullptr);
    EXPECT_FALSE(base.IsModified());
    EXPECT_EQ(base.GetValue(), 5);
    reports.clear();
    // This handler replaces the previous one, whose sender check would reject base.
    def.Settings().SetStatusEvent([&](rtl::TObject*, const std::string& text, bool, int) { reports.push_back(text); });
    base.QueueWrite();
    base.ProcessWrite(1, nullptr);
    base.ReportStatus();
    EXPECT_EQ(reports, (std::vector<std::string> { "Writing setting Base..." }));

    // A register the store does not hold fails the step instead of throwing on the worker.
    s.CancelPendingIo();
    bound.Store().Reset();
    bool failedReported = false;
    def.Settings().SetStatusEvent([&](rtl::TObject*, const std::string& text, bool failed, int) {
        reports.push_back(text);
        failedReported = failed;
    });
    s.QueueRead();
    // The missing word shows up as HasError and as the failed flag of the report, not as an
    // exception.
    s.ProcessWrite(1, nullptr);
    EXPECT_TRUE(s.HasError());
    s.ReportStatus();
    EXPECT_EQ(reports.back(), "Reading setting Fan...");
    EXPECT_TRUE(failedReported);

    // RestoreDefault puts the default back and marks the value modified.
    def.Settings().RequestAllRegisters();
    s.RestoreDefault();
    EXPECT_EQ(s.GetValue(), 7);
    EXPECT_TRUE(s.IsModified());
    std::vector<uint16_t> word(1);
    bound.Store().GetHoldingRegisters(10, word);
    // The default reaches store word 10 at once, because RestoreDefault writes as well as setting
    // the value.
    EXPECT_EQ(word[0], 7);
}

TEST(Setting, CheckRangeComparesWithTheNamedSettingsAndNamesThem)
{
    TRecordedMessages messages;
    TDefinition def(Plain("<setting name=\"Lo\" value_type=\"label\" default=\"0\" register=\"1\" type=\"holding_register\"/>"
                          "<setting name=\"Hi\" value_type=\"label\" default=\"0\" register=\"2\" type=\"holding_register\"/>"
                          "<setting name=\"Both\" value_type=\"label\" default=\"0\" register=\"3\" type=\"holding_register\" minsetting=\"Lo\" maxsetting=\"Hi\"/>"
                          "<setting name=\"Above\" value_type=\"label\" default=\"0\" register=\"4\" type=\"holding_register\" minsetting=\"Lo\"/>"
                          "<setting name=\"Below\" value_type=\"label\" default=\"0\" register=\"5\" type=\"holding_register\" maxsetting=\"Hi\"/>"
                          "<setting name=\"Lost\" value_type=\"label\" default=\"0\" register=\"6\" type=\"holding_register\" minsetting=\"Nope\"/>"),
        0);
    // Lo is 10 and Hi is 20; the bounds are inclusive, so 10 and 20 pass while 9 and 21 fail.
    def.Setting(0, 0).SetValue(10);
    def.Setting(0, 1).SetValue(20);
    TSetting& both = def.Setting(0, 2);
    TSetting& above = def.Setting(0, 3);
    TSetting& below = def.Setting(0, 4);

    EXPECT_TRUE(both.CheckRange(10));
    EXPECT_TRUE(both.CheckRange(20));
    EXPECT_TRUE(above.CheckRange(10));
    EXPECT_TRUE(below.CheckRange(20));
    EXPECT_TRUE(messages.texts.empty());

    EXPECT_FALSE(both.CheckRange(9));
    EXPECT_FALSE(both.CheckRange(21));
    EXPECT_FALSE(above.CheckRange(9));
    EXPECT_FALSE(below.CheckRange(21));
    // Each failed check records one message, which names the setting and whichever bounds it has.
    EXPECT_EQ(messages.texts,
        (std::vector<std::string> {
            "Setting 'Both' must be greater than setting 'Lo' and less than setting 'Hi'",
            "Setting 'Both' must be greater than setting 'Lo' and less than setting 'Hi'",
            "Setting 'Above' must be greater than setting 'Lo'",
            "Setting 'Below' must be less than setting 'Hi'",
        }));
    EXPECT_TRUE(messages.errorsWithOk);

    try {
        // An unknown setting name is only found when the check runs, and it throws instead of
        // recording a message.
        def.Setting(0, 5).CheckRange(1);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find setting with name 'Nope'.\nThe most likely cause is a problem in the devices.xml file");
    }
}

TEST(Setting, SwapWordsExchangesTheHalves)
{
    // The 16-bit halves change places: 0x1122 and 0x3344 are swapped.
    EXPECT_EQ(TSetting::SwapWords(0x11223344u), 0x33441122u);
    EXPECT_EQ(TSetting::SwapWords(0x0000FFFFu), 0xFFFF0000u);
}

TEST(Setting, CopyAndCsvAndSettingsFileValue)
{
    TBoundStore bound(0);
    TDefinition def(Plain("<setting name=\"A, b\" value_type=\"label\" default=\"0\" register=\"1\" type=\"holding_register\" value_text=\"V\"/>"
                          "<setting name=\"B\" value_type=\"label\" default=\"0\" register=\"2\" type=\"holding_register\"/>"),
        0);
    def.Settings().RequestAllRegisters();
    TSetting& a = def.Setting(0, 0);
    TSetting& b = def.Setting(0, 1);
    a.SetValue(77);
    // CopyValuesFrom takes A's 77, marks B modified and writes the value to store word 3, which is
    // register 2 plus one.
    b.CopyValuesFrom(a);
    EXPECT_EQ(b.GetValue(), 77);
    EXPECT_TRUE(b.IsModified());
    std::vector<uint16_t> word(1);
    bound.Store().GetHoldingRegisters(3, word);
    EXPECT_EQ(word[0], 77);

    io::IXMLDocument doc = io::NewXMLDocument("1.0");
    doc->LoadFromXML("<group/>");
    // The saved node carries the name, the sequence ID, the value and the 0-based register.
    const io::IXMLNode node = b.SaveValueToXml(doc->GetDocumentElement());
    EXPECT_EQ(node.GetAttribute("name"), "B");
    EXPECT_EQ(node.GetAttribute("ID"), std::to_string(b.GetSequenceId()));
    EXPECT_EQ(node.GetAttribute("value"), "77");
    EXPECT_EQ(node.GetAttribute("register"), "2");
    b.SetValue(0);
    // Loading finds B's node and restores 77 over the 0 that was just set.
    b.LoadValueFromXml(doc->GetDocumentElement());
    EXPECT_EQ(b.GetValue(), 77);
    try {
        // No node was saved for A, so loading throws a message that names it.
        a.LoadValueFromXml(doc->GetDocumentElement());
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Could not find a value for setting 'A, b' in the XML document");
    }
}

} // namespace
} // namespace settings
