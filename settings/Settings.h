#pragma once

#include "platform/io/XmlNode.h"
#include "platform/rtl/Object.h"

namespace settings {

class TDevice;

// The settings container of one device definition: the groups of the device's <settings> element,
// bound to the device's port. Created and owned by its TDevice.
class TSettings : public rtl::TObject {
public:
    explicit TSettings(TDevice& owner);
    ~TSettings() override;

    // Keeps the device's <settings> element; the groups are built from it.
    void LoadDefinitionFromXml(const io::IXMLNode& settingsNode);

    TDevice& GetOwner() const noexcept { return owner_; }
    int GetPortIndex() const noexcept { return portIndex_; }
    void SetPortIndex(int portIndex) noexcept { portIndex_ = portIndex; }
    // The <settings> element of the definition (null before the load).
    const io::IXMLNode& GetDefinitionNode() const noexcept { return definitionNode_; }

private:
    io::IXMLNode definitionNode_;
    int portIndex_ = 0;
    TDevice& owner_;
};

} // namespace settings
