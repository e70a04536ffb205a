// Register map files: one entry a line, '#' starts a comment, blank lines are ignored.
//
//   coil <address> <value> [<value> ...]
//   register <address> <value> [<value> ...]
//   include <file>
//
// <address> is the 0-based wire address (a setting's register number in Devices.xml, not the
// 1-based reference), or a range <first>-<last> filled with the one value that follows. Several
// values define consecutive addresses from <address>. Coil values are 0 or 1; register values
// are decimal or 0x-prefixed hexadecimal, 0 to 65535, or -32768 to -1 for a signed word.
// include takes every entry of another map file, named relative to the folder of the file that
// includes it; the lines after it may change what it defined (a device type that differs only in
// its type register). Includes nest at most kMaxIncludeDepth deep.
// Example:
//
//   # device type 7 in holding register 28 (address 27)
//   register 27 7
//   register 0-99 0
//   register 40 100 200 -1 0x8000
//   coil 0-15 0
//   coil 3 1 0 1

#include "tests/support/RegisterMap.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

bool ParseNumber(const std::string& word, long& value)
{
    if (word.empty())
        return false;
    size_t used = 0;
    try {
        value = std::stol(word, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size();
}

} // namespace

RegisterMap::RegisterMap()
    : coils_(kAddresses, 0)
    , coilDefined_(kAddresses, 0)
    , registers_(kAddresses, 0)
    , registerDefined_(kAddresses, 0)
{
}

RegisterMap RegisterMap::Full()
{
    RegisterMap map;
    map.DefineCoils(0, kAddresses);
    map.DefineRegisters(0, kAddresses);
    return map;
}

void RegisterMap::DefineCoils(int first, int count, bool value)
{
    for (int a = first; a < first + count && a < kAddresses; ++a)
        SetCoil(a, value);
}

void RegisterMap::DefineRegisters(int first, int count, uint16_t value)
{
    for (int a = first; a < first + count && a < kAddresses; ++a)
        SetRegister(a, value);
}

void RegisterMap::RemoveCoils(int first, int count)
{
    for (int a = std::max(first, 0); a < first + count && a < kAddresses; ++a) {
        coils_[static_cast<size_t>(a)] = 0;
        coilDefined_[static_cast<size_t>(a)] = 0;
    }
}

void RegisterMap::RemoveRegisters(int first, int count)
{
    for (int a = std::max(first, 0); a < first + count && a < kAddresses; ++a) {
        registers_[static_cast<size_t>(a)] = 0;
        registerDefined_[static_cast<size_t>(a)] = 0;
    }
}

bool RegisterMap::HasCoils(int first, int count) const
{
    if (first < 0 || count < 1 || first + count > kAddresses)
        return false;
    for (int a = first; a < first + count; ++a)
        if (!coilDefined_[static_cast<size_t>(a)])
            return false;
    return true;
}

bool RegisterMap::HasRegisters(int first, int count) const
{
    if (first < 0 || count < 1 || first + count > kAddresses)
        return false;
    for (int a = first; a < first + count; ++a)
        if (!registerDefined_[static_cast<size_t>(a)])
            return false;
    return true;
}

void RegisterMap::SetCoil(int address, bool value)
{
    coils_[static_cast<size_t>(address)] = value ? 1 : 0;
    coilDefined_[static_cast<size_t>(address)] = 1;
}

void RegisterMap::SetRegister(int address, uint16_t value)
{
    registers_[static_cast<size_t>(address)] = value;
    registerDefined_[static_cast<size_t>(address)] = 1;
}

RegisterMap RegisterMap::LoadFile(const std::string& path)
{
    RegisterMap map;
    map.LoadInto(path, 0);
    return map;
}

void RegisterMap::LoadInto(const std::string& path, int depth)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const auto slash = path.rfind('/');
    ParseInto(text.str(), path, slash == std::string::npos ? std::string(".") : path.substr(0, slash), depth);
}

RegisterMap RegisterMap::Parse(const std::string& text, const std::string& origin)
{
    RegisterMap map;
    map.ParseInto(text, origin, {}, 0);
    return map;
}

void RegisterMap::ParseInto(
    const std::string& text, const std::string& origin, const std::string& folder, int depth)
{
    RegisterMap& map = *this;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(origin + ":" + std::to_string(number) + ": " + why);
        };
        if (kind == "include") {
            std::string file;
            std::string extra;
            if (!(words >> file) || (words >> extra))
                fail("include takes one file name");
            if (folder.empty())
                fail("include needs a map read from a file");
            if (depth >= kMaxIncludeDepth)
                fail("includes nest deeper than " + std::to_string(kMaxIncludeDepth));
            LoadInto(file.front() == '/' ? file : folder + "/" + file, depth + 1);
            continue;
        }
        const bool coil = kind == "coil";
        if (!coil && kind != "register")
            fail("expected 'coil', 'register' or 'include', not '" + kind + "'");
        std::string where;
        if (!(words >> where))
            fail("missing address");
        long first = 0;
        long last = -1;
        if (const auto dash = where.find('-'); dash != std::string::npos && dash > 0) {
            if (!ParseNumber(where.substr(0, dash), first) || !ParseNumber(where.substr(dash + 1), last))
                fail("bad address range '" + where + "'");
            if (last < first)
                fail("address range '" + where + "' runs backwards");
        } else if (!ParseNumber(where, first)) {
            fail("bad address '" + where + "'");
        }
        if (first < 0 || first >= kAddresses || last >= kAddresses)
            fail("address out of range 0 to 65535");
        std::vector<long> values;
        for (std::string word; words >> word;) {
            long v = 0;
            if (!ParseNumber(word, v))
                fail("bad value '" + word + "'");
            if (coil ? (v != 0 && v != 1) : (v < -32768 || v > 65535))
                fail("value '" + word + "' out of range");
            values.push_back(v);
        }
        if (values.empty())
            fail("missing value");
        if (last >= 0) {
            if (values.size() != 1)
                fail("a range takes exactly one value");
            for (long a = first; a <= last; ++a)
                coil ? map.SetCoil(static_cast<int>(a), values[0] != 0)
                     : map.SetRegister(static_cast<int>(a), static_cast<uint16_t>(values[0]));
            continue;
        }
        if (first + static_cast<long>(values.size()) > kAddresses)
            fail("values run past address 65535");
        for (size_t i = 0; i < values.size(); ++i) {
            const int a = static_cast<int>(first + static_cast<long>(i));
            coil ? map.SetCoil(a, values[i] != 0) : map.SetRegister(a, static_cast<uint16_t>(values[i]));
        }
    }
}

} // namespace testsupport
