// The dialogs: filters and the file chooser on a real directory tree, then the dialogs' forms.
#include "platform/vcl/FileChooser.h"
#include "platform/vcl/FileFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vcl;

namespace {

namespace fs = std::filesystem;

class TempTree {
public:
    TempTree()
    {
        std::string pattern = (fs::temp_directory_path() / "tav-dialogs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempTree() { fs::remove_all(root_); }
    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }
    void File(const std::string& relative) const
    {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        std::ofstream(Path(relative)) << "x";
    }
    void Dir(const std::string& relative) const { fs::create_directories(Path(relative)); }

private:
    fs::path root_;
};

std::vector<std::string> Names(const std::vector<TFileEntry>& entries)
{
    std::vector<std::string> names;
    for (const TFileEntry& e : entries)
        names.push_back(e.directory ? "[" + e.name + "]" : e.name);
    return names;
}

constexpr const char* kSaveFilter
    = "RUV Settings File (*.RUV)|*.RUV|Comma Separated Values (*.CSV)|*.CSV|All Files (*.*)|*.*";

TEST(FileFilterTest, ParsesPairsAndPatternLists)
{
    const auto entries = ParseFileFilter("Sources|*.c; *.h;;|All|*.*|Bare");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, "Sources");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string> { "*.c", "*.h" }));
    EXPECT_EQ(entries[1].patterns, std::vector<std::string> { "*.*" });
    EXPECT_EQ(entries[2].description, "Bare");
    EXPECT_EQ(entries[2].patterns, std::vector<std::string> { "*" });
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_EQ(ParseFileFilter("Text|*.txt|").size(), 1u);
}

TEST(FileFilterTest, MatchesPatternsWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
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

TEST(FileFilterTest, TheDefaultExtensionFollowsTheChosenFilter)
{
    const auto filters = ParseFileFilter(kSaveFilter);
    struct Case {
        const char* typed;
        const char* defaultExt;
        int filter; // -1: none chosen
        const char* result;
    };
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
        const TFileFilterEntry* chosen = c.filter < 0 ? nullptr : &filters[static_cast<size_t>(c.filter)];
        EXPECT_EQ(AddDefaultExtension(c.typed, c.defaultExt, chosen), c.result) << c.typed << " " << c.filter;
    }
}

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
    EXPECT_FALSE(chooser.SetDirectory(tree.Path("missing")));
    EXPECT_EQ(chooser.Directory(), tree.Path("Zeta"));
    EXPECT_EQ(chooser.Submit("   ", nullptr), TFileChooser::TOutcome::Nothing);
}

TEST_F(FileChooserTest, OpenChecksThatThePathAndTheFileExist)
{
    TFileChooser chooser = Chooser(false, { ofPathMustExist, ofFileMustExist, ofHideReadOnly });
    EXPECT_EQ(chooser.Submit("b", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("b.RUV"));
    EXPECT_EQ(chooser.Submit("alpha/inner.RUV", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("alpha/inner.RUV"));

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

TEST_F(FileChooserTest, SaveAsksBeforeReplacingAFile)
{
    std::vector<std::string> questions;
    bool answer = false;
    auto confirm = [&](const std::string& q) {
        questions.push_back(q);
        return answer;
    };
    TFileChooser chooser = Chooser(true, { ofOverwritePrompt, ofHideReadOnly, ofEnableSizing }, 2);
    EXPECT_EQ(chooser.Submit("export", confirm), TFileChooser::TOutcome::Refused);
    EXPECT_EQ(questions,
        std::vector<std::string> {
            tree.Path("export.CSV") + " already exists.\nDo you want to replace it?" });
    EXPECT_TRUE(chooser.Message().empty());
    answer = true;
    EXPECT_EQ(chooser.Submit("export", confirm), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("export.CSV"));

    questions.clear();
    EXPECT_EQ(chooser.Submit("fresh", confirm), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(chooser.FileName(), tree.Path("fresh.CSV"));
    EXPECT_TRUE(questions.empty());

    // Without ofOverwritePrompt nothing is asked.
    TFileChooser quiet = Chooser(true, {}, 1);
    EXPECT_EQ(quiet.Submit("b", nullptr), TFileChooser::TOutcome::Accepted);
    EXPECT_EQ(quiet.FileName(), tree.Path("b.RUV"));
}

} // namespace
