#pragma once

// A 32-bit identifier entered as four numbers ("4PartID"), kept in two holding registers: R holds
// the low half (part 2 x 256 + part 3), R+1 the high half (part 0 x 256 + part 1).

#include "settings/Setting.h"
#include "settings/SettingEdit.h"
#include "skin/SUIEdit.h"

#include <array>

namespace settings {

class TSetting4PartID : public TSetting {
public:
    static constexpr int kParts = 4;

    static constexpr int kFirstLeft = 200;
    static constexpr int kStep = 65;
    static constexpr int kEditWidth = 60;

    TSetting4PartID(TGroup& owner, int groupIndex);
    ~TSetting4PartID() override;

    void CreateControls(vcl::TWinControl* parent, int tag, int& rowTop) override;
    void DestroyControls() override;
    void SetEnabled(bool enabled) override;
    void ShowValue(bool full) override;
    void ReportStatus() override;
    bool IsBeingEdited() const override;
    void CommitPendingEntry() override;
    // Every edit shows its part.
    void ShowParts();
    skin::TsuiEdit* GetEdit(int index) const { return edits_.at(static_cast<std::size_t>(index)).Get(); }

    void LoadFromXml(const io::IXMLNode& node) override;
    void RestoreDefault() override;
    io::IXMLNode SaveValueToXml(io::IXMLNode groupNode) override;
    void AddCsvLine(rtl::TStrings& list) override;
    void RequestRegisters() override;
    int RegisterSpan() const override;
    void ProcessRead() override;
    int PendingCount() const override;
    void WriteValue() override;
    void ReadValueAttribute(const io::IXMLNode& node) override;
    void CheckValueAttribute(const io::IXMLNode& node) const override;

    // part0 x 2^24 + part1 x 2^16 + part2 x 2^8 + part3 (a part above 255 carries into the next).
    uint32_t PackParts() const noexcept;
    void UnpackParts(uint32_t packed) noexcept;
    // The typed text of a part is an integer within the limits; a refusal is shown.
    bool CheckPart(const std::string& text);
    // What leaving edit i does: false refuses (the focus goes back); a changed part is stored.
    bool AcceptPart(int index, const std::string& text);

    uint16_t GetPart(int index) const { return parts_.at(static_cast<std::size_t>(index)); }
    uint32_t GetDefaultIdentifier() const noexcept { return defaultIdentifier_; }
    const std::string& GetValueText() const noexcept { return valueText_; }

private:
    // The base value holds the packed identifier, so the file's "value" and the CSV show it.
    void SyncValue() noexcept;

    std::string valueText_;
    std::array<uint16_t, kParts> parts_ {};
    std::array<TRowEdit, kParts> edits_;
    uint32_t defaultIdentifier_ = 0;
};

} // namespace settings
