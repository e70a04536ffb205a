#include "settings/Device.h"

#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

namespace settings {

TDevice::TDevice()
    : settings_(std::make_unique<TSettings>(*this))
{
}

TDevice::~TDevice() = default;

devicelink::IDeviceSettings& TDevice::GetLinkSettings() const
{
    return *settings_;
}

void TDevice::LoadFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren)
{
    deviceNode_ = deviceNode;
    rootChildren_ = rootChildren;

    name_ = GetXmlAttribute(deviceNode, "name");
    deviceId_ = rtl::AttributeToInt(GetXmlAttribute(deviceNode, "device_id"));
    // Required of every definition even though nothing reads it.
    rtl::AttributeToInt(GetXmlAttribute(deviceNode, "live_status_id"));
    settingsId_ = rtl::AttributeToInt(GetXmlAttribute(deviceNode, "settings_id"));

    settings_->SetPortIndex(portIndex_);
    for (int i = 0; i < rootChildren.GetCount(); ++i) {
        const io::IXMLNode child = rootChildren.GetNode(i);
        if (child.GetNodeType() != io::ntElement || child.GetNodeName() != "settings")
            continue;
        if (rtl::AttributeToInt(GetXmlAttribute(child, "settings_id")) == settingsId_) {
            settings_->LoadDefinitionFromXml(child);
            return;
        }
    }
    throw rtl::Exception("Could not find a settings node with id " + std::to_string(settingsId_));
}

} // namespace settings
