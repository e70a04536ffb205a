#include "settings/SettingButton.h"

#include "platform/io/XmlNodeList.h"
#include "settings/Group.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

namespace settings {

namespace {

constexpr const char* kNodesGroup = "Nodes";

} // namespace

TSettingButton::TSettingButton(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingButton::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    function_ = GetXmlAttribute(node, "function") == "1" ? 1 : 0;
}

void TSettingButton::AddCsvLine(rtl::TStrings&) { }

void TSettingButton::Click()
{
    if (function_ == 1) {
        if (TGroup* nodes = AddNodesGroup())
            nodes->ButtonClick();
    }
}

TGroup* TSettingButton::AddNodesGroup()
{
    TSettings& container = GetContainer();
    // The group may be part of the definition already, or added by an earlier click.
    if (TGroup* nodes = container.FindGroup(kNodesGroup))
        return nodes;
    const io::IXMLNode definition = container.GetDefinitionNode();
    if (!definition)
        return nullptr;
    const io::IXMLNodeList children = definition.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() != io::ntElement || child.GetNodeName() != "group")
            continue;
        if (GetXmlAttribute(child, "name") != kNodesGroup)
            continue;
        TGroup& group = container.AddGroupFromXml(child);
        // Connected already: the new settings need their registers now.
        group.RequestRegisters();
        return &group;
    }
    return nullptr;
}

} // namespace settings
