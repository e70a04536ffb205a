/*
 * Tests the settings store behind rtl::TRegistry, each test against a store file in its own
 * temporary directory set up by the fixture. It checks that values round-trip through the file
 * with case-insensitive names, that failed reads raise fixed messages, and that keys list and
 * delete. It also checks that a damaged file is renamed aside and reported, and that changes reach
 * the disk only when a key closes or the outermost batch commits. Crash cases run in forked
 * children, so the file a killed or size-limited writer left can be checked. A report handler
 * collects the store's reports so each test can expect none or exactly one.
 */
#include "platform/rtl/Registry.h"
#include "TempDir.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so CR, NUL and high bytes come back exactly as stored.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent directories first, so a case can write straight into a fresh directory.
void WriteFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sorted names, so tests can compare counts and prefixes whatever order the directory lists them
// in.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".lock")) // the writers' lock file comes and stays; it holds nothing
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The trailing backslash is accepted by OpenKey, and CurrentPath is expected without it.
const char* const kKey = "Software\\Brenmarrow Tavrinox\\Ormvale\\";

class Registry : public ::testing::Test {
protected:
    // Points the store at a file inside this test's temporary directory, so no test touches the
    // user's real settings, and records each report the store raises in reports_.
    void SetUp() override
    {
        store_ = dir_ / "config/tavrinox-live-status/registry";
        rtl::RegistryStore::SetFileName(store_);
        rtl::RegistryStore::SetReportHandler([this](const std::string& text) { reports_.push_back(text); });
    }
    // Clears both settings so later tests don't reuse a removed directory or a handler that points
    // into a destroyed fixture.
    void TearDown() override
    {
        rtl::RegistryStore::SetFileName("");
        rtl::RegistryStore::SetReportHandler(nullptr);
    }
    // Runs body in a child process and answers its exit status (or 128 + the signal that ended it).
    template<class F> int InChild(F body)
    {
        // The child ends with _exit, which runs no exit-time handlers and no destructors of
        // statics. Only what body itself wrote reaches the file, and an exception from body
        // becomes status 2.
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 1;
            try {
                code = body();
            } catch (...) {
                code = 2;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The 128 offset keeps deaths by signal apart from the small codes body returns, for
        // example 128 + SIGKILL for a killed child.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    TempDir dir_;
    std::string store_;
    std::vector<std::string> reports_;
};

TEST_F(Registry, ValuesRoundTripThroughTheFile)
{
    // Quote, backslash, tab, newline, non-ASCII, a closing bracket and a percent sign must all
    // survive the file's escaping.
    const std::string tricky = "quote \" backslash \\ tab\t newline\n Ωmega ] %41";
    // Zero, 0xFF, newline and quote bytes show that binary data is not handled as text.
    const uint8_t blob[] = { 0, 1, 0xFF, '\n', '"' };
    {
        // reg ends with this scope before the file is copied, and the copy must hold these values,
        // so ending reg must have written them.
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        EXPECT_EQ(reg.CurrentPath(), "Software\\Brenmarrow Tavrinox\\Ormvale");
        reg.WriteInteger("ConnectionType", 0);
        reg.WriteInteger("Negative", -2);
        reg.WriteString("Text", tricky);
        // An empty name is the key's default value.
        reg.WriteString("", "default value");
        reg.WriteBool("Flag", true);
        reg.WriteBinaryData("UserDefine", blob, sizeof blob);
        ASSERT_TRUE(reg.OpenKey("Bar0\\ItemLink12", true)); // relative to the open key
    }
    // A second store pointed at a copy of the file sees only what reached the disk.
    const std::string copy = dir_ / "copy/registry";
    fs::create_directories(dir_ / "copy");
    fs::copy_file(store_, copy);
    rtl::RegistryStore::SetFileName(copy);

    rtl::TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Missing", false));
    // A leading backslash resolves from the root, not from an open key.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\brenmarrow tavrinox\\ORMVALE", false)); // names ignore case
    EXPECT_EQ(reg.ReadInteger("connectiontype"), 0);
    EXPECT_EQ(reg.ReadInteger("Negative"), -2);
    EXPECT_EQ(reg.ReadString("Text"), tricky);
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadBinaryData("UserDefine"), std::vector<uint8_t>(blob, blob + sizeof blob));
    EXPECT_EQ(reg.GetDataType("Text"), rtl::TRegDataType::rdString);
    // 5 is the blob's byte count. A missing value answers -1 instead of raising.
    EXPECT_EQ(reg.GetDataSize("UserDefine"), 5);
    EXPECT_EQ(reg.GetDataSize("Nothing"), -1);
    EXPECT_TRUE(reg.KeyExists("Bar0\\ItemLink12"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Brenmarrow Tavrinox\\Ormvale\\Bar0"));
    // Nothing was reported as damaged or failed along the way.
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Registry, ReadsOfMissingOrMistypedValuesRaiseTheFrameworkMessages)
{
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Name", "x");
    reg.WriteInteger("Count", 3);
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        { [&] { reg.ReadInteger("Absent"); }, "Failed to get data for 'Absent'" },
        { [&] { reg.ReadInteger("Name"); }, "Invalid data type for 'Name'" },
        { [&] { reg.ReadBool("Name"); }, "Invalid data type for 'Name'" },
        { [&] { reg.ReadString("Count"); }, "Invalid data type for 'Count'" },
        { [&] { reg.ReadBinaryData("Count"); }, "Invalid data type for 'Count'" },
    };
    // Each read must raise; reaching ADD_FAILURE means it returned, and the message names the case
    // that did.
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.message;
        } catch (const rtl::ERegistryException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // ReadString is the exception: an absent value gives an empty string instead of raising.
    EXPECT_EQ(reg.ReadString("Absent"), "");

    rtl::TRegistry readOnly;
    // A read-only open still reads, but it refuses writes, and the refused write leaves the stored
    // 3 in place.
    ASSERT_TRUE(readOnly.OpenKeyReadOnly(kKey));
    EXPECT_EQ(readOnly.ReadInteger("Count"), 3);
    EXPECT_THROW(readOnly.WriteInteger("Count", 4), rtl::ERegistryException);
    EXPECT_EQ(reg.ReadInteger("Count"), 3);
}

TEST_F(Registry, KeysAndValuesAreListedAndDeleted)
{
    rtl::TRegistry reg;
    // Creating a deep key also creates its parents, so Layout and Bar0 exist after this call.
    ASSERT_TRUE(reg.OpenKey("\\Layout\\Bar0\\ItemLink0", true));
    ASSERT_TRUE(reg.OpenKey("\\Layout\\Bar1", true));
    ASSERT_TRUE(reg.OpenKey("\\Layout", false));
    reg.WriteInteger("BarCount", 2);
    reg.WriteInteger("ShowHint", 1);
    rtl::TStringList names;
    reg.GetKeyNames(names);
    // Key and value names come back in the case they were created with.
    EXPECT_EQ(names.CommaText(), "Bar0,Bar1");
    reg.GetValueNames(names);
    EXPECT_EQ(names.CommaText(), "BarCount,ShowHint");
    EXPECT_TRUE(reg.HasSubKeys());

    // Deletion ignores case too, so the second delete finds nothing and answers false.
    EXPECT_TRUE(reg.DeleteValue("showhint"));
    EXPECT_FALSE(reg.DeleteValue("ShowHint"));
    EXPECT_FALSE(reg.ValueExists("ShowHint"));
    EXPECT_TRUE(reg.DeleteKey("Bar0")); // with everything below it
    EXPECT_FALSE(reg.KeyExists("Bar0\\ItemLink0"));
    EXPECT_FALSE(reg.DeleteKey("Bar0"));
    EXPECT_TRUE(reg.DeleteKey("\\Layout")); // the open key itself: it is closed
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.KeyExists("\\Layout"));
    reg.CloseKey();
    // With no key open, CreateKey of an empty name raises.
    EXPECT_THROW(reg.CreateKey(""), rtl::ERegistryException);
}

TEST_F(Registry, TheStoreLivesUnderXdgConfigHome)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    // An empty file name makes FileName derive the path from the environment on each call.
    rtl::RegistryStore::SetFileName("");
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    EXPECT_EQ(rtl::RegistryStore::FileName(), dir_.path() + "/tavrinox-live-status/registry");
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored
    // Without a usable XDG_CONFIG_HOME the same relative path is placed under HOME's .config.
    EXPECT_EQ(rtl::RegistryStore::FileName(),
        std::string(std::getenv("HOME")) + "/.config/tavrinox-live-status/registry");
    // Restores the variable so later tests see the environment they started with.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Registry, ADamagedStoreIsSetAsideAndReportedNeverEmptied)
{
    // A well-formed file with a header comment, format line, section, one dword value and the end
    // marker; several cases below are cut from it or add to it.
    const std::string valid
        = "# Tavrinox Live Status settings store\nformat=1\n[HKEY_CURRENT_USER]\n\"A\"=dword:00000001\nend\n";
    // Each case breaks the file differently. The binary case passes its length so that its
    // embedded NUL stays in the text.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "cut short", valid.substr(0, valid.size() - 4) },
        { "last line unterminated", valid.substr(0, valid.size() - 1) },
        { "not ours", "<xml/>\n" },
        { "bad dword", "format=1\n[HKEY_CURRENT_USER]\n\"A\"=dword:xyz\nend\n" },
        { "value outside a key", "format=1\n\"A\"=\"x\"\nend\n" },
        { "unterminated text", "format=1\n[K]\n\"A\"=\"x\nend\n" },
        { "odd binary", "format=1\n[K]\n\"A\"=hex:0,11\nend\n" },
        { "text after the end", valid + "[K]\n" },
        { "binary junk", std::string("format=1\n\0\xFF\xFE", 12) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory, so one case's damaged copy is not counted in the next.
        TempDir dir;
        const std::string path = dir / "registry";
        rtl::RegistryStore::SetFileName(path);
        WriteFile(path, c.text);
        reports_.clear();

        rtl::TRegistry reg;
        // The first access loads the file, finds it damaged, and behaves as an empty store.
        EXPECT_FALSE(reg.KeyExists("\\Software"));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("is damaged"), std::string::npos) << reports_[0];
        const auto names = Entries(dir.path());
        // Only the renamed copy is left, and no file has the store's name until something is
        // written.
        ASSERT_EQ(names.size(), 1u);
        // rfind at position 0 tests for the prefix: the copy's name starts with registry.damaged-
        // followed by a suffix.
        EXPECT_EQ(names[0].rfind("registry.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(ReadFile(dir / names[0]), c.text); // kept byte for byte

        ASSERT_TRUE(reg.OpenKey(kKey, true)); // a fresh store starts beside it
        reg.WriteInteger("ConnectionType", 0);
        EXPECT_EQ(Entries(dir.path()).size(), 2u); // the damaged copy and the new store
        // Writing the new store raises no second report.
        EXPECT_EQ(reports_.size(), 1u);
    }
    // The untouched valid text parses, so each failure above comes from its own damage.
    EXPECT_NO_THROW(rtl::ParseRegistry(valid));
}

TEST_F(Registry, AnInterruptedWriteLeavesTheStoreAsItWas)
{
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger("ConnectionType", 1);
    }
    const std::string before = ReadFile(store_);
    // 4096 bytes is far past the 64-byte file size limit the children set, so writing the store
    // must cross it.
    const std::string big(4096, 'x');

    // The process dies in the middle of writing (the file size limit kills it with SIGXFSZ).
    const int killed = InChild([&] {
        // Caps every file this child writes at 64 bytes; a write past it raises SIGXFSZ, which
        // ends the process by default.
        rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        rtl::TRegistry reg;
        reg.OpenKey(kKey, false);
        reg.WriteString("Big", big);
        return 0;
    });
    EXPECT_EQ(killed, 128 + SIGXFSZ);
    // The store file is byte for byte as before, so the partial write never reached it.
    EXPECT_EQ(ReadFile(store_), before);

    // The write fails without killing the process: the error is raised and nothing changes.
    const int failed = InChild([&] {
        // With SIGXFSZ ignored, the oversized write fails instead of killing the child, and the
        // store must raise that failure as an error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        rtl::TRegistry reg;
        reg.OpenKey(kKey, false);
        try {
            reg.WriteString("Big", big);
            reg.CloseKey(); // the file is written when the key is closed
            return 10;
        } catch (const rtl::ERegistryException& e) {
            // A find result other than 0 means the message does not start with this text.
            if (std::string(e.Message()).find("Cannot write the settings store") != 0)
                return 11;
        }
        // After the failure the store must still show the old file, with Big absent and
        // ConnectionType at 1. Codes 10 to 13 tell which check failed.
        reg.OpenKey(kKey, false);
        return reg.ValueExists("Big") ? 12 : (reg.ReadInteger("ConnectionType") == 1 ? 0 : 13);
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadFile(store_), before);

    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadInteger("ConnectionType"), 1);
    EXPECT_TRUE(reports_.empty());
    reg.WriteInteger("ConnectionType", 2); // the next write clears what the dead writer left
    // A name containing .tmp- would be a temporary file left by one of the children.
    for (const std::string& name : Entries(fs::path(store_).parent_path()))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// The file as a writer left it: its contents and the file itself (each write renames a new file
// over the store).
struct FileState {
    std::string text;
    // Comparing the inode as well as the text shows whether the file was replaced, even when the
    // bytes came out the same.
    ino_t inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path)
{
    // A failed stat leaves st zero-filled, so the inode reads 0.
    struct stat st { };
    ::stat(path.c_str(), &st);
    return { ReadFile(path), st.st_ino };
}

TEST_F(Registry, ChangesAreWrittenTogetherWhenTheKeyIsClosedOrTheBatchEnds)
{
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    // Captured once the key is open; every write and delete below is compared against it.
    const FileState opened = StateOf(store_);
    for (int i = 0; i < 20; ++i)
        reg.WriteInteger("Value" + std::to_string(i), i);
    ASSERT_TRUE(reg.DeleteValue("Value3"));
    EXPECT_EQ(StateOf(store_), opened) << "nothing is written value by value";
    EXPECT_EQ(reg.ReadInteger("Value19"), 19) << "this process reads its changes at once";
    EXPECT_FALSE(reg.ValueExists("Value3"));
    // Closing the key writes the file, and afterwards no change is left waiting.
    reg.CloseKey();
    EXPECT_FALSE(rtl::RegistryStore::Instance().HasPendingChanges());
    // 19 is 0x13, and dwords are written as eight hex digits.
    EXPECT_NE(ReadFile(store_).find("\"Value19\"=dword:00000013"), std::string::npos);
    EXPECT_EQ(ReadFile(store_).find("\"Value3\""), std::string::npos);

    // In a batch, closing keys writes nothing; the end of the outermost batch writes all.
    const FileState before = StateOf(store_);
    {
        // Batches nest: inner.Commit ends only the inner level, and keys closed inside write
        // nothing until outer commits.
        rtl::RegistryStore::Batch outer;
        {
            rtl::RegistryStore::Batch inner;
            for (int bar = 0; bar < 3; ++bar) {
                ASSERT_TRUE(reg.OpenKey(std::string("\\") + kKey + "Bar" + std::to_string(bar), true));
                reg.WriteString("Caption", "Bar " + std::to_string(bar));
                reg.CloseKey();
            }
            inner.Commit();
        }
        // Even after the inner batch commits, the file and its inode are unchanged.
        EXPECT_EQ(StateOf(store_), before);
        outer.Commit();
    }
    EXPECT_NE(ReadFile(store_).find("\"Caption\"=\"Bar 2\""), std::string::npos);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Registry, AProcessEndingBetweenValuesLeavesAWholeFile)
{
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger("Kept", 1);
    }
    const std::string before = ReadFile(store_);
    // The same key as kKey, split into path parts with the root first, for calling the store
    // directly without TRegistry.
    const rtl::RegPath key { "HKEY_CURRENT_USER", "Software", "Brenmarrow Tavrinox", "Ormvale" };
    auto value = [](const char* name, int32_t v) {
        rtl::RegValue r;
        r.name = name;
        r.type = rtl::TRegDataType::rdInteger;
        r.integer = v;
        return r;
    };
    // Killed in the middle of a batch: the file is the one before it.
    const int killed = InChild([&] {
        rtl::RegistryStore::Batch batch;
        rtl::TRegistry reg;
        reg.OpenKey(kKey, false);
        reg.WriteInteger("First", 1);
        reg.CloseKey();
        reg.OpenKey(kKey, false);
        reg.WriteInteger("Second", 2);
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(killed, 128 + SIGKILL);
    EXPECT_EQ(ReadFile(store_), before);
    // A process that exits normally with a key still open writes what it changed.
    const int exited = InChild([&] {
        // Sets a value straight in the store with no TRegistry to close, so only the store's
        // exit-time handling can write it.
        rtl::RegistryStore::Instance().SetValue(key, value("AtExit", 7));
        // std::exit runs exit-time handlers, unlike the _exit InChild uses after body returns, so
        // the return below is never reached.
        std::exit(0);
        return 1;
    });
    EXPECT_EQ(exited, 0);
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadInteger("AtExit"), 7);
    EXPECT_EQ(reg.ReadInteger("Kept"), 1);
    // First was written only inside the batch of the killed child.
    EXPECT_FALSE(reg.ValueExists("First"));
}

TEST_F(Registry, WritersInSeveralProcessesLoseNothing)
{
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
    }
    // Each child opens kKey and writes 15 values under its prefix. reg ends with the lambda,
    // before _exit, and that is when its changes must reach the file.
    auto writer = [&](const char* prefix) {
        return InChild([&] {
            rtl::TRegistry reg;
            if (!reg.OpenKey(kKey, false))
                return 3;
            for (int i = 0; i < 15; ++i)
                reg.WriteInteger(prefix + std::to_string(i), i);
            return 0;
        });
    };
    int statusA = -1;
    int statusB = -1;
    // The threads only make the two forks run at once: each thread waits for its own child, so the
    // children overlap.
    std::thread a([&] { statusA = writer("a"); });
    std::thread b([&] { statusB = writer("b"); });
    a.join();
    b.join();
    EXPECT_EQ(statusA, 0);
    EXPECT_EQ(statusB, 0);
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false)); // picks up the file the other processes replaced
    rtl::TStringList names;
    reg.GetValueNames(names);
    // Each writer adds 15 values; 30 means neither replaced the file without the other's values.
    EXPECT_EQ(names.Count(), 30);
    EXPECT_EQ(reg.ReadInteger("b14"), 14);
}

} // namespace
