#pragma once

#include "devicelink/ConnectedDevice.h"
#include "platform/io/XmlNode.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Object.h"

#include <memory>
#include <string>

namespace settings {

class TSettings;

// One device type of the definition file, bound to one port index, with its settings container.
class TDevice : public rtl::TObject, public devicelink::IConnectedDevice {
public:
    TDevice();
    ~TDevice() override;

    // Reads the <device> element's attributes and loads the settings container from the <settings>
    // element (among the root's children) whose settings_id matches; the first such element wins.
    // Raises rtl::Exception for a missing attribute or settings element, rtl::EConvertError for a
    // number that does not convert.
    void LoadFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren);

    const std::string& GetName() const noexcept { return name_; }
    int GetDeviceId() const noexcept { return deviceId_; }
    int GetSettingsId() const noexcept { return settingsId_; }
    TSettings& GetSettings() const noexcept { return *settings_; }
    devicelink::IDeviceSettings& GetLinkSettings() const override;

    int GetPortIndex() const noexcept override { return portIndex_; }
    void SetPortIndex(int portIndex) noexcept { portIndex_ = portIndex; }
    int GetSlaveAddress() const noexcept override { return slaveAddress_; }
    void SetSlaveAddress(int slaveAddress) noexcept { slaveAddress_ = slaveAddress; }
    bool IsConnected() const noexcept { return connected_; }
    void SetConnected(bool connected) noexcept { connected_ = connected; }

    const io::IXMLNode& GetDeviceNode() const noexcept { return deviceNode_; }
    const io::IXMLNodeList& GetRootChildren() const noexcept { return rootChildren_; }

private:
    std::string name_;
    int deviceId_ = 0;
    std::unique_ptr<TSettings> settings_;
    int portIndex_ = 0;
    int slaveAddress_ = 0;
    bool connected_ = false;
    io::IXMLNode deviceNode_;
    io::IXMLNodeList rootChildren_;
    int settingsId_ = 0;
};

} // namespace settings
