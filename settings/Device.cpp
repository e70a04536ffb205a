/*
 * Loads one device type from the definition XML and builds its settings container, either at once
 * or later. On the later path, LoadFromXml records the element and reserves its IDs; the first
 * GetSettings then calls BuildPutOff, which builds under the mutex with the reserved block active.
 */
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

TSettings& TDevice::GetSettings() const
{
    // The acquire load skips the mutex once the build is done; the relaxed recheck under the mutex
    // stops a second waiting thread from building again.
    if (putOff_.load(std::memory_order_acquire))
        BuildPutOff();
    return *settings_;
}

devicelink::IDeviceSettings& TDevice::GetLinkSettings() const
{
    return GetSettings();
}

void TDevice::BuildPutOff() const
{
    const std::lock_guard lock(buildMutex_);
    if (!putOff_.load(std::memory_order_relaxed))
        return;
    TDefinitionIdScope ids(putOffIds_);
    try {
        settings_->LoadDefinitionFromXml(putOffNode_);
    } catch (...) {
        settings_->ClearGroups();
        throw;
    }
    // This release store pairs with the acquire load in GetSettings, so a thread that reads false
    // also sees the built container.
    putOff_.store(false, std::memory_order_release);
}

io::IXMLNode TDevice::LoadAttributesFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren)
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
        // The first <settings> element with a matching settings_id is used; if none matches, the
        // call throws.
        if (rtl::AttributeToInt(GetXmlAttribute(child, "settings_id")) == settingsId_)
            return child;
    }
    throw rtl::Exception("Could not find a settings node with id " + std::to_string(settingsId_));
}

void TDevice::LoadFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren)
{
    settings_->LoadDefinitionFromXml(LoadAttributesFromXml(deviceNode, rootChildren));
}

void TDevice::LoadFromXml(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren, TBuiltDefinitions& built)
{
    const io::IXMLNode settingsNode = LoadAttributesFromXml(deviceNode, rootChildren);
    // An element built whole before is not built now. Its counts reserve a block of the same size,
    // so the devices loaded after it still get the IDs they would have got.
    if (const TDefinitionIds* counts = built.Find(settingsNode)) {
        putOffNode_ = settingsNode;
        putOffIds_ = ReserveDefinitionIds(*counts);
        putOff_.store(true, std::memory_order_release);
        return;
    }
    // If the build throws, the scope still closes, and the element is not added to built.
    TDefinitionIdScope ids;
    settings_->LoadDefinitionFromXml(settingsNode);
    built.Add(settingsNode, ids.Taken());
}

} // namespace settings
