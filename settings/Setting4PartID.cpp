/*
 * Keeps a 32-bit identifier as four parts, each typed into its own edit, and packs them into one
 * number that is mirrored into the base value. That packed number is written to two holding
 * registers with the low word first, saved to the file as "Address" and put in the CSV line. Text
 * left in an edit goes through CheckPart and then AcceptPart, which stores a changed part, resyncs
 * the base value and writes the registers at once. A device read unpacks the register pair back
 * into the parts. The definition supplies the part limits, the default identifier and a text that
 * follows the number in the CSV line.
 */
#include "settings/CsvLine.h"
#include "settings/Setting4PartID.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "settings/SettingEdit.h"
#include "settings/Xmlutil.h"

#include <charconv>

namespace settings {

namespace {

// An unsigned 32-bit decimal text (blanks around it allowed).
uint32_t AttributeToUnsigned(const std::string& text)
{
    // Empty or blank-only text leaves first at npos, so it skips the parse and throws.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    uint32_t value = 0;
    if (first != std::string::npos) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        // from_chars takes no sign here, and a number above 4294967295 reports out of range; text
        // such as "12x" stops before end. All of these reach the throw.
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc() && ptr == end)
            return value;
    }
    throw rtl::EConvertError("'" + text + "' is not a valid integer value");
}

} // namespace

TSetting4PartID::TSetting4PartID(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
    statusSteps_ = 2;
}

TSetting4PartID::~TSetting4PartID()
{
    // Qualified so this class's version runs, which frees the four edits as well as the base
    // controls.
    TSetting4PartID::DestroyControls();
}

void TSetting4PartID::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    TSetting::CreateControls(parent, tag, rowTop);
    for (int i = 0; i < kParts; ++i) {
        // The edits sit at left 200, 265, 330 and 395, each 60 wide. Their callbacks show part i,
        // accept it on leaving, and check typed text against the limits.
        skin::TsuiEdit* edit = edits_[static_cast<std::size_t>(i)].Create(*this, parent,
            kFirstLeft + kStep * i, rowTop, kEditWidth, IsEnabled(),
            { [this, i] { return std::to_string(GetPart(i)); },
                [this, i](const std::string& t) { return AcceptPart(i, t); },
                [this](const std::string& t) { return CheckPart(t); } });
        edit->SetTag(i);
    }
    ShowParts();
}

void TSetting4PartID::DestroyControls()
{
    TSetting::DestroyControls();
    for (auto& edit : edits_)
        edit.Free();
}

void TSetting4PartID::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    for (auto& edit : edits_)
        edit.SetEnabled(enabled);
}

void TSetting4PartID::ShowParts()
{
    for (int i = 0; i < kParts; ++i) {
        // An edit still being typed into keeps its text, so a refresh does not overwrite the
        // entry.
        if (auto& edit = edits_[static_cast<std::size_t>(i)]; !edit.IsTyping())
            edit.SetText(IsUnread() ? "-" : std::to_string(GetPart(i)));
    }
}

// Loaded or restored values show at once (the base's file load asks for ShowValue).
void TSetting4PartID::ShowValue(bool)
{
    ShowParts();
}

void TSetting4PartID::ReportStatus()
{
    TSetting::ReportStatus();
}

bool TSetting4PartID::IsBeingEdited() const
{
    for (const auto& edit : edits_)
        if (edit.IsEditing())
            return true;
    return false;
}

void TSetting4PartID::CommitPendingEntry()
{
    for (auto& edit : edits_)
        edit.CommitPendingEntry();
}

void TSetting4PartID::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    minimum_ = rtl::AttributeToInt(GetXmlAttribute(node, "min"));
    maximum_ = rtl::AttributeToInt(GetXmlAttribute(node, "max"));
    // Parsed as unsigned so an identifier above the int range loads. The parts and the base value
    // then hold the default until the first read.
    defaultIdentifier_ = AttributeToUnsigned(GetXmlAttribute(node, "default"));
    valueText_ = GetXmlAttribute(node, "value_text");
    UnpackParts(defaultIdentifier_);
}

uint32_t TSetting4PartID::PackParts() const noexcept
{
    // The parts are added rather than ORed, so a part above 255 carries. For example, parts 192,
    // 168, 1, 10 give 3221225472 + 11010048 + 256 + 10 = 3232235786.
    return (static_cast<uint32_t>(parts_[0]) << 24) + (static_cast<uint32_t>(parts_[1]) << 16)
        + (static_cast<uint32_t>(parts_[2]) << 8) + static_cast<uint32_t>(parts_[3]);
}

void TSetting4PartID::UnpackParts(uint32_t packed) noexcept
{
    // After unpacking, each part is in the range 0..255. The top byte needs no mask because the
    // shift leaves only 8 bits.
    parts_[0] = static_cast<uint16_t>(packed >> 24);
    parts_[1] = static_cast<uint16_t>((packed >> 16) & 255);
    parts_[2] = static_cast<uint16_t>((packed >> 8) & 255);
    parts_[3] = static_cast<uint16_t>(packed & 255);
    SyncValue();
}

void TSetting4PartID::SyncValue() noexcept
{
    SetValue(static_cast<int32_t>(PackParts()));
}

int TSetting4PartID::RegisterSpan() const
{
    return 2;
}

void TSetting4PartID::RequestRegisters()
{
    RequestRegisterPair();
}

void TSetting4PartID::ProcessRead()
{
    if (!TakeReadPending())
        return;
    std::array<uint16_t, 2> words {};
    const bool have = ReadRegisterPair(words);
    MarkStatusReading();
    if (have)
        UnpackParts(static_cast<uint32_t>(words[0]) + (static_cast<uint32_t>(words[1]) << 16));
    SetValueRead(true);
    MarkModified(false);
}

int TSetting4PartID::PendingCount() const
{
    // Twice the base count, matching the two-register span.
    return 2 * TSetting::PendingCount();
}

void TSetting4PartID::WriteValue()
{
    if (IsUnitsSelector())
        return;
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
    const uint32_t packed = PackParts();
    // For 3232235786 the words are {0x010A, 0xC0A8}, the same order that ProcessRead unpacks.
    const std::array<uint16_t, 2> words { static_cast<uint16_t>(packed & 0xFFFF), static_cast<uint16_t>(packed >> 16) };
    store->SetHoldingRegisters(GetRegister(), words);
}

void TSetting4PartID::RestoreDefault()
{
    UnpackParts(defaultIdentifier_);
    MarkModified(true);
    // The default counts as a user change: it is written to the device and shown.
    WriteValue();
    ShowParts();
}

void TSetting4PartID::CheckValueAttribute(const io::IXMLNode& node) const
{
    const std::string text = GetXmlAttribute(node, "Address");
    try {
        // Only checks that the text parses; the number itself is discarded.
        AttributeToUnsigned(text);
    } catch (const rtl::EConvertError&) {
        RefuseFileValue(text);
    }
}

void TSetting4PartID::ReadValueAttribute(const io::IXMLNode& node)
{
    // Reads the same packed decimal that SaveValueToXml writes.
    UnpackParts(AttributeToUnsigned(GetXmlAttribute(node, "Address")));
    MarkModified(true);
}

io::IXMLNode TSetting4PartID::SaveValueToXml(io::IXMLNode groupNode)
{
    io::IXMLNode node = TSetting::SaveValueToXml(groupNode);
    node.SetAttribute("Address", PackParts());
    return node;
}

void TSetting4PartID::AddCsvLine(rtl::TStrings& list)
{
    // The CSV value is the packed decimal, a space, then value_text. For example, "3232235786 " is
    // followed by that text.
    list.Add(CsvLine(GetName(), std::to_string(PackParts()) + " " + valueText_));
}

bool TSetting4PartID::CheckPart(const std::string& text)
{
    int32_t n = 0;
    // The text must parse as an integer and lie between the definition's min and max.
    return ParseIntEntry(text, n) && CheckIntRange(n, minimum_, maximum_);
}

bool TSetting4PartID::AcceptPart(int index, const std::string& text)
{
    // An index outside 0..3 is let through with nothing stored.
    if (index < 0 || index >= kParts)
        return true;
    if (!CheckPart(text))
        return false;
    const int n = rtl::StrToInt(text);
    // A number that CheckRange turns down is not stored, yet the focus still moves on.
    if (!CheckRange(n))
        return true;
    if (parts_[static_cast<std::size_t>(index)] != n) {
        MarkModified(true);
        parts_[static_cast<std::size_t>(index)] = static_cast<uint16_t>(n);
        // The base value is synced before the write, so both registers and the value agree.
        SyncValue();
        WriteValue();
    }
    return true;
}

} // namespace settings
