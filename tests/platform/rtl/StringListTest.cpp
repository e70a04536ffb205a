/*
 * Tests rtl::TStringList and rtl::TList: sorted insertion under each duplicate rule and case
 * setting, lookups, and refused positional edits on sorted lists. It also covers objects that
 * travel with their lines, name=value access, comma-text quoting, change events grouped by
 * BeginUpdate, and CRLF output to files and streams. The rest checks the freeing of owned objects,
 * Assign, and the pointer list's operations and bounds errors. Lines copies any TStrings into a
 * vector so results compare whole.
 */
#include "platform/rtl/StringList.h"
#include "TempDir.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/List.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Lines(const rtl::TStrings& s)
{
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s[i]);
    return out;
}

using V = std::vector<std::string>;

TEST(StringList, SortedListsPlaceByOrderAndApplyTheDuplicateRule)
{
    // The same six inputs under three settings. With case ignored and dupIgnore, Apple and banana
    // are dropped as equal to the earlier apple and Banana. With case kept all six stay, and lower
    // case sorts before upper case.
    const struct {
        rtl::TDuplicates dup;
        bool caseSensitive;
        V expected;
    } cases[] = {
        { rtl::TDuplicates::dupIgnore, false, { "apple", "b", "Banana", "cherry" } },
        // An accepted duplicate goes before the equal strings already there.
        { rtl::TDuplicates::dupAccept, false, { "Apple", "apple", "b", "banana", "Banana", "cherry" } },
        { rtl::TDuplicates::dupIgnore, true, { "apple", "Apple", "b", "banana", "Banana", "cherry" } },
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.dup);
        list.SetCaseSensitive(c.caseSensitive);
        for (const char* s : { "cherry", "apple", "Banana", "b", "Apple", "banana" })
            list.Add(s);
        EXPECT_EQ(Lines(list), c.expected);
    }

    rtl::TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(rtl::TDuplicates::dupError);
    strict.Add("x");
    // dupError raises and keeps only the first string, because x and X are equal when case is
    // ignored.
    try {
        strict.Add("X");
        ADD_FAILURE();
    } catch (const rtl::EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    EXPECT_EQ(strict.Count(), 1);
}

TEST(StringList, FindAndIndexOfHonourCase)
{
    rtl::TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(rtl::TDuplicates::dupAccept);
    for (const char* s : { "b", "a", "B", "c", "b" })
        list.Add(s);
    // The list is built as a, b, B, b, c: each accepted duplicate goes before its equals, so the
    // last b lands at index 1.
    int index = -1;
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 1); // the first of the equal strings
    // A miss still sets index to where the string would go: bb sorts after every b and before c,
    // so it is 4.
    EXPECT_FALSE(list.Find("bb", index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.IndexOf("C"), 4);
    // Turning case on re-sorts the list, putting lower case first among equal letters.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Lines(list), (V { "a", "b", "b", "B", "c" }));
    EXPECT_EQ(list.IndexOf("C"), -1);
    EXPECT_EQ(list.IndexOf("B"), 3);

    rtl::TStringList plain; // unsorted: a linear search, case-insensitive by default
    plain.SetCommaText("z,Y,x");
    EXPECT_EQ(plain.IndexOf("y"), 1);
    // Sort ignores case here, so Y sits between x and z.
    plain.Sort();
    EXPECT_EQ(Lines(plain), (V { "x", "Y", "z" }));
}

TEST(StringList, SortedListsRefusePositionalEditsWithoutLosingLines)
{
    rtl::TStringList list;
    list.SetSorted(true);
    list.Add("a");
    list.Add("b");
    // Inserting or moving at a position could break the sort order, so both raise and the lines
    // stay as they were.
    EXPECT_THROW(list.Insert(0, "z"), rtl::EStringListError);
    EXPECT_THROW(list.Move(0, 1), rtl::EStringListError);
    EXPECT_EQ(Lines(list), (V { "a", "b" }));
    try {
        // Index 2 is one past the last line, and the message gives the bad index.
        list.Delete(2);
        ADD_FAILURE();
    } catch (const rtl::EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(list.Get(-1), rtl::EStringListError);
}

TEST(StringList, EditsKeepObjectsWithTheirLines)
{
    rtl::TStringList list;
    rtl::TObject a, b, c;
    list.AddObject("a", &a);
    list.AddObject("b", &b);
    list.AddObject("c", &c);
    // Move takes the line out at 0 and puts it back at 2, and its object goes with it.
    list.Move(0, 2);
    EXPECT_EQ(Lines(list), (V { "b", "c", "a" }));
    EXPECT_EQ(list.Objects(2), &a);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Objects(0), &c);
    EXPECT_EQ(list.IndexOfObject(&b), 1);
    // A line inserted without an object has nullptr there.
    list.Insert(1, "x");
    EXPECT_EQ(list.Objects(1), nullptr);
    list.Delete(0);
    EXPECT_EQ(Lines(list), (V { "x", "b", "a" }));
}

TEST(StringList, NamesAndValues)
{
    rtl::TStringList list;
    // CRLF, LF and a lone CR each end a line, and a final line break adds no empty line.
    list.SetText("Port=COM1\r\nbaud=57600\nnovalue\rEmpty=\r\n");
    EXPECT_EQ(Lines(list), (V { "Port=COM1", "baud=57600", "novalue", "Empty=" }));
    EXPECT_EQ(list.Names(0), "Port");
    // A line without = has no name.
    EXPECT_EQ(list.Names(2), "");
    // Values looks up names without regard to case.
    EXPECT_EQ(list.Values("BAUD"), "57600");
    EXPECT_EQ(list.IndexOfName("empty"), 3);
    EXPECT_EQ(list.ValueFromIndex(0), "COM1");
    list.SetValues("Port", "COM2");
    list.SetValues("Parity", "none");
    // Setting a value to empty deletes that line, while a new name is appended at the end.
    list.SetValues("baud", "");
    EXPECT_EQ(list.Text(), "Port=COM2\r\nnovalue\r\nEmpty=\r\nParity=none\r\n");
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndReadsItBack)
{
    // normal is what CommaText writes back: quotes go only around lines with a blank, quote or
    // comma, and around a lone empty line. An unclosed quote reads to the end.
    const struct {
        std::string text;
        V lines;
        const char* normal;
    } cases[] = {
        { "a,b,c", { "a", "b", "c" }, "a,b,c" },
        { "a b, c", { "a", "b", "c" }, "a,b,c" }, // blanks separate like commas
        { "\"a b\",\"say \"\"hi\"\"\",\"x,y\"", { "a b", "say \"hi\"", "x,y" },
            "\"a b\",\"say \"\"hi\"\"\",\"x,y\"" },
        { "a,,b", { "a", "", "b" }, "a,,b" }, { "a,", { "a", "" }, "a," }, { "\"\"", { "" }, "\"\"" },
        { "", {}, "" }, { "\"open", { "open" }, "open" },
        { std::string("a\0b", 3), { "a", "b" }, "a,b" }, // a NUL separates like a blank
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
        EXPECT_EQ(list.CommaText(), c.normal) << c.text;
    }
}

TEST(StringList, ChangeEventsFireOncePerUpdate)
{
    rtl::TStringList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changing;
    };
    list.OnChange = [&](rtl::TObject*) { ++changed; };
    // Outside an update, each change fires OnChanging and OnChange once.
    list.Add("a");
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    list.BeginUpdate();
    list.Add("b");
    list.BeginUpdate();
    list.Delete(0);
    // The inner EndUpdate fires nothing; only the outermost one fires, once for both edits.
    list.EndUpdate();
    EXPECT_EQ(changed, 1);
    list.EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    // SetCommaText replaces all the lines as a single change.
    list.SetCommaText("x,y,z");
    EXPECT_EQ(changed, 3);
}

TEST(StringList, FilesAndStreamsUseCrLf)
{
    rtl::TStringList list;
    list.Add("Setting Name,Value");
    // Non-ASCII text is written as given, and every line ends with CRLF, the last one too.
    list.Add("Température,21");
    rtl::TStringStream stream;
    list.SaveToStream(stream);
    EXPECT_EQ(stream.DataString(), "Setting Name,Value\r\nTempérature,21\r\n");

    // A UTF-8 byte order mark is dropped, and LF-only text splits the same way.
    rtl::TStringStream withBom("\xEF\xBB\xBFone\ntwo");
    rtl::TStringList back;
    back.LoadFromStream(withBom);
    EXPECT_EQ(Lines(back), (V { "one", "two" }));

    TempDir dir;
    const std::string path = dir / "list.txt";
    list.SaveToFile(path);
    rtl::TStringList fromFile;
    fromFile.LoadFromFile(path);
    EXPECT_TRUE(fromFile.Equals(list));
    std::remove(path.c_str());
    // Loading a missing file raises EFOpenError.
    EXPECT_THROW(fromFile.LoadFromFile(path), rtl::EFOpenError);
    EXPECT_EQ(fromFile.Count(), 2); // a failed load leaves the list as it was
}

TEST(StringList, OwnedObjectsAreFreedWithTheirLines)
{
    // Counts live instances through the shared int, so frees can be seen.
    struct Counted : rtl::TObject {
        explicit Counted(int& n)
            : n_(n)
        {
            ++n_;
        }
        ~Counted() override { --n_; }
        int& n_;
    };
    int alive = 0;
    {
        rtl::TStringList list;
        list.SetOwnsObjects(true);
        list.AddObject("a", new Counted(alive));
        list.AddObject("b", new Counted(alive));
        list.AddObject("c", new Counted(alive));
        list.Move(0, 2); // moving keeps the object alive
        EXPECT_EQ(alive, 3);
        list.Delete(0);
        EXPECT_EQ(alive, 2);
    }
    // Destroying the list freed the two objects it still owned.
    EXPECT_EQ(alive, 0);
}

TEST(StringList, AssignCopiesLinesAndRefusesForeignClasses)
{
    rtl::TStringList a;
    a.SetCommaText("1,2");
    rtl::TStringList b;
    b.Assign(&a);
    EXPECT_TRUE(b.Equals(a));
    struct TOther : rtl::TPersistent { };
    TOther other;
    try {
        // Assigning from an unrelated TPersistent raises EConvertError naming both classes.
        b.Assign(&other);
        ADD_FAILURE();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TStringList");
    }
}

TEST(List, PointerListOperationsAndBounds)
{
    int x = 1, y = 2, z = 3;
    rtl::TList list;
    list.Add(&x);
    list.Add(&y);
    list.Add(nullptr);
    list.Add(&z);
    // Pack drops the nullptr entry, leaving x, y, z.
    list.Pack();
    EXPECT_EQ(list.Count(), 3);
    // Moving from 2 to 0 brings z to the front: z, x, y.
    list.Move(2, 0);
    EXPECT_EQ(list.ItemAs<int>(0), &z);
    // Exchange gives z, y, x.
    list.Exchange(1, 2);
    EXPECT_EQ(list.IndexOf(&y), 1);
    // Remove answers the index the pointer had, and -1 when it is not in the list.
    EXPECT_EQ(list.Remove(&x), 2);
    EXPECT_EQ(list.Remove(&x), -1);
    // Growing the count pads with nullptr entries: z, y, nullptr, nullptr.
    list.SetCount(4);
    EXPECT_EQ(list.Items(3), nullptr);
    // The compare treats nullptr as 0, so both nullptr entries sort first and z, worth 3, ends
    // last.
    list.Sort([](void* a, void* b) {
        const int av = a ? *static_cast<int*>(a) : 0;
        const int bv = b ? *static_cast<int*>(b) : 0;
        return av - bv;
    });
    EXPECT_EQ(list.Last(), &z);
    try {
        list.Items(4);
        ADD_FAILURE();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (4)");
    }
    // The count is 4, so inserting at 6 is past the end and raises, as does a negative count.
    EXPECT_THROW(list.Insert(6, &x), rtl::EListError);
    EXPECT_THROW(list.SetCount(-1), rtl::EListError);
}

} // namespace
