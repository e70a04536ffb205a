#pragma once

#include "devicelink/ConnectedDevice.h"
#include "platform/io/XmlNode.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Object.h"
#include "settings/DefinitionIds.h"

#include <atomic>
#include <memory>
#include <mutex>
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
    // As LoadFromXml, except that a <settings> element that `built` holds (it was built whole
    // before, so building it again cannot fail) is built only when the container is first asked
    // for, with the sequence and group IDs it would have taken now (they are reserved now). An
    // element built now is added to `built` once its build succeeded.
    void LoadFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren, TBuiltDefinitions& built);

    const std::string& GetName() const noexcept { return name_; }
    int GetDeviceId() const noexcept { return deviceId_; }
    int GetSettingsId() const noexcept { return settingsId_; }
    // Builds a container put off by LoadFromXml first; a failure of that build (memory) leaves the
    // container empty and leaves.
    TSettings& GetSettings() const;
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
    // Reads the attributes and finds the <settings> element (the exceptions of LoadFromXml).
    io::IXMLNode LoadAttributesFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren);
    void BuildPutOff() const;

    std::string name_;
    int deviceId_ = 0;
    std::unique_ptr<TSettings> settings_;
    int portIndex_ = 0;
    int slaveAddress_ = 0;
    bool connected_ = false;
    io::IXMLNode deviceNode_;
    io::IXMLNodeList rootChildren_;
    int settingsId_ = 0;
    // A container build put off: the element and the first IDs reserved for it. The user-interface
    // thread and a port's worker may both ask for the container, so the build is done under a lock.
    mutable std::atomic<bool> putOff_ { false };
    mutable std::mutex buildMutex_;
    io::IXMLNode putOffNode_;
    TDefinitionIds putOffIds_;
};

} // namespace settings
