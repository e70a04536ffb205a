/*
 * Typed reads and writes (integer, bool) and existence checks are built here on top of the
 * abstract string methods of TCustomIniFile. TMemIniFile keeps the file as an ordered vector of
 * sections, each holding ordered name/value pairs. Text comes in through LoadFile or
 * LoadFromStream, then SetText and SetStrings, and goes out through GetStrings and Text to
 * UpdateFile or SaveToStream. Section and key lookups go through AnsiSameText, and section names
 * are trimmed first. TIniFile overrides the three mutators so that each one ends with UpdateFile,
 * which rewrites the whole file after every change.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace rtl {

// --- TCustomIniFile ---

int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t fallback)
{
    const std::string text = ReadString(section, ident, "");
    // An empty value skips parsing and gives the fallback. Otherwise the trimmed text goes to
    // StrToIntDef, which also falls back on bad text, so " 42 " reads 42.
    return text.empty() ? fallback : StrToIntDef(Trim(text), fallback);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool fallback)
{
    // The fallback goes in as 1 or 0, so a missing or unparsable value gives it back unchanged.
    // "2" reads true and "0" reads false.
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(const std::string& section)
{
    TStringList names;
    ReadSection(section, names);
    // A section with entries is found by the first test alone. The section list is needed for a
    // section with no entries, which ReadSection leaves just as empty as a missing one.
    if (names.Count() > 0)
        return true;
    TStringList sections;
    ReadSections(sections);
    return sections.IndexOf(section) >= 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident)
{
    TStringList names;
    // A key stored without '=' also counts, because SetStrings keeps it as a name with an empty
    // value.
    ReadSection(section, names);
    return names.IndexOf(ident) >= 0;
}

// --- TMemIniFile ---

TMemIniFile::TMemIniFile(std::string fileName)
    : TCustomIniFile(std::move(fileName))
{
    LoadFile();
}

void TMemIniFile::LoadFile()
{
    // Clearing first means a missing or unnamed file, including one reached through Rename with
    // reload, leaves no old contents behind.
    sections_.clear();
    if (FileName().empty())
        return;
    struct stat st { };
    // Only a file that does not exist is taken as empty. Any other stat failure goes on to the
    // open, and TFileStream decides what happens then.
    if (::stat(FileName().c_str(), &st) != 0 && errno == ENOENT)
        return;
    TFileStream file(FileName(), fmOpenRead | fmShareDenyWrite);
    std::string text = file.ReadRest();
    // A UTF-8 byte order mark is stripped so that the first header line starts with '['.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    SetText(text);
}

void TMemIniFile::SetText(const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    SetStrings(lines);
}

std::string TMemIniFile::Text() const
{
    TStringList lines;
    GetStrings(lines);
    return lines.Text();
}

void TMemIniFile::SetStrings(const TStrings& lines)
{
    sections_.clear();
    Section* current = nullptr;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = Trim(lines[i]);
        // Blank lines and ';' comments are dropped here, so they do not survive a round trip
        // through GetStrings.
        if (line.empty() || line[0] == ';')
            continue;
        // A header needs both brackets on the trimmed line, and its inner name is trimmed, so "[
        // Main ]" names "Main". A repeated header reuses the earlier section, so the entries of
        // both merge into one.
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = Trim(line.substr(1, line.size() - 2));
            current = Find(name);
            if (!current) {
                sections_.push_back(Section { name, {} });
                current = &sections_.back();
            }
            continue;
        }
        if (!current)
            continue; // lines before the first section belong to none
        const size_t eq = line.find('=');
        // The split is at the first '=', so "a=b=c" gives name "a" and value "b=c". Duplicate keys
        // stay as separate entries, and ReadString answers the first of them.
        std::string name = eq == std::string::npos ? line : TrimRight(line.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : TrimLeft(line.substr(eq + 1));
        current->values.emplace_back(std::move(name), std::move(value));
    }
}

void TMemIniFile::GetStrings(TStrings& lines) const
{
    lines.BeginUpdate();
    // The guard calls EndUpdate even when Add throws part way through.
    rtl::ScopeExit endUpdate([&] { lines.EndUpdate(); });
    lines.Clear();
    for (const Section& s : sections_) {
        lines.Add("[" + s.name + "]");
        for (const auto& [name, value] : s.values)
            lines.Add(name + "=" + value);
        // Each section is followed by an empty line, so the text ends with one.
        lines.Add("");
    }
}

void TMemIniFile::LoadFromStream(TStream& stream)
{
    std::string text = stream.ReadRest();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    SetText(text);
}

void TMemIniFile::SaveToStream(TStream& stream) const
{
    stream.WriteText(Text());
}

// The pointer returned points into sections_. It stays valid only until that vector grows or loses
// elements.
TMemIniFile::Section* TMemIniFile::Find(const std::string& section)
{
    const std::string name = Trim(section);
    for (Section& s : sections_)
        if (AnsiSameText(s.name, name))
            return &s;
    return nullptr;
}

std::string TMemIniFile::ReadString(
    const std::string& section, const std::string& ident, const std::string& fallback)
{
    if (Section* s = Find(section))
        for (const auto& [name, value] : s->values)
            if (AnsiSameText(name, ident))
                return value;
    return fallback;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // A line break would end the value early and turn the rest into lines of their own.
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // An ident with '=' is refused because, on the next load, SetStrings would split the name at
    // that '='.
    if (hasBreak(section) || hasBreak(ident) || hasBreak(value) || ident.find('=') != std::string::npos)
        throw EIniFileException("An ini file cannot hold the value \"" + ident + "\" of [" + section
            + "]: names and values are single lines and names have no '='");
    Section* s = Find(section);
    // A new section is added at the end under its trimmed name.
    if (!s) {
        sections_.push_back(Section { Trim(section), {} });
        s = &sections_.back();
    }
    // An existing key keeps its place and takes the new value. A new key is added after the
    // section's last entry.
    for (auto& [name, v] : s->values) {
        if (AnsiSameText(name, ident)) {
            v = value;
            return;
        }
    }
    s->values.emplace_back(ident, value);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings& names)
{
    names.BeginUpdate();
    rtl::ScopeExit endUpdate([&] { names.EndUpdate(); });
    names.Clear();
    if (Section* s = Find(section))
        for (const auto& entry : s->values)
            names.Add(entry.first);
}

void TMemIniFile::ReadSections(TStrings& sections)
{
    sections.BeginUpdate();
    rtl::ScopeExit endUpdate([&] { sections.EndUpdate(); });
    sections.Clear();
    for (const Section& s : sections_)
        sections.Add(s.name);
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings& lines)
{
    lines.BeginUpdate();
    rtl::ScopeExit endUpdate([&] { lines.EndUpdate(); });
    lines.Clear();
    if (Section* s = Find(section))
        for (const auto& [name, value] : s->values)
            lines.Add(name + "=" + value);
}

void TMemIniFile::EraseSection(const std::string& section)
{
    // Every section matching the trimmed name goes. A name that matches none changes nothing.
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                        [&](const Section& s) { return AnsiSameText(s.name, Trim(section)); }),
        sections_.end());
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    // This removes every entry with that key, including duplicates read from text.
    if (Section* s = Find(section))
        s->values.erase(std::remove_if(s->values.begin(), s->values.end(),
                            [&](const auto& entry) { return AnsiSameText(entry.first, ident); }),
            s->values.end());
}

void TMemIniFile::UpdateFile()
{
    // With no file name nothing is written and no error is raised.
    if (!FileName().empty())
        SaveFileAtomically(FileName(), Text());
}

void TMemIniFile::Clear()
{
    sections_.clear();
}

void TMemIniFile::Rename(const std::string& fileName, bool reload)
{
    SetFileName(fileName);
    // Without reload the current contents stay, and the next UpdateFile writes them to the new
    // file.
    if (reload)
        LoadFile();
}

// --- TIniFile ---

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // The memory copy changes before the file is written, so it holds the change even if writing
    // fails.
    TMemIniFile::WriteString(section, ident, value);
    UpdateFile();
}

void TIniFile::EraseSection(const std::string& section)
{
    TMemIniFile::EraseSection(section);
    UpdateFile();
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    TMemIniFile::DeleteKey(section, ident);
    UpdateFile();
}

} // namespace rtl
