/*
 * Implements the base setting: reading its definition element, making its caption, converting its
 * value to and from the port's register store, and the pending-transfer handshake between the
 * threads. QueueWrite and QueueRead raise a pending flag, count it in the container and wake the
 * store's worker; ProcessWrite on the worker takes the flags, stores through WriteValue and
 * decodes through ProcessRead; ReportStatus on the user-interface thread then raises the status
 * event and redisplays. A value passes through DecodeNumber (word layout and sign) and DecodeRaw
 * (offset and scale), and back through EncodeRaw and StoreRaw.
 */
#include "settings/CsvLine.h"
#include "settings/Setting.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "settings/DefinitionIds.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace settings {

namespace {

// Truncates toward zero and clamps to the int32 range, because casting an out-of-range floating
// value is undefined; NaN gives 0. Example: 12.9 gives 12, -12.9 gives -12, and 3e9 gives
// 2147483647.
int32_t TruncateToInt32(long double v)
{
    if (std::isnan(v))
        return 0;
    v = std::trunc(v);
    if (v >= static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Only these four exact lowercase texts are accepted; anything else, the empty text included,
// throws.
TRegisterType ParseRegisterType(const std::string& text)
{
    if (text == "coil")
        return TRegisterType::Coil;
    if (text == "discrete_input")
        return TRegisterType::DiscreteInput;
    if (text == "holding_register")
        return TRegisterType::HoldingRegister;
    if (text == "input_register")
        return TRegisterType::InputRegister;
    throw rtl::Exception("Unknown value type : " + text);
}

// "bitmask" is a 16-bit word; the definition may give it signed (-1) or unsigned (0xFFFF).
uint16_t ParseBitmask(const std::string& text)
{
    // The range admits both spellings of a 16-bit word; the cast wraps negatives, so -1 becomes
    // 0xFFFF and -32768 becomes 0x8000.
    const int32_t v = rtl::AttributeToInt(text);
    if (v < -32768 || v > 65535)
        throw rtl::EConvertError("'" + text + "' is not a valid 16-bit mask");
    return static_cast<uint16_t>(v);
}

} // namespace

int TSetting::NextSequenceId() noexcept
{
    return NextDefinitionIds().settings;
}

TSetting::TSetting(TGroup& owner, int groupIndex)
    : owner_(owner)
    , groupIndex_(groupIndex)
{
}

TSetting::~TSetting()
{
    if (vcl::TLabel* caption = captionLabel_.Get())
        vcl::Free(caption);
}

TSettings& TSetting::GetContainer() const noexcept
{
    return owner_.GetOwner();
}

devicelink::TRegisterDataStore* TSetting::GetStore() const noexcept
{
    return RegisterStoreOf(deviceIndex_);
}

void TSetting::LoadFromXml(const io::IXMLNode& node)
{
    // Taken before any attribute is read, so the ID is assigned even when a later attribute
    // throws.
    sequenceId_ = TakeSequenceId();

    name_ = GetXmlAttribute(node, "name");
    // The file gives a zero-based address; register_ keeps it plus one, which SaveValueToXml and
    // CheckRegisterRange subtract again. Example: register="99" stores 100.
    register_ = rtl::AttributeToInt(GetXmlAttribute(node, "register")) + 1;
    registerType_ = ParseRegisterType(GetXmlAttribute(node, "type"));
    // Only the attribute's presence counts; its text is never read.
    if (node.HasAttribute("units"))
        unitsSelector_ = true;

    if (node.HasAttribute("exclusiongroup"))
        exclusionGroup_ = rtl::AttributeToInt(node.GetAttribute("exclusiongroup"));
    if (node.HasAttribute("excludeallowed"))
        excludeAllowed_ = rtl::AttributeToInt(node.GetAttribute("excludeallowed"));
    if (node.HasAttribute("minsetting"))
        minSetting_ = node.GetAttribute("minsetting");
    if (node.HasAttribute("maxsetting"))
        maxSetting_ = node.GetAttribute("maxsetting");
    if (node.HasAttribute("bold"))
        bold_ = rtl::AttributeToBool(node.GetAttribute("bold"));
    if (node.HasAttribute("XOffset"))
        xOffset_ = rtl::AttributeToInt(node.GetAttribute("XOffset"));
    if (node.HasAttribute("YOffset"))
        yOffset_ = rtl::AttributeToInt(node.GetAttribute("YOffset"));

    const int offset = node.HasAttribute("offset") ? rtl::AttributeToInt(node.GetAttribute("offset")) : 0;
    // Each copy of a repeated group moves the register by offset, computed in 64 bits so an
    // overflow is refused instead of wrapping. Example: register="10", offset="20" and groupIndex_
    // 2 give 11 + 40 = 51.
    const int64_t reg = static_cast<int64_t>(register_) + static_cast<int64_t>(offset) * groupIndex_;
    if (reg < std::numeric_limits<int32_t>::min() || reg > std::numeric_limits<int32_t>::max())
        throw rtl::Exception("Register of setting '" + name_ + "' is out of range");
    register_ = static_cast<int>(reg);
    // A missing or zero offset marks the setting as using the same register in every copy.
    notIndexed_ = offset == 0;

    if (node.HasAttribute("value_offset"))
        valueOffset_ = rtl::AttributeToInt(node.GetAttribute("value_offset"));
    if (node.HasAttribute("ScaleBy"))
        scaleBy_ = rtl::AttributeToSingle(node.GetAttribute("ScaleBy"));
    if (node.HasAttribute("NumOfRegisters"))
        numOfRegisters_ = rtl::AttributeToInt(node.GetAttribute("NumOfRegisters"));

    if (node.HasAttribute("bitmask")) {
        // NumOfRegisters is parsed before this, so the check below sees it.
        bitmask_ = ParseBitmask(node.GetAttribute("bitmask"));
        // A mask selects bits of one register; a longer value has none.
        if (numOfRegisters_ > 1)
            bitmask_ = 0;
    }

    if (node.HasAttribute("label"))
        label_ = rtl::AttributeToBool(node.GetAttribute("label"));
    if (node.HasAttribute("visible"))
        visible_ = rtl::AttributeToBool(node.GetAttribute("visible"));
}

vcl::TLabel* TSetting::NewCaption(vcl::TWinControl* parent, int tag, int left, int top, bool bold)
{
    if (vcl::TLabel* old = captionLabel_.Get())
        vcl::Free(old);
    auto* caption = vcl::Create<vcl::TLabel>(parent);
    // Kept hidden while it is parented, placed and captioned, then shown once complete.
    caption->SetVisible(false);
    caption->SetParent(parent);
    caption->SetLeft(left);
    caption->SetTop(top);
    caption->SetParentFont(true);
    caption->SetCaption(name_);
    caption->SetVisible(true);
    caption->SetTag(tag);
    if (bold)
        caption->Font()->SetStyle(vcl::TFontStyles { vcl::fsBold });
    captionLabel_ = caption;
    return caption;
}

void TSetting::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!label_ || !visible_)
        return;
    NewCaption(parent, tag, xOffset_, rowTop + yOffset_, bold_);
}

void TSetting::CreateControlsAt(vcl::TWinControl* parent, int tag, int& rowTop, int left, int verticalOffset)
{
    if (!label_ || !visible_)
        return;
    NewCaption(parent, tag, left, rowTop + verticalOffset, false);
}

void TSetting::DestroyControls()
{
    FreeLabel(captionLabel_);
}

void TSetting::FreeLabel(vcl::TWeakLink<vcl::TLabel>& link)
{
    // The link is cleared before the free, so it never yields a label that is being destroyed.
    vcl::TLabel* label = link.Get();
    link.Reset();
    if (label)
        vcl::Free(label);
}

// The base has no copy buttons and no value controls; the kinds that have them override these.
void TSetting::CreateCopyButtons(vcl::TWinControl*, int, int, int) { }

void TSetting::SetEnabled(bool enabled)
{
    enabled_ = enabled;
}

void TSetting::ShowValue(bool) { }

// WriteValue puts the default into the register image before the redisplay; what StoreRaw raises
// there reaches the caller, and a units selector stores nothing.
void TSetting::RestoreDefault()
{
    SetValue(defaultValue_);
    MarkModified(true);
    WriteValue();
    ShowValue(true);
}

io::IXMLNode TSetting::SaveValueToXml(io::IXMLNode groupNode)
{
    io::IXMLNode node = groupNode.AddChild("setting");
    node.SetAttribute("name", name_);
    node.SetAttribute("ID", sequenceId_);
    node.SetAttribute("value", GetValue());
    // Subtracts the one that LoadFromXml added, so the file keeps the definition's zero-based
    // address; loading matches on ID, not on this or on the name.
    node.SetAttribute("register", register_ - 1);
    return node;
}

void TSetting::LoadValueFromXml(const io::IXMLNode& groupNode)
{
    const io::IXMLNodeList children = groupNode.GetChildNodes();
    // Non-element nodes, other element names and elements without an ID are skipped; the first ID
    // match wins, so a later duplicate is ignored, and an ID text that does not convert throws.
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() != io::ntElement || child.GetNodeName() != "setting" || !child.HasAttribute("ID"))
            continue;
        if (rtl::AttributeToInt(child.GetAttribute("ID")) != sequenceId_)
            continue;
        LoadValueFromNode(child);
        return;
    }
    throw rtl::Exception("Could not find a value for setting '" + name_ + "' in the XML document");
}

void TSetting::ChangePending(std::atomic<bool>& flag, bool pending) noexcept
{
    // exchange returns the earlier state: a request already pending, or a clear of a flag already
    // clear, changes nothing, so the container's count moves by exactly one per real change.
    if (flag.exchange(pending) == pending)
        return;
    GetContainer().CountPending(pending ? 1 : -1);
    if (pending) {
        // The port's worker may be waiting for work.
        if (devicelink::TRegisterDataStore* store = GetStore())
            store->NotifyWork();
    }
}

bool TSetting::TakePending(std::atomic<bool>& flag) noexcept
{
    // Only a flag that was set lowers the count, so taking a flag twice counts once.
    if (!flag.exchange(false))
        return false;
    GetContainer().CountPending(-1);
    return true;
}

void TSetting::QueueWrite()
{
    // A status left from an earlier step is dropped; ProcessWrite raises it again when it takes
    // this request.
    statusPending_.store(false);
    ChangePending(writePending_, true);
}

void TSetting::QueueRead()
{
    statusPending_.store(false);
    ChangePending(readPending_, true);
}

void TSetting::AddCsvLine(rtl::TStrings& list)
{
    // Exports the stored integer, not the value from ToDisplayValue.
    list.Add(CsvLine(name_, std::to_string(GetValue())));
}

void TSetting::RequestRegisters()
{
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
    // Discrete inputs, input registers and None request nothing, and neither does a holding
    // register when NumOfRegisters is 0 or less.
    if (registerType_ == TRegisterType::Coil) {
        store->AddCoil(register_);
    } else if (registerType_ == TRegisterType::HoldingRegister) {
        for (int i = 0; i < numOfRegisters_; ++i)
            store->AddHoldingRegister(register_ + i);
    }
}

int TSetting::RegisterSpan() const
{
    if (registerType_ == TRegisterType::Coil)
        return 1;
    // At least one, so NumOfRegisters 0 still counts the register itself.
    if (registerType_ == TRegisterType::HoldingRegister)
        return std::max(numOfRegisters_, 1);
    return 0;
}

void TSetting::NoteWhetherRead()
{
    devicelink::TRegisterDataStore* store = GetStore();
    const int span = RegisterSpan();
    bool held = true;
    // Without a store or a span the value counts as held, so unread_ becomes false.
    if (store && span > 0)
        held = registerType_ == TRegisterType::Coil ? store->HoldsCoil(register_)
                                                    : store->HoldsRegisters(register_, span);
    unread_.store(!held);
}

void TSetting::CheckRegisterRange() const
{
    const int span = RegisterSpan();
    if (span <= 0)
        return;
    // register_ is the reference (address + 1); the file gives addresses, 0 to 65535.
    const int64_t first = static_cast<int64_t>(register_) - 1;
    const int64_t last = first + span - 1;
    // Example: register="65535" with NumOfRegisters 2 gives first 65535 and last 65536, so this
    // throws, naming 65535 to 65536.
    if (first >= 0 && last <= 65535)
        return;
    throw rtl::Exception("the setting '" + name_ + "' of group '" + owner_.GetName() + "' reads register "
        + (span == 1 ? std::to_string(first) : std::to_string(first) + " to " + std::to_string(last))
        + ", beyond the registers 0 to 65535 a unit has.");
}

bool TSetting::ReadRawWord(uint32_t& raw) const
{
    // Store getters may throw for an address the store does not hold; ProcessRead and WriteValue
    // catch that.
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return false;
    if (registerType_ == TRegisterType::Coil) {
        int coil = 0;
        store->GetCoil(register_, coil);
        raw = coil != 0 ? 1 : 0;
        return true;
    }
    if (registerType_ != TRegisterType::HoldingRegister)
        return false;
    if (bitmask_ != 0) {
        uint16_t masked = 0;
        store->GetHoldingRegisterMasked(register_, bitmask_, masked);
        raw = masked;
        return true;
    }
    // The base word holds one or two registers; longer values are decoded by their kinds.
    const int count = numOfRegisters_ >= 2 ? 2 : numOfRegisters_;
    if (count <= 0)
        return false;
    // Zeroed so that a single register leaves the high half 0.
    std::array<uint16_t, 2> words {};
    store->GetHoldingRegisters(register_, std::span<uint16_t>(words.data(), static_cast<std::size_t>(count)));
    // The first register lands in the low half here, and DecodeNumber swaps the halves for two
    // registers. Example: words {0x0001, 0x0002} give 0x00020001, which decodes as 0x00010002 =
    // 65538.
    raw = static_cast<uint32_t>(words[0]) | (static_cast<uint32_t>(words[1]) << 16);
    return true;
}

int32_t TSetting::DecodeRaw(int64_t raw) const
{
    // (raw - valueOffset_) * scaleBy_, truncated. Example: offset 0 and ScaleBy 0.1 decode raw 125
    // as 12.5, truncated to 12.
    return TruncateToInt32(static_cast<long double>(raw - valueOffset_) * static_cast<long double>(scaleBy_));
}

int64_t TSetting::EncodeRaw(int32_t value) const
{
    const long double scale = scaleBy_;
    if (scale == 0 || !std::isfinite(scale))
        return valueOffset_; // every raw word decodes to 0: the offset is as good as any
    // The nearest raw word, then its neighbours: the decode truncates, so the nearest word may
    // fall just short of the value and the next one reads back exactly.
    const long double guess = std::round(static_cast<long double>(value) / scale);
    // Keeps the guess far enough inside int64 for the steps and the valueOffset_ added below.
    const long double limit = static_cast<long double>(std::numeric_limits<int64_t>::max() / 4);
    if (std::isnan(guess) || std::fabs(guess) > limit)
        return valueOffset_;
    const int64_t nearest = static_cast<int64_t>(guess);
    // Example: ScaleBy 3 and value 4 give a guess of 1, which decodes to 3; raws 2, 0, 3 and -1
    // decode to 6, 0, 9 and -3, so none fits and 1 is returned, which TakesValue then refuses.
    for (const int64_t step : { 0, 1, -1, 2, -2 }) {
        const int64_t raw = nearest + step + valueOffset_;
        if (DecodeRaw(raw) == value)
            return raw;
    }
    return nearest + valueOffset_;
}

void TSetting::StoreRaw(int64_t raw)
{
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return;
    if (registerType_ == TRegisterType::Coil) {
        store->SetCoil(register_, raw != 0 ? 1 : 0);
        return;
    }
    if (registerType_ != TRegisterType::HoldingRegister || numOfRegisters_ <= 0)
        return;
    if (numOfRegisters_ >= 2) {
        // The decode puts the first register into the high half of the value.
        const auto word = static_cast<uint32_t>(raw);
        // Only the low 32 bits count: 65538 stores {0x0001, 0x0002}, and -1 stores {0xFFFF,
        // 0xFFFF}.
        const std::array<uint16_t, 2> words { static_cast<uint16_t>(word >> 16), static_cast<uint16_t>(word & 0xFFFF) };
        store->SetHoldingRegisters(register_, words);
        return;
    }
    // A single register keeps only the low 16 bits: raw 70000 stores 4464.
    const auto word = static_cast<uint16_t>(raw & 0xFFFF);
    if (bitmask_ != 0)
        store->SetHoldingRegisterMasked(register_, word, bitmask_);
    else
        store->SetHoldingRegister(register_, word);
}

void TSetting::RequestRegisterPair()
{
    if (devicelink::TRegisterDataStore* store = GetStore()) {
        store->AddHoldingRegister(register_);
        store->AddHoldingRegister(register_ + 1);
    }
}

bool TSetting::ReadRegisterPair(std::array<uint16_t, 2>& words)
{
    devicelink::TRegisterDataStore* store = GetStore();
    if (!store)
        return false;
    try {
        store->GetHoldingRegisters(register_, words);
        return true;
    } catch (const std::exception&) {
        SetError(true);
        return false;
    }
}

void TSetting::ProcessRead()
{
    // The request is taken here, so a read queued while the step runs stays pending for the next
    // step.
    if (!TakePending(readPending_))
        return;
    uint32_t raw = 0;
    bool have = false;
    try {
        have = ReadRawWord(raw);
    } catch (const std::exception&) {
        // An index the store does not hold: the read failed, the value stays.
        error_.store(true);
    }
    // A failed read still reports Reading and sets valueRead_, so the row redisplays its unchanged
    // value.
    statusKind_.store(StatusKind::Reading);
    if (have) {
        // Word layout and sign first, then offset and scale.
        value_.store(DecodeRaw(DecodeNumber(raw)));
    }
    valueRead_.store(true);
    modified_.store(false);
}

void TSetting::WriteValue()
{
    // A units selector never stores into the register image.
    if (unitsSelector_)
        return;
    // Words that already read as the value stay as they are: storing a value read from the unit
    // again never changes its register (a scaled word has several that read the same).
    uint32_t raw = 0;
    try {
        // Example: with ScaleBy 0.1 and 125 in the register, the register reads 12; writing 12
        // keeps 125 instead of storing 120.
        if (ReadRawWord(raw) && DecodeRaw(DecodeNumber(raw)) == GetValue())
            return;
    } catch (const std::exception&) {
        // Not held by the store: the store below raises what the caller must hear.
    }
    // What StoreRaw raises reaches the caller: ProcessWrite marks the error, while RestoreDefault
    // and LoadValueFromNode let it through.
    StoreRaw(EncodeRaw(GetValue()));
}

int64_t TSetting::DecodeNumber(uint32_t raw) const noexcept
{
    // One register is an unsigned word; two make a signed value whose first register is the
    // high half.
    return numOfRegisters_ <= 1 ? static_cast<int64_t>(raw & 0xFFFF) : static_cast<int32_t>(SwapWords(raw));
}

bool TSetting::ProcessWrite(int, devicelink::MbusMasterFunctions* master)
{
    // A null master keeps the one stored earlier.
    if (master)
        master_.store(master);
    const bool write = TakePending(writePending_);
    statusPending_.store(write || readPending_.load());
    // The error and value-read flags start afresh each step, so error_ describes this step alone.
    error_.store(false);
    valueRead_.store(false);
    // The store comes before the read, so a read taken in the same step decodes the word just
    // stored, and the status text ends as Reading.
    if (write) {
        try {
            WriteValue();
        } catch (const std::exception&) {
            error_.store(true);
        }
        statusKind_.store(StatusKind::Writing);
        modified_.store(false);
    }
    // Noted before the decode, on the worker that alone reads the unit into the image: what the
    // row shows once the value is reported agrees with the value taken.
    if (readPending_.load())
        NoteWhetherRead();
    ProcessRead();
    return true;
}

void TSetting::ReportStatus()
{
    // exchange reports each raised status once, even with no event handler set; the value-read
    // flag below is taken even while a handler runs, so that read is not redisplayed later.
    if (statusPending_.exchange(false)) {
        const auto& event = GetContainer().GetStatusEvent();
        if (event)
            event(this, GetStatusText(), error_.load(), statusSteps_);
    }
    // A row whose handler runs is left alone; what the user is typing stays (the kinds' edits keep
    // it), and is taken when the edit is left.
    if (valueRead_.exchange(false) && !IsHandlerRunning())
        ShowValue(true);
}

int TSetting::PendingCount() const
{
    return (readPending_.load() ? 1 : 0) + (writePending_.load() ? 1 : 0);
}

double TSetting::ToDisplayValue(int value) const
{
    return static_cast<double>(value);
}

void TSetting::CopyValuesFrom(const TSetting& source)
{
    SetValue(source.GetValue());
    MarkModified(true);
    try {
        // Unlike WriteValue, this stores even for a units selector and even when the register
        // already reads as the value.
        StoreRaw(EncodeRaw(GetValue()));
    } catch (const std::exception&) {
        // Copies are best effort: a register the store does not hold keeps its word.
    }
}

void TSetting::LoadValueFromNode(const io::IXMLNode& node)
{
    ReadValueAttribute(node);
    WriteValue();
    ShowValue(true);
}

void TSetting::CheckValueAttribute(const io::IXMLNode& node) const
{
    // A text that is no integer, or a value that TakesValue refuses, raises through
    // RefuseFileValue with the text as the file gives it.
    const std::string text = GetXmlAttribute(node, "value");
    int value = 0;
    if (!FileNumber(text, value) || !TakesValue(value))
        RefuseFileValue(text);
}

// Only conversion errors mean no number; any other exception propagates.
bool TSetting::FileNumber(const std::string& text, int& value)
{
    try {
        value = rtl::AttributeToInt(text);
        return true;
    } catch (const rtl::EConvertError&) {
        return false;
    }
}

bool TSetting::TakesValue(int value) const
{
    // The units selector keeps its choice outside the register image.
    if (unitsSelector_ || bitmask_ != 0)
        return true;
    if (registerType_ == TRegisterType::Coil)
        return value == 0 || value == 1 || DecodeRaw(EncodeRaw(value) != 0 ? 1 : 0) == value;
    if (registerType_ != TRegisterType::HoldingRegister || numOfRegisters_ <= 0)
        return true;
    const int64_t raw = EncodeRaw(value);
    // Rebuilds the word that ReadRawWord would assemble from what StoreRaw stores: the halves
    // swapped for two registers, the low 16 bits for one. Example: with one register, 70000 stores
    // 4464 and is refused, as is -1, which reads back as 65535.
    const uint32_t word = numOfRegisters_ >= 2 ? SwapWords(static_cast<uint32_t>(raw)) : static_cast<uint32_t>(raw & 0xFFFF);
    return DecodeRaw(DecodeNumber(word)) == value;
}

void TSetting::RefuseFileValue(const std::string& value) const
{
    throw rtl::Exception("The settings file gives '" + name_ + "' in group '" + owner_.GetName() + "' the value "
        + value + ", which it cannot take. Nothing was loaded.");
}

void TSetting::ReadValueAttribute(const io::IXMLNode& node)
{
    // A text that does not convert throws; the value is taken without TakesValue.
    SetValue(rtl::AttributeToInt(GetXmlAttribute(node, "value")));
    MarkModified(true);
}

std::string TSetting::GetStatusText() const
{
    switch (statusKind_.load()) {
    case StatusKind::Reading:
        return "Reading setting " + name_ + "...";
    case StatusKind::Writing:
        return "Writing setting " + name_ + "...";
    case StatusKind::None:
        break;
    }
    return {};
}

void TSetting::CancelPendingIo() noexcept
{
    // Each flag that was set lowers the container's count.
    TakePending(writePending_);
    TakePending(readPending_);
}

uint32_t TSetting::SwapWords(uint32_t value) noexcept
{
    // Exchanges the 16-bit halves: 0x12345678 becomes 0x56781234.
    return (value << 16) | (value >> 16);
}

void TSetting::ShowError(const std::string& text)
{
    vcl::MessageDlg(text, vcl::mtError, vcl::TMsgDlgButtons { vcl::mbOK }, 0);
}

bool TSetting::ParseIntEntry(const std::string& text, int32_t& n)
{
    try {
        // On failure n keeps its earlier value, and the conversion's message is shown.
        n = rtl::StrToInt(text);
    } catch (const rtl::EConvertError& e) {
        ShowError(e.Message());
        return false;
    }
    return true;
}

bool TSetting::CheckIntRange(int32_t n, int lo, int hi)
{
    // Both limits are inclusive; the lower one is checked first.
    if (n < lo) {
        ShowError(MinimumMessage(std::to_string(lo)));
        return false;
    }
    if (n > hi) {
        ShowError(MaximumMessage(std::to_string(hi)));
        return false;
    }
    return true;
}

std::string TSetting::MinimumMessage(const std::string& limit)
{
    return "The minimum value this setting can be is '" + limit + "'";
}

std::string TSetting::MaximumMessage(const std::string& limit)
{
    return "The maximum value this setting can be is '" + limit + "'";
}

bool TSetting::CheckRange(int value)
{
    TSettings& container = GetContainer();
    const TSetting* lower = minSetting_.empty() ? nullptr : &container.FindSettingByName(minSetting_);
    const TSetting* upper = maxSetting_.empty() ? nullptr : &container.FindSettingByName(maxSetting_);

    // Compared as floats in display units; a bound with an empty name is not checked.
    const auto v = static_cast<float>(ToDisplayValue(value));
    const float lo = lower ? static_cast<float>(lower->ToDisplayValue(lower->GetValue())) : 0.0f;
    const float hi = upper ? static_cast<float>(upper->ToDisplayValue(upper->GetValue())) : 0.0f;

    // Equal values pass. Example: with the lower bound reading 10 and the upper 20, both 10 and 20
    // pass, and 21 is refused with a message naming both.
    if (lower && upper) {
        if (v < lo || v > hi) {
            ShowError("Setting '" + name_ + "' must be greater than setting '" + lower->GetName()
                + "' and less than setting '" + upper->GetName() + "'");
            return false;
        }
    } else if (lower) {
        if (v < lo) {
            ShowError("Setting '" + name_ + "' must be greater than setting '" + lower->GetName() + "'");
            return false;
        }
    } else if (upper) {
        if (v > hi) {
            ShowError("Setting '" + name_ + "' must be less than setting '" + upper->GetName() + "'");
            return false;
        }
    }
    return true;
}

} // namespace settings
