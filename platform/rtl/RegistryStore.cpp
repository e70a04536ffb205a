/*
 * Keeps a per-user tree of keys and named values in a line-based text file and lets threads and
 * processes read and change it. Reads call Refresh, which through LoadLocked rereads the file only
 * when its device, inode, size or modification time differ from the last read, and answer from
 * View: the file's tree, or a clone of it with the pending changes replayed. Changes go through
 * Modify, which applies a closure to that clone and keeps the closure. Flush later takes the
 * cross-process StoreLock, reloads, replays every kept closure on a fresh copy of the file's tree
 * and writes the result through SaveLocked. mutex_ guards the store's own state, while ConfigMutex
 * guards only the file-name override and the report handler.
 */
#include "platform/rtl/RegistryStore.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/CharClass.h"
#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rtl {

// One node of the tree. Subkeys and values stay in the order they were added or read, and every
// lookup walks them linearly with AnsiSameText, so the first match wins.
struct RegistryStore::Key {
    std::string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<Key>> subkeys;

    Key* Find(const std::string& child)
    {
        for (auto& k : subkeys)
            if (AnsiSameText(k->name, child))
                return k.get();
        return nullptr;
    }
    // Returns the existing child that matches by AnsiSameText, keeping its stored spelling; only
    // when none matches is a new child appended under the given name. Parsing and CreateKey both
    // build paths with it, so a repeated key line merges into the existing node.
    Key& Child(const std::string& child)
    {
        if (Key* k = Find(child))
            return *k;
        subkeys.push_back(std::make_unique<Key>());
        subkeys.back()->name = child;
        return *subkeys.back();
    }
    RegValue* FindValue(const std::string& valueName)
    {
        for (auto& v : values)
            if (AnsiSameText(v.name, valueName))
                return &v;
        return nullptr;
    }
    // Deep copy: values are copied and every subkey is cloned recursively, so changes applied to
    // the copy never reach the tree it came from, which root_ may still hold.
    std::unique_ptr<Key> Clone() const
    {
        auto copy = std::make_unique<Key>();
        copy->name = name;
        copy->values = values;
        for (const auto& k : subkeys)
            copy->subkeys.push_back(k->Clone());
        return copy;
    }
};

namespace {

// The header is only a comment line, because the parser skips lines starting with '#'. The format
// line must be the first other non-empty line, and the end mark proves the file was not cut short.
constexpr const char* kHeader = "# Tavrinox Live Status settings store";
constexpr const char* kFormat = "format=1";
constexpr const char* kEnd = "end";

// These three are function-local statics, built on first call; ConfigMutex guards only the
// override path and the handler, never the tree.
std::mutex& ConfigMutex()
{
    static std::mutex m;
    return m;
}
std::string& OverridePath()
{
    static std::string p;
    return p;
}
std::function<void(const std::string&)>& ReportHandler()
{
    static std::function<void(const std::string&)> h;
    return h;
}

void Report(const std::string& text)
{
    // The handler is copied under the lock and called after the lock is released, so a handler
    // that calls SetReportHandler or FileName cannot deadlock on the non-recursive mutex.
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(ConfigMutex());
        handler = ReportHandler();
    }
    if (handler)
        handler(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// --- text form ---

std::string Quote(const std::string& s)
{
    // Always wraps the text in double quotes and escapes backslash, quote, the three usual
    // whitespace controls, other control bytes and DEL, so the value fits on one line; bytes of
    // 0x80 and above pass unchanged. A tab followed by byte 0x01 becomes \t\x01 between the
    // quotes.
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static const char hex[] = "0123456789ABCDEF";
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Percent-encodes control bytes, DEL and '%' itself as two upper-case hex digits, so a key name
// never breaks its line and decoding stays unambiguous: a%b becomes a%25b and a newline becomes
// %0A. Every other byte, backslash included, is copied as it is.
std::string EncodeKeyName(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F || c == '%') {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The byte two hexadecimal digits spell, or -1.
int HexPair(char high, char low)
{
    const int h = HexDigitValue(high);
    const int l = HexDigitValue(low);
    // Example: '4' and '1' give 4 * 16 + 1 = 65. A digit rejected by HexDigitValue gives -1, which
    // every caller turns into a parse error.
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// Marked noreturn, so Unquote can end with it and need no return value; the message is prefixed
// with the 1-based line number.
[[noreturn]] void Bad(size_t line, const std::string& what)
{
    throw ERegistryException("line " + std::to_string(line) + ": " + what);
}

// Reads a quoted text at pos; pos ends after the closing quote.
std::string Unquote(const std::string& s, size_t& pos, size_t line)
{
    if (pos >= s.size() || s[pos] != '"')
        Bad(line, "a quoted text was expected");
    std::string out;
    ++pos;
    while (pos < s.size()) {
        const char c = s[pos++];
        if (c == '"')
            return out;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as an unterminated
        // text.
        if (pos >= s.size())
            break;
        const char e = s[pos++];
        switch (e) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // The escape needs two more characters: for \x4 at the end of the line the bounds
            // check gives -1 and the line is rejected, while \x41 adds byte 65 and pos skips both
            // digits.
            const int byte = pos + 1 < s.size() ? HexPair(s[pos], s[pos + 1]) : -1;
            if (byte < 0)
                Bad(line, "a bad \\x escape");
            out += static_cast<char>(byte);
            pos += 2;
            break;
        }
        default:
            Bad(line, "an unknown escape");
        }
    }
    // Reached only when the text ends before a closing quote.
    Bad(line, "an unterminated text");
}

// Writes the key's own line even when it has no values, so empty keys survive a reload. Then come
// its values in stored order, then each subkey depth-first, with its encoded name appended after a
// backslash.
void SerializeKey(const RegistryStore::Key& key, const std::string& path, std::string& out)
{
    out += "[" + path + "]\n";
    for (const RegValue& v : key.values) {
        out += Quote(v.name) + "=";
        switch (v.type) {
        case TRegDataType::rdInteger: {
            char buf[16];
            // The 32-bit pattern as eight lower-case hex digits: -1 is written as ffffffff, and
            // the parser's cast back to int32_t gives -1 again.
            std::snprintf(buf, sizeof buf, "%08x", static_cast<uint32_t>(v.integer));
            out += std::string("dword:") + buf;
            break;
        }
        case TRegDataType::rdBinary: {
            out += "hex:";
            static const char hex[] = "0123456789abcdef";
            // Bytes as comma-separated hex pairs, so 0x0A then 0xFF gives hex:0a,ff. Empty data
            // gives only hex:, which the parser reads back as empty.
            for (size_t i = 0; i < v.bytes.size(); ++i) {
                const auto b = static_cast<unsigned char>(v.bytes[i]);
                if (i > 0)
                    out += ',';
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            break;
        }
        case TRegDataType::rdExpandString:
            out += "expand:" + Quote(v.bytes);
            break;
        // Any other type, rdUnknown included, is written as a plain quoted text and so reads back
        // as rdString.
        default:
            out += Quote(v.bytes);
            break;
        }
        out += '\n';
    }
    for (const auto& k : key.subkeys)
        SerializeKey(*k, path + "\\" + EncodeKeyName(k->name), out);
}

// Closes the descriptor when the scope ends, so every throw in ReadStoreFile after the open still
// releases it.
struct FileCloser {
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Everything before the last slash: /a/b gives /a, /a gives / and a name with no slash gives a
// single dot.
std::string DirName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates missing parents first by recursion, each with mode 0700; an existing path counts only if
// it is a directory. The recursion stops at / or ., whose DirName is themselves. EEXIST is
// accepted because another process may create the same directory meanwhile.
bool MakeDirs(const std::string& dir)
{
    struct stat st { };
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = DirName(dir);
    if (parent != dir && !MakeDirs(parent))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The advisory lock that serialises writers of one store across processes.
class StoreLock {
public:
    explicit StoreLock(const std::string& path)
    {
        if (!MakeDirs(DirName(path)))
            throw ERegistryException(Format(msg::RegStoreWriteFailed, { path, std::strerror(errno) }));
        // The lock lives on a separate file that is never removed, because the store itself is
        // replaced on every write and a lock on a replaced inode would exclude no one.
        const std::string lockPath = path + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw ERegistryException(Format(msg::RegStoreWriteFailed, { path, std::strerror(errno) }));
        // Waits until no other process holds the lock, and a signal interrupting the wait only
        // retries. The destructor does not run after a throw from the constructor, so the
        // descriptor is closed here.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int err = errno;
                ::close(fd_);
                throw ERegistryException(Format(msg::RegStoreWriteFailed, { path, std::strerror(err) }));
            }
        }
    }
    ~StoreLock()
    {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// Local time to the second, date then time joined by a dash. Two damaged files within one second
// get the same stem, which is why LoadLocked adds numbered suffixes.
std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

// The root gets no line of its own; each of its children starts a top-level path, and the end mark
// closes the file.
std::string SerializeRegistry(const RegistryStore::Key& root)
{
    std::string out = std::string(kHeader) + "\n" + kFormat + "\n";
    for (const auto& k : root.subkeys)
        SerializeKey(*k, EncodeKeyName(k->name), out);
    out += std::string(kEnd) + "\n";
    return out;
}

// Builds a fresh tree or throws ERegistryException through Bad; a partly valid file yields no tree
// at all.
std::shared_ptr<RegistryStore::Key> ParseRegistry(const std::string& text)
{
    auto root = std::make_shared<RegistryStore::Key>();
    if (text.empty())
        throw ERegistryException("the file is empty");
    RegistryStore::Key* current = nullptr;
    bool formatSeen = false;
    bool ended = false;
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // Every line, the last included, must end in a newline, so a file cut in the middle of a
        // line is rejected.
        if (eol == std::string::npos)
            Bad(lineNo + 1, "the last line is cut short");
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // A carriage return before the newline is dropped, so CRLF line ends are accepted.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and comment lines are skipped anywhere, even after the end mark.
        if (line.empty() || line[0] == '#')
            continue;
        if (ended)
            Bad(lineNo, "text after the end mark");
        if (!formatSeen) {
            if (line != kFormat)
                Bad(lineNo, "not a settings store of a known format");
            formatSeen = true;
            continue;
        }
        if (line == kEnd) {
            ended = true;
            continue;
        }
        if (line[0] == '[') {
            // At least one character must stand between the brackets. The path is resolved from
            // the root each time, so keys may appear in any order and missing parents are created.
            if (line.size() < 3 || line.back() != ']')
                Bad(lineNo, "a bad key line");
            const std::string path = line.substr(1, line.size() - 2);
            current = root.get();
            size_t start = 0;
            for (;;) {
                const size_t sep = path.find('\\', start);
                const std::string encoded
                    = path.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
                std::string name;
                for (size_t i = 0; i < encoded.size(); ++i) {
                    if (encoded[i] == '%') {
                        // Each %XX needs two digits after the percent sign: %4 at the end of a
                        // segment is rejected, while %41 decodes to the single byte 65.
                        const int byte = i + 2 < encoded.size() ? HexPair(encoded[i + 1], encoded[i + 2]) : -1;
                        if (byte < 0)
                            Bad(lineNo, "a bad key name");
                        name += static_cast<char>(byte);
                        i += 2;
                    } else {
                        name += encoded[i];
                    }
                }
                // An empty segment, from a leading, trailing or doubled backslash, is rejected.
                if (name.empty())
                    Bad(lineNo, "an empty key name");
                current = &current->Child(name);
                if (sep == std::string::npos)
                    break;
                start = sep + 1;
            }
            continue;
        }
        // Values need a key line somewhere above them.
        if (!current)
            Bad(lineNo, "a value outside any key");
        size_t p = 0;
        RegValue v;
        v.name = Unquote(line, p, lineNo);
        if (p >= line.size() || line[p] != '=')
            Bad(lineNo, "'=' was expected");
        ++p;
        const std::string rest = line.substr(p);
        if (rest.rfind("dword:", 0) == 0) {
            const std::string digits = rest.substr(6);
            // Exactly eight hex digits, as SerializeKey writes them; the shifts build the unsigned
            // pattern, and the cast then gives the signed value.
            if (digits.size() != 8)
                Bad(lineNo, "a bad dword");
            uint32_t u = 0;
            for (char c : digits) {
                const int digit = HexDigitValue(c);
                if (digit < 0)
                    Bad(lineNo, "a bad dword");
                u = (u << 4) | static_cast<uint32_t>(digit);
            }
            v.type = TRegDataType::rdInteger;
            v.integer = static_cast<int32_t>(u);
        } else if (rest.rfind("hex:", 0) == 0) {
            v.type = TRegDataType::rdBinary;
            const std::string h = rest.substr(4);
            for (size_t i = 0; i < h.size();) {
                const int byte = i + 1 < h.size() ? HexPair(h[i], h[i + 1]) : -1;
                if (byte < 0)
                    Bad(lineNo, "bad binary data");
                v.bytes += static_cast<char>(byte);
                i += 2;
                // After each pair only a comma followed by more data may come, so a trailing comma
                // or missing separators, as in 0a0b, are rejected.
                if (i < h.size()) {
                    if (h[i] != ',' || i + 1 >= h.size())
                        Bad(lineNo, "bad binary data");
                    ++i;
                }
            }
        } else {
            size_t q = 0;
            std::string body = rest;
            v.type = TRegDataType::rdString;
            // Anything else must be a quoted text, optionally after expand:, with nothing after
            // its closing quote.
            if (body.rfind("expand:", 0) == 0) {
                v.type = TRegDataType::rdExpandString;
                q = 7;
            }
            v.bytes = Unquote(body, q, lineNo);
            if (q != body.size())
                Bad(lineNo, "text after a value");
        }
        // A repeated value name in one key replaces the earlier value in its place, the name's
        // spelling included.
        if (RegValue* existing = current->FindValue(v.name))
            *existing = std::move(v);
        else
            current->values.push_back(std::move(v));
    }
    // Also checked after the loop, because a file holding only comments and blank lines never
    // reaches the per-line checks.
    if (!formatSeen)
        Bad(lineNo, "not a settings store of a known format");
    if (!ended)
        Bad(lineNo, "the end mark is missing (the file is cut short)");
    return root;
}

// --- the store ---

RegistryStore& RegistryStore::Instance()
{
    // Made first, so that they outlive the store, whose destructor writes what is pending.
    ConfigMutex();
    OverridePath();
    ReportHandler();
    static RegistryStore store;
    return store;
}

// Runs at normal process exit as the destructor of the static in Instance, writing any pending
// changes; a failure there is only reported.
RegistryStore::~RegistryStore()
{
    FlushQuietly();
}

// An empty path makes FileName fall back to the environment. The flush runs without ConfigMutex
// held, because Flush calls FileName, which locks it.
void RegistryStore::SetFileName(std::string path)
{
    // What is pending belongs to the file it was read from.
    Instance().FlushQuietly();
    std::lock_guard lock(ConfigMutex());
    OverridePath() = std::move(path);
}

// The override wins. Otherwise XDG_CONFIG_HOME is used only when it is absolute, else HOME plus
// /.config, or ./.config when HOME is unset or empty; the fixed relative file name is then
// appended.
std::string RegistryStore::FileName()
{
    {
        std::lock_guard lock(ConfigMutex());
        if (!OverridePath().empty())
            return OverridePath();
    }
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.config";
    }
    return base + "/tavrinox-live-status/registry";
}

// Pending changes are flushed to the current file before the switch, so they never land in the
// scoped file. The previous override, possibly empty, is kept for the destructor.
ScopedRegistryFile::ScopedRegistryFile(std::string path)
{
    RegistryStore::Instance().FlushQuietly();
    std::lock_guard lock(ConfigMutex());
    previous_ = std::exchange(OverridePath(), std::move(path));
}

// Changes made while the scope was active go to the scoped file before the previous path returns;
// nested scopes restore in reverse order.
ScopedRegistryFile::~ScopedRegistryFile()
{
    RegistryStore::Instance().FlushQuietly();
    std::lock_guard lock(ConfigMutex());
    OverridePath() = std::move(previous_);
}

// An empty function sends reports back to standard error.
void RegistryStore::SetReportHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard lock(ConfigMutex());
    ReportHandler() = std::move(handler);
}

namespace {

// exists is false only when the file is missing. st comes from fstat on the descriptor that was
// read, so it describes these bytes even if the path is replaced meanwhile.
struct Loaded {
    bool exists = false;
    std::string text;
    struct stat st { };
};

// A missing file is not an error. Any other failure to open, a non-regular file or a read error
// throws. The whole file is read in 64 KiB chunks, and a read interrupted by a signal is retried.
Loaded ReadStoreFile(const std::string& path)
{
    Loaded l;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return l;
        throw ERegistryException("Cannot read the settings store \"" + path + "\". " + std::strerror(errno));
    }
    FileCloser closer { fd };
    if (::fstat(fd, &l.st) != 0 || !S_ISREG(l.st.st_mode))
        throw ERegistryException("Cannot read the settings store \"" + path + "\". Not a regular file");
    l.exists = true;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ERegistryException(
                "Cannot read the settings store \"" + path + "\". " + std::strerror(errno));
        if (n == 0)
            break;
        l.text.append(buf, static_cast<size_t>(n));
    }
    return l;
}

} // namespace

// Keeps root_ in step with the file at FileName(), rereading only when the file's identity
// changed. lockHeld tells whether the caller already holds StoreLock, which is needed only to set
// a damaged file aside.
void RegistryStore::LoadLocked(bool lockHeld)
{
    const std::string path = FileName();
    // A new path, or the first load, starts from an empty tree with no identity, so whatever is at
    // the path gets read.
    if (path != loadedFrom_ || !root_) {
        loadedFrom_ = path;
        loadedId_.reset();
        root_ = std::make_shared<Key>();
    }
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0) {
        // With no file the tree is empty. root_ is replaced only if a file had been loaded, so an
        // unchanged empty tree keeps its pointer and Refresh does not rebuild the view for
        // nothing.
        if (loadedId_) {
            root_ = std::make_shared<Key>();
            loadedId_.reset();
        }
        return;
    }
    // Identity is device, inode, size and modification time in nanoseconds; a difference in any of
    // the four makes the file count as replaced.
    const FileId now { st.st_dev, st.st_ino, st.st_size,
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
    if (loadedId_ && *loadedId_ == now)
        return;
    Loaded file = ReadStoreFile(path);
    // The file vanished between the stat and the open.
    if (!file.exists) {
        root_ = std::make_shared<Key>();
        loadedId_.reset();
        return;
    }
    // The identity recorded is that of the bytes actually read, not that of the earlier stat.
    const FileId id { file.st.st_dev, file.st.st_ino, file.st.st_size,
        static_cast<int64_t>(file.st.st_mtim.tv_sec) * 1000000000 + file.st.st_mtim.tv_nsec };
    try {
        root_ = ParseRegistry(file.text);
        loadedId_ = id;
        // A file that parses lifts any earlier block on writing.
        blocked_ = false;
        return;
    } catch (const ERegistryException& damage) {
        // Set the damaged file aside under the writers' lock, and only if it is still the file read.
        std::unique_ptr<StoreLock> lock;
        if (!lockHeld)
            lock = std::make_unique<StoreLock>(path);
        struct stat again { };
        // If another writer replaced the file after it was read, the file now at the path is not
        // this damaged one and is left alone.
        if (::stat(path.c_str(), &again) == 0 && again.st_ino == file.st.st_ino
            && again.st_dev == file.st.st_dev) {
            const std::string stem = path + ".damaged-" + TimeStamp();
            std::string aside;
            bool moved = false;
            // Tries the stem, then stem-1, stem-2 and so on up to 999, so several damaged copies
            // from the same second are all kept.
            for (int n = 0; n < 1000 && !moved; ++n) {
                aside = n == 0 ? stem : stem + "-" + std::to_string(n);
                // link() never replaces an existing file, so an earlier damaged copy is kept too.
                if (::link(path.c_str(), aside.c_str()) == 0) {
                    // The file counts as moved only when the unlink also succeeds; the link alone
                    // leaves it at the path.
                    moved = ::unlink(path.c_str()) == 0;
                } else if (errno != EEXIST) {
                    // Any link failure other than a taken name falls back to rename, but only onto
                    // a name shown not to exist, and ends the search either way.
                    struct stat probe { };
                    if (::stat(aside.c_str(), &probe) != 0 && errno == ENOENT)
                        moved = ::rename(path.c_str(), aside.c_str()) == 0;
                    break;
                }
            }
            if (!moved) {
                // Writing is blocked, and the damaged file's identity is recorded so it is not
                // parsed and reported again until it changes. Readers meanwhile see an empty tree.
                blocked_ = true;
                Report("The settings store \"" + path + "\" is damaged (" + damage.Message()
                    + ") and could not be set aside; it is left as it is and no setting will be saved.");
                root_ = std::make_shared<Key>();
                loadedId_ = id;
                return;
            }
            Report("The settings store \"" + path + "\" is damaged (" + damage.Message()
                + "); it was kept as \"" + aside + "\" and a new store was started.");
        }
        // With the file set aside, or replaced by another writer, the reload runs under the lock
        // held here or by the caller. It repeats this handling if the new file is damaged too.
        root_ = std::make_shared<Key>();
        loadedId_.reset();
        blocked_ = false;
        // Another writer may have replaced the file meanwhile: take what is there now.
        LoadLocked(true);
    }
}

void RegistryStore::Refresh()
{
    // Every caller holds mutex_. LoadLocked installs a new pointer whenever it takes in another
    // tree, so comparing pointers tells whether the file changed.
    const std::shared_ptr<Key> before = root_;
    LoadLocked(false);
    // Another writer replaced the file: the pending changes go on top of what it holds now.
    if (!pending_.empty() && root_ != before) {
        // The view is rebuilt by replaying every kept change in order on a clone of the new tree;
        // their answers are not needed here.
        view_ = root_->Clone();
        for (const Change& change : pending_)
            change(*view_);
    }
}

// root_ is never null after the first Refresh, because LoadLocked always leaves a tree in place.
RegistryStore::Key& RegistryStore::View()
{
    return pending_.empty() ? *root_ : *view_;
}

// Every caller holds StoreLock, as Flush does.
void RegistryStore::SaveLocked(const Key& root)
{
    const std::string path = FileName();
    const std::string dir = DirName(path);
    // With no slash in the path, rfind gives npos and npos + 1 wraps to 0, so base is the whole
    // path.
    const std::string base = path.substr(path.rfind('/') + 1);
    auto fail = [&](int err) {
        throw ERegistryException(Format(msg::RegStoreWriteFailed, { path, std::strerror(err) }));
    };

    // Temporary files left by a writer that died are ours to remove: we hold the lock.
    if (DIR* d = ::opendir(dir.c_str())) {
        const std::string prefix = base + ".tmp-";
        while (const dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
                ::unlinkat(::dirfd(d), e->d_name, 0);
        ::closedir(d);
    }

    // The store holds what the user keeps private: a new file is theirs alone.
    if (const int err = WriteFileAtomically(path, SerializeRegistry(root), 0600))
        fail(err);
    // The written file's identity is recorded, so the next Refresh does not reread what was just
    // written; if the file cannot be checked afterwards, forgetting the identity forces a reread.
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0)
        loadedId_ = FileId { st.st_dev, st.st_ino, st.st_size,
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
    else
        loadedId_.reset();
}

// Changes are kept as closures, not as results, so Flush can replay them on whatever the file
// holds then. The first pending change clones root_ into view_. A change answering false is
// dropped, and with nothing pending the view goes too, so readers fall back to root_.
bool RegistryStore::Modify(Change change)
{
    std::lock_guard guard(mutex_);
    Refresh();
    if (blocked_)
        throw ERegistryException(
            Format(msg::RegStoreWriteFailed, { FileName(), "The store is damaged and was not set aside" }));
    if (pending_.empty())
        view_ = root_->Clone();
    if (!change(*view_)) {
        if (pending_.empty())
            view_.reset();
        return false;
    }
    pending_.push_back(std::move(change));
    return true;
}

void RegistryStore::Flush()
{
    // Runs under mutex_ and then the cross-process lock; the file is reloaded with that lock held,
    // so writes by other processes are included before the kept changes are replayed on a copy.
    std::lock_guard guard(mutex_);
    if (pending_.empty())
        return;
    // Written or not, the changes are done with: after a failure the store shows the file again.
    ScopeExit forget([this] {
        pending_.clear();
        view_.reset();
    });
    const std::string path = FileName();
    StoreLock lock(path);
    LoadLocked(true);
    if (blocked_)
        throw ERegistryException(
            Format(msg::RegStoreWriteFailed, { path, "The store is damaged and was not set aside" }));
    std::shared_ptr<Key> copy = root_->Clone();
    bool changed = false;
    for (const Change& change : pending_)
        changed = change(*copy) || changed;
    // When every change finds its work already done in the file, nothing is written.
    if (!changed)
        return;
    SaveLocked(*copy);
    // The copy becomes the loaded tree only after a successful save; a throw from SaveLocked
    // leaves root_ as the file's tree.
    root_ = std::move(copy);
}

// Only ERegistryException and std::exception are caught, and their text goes to the report
// handler.
void RegistryStore::FlushQuietly() noexcept
{
    try {
        Flush();
    } catch (const ERegistryException& e) {
        Report(e.Message());
    } catch (const std::exception& e) {
        Report(e.what());
    }
}

// Answers from memory; the file is not consulted.
bool RegistryStore::HasPendingChanges()
{
    std::lock_guard guard(mutex_);
    return !pending_.empty();
}

namespace {

// Per-thread nesting depth of live batches. Pending changes are shared by all threads, so the
// outermost batch's flush writes every thread's changes.
thread_local int batchDepth = 0;

} // namespace

RegistryStore::Batch::Batch()
{
    ++batchDepth;
}

// A committed batch has already given back its depth and flushed, so only an uncommitted one
// decrements here; the outermost one flushes quietly.
RegistryStore::Batch::~Batch()
{
    if (open_ && --batchDepth == 0)
        Instance().FlushQuietly();
}

// Commit works once; later calls, and the destructor, then do nothing. Only the outermost batch
// writes, and its Flush may throw to the caller.
void RegistryStore::Batch::Commit()
{
    if (!open_)
        return;
    open_ = false;
    if (--batchDepth == 0)
        Instance().Flush();
}

bool RegistryStore::InBatch()
{
    return batchDepth > 0;
}

namespace {

// Follows the path name by name with Find from the given tree; an empty path gives the tree
// itself, and the first missing name gives null.
RegistryStore::Key* Walk(RegistryStore::Key& root, const RegPath& key)
{
    RegistryStore::Key* k = &root;
    for (const std::string& name : key) {
        k = k->Find(name);
        if (!k)
            return nullptr;
    }
    return k;
}

} // namespace

// Reads answer from View, so this process's unflushed changes are already visible.
bool RegistryStore::KeyExists(const RegPath& key)
{
    std::lock_guard guard(mutex_);
    Refresh();
    return Walk(View(), key) != nullptr;
}

std::optional<RegValue> RegistryStore::GetValue(const RegPath& key, const std::string& name)
{
    std::lock_guard guard(mutex_);
    Refresh();
    Key* k = Walk(View(), key);
    if (!k)
        return std::nullopt;
    if (RegValue* v = k->FindValue(name))
        return *v;
    return std::nullopt;
}

// A missing key and a key without subkeys both give an empty list; names keep their stored order
// and spelling.
std::vector<std::string> RegistryStore::KeyNames(const RegPath& key)
{
    std::lock_guard guard(mutex_);
    Refresh();
    std::vector<std::string> names;
    if (Key* k = Walk(View(), key))
        for (const auto& sub : k->subkeys)
            names.push_back(sub->name);
    return names;
}

// Works as KeyNames does, for the key's values.
std::vector<std::string> RegistryStore::ValueNames(const RegPath& key)
{
    std::lock_guard guard(mutex_);
    Refresh();
    std::vector<std::string> names;
    if (Key* k = Walk(View(), key))
        for (const auto& v : k->values)
            names.push_back(v.name);
    return names;
}

// An empty path names no key. An existing key is answered true without queuing a change, so
// nothing is written.
bool RegistryStore::CreateKey(const RegPath& key)
{
    if (key.empty())
        return false;
    {
        std::lock_guard guard(mutex_);
        Refresh();
        if (Walk(View(), key))
            return true; // nothing to write
    }
    // Modify is called after the guard is released, because it locks the non-recursive mutex_
    // itself. The change creates every missing key along the path and always answers true.
    Modify([key](Key& root) {
        Key* k = &root;
        for (const std::string& name : key)
            k = &k->Child(name);
        return true;
    });
    return true;
}

bool RegistryStore::SetValue(const RegPath& key, const RegValue& value)
{
    // The change answers false when the key is missing or an equal value is there (same type,
    // integer and bytes, name matched by AnsiSameText). A replaced value keeps its stored name's
    // spelling.
    return Modify([key, value](Key& root) {
        Key* k = Walk(root, key);
        if (!k)
            return false;
        if (RegValue* existing = k->FindValue(value.name)) {
            if (existing->type == value.type && existing->integer == value.integer
                && existing->bytes == value.bytes)
                return false; // already so: nothing to write
            const std::string keptName = existing->name;
            *existing = value;
            existing->name = keptName;
        } else {
            k->values.push_back(value);
        }
        return true;
    }) ||
        [&] {
            std::lock_guard guard(mutex_);
            Key* k = Walk(View(), key);
            return k && k->FindValue(value.name);
        }();
}

bool RegistryStore::DeleteValue(const RegPath& key, const std::string& name)
{
    // Removes the first value matching by AnsiSameText; false when the key or the value is
    // missing, so nothing is queued.
    return Modify([key, name](Key& root) {
        Key* k = Walk(root, key);
        if (!k)
            return false;
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (AnsiSameText(it->name, name)) {
                k->values.erase(it);
                return true;
            }
        }
        return false;
    });
}

bool RegistryStore::DeleteKey(const RegPath& key)
{
    // Erasing the owning pointer drops the whole subtree. The change answers false when the parent
    // or the key itself is missing.
    if (key.size() < 2)
        return false; // the roots stay
    return Modify([key](Key& root) {
        RegPath parentPath(key.begin(), key.end() - 1);
        Key* parent = Walk(root, parentPath);
        if (!parent)
            return false;
        for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
            if (AnsiSameText((*it)->name, key.back())) {
                parent->subkeys.erase(it);
                return true;
            }
        }
        return false;
    });
}

} // namespace rtl
