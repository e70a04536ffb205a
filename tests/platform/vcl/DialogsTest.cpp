// The dialogs: filters and the file chooser on a real directory tree, then the dialogs' forms.
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/FileChooser.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/FileFilter.h"
#include "platform/vcl/FontDialog.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/win/Sound.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/ModalDriver.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

using namespace vcl;
using vcltest::ModalDriver;

namespace {

namespace fs = std::filesystem;

// Scratch directory tree that is deleted with the object. It cannot be copied because the
// destructor removes the root and closes the lock descriptor, so two copies would each do both.
class TempTree {
public:
    TempTree()
    {
        // mkdtemp rewrites the trailing six X characters in place, so it needs the writable buffer
        // that data() gives; the name is unique per call, so parallel test processes never share a
        // tree.
        std::string pattern = (fs::temp_directory_path() / "tav-dialogs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        // Only the directory that mkdtemp actually created is stored; lock_ stays -1 here, so the
        // destructor skips close.
        root_ = pattern;
    }
    // A tree at a fixed place, for pictures that show its path; runs side by side take turns.
    explicit TempTree(const std::string& fixedRoot)
        : root_(fixedRoot)
        , lock_(::open((fixedRoot + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666))
    {
        // flock with LOCK_EX blocks until any other process holding the same ".lock" file closes
        // it, so runs that share the fixed root wait in turn instead of deleting each other's
        // files.
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + fixedRoot);
        // Clears whatever a previous run left behind, e.g. one that died before its destructor
        // ran, so every run starts from an empty root.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // The tree is removed before the lock is closed, so a waiting run cannot create its tree and
    // then lose it to this removal; the ".lock" file itself is left in place.
    ~TempTree()
    {
        fs::remove_all(root_);
        if (lock_ >= 0)
            ::close(lock_);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    // An empty relative path returns the root itself, not root / "", which would add a trailing
    // separator; the tests compare Directory() with Path() as plain strings and rely on this.
    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }
    // Creates any missing parent directories first, then writes one byte, so the result is a
    // non-empty regular file; the temporary ofstream closes at the end of the statement.
    void File(const std::string& relative) const
    {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        std::ofstream(Path(relative)) << "x";
    }
    void Dir(const std::string& relative) const { fs::create_directories(Path(relative)); }

private:
    fs::path root_;
    int lock_ = -1;
};

// Directories are wrapped in brackets so that an expectation can tell the directory "alpha" from a
// file of that name; the chooser's order is kept.
std::vector<std::string> Names(const std::vector<TFileEntry>& entries)
{
    std::vector<std::string> names;
    for (const TFileEntry& e : entries)
        names.push_back(e.directory ? "[" + e.name + "]" : e.name);
    return names;
}

// Three description|pattern pairs. The fixture's filter index counts from 1 (1 is RUV, 2 is CSV, 3
// is All Files), while the parsed vector used with AddDefaultExtension counts from 0.
constexpr const char* kSaveFilter
    = "RUV Settings File (*.RUV)|*.RUV|Comma Separated Values (*.CSV)|*.CSV|All Files (*.*)|*.*";

TEST(FileFilterTest, ParsesPairsAndPatternLists)
{
    // Patterns are split on ';' with spaces trimmed and empty pieces dropped, so "*.c; *.h;;"
    // gives two patterns; a description with no pattern after it ("Bare") gets "*".
    const auto entries = ParseFileFilter("Sources|*.c; *.h;;|All|*.*|Bare");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, "Sources");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string> { "*.c", "*.h" }));
    EXPECT_EQ(entries[1].patterns, std::vector<std::string> { "*.*" });
    EXPECT_EQ(entries[2].description, "Bare");
    EXPECT_EQ(entries[2].patterns, std::vector<std::string> { "*" });
    EXPECT_TRUE(ParseFileFilter("").empty());
    // A trailing '|' with nothing after it adds no entry.
    EXPECT_EQ(ParseFileFilter("Text|*.txt|").size(), 1u);
}

TEST(FileFilterTest, MatchesPatternsWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The match covers the whole name ("unit.ruv.bak" fails "*.RUV") and ignores case. "?" is
    // exactly one character, "*.*" also takes names without a dot, and "data.*" takes "data". The
    // long all-'a' name has many ways to place the stars but never ends in 'c', so the answer is
    // false.
    const Case cases[] = {
        { "unit.RUV", "*.RUV", true },
        { "unit.ruv", "*.RUV", true },
        { "unit.ruv.bak", "*.RUV", false },
        { "README", "*.*", true },
        { "data7.csv", "data?.csv", true },
        { "data10.csv", "data?.csv", false },
        { "data", "data.*", true },
        { "a.b.c", "*.c", true },
        { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false },
        { "", "*", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// Random names and patterns against the C library's own matcher (ignoring case): the same
// answers, except that "*.*" matches everything and "x.*" also matches "x".
TEST(FileFilterTest, PatternsAgreeWithTheCLibrarysMatcher)
{
    // 64-bit linear congruential generator with a fixed seed, so every run tests the same 20000
    // pairs and a failure repeats; the upper bits are used because an LCG's low bits have short
    // cycles.
    uint64_t state = 9;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    // The length is drawn from 0 to maxLength inclusive, so empty names and empty patterns both
    // occur.
    auto word = [&](const char* alphabet, int alphabetSize, int maxLength) {
        std::string w;
        for (int i = rnd(maxLength + 1); i > 0; --i)
            w += alphabet[rnd(alphabetSize)];
        return w;
    };
    // FNM_CASEFOLD gives the case-insensitive reference. Without FNM_PERIOD a leading dot is an
    // ordinary character, as it is in MatchesFilePattern.
    auto reference = [](const std::string& name, const std::string& pattern) {
        return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    };
    int matched = 0;
    for (int i = 0; i < 20000; ++i) {
        // Names mix 'a' and 'A' while patterns use only lower case, so case folding is exercised
        // on every comparison.
        const std::string name = word("aAb.", 4, 8);
        const std::string pattern = word("ab.*?", 5, 7);
        bool expected = reference(name, pattern) || pattern == "*.*";
        // Worked case: name "ab" against pattern "ab.*". fnmatch says no, but the stripped pattern
        // "ab" matches, so the expected answer is true.
        if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
            expected = expected || reference(name, pattern.substr(0, pattern.size() - 2));
        // matched counts the true answers; the bounds below show that neither answer dominates, so
        // agreement was not reached by both sides always saying false.
        matched += expected;
        ASSERT_EQ(MatchesFilePattern(name, pattern), expected) << '"' << name << "\" ~ \"" << pattern << '"';
    }
    // Both answers came up often.
    EXPECT_GT(matched, 1000);
    EXPECT_LT(matched, 19000);
}

TEST(FileFilterTest, TheDefaultExtensionFollowsTheChosenFilter)
{
    const auto filters = ParseFileFilter(kSaveFilter);
    struct Case {
        const char* typed;
        const char* defaultExt;
        int filter; // -1: none chosen
        const char* result;
    };
    // The chosen filter's extension wins over defaultExt. "All Files" has no single extension, so
    // nothing is added. Without a filter, defaultExt is used and its leading dot is optional. An
    // empty defaultExt adds nothing even when filter 0 has "*.RUV". An existing extension is kept,
    // a trailing dot is removed and nothing is added, dots in directory names are ignored, and a
    // name that begins with a dot counts as having no extension.
    const Case cases[] = {
        { "unit", ".RUV", 0, "unit.RUV" },
        { "unit", ".RUV", 1, "unit.CSV" }, // the chosen filter's own extension
        { "unit", ".RUV", 2, "unit" }, // "All Files" has none: nothing is added
        { "unit", "RUV", -1, "unit.RUV" },
        { "unit", "", 0, "unit" },
        { "unit.txt", ".RUV", 0, "unit.txt" },
        { "unit.", ".RUV", 0, "unit" },
        { "/tmp/v1.2/unit", ".RUV", 0, "/tmp/v1.2/unit.RUV" },
        { ".profile", ".RUV", 0, ".profile.RUV" },
    };
    for (const Case& c : cases) {
        // A filter of -1 passes no entry at all, which selects the defaultExt-only rule.
        const TFileFilterEntry* chosen = c.filter < 0 ? nullptr : &filters[static_cast<size_t>(c.filter)];
        EXPECT_EQ(AddDefaultExtension(c.typed, c.defaultExt, chosen), c.result) << c.typed << " " << c.filter;
    }
}

// gtest builds a new fixture for each test, so every test gets its own fresh TempTree. The tree
// mixes upper- and lower-case extensions, a dot-file that matches "*.RUV", and two directories
// whose order depends on case.
class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.File("b.RUV");
        tree.File("A.ruv");
        tree.File("export.CSV");
        tree.File("notes.txt");
        tree.File(".hidden.RUV");
        tree.Dir("Zeta");
        tree.Dir("alpha");
        tree.File("alpha/inner.RUV");
    }
    // filterIndex counts from 1, like the dialogs' FilterIndex; the chooser starts in the tree's
    // root.
    TFileChooser Chooser(bool saving, TOpenOptions options, int filterIndex = 1)
    {
        TFileChooser::Setup setup;
        setup.saving = saving;
        setup.options = options;
        setup.filter = kSaveFilter;
        setup.filterIndex = filterIndex;
        setup.defaultExt = ".RUV";
        setup.initialDir = tree.Path();
        return TFileChooser(setup);
    }
    TempTree tree;
};

TEST_F(FileChooserTest, ListsDirectoriesThenFilesOfTheChosenFilter)
{
    TFileChooser chooser = Chooser(false, { ofPathMustExist });
    EXPECT_EQ(chooser.Directory(), tree.Path());
    // Order: ".." first, then directories, then files of the current filter, each group sorted
    // without regard to case (alpha before Zeta, A.ruv before b.RUV); .hidden.RUV matches "*.RUV"
    // but is not listed.
    EXPECT_EQ(Names(chooser.Entries()),
        (std::vector<std::string> { "[..]", "[alpha]", "[Zeta]", "A.ruv", "b.RUV" }));
    chooser.SetFilterIndex(3);
    EXPECT_EQ(Names(chooser.Entries()),
        (std::vector<std::string> {
            "[..]", "[alpha]", "[Zeta]", "A.ruv", "b.RUV", "export.CSV", "notes.txt" }));

    // Typed patterns filter, typed directories move; both by keyboard alone.
    EXPECT_EQ(chooser.Submit("*.txt", nullptr), TFileChooser::TOutcome::Filtered);
    EXPECT_EQ(
        Names(chooser.Entries()), (std::vector<std::string> { "[..]", "[alpha]", "[Zeta]", "notes.txt" }));
    EXPECT_EQ(chooser.Submit("alpha/", nullptr), TFileChooser::TOutcome::Navigated);
    EXPECT_EQ(chooser.Directory(), tree.Path("alpha"));
    EXPECT_EQ(chooser.Submit("..", nullptr), TFileChooser::TOutcome::Navigated);
    EXPECT_EQ(chooser.Directory(), tree.Path());
    EXPECT_EQ(chooser.Submit(tree.Path("Zeta"), nullptr), TFileChooser::TOutcome::Navigated);
    EXPECT_EQ(chooser.Directory(), tree.Path("Zeta"));
    // A failed SetDirectory returns false and leaves the current directory unchanged.
    EXPECT_FALSE(chooser.SetDirectory(tree.Path("missing")));
    EXPECT_EQ(chooser.Directory(), tree.Path("Zeta"));
    EXPECT_EQ(chooser.Submit("   ", nullptr), TFileChooser::TOutcome::Nothing);
}

TEST_F(FileChooserTest, OpenChecksThatThePathAndTheFileExist)
{
    TFileChooser chooser = Chooser(false, { ofPathMustExist, ofFileMustExist, ofHideReadOnly });
    // "b" is resolved against the current directory and gets the RUV filter's extension, so it
    // becomes root/b.RUV, which exists.
    EXPECT_EQ(chooser.Submit("b", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("b.RUV"));
    EXPECT_EQ(chooser.Submit("alpha/inner.RUV", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("alpha/inner.RUV"));

    // The refusal message names the full path after the extension was added, followed by a
    // two-line hint; a missing directory gets its own wording.
    EXPECT_EQ(chooser.Submit("c", nullptr), TFileChooser::TOutcome::Refused);
    EXPECT_EQ(
        chooser.Message(), tree.Path("c.RUV") + "\nFile not found.\nCheck the file name and try again.");
    EXPECT_EQ(chooser.Submit("nowhere/b.RUV", nullptr), TFileChooser::TOutcome::Refused);
    EXPECT_EQ(chooser.Message(),
        tree.Path("nowhere/b.RUV") + "\nPath does not exist.\nCheck the path and try again.");

    // The settings dialog's open options: a new name in an existing directory is let through.
    TFileChooser lenient = Chooser(false, { ofHideReadOnly, ofPathMustExist, ofEnableSizing });
    EXPECT_EQ(lenient.Submit("new", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(lenient.FileName(), tree.Path("new.RUV"));
    EXPECT_EQ(lenient.Submit("nowhere/new", nullptr), TFileChooser::TOutcome::Refused);
}

// Random typed paths of names, "..", ".", patterns, doubled and trailing slashes, spaces and
// directories that are not there, for opening and for saving: the shown directory always exists,
// an accepted name is absolute in an existing directory (an open one names an existing file), a
// pattern lists only what it matches, and an existing file is replaced only when the user said so.
TEST_F(FileChooserTest, RandomTypedPathsKeepEveryPromise)
{
    uint64_t state = 29;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    const std::string root = tree.Path();
    // The last part is the tree's absolute root; "" and " " test empty and blank segments, and
    // "missing" and "new name" test paths that do not exist.
    const char* parts[] = { "..", ".", "alpha", "Zeta", "b", "b.RUV", "A.ruv", "export.CSV", "notes.txt",
        "missing", "*.RUV", "*.t?t", "new name", "", " ", "inner.RUV", ".hidden.RUV", root.c_str() };
    for (const bool saving : { false, true }) {
        const TOpenOptions options = saving
            ? TOpenOptions { ofOverwritePrompt, ofPathMustExist, ofHideReadOnly }
            : TOpenOptions { ofPathMustExist, ofFileMustExist, ofHideReadOnly };
        // The starting filter is drawn from 1 to 3, so all three filters are tried.
        TFileChooser chooser = Chooser(saving, options, 1 + rnd(3));
        for (int i = 0; i < 400; ++i) {
            std::string typed;
            // k starts at 0 to 3, so each typed path has one to four parts.
            for (int k = rnd(4); k >= 0; --k) {
                const char* part = parts[rnd(18)];
                // A part beginning with '/' (the absolute root) is appended only after other text,
                // never as the first part.
                if (!typed.empty() || part[0] != '/')
                    typed += (typed.empty() || rnd(4) ? "" : "/") + std::string(part) + (rnd(3) ? "/" : "");
            }
            // Half of the time the last character is cut, which removes either a trailing slash or
            // a name's last letter.
            if (!typed.empty() && rnd(2))
                typed.pop_back();
            SCOPED_TRACE((saving ? "save \"" : "open \"") + typed + "\"");
            bool asked = false;
            // The answer is drawn before Submit, and asked records whether the confirm callback
            // ran at all, so a replacement can be traced to an explicit yes.
            const bool allow = rnd(2) == 0;
            const auto outcome = chooser.Submit(typed, [&](const std::string&) {
                asked = true;
                return allow;
            });
            // Checked after every outcome, including refusals: the shown directory is absolute and
            // still exists.
            ASSERT_TRUE(fs::is_directory(chooser.Directory()));
            ASSERT_EQ(chooser.Directory().front(), '/');
            switch (outcome) {
            case TFileChooser::TOutcome::Accepted: {
                const fs::path chosen(chooser.FileName());
                EXPECT_TRUE(chosen.is_absolute());
                EXPECT_TRUE(fs::is_directory(chosen.parent_path()));
                EXPECT_FALSE(fs::is_directory(chosen));
                if (!saving) {
                    EXPECT_TRUE(fs::is_regular_file(chosen));
                }
                // An existing file accepted for saving must have gone through the confirm callback
                // and been answered yes.
                if (saving && fs::exists(chosen)) {
                    EXPECT_TRUE(asked && allow) << "replaced without asking";
                }
                break;
            }
            case TFileChooser::TOutcome::Filtered: {
                // The last pattern typed is the one in force.
                const size_t ruv = typed.rfind("*.RUV"), txt = typed.rfind("*.t?t");
                const std::string pattern
                    = txt == std::string::npos || (ruv != std::string::npos && ruv > txt) ? "*.RUV" : "*.t?t";
                for (const TFileEntry& e : chooser.Entries()) {
                    if (!e.directory) {
                        EXPECT_TRUE(MatchesFilePattern(e.name, pattern)) << e.name << " ~ " << pattern;
                    }
                }
                break;
            }
            case TFileChooser::TOutcome::Refused:
                // A refusal has either an error message or comes from a replace question the
                // callback declined.
                EXPECT_TRUE(!chooser.Message().empty() || (asked && !allow));
                break;
            default:
                break;
            }
            // The index drawn ranges from 1 to 4, so one past the last of the three filters also
            // occurs.
            if (rnd(10) == 0)
                chooser.SetFilterIndex(1 + rnd(4));
            // Kept inside the test's own tree.
            if (chooser.Directory().rfind(root, 0) != 0) {
                ASSERT_TRUE(chooser.SetDirectory(root));
            }
        }
    }
}

TEST_F(FileChooserTest, SaveAsksBeforeReplacingAFile)
{
    std::vector<std::string> questions;
    bool answer = false;
    auto confirm = [&](const std::string& q) {
        questions.push_back(q);
        return answer;
    };
    // Filter 2 is CSV, so "export" becomes export.CSV, which exists and triggers the question.
    TFileChooser chooser = Chooser(true, { ofOverwritePrompt, ofHideReadOnly, ofEnableSizing }, 2);
    EXPECT_EQ(chooser.Submit("export", confirm), TFileChooser::TOutcome::Refused);
    EXPECT_EQ(questions,
        std::vector<std::string> {
            tree.Path("export.CSV") + " already exists.\nDo you want to replace it?" });
    // A declined replacement is refused without an error message; only the question was shown.
    EXPECT_TRUE(chooser.Message().empty());
    answer = true;
    EXPECT_EQ(chooser.Submit("export", confirm), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("export.CSV"));

    questions.clear();
    // A new name is accepted without calling confirm.
    EXPECT_EQ(chooser.Submit("fresh", confirm), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("fresh.CSV"));
    EXPECT_TRUE(questions.empty());

    // Without ofOverwritePrompt nothing is asked.
    TFileChooser quiet = Chooser(true, {}, 1);
    EXPECT_EQ(quiet.Submit("b", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(quiet.FileName(), tree.Path("b.RUV"));
}

// The settings file dialogs as the main window sets them up.
class FileDialogTest : public vcltest::CommonControlTest {
protected:
    // Both dialogs start in "settings" with the main window's options; the open dialog lacks
    // ofFileMustExist. The message-box handler records "caption: text" and answers replaceAnswer
    // (IDNO unless a test changes it) for yes/no boxes, IDOK otherwise.
    void SetUp() override
    {
        vcltest::CommonControlTest::SetUp();
        Populate(tree);
        open = Create<TOpenDialog>(form);
        open->SetDefaultExt(".RUV");
        open->SetFilter("RUV Settings File (*.RUV)|*.RUV|All Files (*.*)|*.*");
        open->SetTitle("Load Settings...");
        open->SetOptions({ ofHideReadOnly, ofPathMustExist, ofEnableSizing });
        open->SetInitialDir(tree.Path("settings"));
        save = Create<TSaveDialog>(form);
        save->SetDefaultExt(".RUV");
        save->SetFilter(kSaveFilter);
        save->SetTitle("Save Settings...");
        save->SetOptions({ ofOverwritePrompt, ofHideReadOnly, ofEnableSizing });
        save->SetInitialDir(tree.Path("settings"));
        Application()->SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned flags) {
                boxes.push_back(caption + ": " + text);
                return (flags & win::MB_TYPEMASK) == win::MB_YESNO ? replaceAnswer : IDOK;
            });
    }
    // The responder and handler capture this fixture and the test's locals; they are cleared
    // before the base TearDown so no later test calls into a destroyed object.
    void TearDown() override
    {
        SetDialogResponder(nullptr);
        Application()->SetMessageBoxHandler(nullptr);
        vcltest::CommonControlTest::TearDown();
    }
    // dynamic_cast yields null when no component has that name or it is of another type.
    template<class T> static T* Find(TCustomForm* f, const char* name)
    {
        return dynamic_cast<T*>(f->FindComponent(name));
    }
    static void Populate(const TempTree& t)
    {
        t.File("settings/unit1.RUV");
        t.File("settings/unit2.RUV");
        t.File("settings/export.CSV");
        t.File("settings/readme.txt");
        t.Dir("settings/archive");
        t.File("settings/archive/old.RUV");
    }
    // SelectAll makes the typed text replace the box's content instead of being inserted into it;
    // Enter then submits the name.
    ModalDriver::Step Type(const std::string& text)
    {
        return [this, text](TCustomForm* f) {
            Find<TEdit>(f, "FileNameBox")->SetFocus();
            Find<TEdit>(f, "FileNameBox")->SelectAll();
            display->TypeText(text);
            display->PressKey(win::VK_RETURN);
        };
    }
    ModalDriver::Step Expect(std::vector<std::string> entries)
    {
        // The list's text is read item by item; on the form, directories appear as "name/" rather
        // than in brackets.
        return [entries](TCustomForm* f) {
            const rtl::TStrings* items = Find<TListBox>(f, "Entries")->Items();
            std::vector<std::string> shown;
            for (int i = 0; i < items->Count(); ++i)
                shown.push_back(items->Get(i));
            EXPECT_EQ(shown, entries);
        };
    }

    TempTree tree;
    TOpenDialog* open = nullptr;
    TSaveDialog* save = nullptr;
    std::vector<std::string> boxes;
    int replaceAnswer = IDNO;
};

TEST_F(FileDialogTest, AResponderAnswersAsTheUserWouldType)
{
    // Typed "unit1" with the CSV filter chosen: the replace question is asked; No lets the user
    // type again, and the second name is new.
    std::vector<std::string> typed { "export", "fresh" };
    size_t round = 0;
    // Called once per attempt until it returns false (cancel) or a name is accepted.
    SetDialogResponder([&](TCommonDialog& d) {
        auto& dialog = dynamic_cast<TSaveDialog&>(d);
        EXPECT_EQ(dialog.Title(), "Save Settings...");
        if (round >= typed.size())
            return false;
        // Round one types "export" with the CSV filter, which exists and is declined by IDNO;
        // round two types "fresh", which is new.
        dialog.SetFileName(typed[round++]);
        dialog.SetFilterIndex(2);
        return true;
    });
    ASSERT_TRUE(save->Execute());
    EXPECT_EQ(save->FileName(), tree.Path("settings/fresh.CSV"));
    EXPECT_EQ(save->FilterIndex(), 2);
    EXPECT_EQ(boxes,
        std::vector<std::string> { "Save Settings...: " + tree.Path("settings/export.CSV")
            + " already exists.\nDo you want to replace it?" });

    // Cancel leaves the dialog's properties as they were.
    SetDialogResponder([](TCommonDialog&) { return false; });
    // A responder that returns false cancels, and FileName keeps the previous result.
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(save->FileName(), tree.Path("settings/fresh.CSV"));

    // A name in a directory that does not exist is refused with a message; a responder that
    // keeps insisting gets a bounded number of tries.
    boxes.clear();
    int asked = 0;
    // Always the same name in a missing directory: each try is refused with a box, and Execute
    // gives up after 8 tries and returns false.
    SetDialogResponder([&](TCommonDialog& d) {
        ++asked;
        dynamic_cast<TOpenDialog&>(d).SetFileName("nowhere/unit1");
        return true;
    });
    EXPECT_FALSE(open->Execute());
    EXPECT_EQ(asked, 8);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(),
        "Load Settings...: " + tree.Path("settings/nowhere/unit1.RUV")
            + "\nPath does not exist.\nCheck the path and try again.");
}

TEST_F(FileDialogTest, TheFormIsDrivenByKeysAndTheMouse)
{
    std::string caption;
    {
        // The driver runs its steps in order against the modal form while Execute runs. The first
        // listing shows only RUV files (filter 1), so export.CSV and readme.txt are absent.
        ModalDriver driver({
            [&](TCustomForm* f) { caption = f->Caption(); },
            Expect({ "../", "archive/", "unit1.RUV", "unit2.RUV" }),
            Type("archive/"),
            Expect({ "../", "old.RUV" }),
            Type("old"),
        });
        // Typing "old" in archive gets the default ".RUV", which names an existing file.
        ASSERT_TRUE(open->Execute());
    }
    EXPECT_EQ(caption, "Load Settings...");
    EXPECT_EQ(open->FileName(), tree.Path("settings/archive/old.RUV"));

    // The filter list by keyboard, then a double click on a listed file, replaced.
    replaceAnswer = IDYES;
    {
        ModalDriver driver({
            [&](TCustomForm* f) {
                Find<TComboBox>(f, "FilterBox")->SetFocus();
                // The down arrow in the filter box moves from RUV to CSV, i.e. FilterIndex 2,
                // which the listing below reflects.
                display->PressKey(win::VK_DOWN);
            },
            Expect({ "../", "archive/", "export.CSV" }),
            [&](TCustomForm* f) {
                TListBox* list = Find<TListBox>(f, "Entries");
                // Item 2 is export.CSV; the double-click lands 5 and 3 pixels inside its
                // rectangle, in screen coordinates.
                const win::RECT r = list->ItemRect(2);
                display->DoubleClick(list->ClientToScreen({ r.left + 5, r.top + 3 }));
            },
        });
        ASSERT_TRUE(save->Execute());
    }
    EXPECT_EQ(save->FileName(), tree.Path("settings/export.CSV"));
    EXPECT_EQ(save->FilterIndex(), 2);
    // The file exists, so the replace question is shown once and IDYES accepts it.
    EXPECT_EQ(boxes.size(), 1u); // the replace question
}

TEST_F(FileDialogTest, Look)
{
    // "Look in:" names the whole path, so the picture needs a folder whose name does not change
    // from run to run (not the temporary directory's variable).
    const TempTree fixed("/tmp/tav-dialogs-look");
    // The same file layout as the temporary tree, so the picture's list matches the other tests.
    Populate(fixed);
    save->SetInitialDir(fixed.Path("settings"));
    std::unique_ptr<gdi::Surface> shot;
    std::string lookIn;
    {
        ModalDriver driver({
            [&](TCustomForm* f) {
                lookIn = Find<TLabel>(f, "Folder")->Caption();
                // The list has the focus, so that no caret blinks in the picture.
                Find<TListBox>(f, "Entries")->SetFocus();
                Find<TListBox>(f, "Entries")->SetItemIndex(1);
                // UpdateWindow paints the pending changes before the pixels are captured, so the
                // selection and focus appear in the picture.
                win::UpdateWindow(f->Handle());
                shot = Pixels(f->Handle());
            },
        });
        // Execute's result is not checked; only the captured picture and label are compared.
        save->Execute();
    }
    EXPECT_EQ(lookIn, fixed.Path("settings"));
    ASSERT_TRUE(shot);
    EXPECT_GOLDEN(*shot, "vcl/dialog-file");
}

class ColorFontDialogTest : public vcltest::CommonControlTest {
protected:
    // The font test installs a handler that captures a local vector; clearing it here keeps later
    // tests from calling into it.
    void TearDown() override
    {
        SetDialogResponder(nullptr);
        Application()->SetMessageBoxHandler(nullptr);
        vcltest::CommonControlTest::TearDown();
    }
    template<class T> static T* Find(TCustomForm* f, const char* name)
    {
        return dynamic_cast<T*>(f->FindComponent(name));
    }
    // Focus, select all, then type, so the text replaces the box's content; no Enter is pressed,
    // unlike the file dialogs' Type.
    ModalDriver::Step TypeInto(const char* box, const std::string& text)
    {
        return [this, box, text](TCustomForm* f) {
            Find<TEdit>(f, box)->SetFocus();
            Find<TEdit>(f, box)->SelectAll();
            display->TypeText(text);
        };
    }
    ModalDriver::Step Key(int vk)
    {
        return [this, vk](TCustomForm*) { display->PressKey(vk); };
    }
};

TEST_F(ColorFontDialogTest, TheColourDialogTakesASwatchOrTypedParts)
{
    auto* dialog = Create<TColorDialog>(form);
    dialog->SetColor(clBtnFace);
    std::string opened;
    {
        ModalDriver driver({
            [&](TCustomForm* f) {
                // The boxes show clBtnFace after ColorToRGB, i.e. the system colour's RGB parts,
                // not the raw TColor value.
                opened = Find<TEdit>(f, "RedBox")->Text() + "," + Find<TEdit>(f, "GreenBox")->Text() + ","
                    + Find<TEdit>(f, "BlueBox")->Text();
                // Second row, first swatch: pure red.
                display->Click(Find<TControl>(f, "Swatches")->ClientToScreen({ 12, 30 }));
            },
            [&](TCustomForm* f) { EXPECT_EQ(Find<TEdit>(f, "RedBox")->Text(), "255"); },
            Key(win::VK_RETURN),
        });
        ASSERT_TRUE(dialog->Execute());
    }
    const win::COLORREF face = ColorToRGB(clBtnFace);
    EXPECT_EQ(opened,
        std::to_string(win::GetRValue(face)) + "," + std::to_string(win::GetGValue(face)) + ","
            + std::to_string(win::GetBValue(face)));
    EXPECT_EQ(dialog->Color(), clRed);

    // Arrow keys from red, then parts typed by hand.
    {
        // Arrow keys move the swatch focus from red; the index reached is 17 of BasicColors().
        ModalDriver driver({ Key(win::VK_DOWN), Key(win::VK_RIGHT), Key(win::VK_RETURN) });
        ASSERT_TRUE(dialog->Execute());
    }
    EXPECT_EQ(dialog->Color(), BasicColors()[17]);
    {
        // Parts typed into the three boxes make the colour RGB(18, 52, 86) on Enter.
        ModalDriver driver({ TypeInto("RedBox", "18"), TypeInto("GreenBox", "52"), TypeInto("BlueBox", "86"),
            Key(win::VK_RETURN) });
        ASSERT_TRUE(dialog->Execute());
    }
    EXPECT_EQ(dialog->Color(), static_cast<TColor>(win::RGB(18, 52, 86)));
    {
        // Escape discards the typed part, so the colour stays as it was.
        ModalDriver driver({ TypeInto("RedBox", "7"), Key(win::VK_ESCAPE) });
        EXPECT_FALSE(dialog->Execute());
    }
    EXPECT_EQ(dialog->Color(), static_cast<TColor>(win::RGB(18, 52, 86)));

    // Answered without a screen.
    SetDialogResponder([](TCommonDialog& d) {
        dynamic_cast<TColorDialog&>(d).SetColor(clYellow);
        return true;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->Color(), clYellow);
    SetDialogResponder([](TCommonDialog& d) {
        dynamic_cast<TColorDialog&>(d).SetColor(clBlue);
        return false;
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Color(), clYellow);
}

TEST_F(ColorFontDialogTest, TheColourDialogLooksClassic)
{
    auto* dialog = Create<TColorDialog>(form);
    // Teal is set so the picture shows a chosen colour that differs from the default.
    dialog->SetColor(clTeal);
    std::unique_ptr<gdi::Surface> shot;
    {
        ModalDriver driver({
            [&](TCustomForm* f) {
                // The swatches have the focus, so that no caret blinks in the picture.
                Find<TWinControl>(f, "Swatches")->SetFocus();
                win::UpdateWindow(f->Handle());
                shot = Pixels(f->Handle());
            },
        });
        dialog->Execute();
    }
    ASSERT_TRUE(shot);
    EXPECT_GOLDEN(*shot, "vcl/dialog-colour");
}

TEST_F(ColorFontDialogTest, TheFontDialogTakesAnInstalledFamilyAndASize)
{
    auto* dialog = Create<TFontDialog>(form);
    // Bold is set and never touched, so the final check shows that picking a family keeps the
    // style.
    dialog->Font()->SetName("Liberation Sans");
    dialog->Font()->SetSize(10);
    dialog->Font()->SetStyle({ fsBold });
    std::vector<std::string> boxes;
    Application()->SetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    std::string listed;
    {
        // An unknown face is refused with a box and the dialog stays open. The lower-case name is
        // accepted, but size 0 is refused, and 12 then closes the dialog.
        ModalDriver driver({
            [&](TCustomForm* f) { listed = Find<TEdit>(f, "FontNameBox")->Text(); },
            TypeInto("FontNameBox", "No Such Face"),
            Key(win::VK_RETURN),
            TypeInto("FontNameBox", "dejavu sans mono"),
            TypeInto("SizeBox", "0"),
            Key(win::VK_RETURN),
            TypeInto("SizeBox", "12"),
            Key(win::VK_RETURN),
        });
        ASSERT_TRUE(dialog->Execute());
    }
    EXPECT_EQ(listed, "Liberation Sans");
    EXPECT_EQ(boxes,
        (std::vector<std::string> { "There is no font with that name.\nChoose a font from the list of fonts.",
            "Size must be between 1 and 1638 points." }));
    // The name is stored with the installed family's own capitals, not as typed.
    EXPECT_EQ(dialog->Font()->Name(), "DejaVu Sans Mono");
    EXPECT_EQ(dialog->Font()->Size(), 12);
    EXPECT_TRUE(dialog->Font()->Style().Contains(fsBold));

    SetDialogResponder([](TCommonDialog& d) {
        dynamic_cast<TFontDialog&>(d).Font()->SetName("Liberation Serif");
        return true;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->Font()->Name(), "Liberation Serif");
    SetDialogResponder([](TCommonDialog& d) {
        dynamic_cast<TFontDialog&>(d).Font()->SetName("DejaVu Sans");
        return false;
    });
    // Returning false discards the responder's change.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Font()->Name(), "Liberation Serif");
}

} // namespace
