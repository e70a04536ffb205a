/*
 * Fills a drop-down list with the mount points of a mount table, minus pseudo file-system types,
 * and selects the one holding the working directory. BuildList reads the file named by
 * mountTable_, parses it with ParseMountTable, refills the items inside a BeginUpdate/EndUpdate
 * pair and then picks the index. BuildList runs from the constructor and again after
 * SetMountTable. Drive and SetDrive read and set the chosen item by its text.
 */
#include "platform/vcl/DriveComboBox.h"

#include "platform/classes/ClassFactory.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDriveComboBox)

namespace {

// File-system types, matched exactly against a line's third field, whose mount points are never
// listed.
constexpr std::array kPseudoTypes = { "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2",
    "securityfs", "pstore", "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl", "bpf",
    "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "ramfs", "squashfs", "selinuxfs",
    "fuse.gvfsd-fuse", "fuse.portal" };

// Decodes backslash escapes of three octal digits, so "/media/my\040disk" gives "/media/my disk".
// Any other backslash is copied unchanged.
std::string Unescape(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3
                && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out.push_back(
                    static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

} // namespace

std::vector<std::string> TDriveComboBox::ParseMountTable(const std::string& text)
{
    std::vector<std::string> points;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        // Lines with fewer than three whitespace-separated fields are skipped, and fields after
        // the type are never read.
        if (!(fields >> device >> point >> type))
            continue;
        if (std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end())
            continue;
        std::string decoded = Unescape(point);
        // Only absolute paths are kept, so an empty or relative point is dropped.
        if (decoded.empty() || decoded[0] != '/')
            continue;
        // A point mounted twice keeps only its first place in table order.
        if (std::find(points.begin(), points.end(), decoded) == points.end())
            points.push_back(std::move(decoded));
    }
    return points;
}

TDriveComboBox::TDriveComboBox(TComponent* owner)
    : TCustomComboBox(owner)
{
    SetStyle(csDropDownList);
    BuildList();
}

void TDriveComboBox::SetMountTable(const std::string& path)
{
    mountTable_ = path;
    BuildList();
}

void TDriveComboBox::BuildList()
{
    // A missing or unreadable file gives empty text, so the list is empty and the index is -1.
    std::ifstream file(mountTable_);
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<std::string> points = ParseMountTable(text.str());
    Items()->BeginUpdate();
    Items()->Clear();
    for (const std::string& p : points)
        Items()->Add(p);
    Items()->EndUpdate();

    // The mount point holding the working directory: the longest one it lies under.
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    // With a non-empty list the first item is the fallback when no point holds cwd, which includes
    // a failed current_path and an empty cwd.
    int best = points.empty() ? -1 : 0;
    size_t bestLength = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string& p = points[i];
        // A point holds cwd when it equals cwd or is a prefix that ends at a separator. For cwd
        // "/home/ann/src", "/" and "/home" match but "/homer" does not, and "/home" wins by
        // length.
        const bool under = cwd == p || (cwd.rfind(p, 0) == 0 && (p == "/" || cwd[p.size()] == '/'));
        if (under && p.size() >= bestLength) {
            best = static_cast<int>(i);
            bestLength = p.size();
        }
    }
    SetItemIndex(best);
}

std::string TDriveComboBox::Drive() const
{
    const int index = ItemIndex();
    // An index outside the items gives an empty string.
    return index >= 0 && index < Items()->Count() ? Items()->Get(index) : std::string();
}

void TDriveComboBox::SetDrive(const std::string& mountPoint)
{
    const int index = Items()->IndexOf(mountPoint);
    // An unlisted mount point leaves the selection as it was.
    if (index >= 0)
        SetItemIndex(index);
}

} // namespace vcl
