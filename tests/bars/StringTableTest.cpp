/*
 * Checks the bar library's string table: each of its 116 entries sits under an id derived from its
 * index, names the bar string module, and keeps its exact text, trailing spaces included. dxBarStr
 * is the read path in every check. A replacement set through cxSetResourceString takes precedence
 * over the built-in text until cxResetResourceStrings clears it.
 */
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxResourceStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace bars;

// The ids run in blocks of sixteen downward from 65520, each block numbered upward; the last four
// entries take 65408..65411.
unsigned ExpectedId(size_t index)
{
    // Index 0 gives 65520 and index 15 gives 65535. Index 16 starts the next block at 65504, and
    // index 112 reaches 65520 − 7·16 = 65408.
    return 65520u - 16u * static_cast<unsigned>(index / 16) + static_cast<unsigned>(index % 16);
}

TEST(StringTable, HoldsEveryEntryUnderItsIdInBlocksOfSixteen)
{
    const auto table = dxBarStringTable();
    // 116 entries fill seven full blocks and four slots of the eighth.
    ASSERT_EQ(table.size(), 116u);
    std::set<unsigned> ids;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned>(table[i]->identifier), ExpectedId(i)) << table[i]->text;
        EXPECT_STREQ(table[i]->module, kdxBarStringModule);
        ids.insert(static_cast<unsigned>(table[i]->identifier));
    }
    // The set catches any duplicate id, and its two ends show the range 65408..65535.
    EXPECT_EQ(ids.size(), 116u);
    EXPECT_EQ(*ids.begin(), 65408u);
    EXPECT_EQ(*ids.rbegin(), 65535u);
}

TEST(StringTable, TextsAreExactIncludingTheirSpaces)
{
    struct Case {
        const rtl::TResStringRec& rec;
        const char* text;
    };
    const Case cases[] = {
        { dxSBAR_LOOKUPDIALOGCAPTION, "Select value" },
        { dxSBAR_COLOR_STR_10, "Lime" },
        { dxSBAR_COLOR_STR_11, "Yellow" },
        { dxSBAR_CANTASSIGNCONTROL,
            "You cannot assign the same control to more than one TdxBarControlContainerItem." },
        { dxSBAR_BARMANAGERMORETHENONE, "A Form should contain only a single TdxBarManager" },
        { dxSBAR_BARMANAGERBADOWNER, "TdxBarManager should have as its Owner - TForm (TCustomForm)" },
        { dxSBAR_WANTTORESETUSAGEDATA,
            "This will delete the record of the commands you've used in this application and restore the "
            "default set of visible commands to the menus and toolbars. It will not undo any explicit "
            "customizations.   Are you sure you want to proceed?" },
        { dxSBAR_DESCRIPTION, "Description  " },
        { dxSBAR_OTHEROPTIONS, "Other  " },
        { dxSBAR_PERSMENUSANDTOOLBARS, "Personalized Menus and Toolbars  " },
        { dxSBAR_TOOLBARNEWNAME, "Custom " },
        { dxSBAR_PLACEFORCONTROL, "The place for the " },
        { dxSBAR_TABSHEET1, " Toolbars " },
        { dxSBAR_TABSHEET2, " Commands " },
        { dxSBAR_TABSHEET3, " Options " },
        { dxSBAR_CUSTOMIZE, "&Customize..." },
        { dxSBAR_WANTTORESETTOOLBAR, "Are you sure you want to reset the changes made to the '%s' toolbar?" },
        { dxSBAR_MENUANIM1, "(None)" },
        { dxSBAR_MENUANIM5, "Fade" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxBarStr(c.rec), c.text) << c.rec.identifier;
    // Two ids checked directly, apart from their place in the table.
    EXPECT_EQ(dxSBAR_MENUANIM2.identifier, 65408);
    EXPECT_EQ(dxSBAR_TOOLBARADD.identifier, 65424);
}

TEST(StringTable, AReplacementWinsUntilTheReplacementsAreReset)
{
    lookandfeel::cxSetResourceString(&dxSBAR_CUSTOMIZE, "&Anpassen...");
    EXPECT_EQ(dxBarStr(dxSBAR_CUSTOMIZE), "&Anpassen...");
    // An entry without a replacement keeps its own text.
    EXPECT_EQ(dxBarStr(dxSBAR_CLOSE), "Close");
    // The reset also keeps the replacement from reaching other tests.
    lookandfeel::cxResetResourceStrings();
    EXPECT_EQ(dxBarStr(dxSBAR_CUSTOMIZE), "&Customize...");
}

} // namespace
