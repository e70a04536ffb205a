#pragma once

// One value of a device: defined by a <setting> element of the definition file, shown as one row of
// controls on its group's page, mirrored in its port's register store, polled by its container and
// written to settings files and CSV exports. The kinds (int, drop-down, label, ...) derive from it
// and replace the virtual operations that differ.
//
// Threads
// -------
// Worker thread (the container's poll, under the device list's lock): ProcessWrite, ProcessRead,
// RequestRegisters (collect step), CancelPendingIo. They decode into the value and set the
// transfer flags; they never touch a control and never read the name.
// User-interface thread: everything else, among it ReportStatus (through the synchronised
// refresh), which reports the status text and redisplays the value.
// The transfer flags and the value are atomics: the user-interface thread sets the pending flags,
// the worker takes them (an exchange, so a request made while a step runs is never lost) and sets
// status pending and value read, which the user-interface thread takes in turn.

#include "platform/io/XmlNode.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Object.h"
#include "platform/classes/WeakLink.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace devicelink {
class MbusMasterFunctions;
class TRegisterDataStore;
} // namespace devicelink

namespace rtl {
class TStrings;
}

namespace vcl {
class TLabel;
class TWinControl;
} // namespace vcl

namespace settings {

class TGroup;
class TSettings;

enum class TRegisterType : int {
    None = 0, // a section label: no register
    Coil = 1,
    DiscreteInput = 2,
    HoldingRegister = 3,
    InputRegister = 4,
};

class TSetting : public rtl::TObject {
    enum class StatusKind : int { None, Writing, Reading };

public:
    // The program-wide sequence number that LoadFromXml hands out next (never reset).
    static int NextSequenceId() noexcept;

    // A setting of the given copy of a repeated group (0 for a plain group).
    explicit TSetting(TGroup& owner, int groupIndex = 0);
    ~TSetting() override;

    TSetting(const TSetting&) = delete;
    TSetting& operator=(const TSetting&) = delete;

    // Reads the common attributes and takes the next sequence ID. Raises the missing-attribute
    // exception, "Unknown value type : <text>" for a register type outside the four, and
    // rtl::EConvertError for a text that does not convert.
    virtual void LoadFromXml(const io::IXMLNode& node);
    // The row's caption label at XOffset, rowTop + YOffset (only when the row has a caption and is
    // visible). No control changes rowTop; callers step it.
    virtual void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop);
    // As CreateControls with the given left and vertical offset, never bold.
    virtual void CreateControlsAt(vcl::TWinControl* parent, int tag, int& rowTop, int left, int verticalOffset);
    virtual void DestroyControls();
    virtual void CreateCopyButtons(vcl::TWinControl* parent, int tag, int left, int top);
    virtual void SetEnabled(bool enabled);
    // Puts the value into the controls; full asks for the long form (with the units text).
    virtual void ShowValue(bool full);
    virtual void RestoreDefault();
    // Appends <setting name ID value register> to a settings file's group node and returns it.
    virtual io::IXMLNode SaveValueToXml(io::IXMLNode groupNode);
    // Takes the value of the first <setting> child whose ID is this setting's sequence ID; raises
    // "Could not find a value for setting '<name>' in the XML document" when there is none.
    virtual void LoadValueFromXml(const io::IXMLNode& groupNode);
    virtual void QueueWrite();
    virtual void QueueRead();
    virtual void AddCsvLine(rtl::TStrings& list);
    // Registers the coil or the NumOfRegisters holding registers with the port's store.
    virtual void RequestRegisters();
    // How many consecutive coils or holding registers, from GetRegister, the kind reads (0 for
    // none).
    virtual int RegisterSpan() const;
    // Raises rtl::Exception naming the setting and its group when a coil or register it reads lies
    // beyond the 65536 a unit can have (the definition file is wrong; the unit cannot answer).
    void CheckRegisterRange() const;
    // One transfer step (worker): the pending store, then the pending read. Always true.
    virtual bool ProcessWrite(int slaveAddress, devicelink::MbusMasterFunctions* master);
    // Decodes the value from the store when a read is pending (worker or user-interface thread).
    virtual void ProcessRead();
    // Reports a pending status text to the container's status event and redisplays a value read.
    virtual void ReportStatus();
    virtual int PendingCount() const;
    // A value of this setting as a number in the units the bound checks compare.
    virtual double ToDisplayValue(int value) const;
    virtual void CopyValuesFrom(const TSetting& source);
    // Encodes the value and stores it into the port's register store.
    virtual void WriteValue();
    virtual void ReadValueAttribute(const io::IXMLNode& node);
    // Raises what ReadValueAttribute would raise for the node, changing nothing (a settings file
    // is checked whole before any value is taken).
    virtual void CheckValueAttribute(const io::IXMLNode& node) const;
    // Whether the value is one the setting can take: it reads back unchanged from the registers
    // it is stored in; the kinds add their own range.
    virtual bool TakesValue(int value) const;
    // Takes the value of a settings file's <setting> node: ReadValueAttribute, WriteValue and
    // ShowValue, as LoadValueFromXml does for the node it finds.
    virtual void LoadValueFromNode(const io::IXMLNode& node);
    // True while the row's entry control has the focus: the page keeps that control (and what it
    // holds) when it is laid out again. A redisplay still shows the value there until the user
    // types; typed text stays until the edit is left.
    virtual bool IsBeingEdited() const { return false; }
    // Takes what the user typed into the row's control before the control goes away without
    // losing the focus first (its page is released). Nothing for rows without input.
    virtual void CommitPendingEntry() { }
    // True while a handler of one of the row's controls runs (TRunningHandler). It may wait in a
    // message box, whose loop runs the timers: nothing may free or remake the row's controls
    // before it returns.
    bool IsHandlerRunning() const noexcept { return runningHandlers_ > 0; }
    // The user is in the row, or one of its handlers runs: a page laid out again keeps the row's
    // controls as they are.
    bool IsInUse() const { return IsHandlerRunning() || IsBeingEdited(); }

    // Checks a candidate value against the settings named by minsetting and maxsetting; shows the
    // refusal in an error message box and answers false. Raises the container's exception when a
    // named bound does not exist.
    bool CheckRange(int value);
    void CancelPendingIo() noexcept;
    static uint32_t SwapWords(uint32_t value) noexcept;
    void SetName(std::string name) { name_ = std::move(name); }

    // The raw word of a value as the register store holds it (the exact inverse of the decode).
    int64_t EncodeRaw(int32_t value) const;
    // The value that a raw number decodes to.
    int32_t DecodeRaw(int64_t raw) const;
    // The raw number of the base's raw word (one or two registers).
    int64_t DecodeNumber(uint32_t raw) const noexcept;

    TGroup& GetOwner() const noexcept { return owner_; }
    TSettings& GetContainer() const noexcept;
    devicelink::TRegisterDataStore* GetStore() const noexcept;

    int GetValue() const noexcept { return value_.load(); }
    void SetValue(int value) noexcept { value_.store(value); }
    int GetMinimum() const noexcept { return minimum_; }
    int GetMaximum() const noexcept { return maximum_; }
    int GetDefaultValue() const noexcept { return defaultValue_; }
    int GetNumOfRegisters() const noexcept { return numOfRegisters_; }
    int GetExclusionGroup() const noexcept { return exclusionGroup_; }
    int GetExcludeAllowed() const noexcept { return excludeAllowed_; }
    const std::string& GetMinSetting() const noexcept { return minSetting_; }
    const std::string& GetMaxSetting() const noexcept { return maxSetting_; }
    bool IsUnitsSelector() const noexcept { return unitsSelector_; }
    bool IsModified() const noexcept { return modified_.load(); }
    int GetIndexInGroup() const noexcept { return indexInGroup_; }
    void SetIndexInGroup(int index) noexcept { indexInGroup_ = index; }
    int GetDeviceIndex() const noexcept { return deviceIndex_; }
    void SetDeviceIndex(int index) noexcept { deviceIndex_ = index; }
    int GetRegister() const noexcept { return register_; }
    TRegisterType GetRegisterType() const noexcept { return registerType_; }
    const std::string& GetName() const noexcept { return name_; }
    int GetSequenceId() const noexcept { return sequenceId_; }
    bool IsEnabled() const noexcept { return enabled_; }
    int GetGroupIndex() const noexcept { return groupIndex_; }
    int GetXOffset() const noexcept { return xOffset_; }
    int GetYOffset() const noexcept { return yOffset_; }
    bool IsBold() const noexcept { return bold_; }
    bool HasLabel() const noexcept { return label_; }
    bool IsVisible() const noexcept { return visible_; }
    bool IsNotIndexed() const noexcept { return notIndexed_; }
    int GetValueOffset() const noexcept { return valueOffset_; }
    float GetScaleBy() const noexcept { return scaleBy_; }
    uint16_t GetBitmask() const noexcept { return bitmask_; }
    vcl::TLabel* GetCaptionLabel() const noexcept { return captionLabel_.Get(); }
    devicelink::MbusMasterFunctions* GetModbusMaster() const noexcept { return master_.load(); }

    bool IsWritePending() const noexcept { return writePending_.load(); }
    bool IsReadPending() const noexcept { return readPending_.load(); }
    bool IsStatusPending() const noexcept { return statusPending_.load(); }
    bool HasError() const noexcept { return error_.load(); }
    bool IsValueRead() const noexcept { return valueRead_.load(); }
    // True when the value was taken from the image while the image did not hold the unit's answer
    // for it (no read since the connect got it, or a read failed before reaching it): every kind
    // shows its not-read state ("-", or a drop-down without a choice) instead of the value.
    bool IsUnread() const noexcept { return unread_.load(); }
    // After the value was taken from the image (user-interface thread): notes whether the image
    // held the unit's answer for every register the setting reads.
    void NoteWhetherRead();
    // "Reading setting <name>..." after a read, "Writing setting <name>..." after a store alone,
    // empty before the first transfer.
    std::string GetStatusText() const;

protected:
    // The raw word of the one or two registers (or the coil) the base decodes; false when the
    // setting has nothing to read (types 2 and 4, no register, no store).
    bool ReadRawWord(uint32_t& raw) const;
    // Stores a raw value: the coil, the masked or whole first register, or both halves of a
    // two-register value, the first register holding the high half.
    void StoreRaw(int64_t raw);
    // Frees the row's label if it is still there and forgets it.
    static void FreeLabel(vcl::TWeakLink<vcl::TLabel>& link);
    // For the kinds whose value spans the holding register and the one after it: asks the store
    // for both, and reads both (a failed read sets the error flag and returns false).
    void RequestRegisterPair();
    bool ReadRegisterPair(std::array<uint16_t, 2>& words);
    void MarkModified(bool modified) noexcept { modified_.store(modified); }
    // Sets the two pending transfer flags' counterparts on the user-interface side.
    void SetStatusPending(bool pending) noexcept { statusPending_.store(pending); }
    void SetReadPending(bool pending) noexcept { ChangePending(readPending_, pending); }
    void SetWritePending(bool pending) noexcept { ChangePending(writePending_, pending); }
    // Takes a pending flag (clears it); true when it was set.
    bool TakeReadPending() noexcept { return TakePending(readPending_); }
    void SetValueRead(bool read) noexcept { valueRead_.store(read); }
    void SetError(bool error) noexcept { error_.store(error); }
    // The status text becomes "Reading setting <name>...".
    void MarkStatusReading() noexcept { statusKind_.store(StatusKind::Reading); }
public:
    // Shows an error message box with one OK button (the platform's message dialog).
    static void ShowError(const std::string& text);
    // "The minimum value this setting can be is '<limit>'" and its maximum twin.
    static std::string MinimumMessage(const std::string& limit);
    static std::string MaximumMessage(const std::string& limit);
    // An integer the user typed: false, after telling the user why, when it is no integer or
    // lies outside [lo, hi].
    static bool ParseIntEntry(const std::string& text, int32_t& n);
    static bool CheckIntRange(int32_t n, int lo, int hi);
    // The refusal of a settings file that gives the setting a value it cannot take.
    [[noreturn]] void RefuseFileValue(const std::string& value) const;
    // A settings-file attribute as an integer; false when it is no number, which is a value no
    // setting can take.
    static bool FileNumber(const std::string& text, int& value);

protected:

    // The step count of the status event: the kinds whose transfer covers two registers say 2.
    int statusSteps_ = 1;
    // Attributes read by the kinds.
    int minimum_ = 0;
    int maximum_ = 0;
    int defaultValue_ = 0;
    bool enabled_ = true;

private:

    // Sets or clears a pending flag, keeping the container's count of pending transfers and
    // waking the port's worker when work arrives.
    void ChangePending(std::atomic<bool>& flag, bool pending) noexcept;
    bool TakePending(std::atomic<bool>& flag) noexcept;
    vcl::TLabel* NewCaption(vcl::TWinControl* parent, int tag, int left, int top, bool bold);

    std::atomic<int32_t> value_ { 0 };
    int numOfRegisters_ = 1;
    int exclusionGroup_ = -1;
    int excludeAllowed_ = -1;
    std::string minSetting_;
    std::string maxSetting_;
    bool unitsSelector_ = false;
    std::atomic<bool> modified_ { false };
    int indexInGroup_ = 0;
    int deviceIndex_ = 0;
    int register_ = 0;
    TRegisterType registerType_ = TRegisterType::None;
    std::string name_;
    int sequenceId_ = 0;
    TGroup& owner_;
    int groupIndex_ = 0;
    int xOffset_ = 0;
    int yOffset_ = 0;
    bool bold_ = false;
    bool label_ = true;
    bool visible_ = true;
    bool notIndexed_ = false;
    std::atomic<bool> writePending_ { false };
    std::atomic<bool> readPending_ { false };
    std::atomic<bool> statusPending_ { false };
    std::atomic<bool> error_ { false };
    std::atomic<bool> valueRead_ { false };
    std::atomic<bool> unread_ { false };
    std::atomic<StatusKind> statusKind_ { StatusKind::None };
    int valueOffset_ = 0;
    float scaleBy_ = 1.0f;
    uint16_t bitmask_ = 0;
    vcl::TWeakLink<vcl::TLabel> captionLabel_;
    std::atomic<devicelink::MbusMasterFunctions*> master_ { nullptr };
    // Handlers of the row's controls running now (user-interface thread only).
    int runningHandlers_ = 0;

    friend class TRunningHandler;
};

// Marks a handler of a setting's row running for its lifetime (user-interface thread).
class TRunningHandler {
public:
    explicit TRunningHandler(TSetting& setting) noexcept
        : setting_(setting)
    {
        ++setting_.runningHandlers_;
    }
    ~TRunningHandler() { --setting_.runningHandlers_; }
    TRunningHandler(const TRunningHandler&) = delete;
    TRunningHandler& operator=(const TRunningHandler&) = delete;

private:
    TSetting& setting_;
};

// An event handler of a control of the setting's row: f runs with the row marked in use, and f
// stays alive until it returns, even if the control that holds the handler goes meanwhile.
template<class F> auto RowHandler(TSetting& setting, F f)
{
    auto run = std::make_shared<F>(std::move(f));
    return [owner = &setting, run](auto&&... args) {
        // Copied before the call: nothing of this closure is read after it.
        const std::shared_ptr<F> keep = run;
        TSetting& row = *owner;
        const TRunningHandler running(row);
        (*keep)(std::forward<decltype(args)>(args)...);
    };
}

} // namespace settings
