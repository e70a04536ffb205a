/*
 * Tests the resource string overrides. cxSetResourceString keys an override by record, and
 * cxSetResourceStringNet keys it by source text. The two must not be mixed until
 * cxResetResourceStrings clears them. Unregistered records return their table text. TearDown
 * resets after each test, so registrations never carry over.
 */
#include "lookandfeel/cxResourceStrings.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

// Two records share the text "Reset" but are different records, which lets by-record and by-text
// overrides be told apart.
constexpr rtl::TResStringRec kCustomize { "test", 1, "Customize..." };
constexpr rtl::TResStringRec kReset { "test", 2, "Reset" };
constexpr rtl::TResStringRec kResetAgain { "test", 3, "Reset" }; // same text, other record

class ResourceStrings : public ::testing::Test {
protected:
    void TearDown() override { cxResetResourceStrings(); }
};

TEST_F(ResourceStrings, WithoutRegistrationTheTableTextComesBack)
{
    EXPECT_EQ(cxGetResourceString(&kCustomize), "Customize...");
    EXPECT_EQ(cxGetResourceString(std::string("anything")), "anything");
    // A null record gives an empty string.
    EXPECT_EQ(cxGetResourceString(nullptr), "");
}

// Once an override has been set by record, setting one by text throws and leaves the earlier
// override in place.
TEST_F(ResourceStrings, ByResourceReplacesOnlyThatRecord)
{
    cxSetResourceString(&kReset, "Zurücksetzen");
    EXPECT_EQ(cxGetResourceString(&kReset), "Zurücksetzen");
    EXPECT_EQ(cxGetResourceString(&kResetAgain), "Reset"); // keyed by record, not by text
    EXPECT_EQ(cxGetResourceString(&kCustomize), "Customize...");
    cxSetResourceString(&kReset, "Reset!");
    EXPECT_EQ(cxGetResourceString(&kReset), "Reset!");
    EXPECT_EQ(cxGetResourceStringNet("Reset"), "Reset!"); // the source text is listed too
    EXPECT_THROW(cxSetResourceStringNet("Reset", "x"), rtl::Exception);
    EXPECT_EQ(cxGetResourceString(&kReset), "Reset!"); // registrations made so far stay
}

// A text override applies to every record with that text and to plain strings. A later by-record
// call is then refused with the message below.
TEST_F(ResourceStrings, ByTextReplacesEveryRecordWithThatText)
{
    cxSetResourceStringNet("Reset", "Zurücksetzen");
    EXPECT_EQ(cxGetResourceString(&kReset), "Zurücksetzen");
    EXPECT_EQ(cxGetResourceString(&kResetAgain), "Zurücksetzen");
    EXPECT_EQ(cxGetResourceString(std::string("Reset")), "Zurücksetzen");
    EXPECT_EQ(cxGetResourceStringNet("reset"), "reset"); // case-sensitive
    cxSetResourceStringNet("Reset", "Neu");
    EXPECT_EQ(cxGetResourceString(&kReset), "Neu");
    try {
        cxSetResourceString(&kCustomize, "x");
        FAIL() << "mixing the two ways must raise";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "You cannot mix cxSetResourceString and cxSetResourceStringNet calls");
    }
    EXPECT_EQ(cxGetResourceString(&kCustomize), "Customize...");
}

// After a reset, each record's table text returns, and either way of overriding may be chosen
// again.
TEST_F(ResourceStrings, ResetRestoresTheTableTexts)
{
    cxSetResourceString(&kReset, "x");
    cxResetResourceStrings();
    EXPECT_EQ(cxGetResourceString(&kReset), "Reset");
    cxSetResourceStringNet("Reset", "y"); // a new way may be chosen after the reset
    EXPECT_EQ(cxGetResourceString(&kReset), "y");
}

} // namespace
