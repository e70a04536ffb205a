/*
 * Makes a push button captioned with the setting's name. A click with function 1 finds or adds the
 * "Nodes" group and calls its ButtonClick; any other function does nothing. Each CreateControls
 * replaces an earlier button, and the setting adds no CSV line.
 */
#include "settings/SettingButton.h"

#include "platform/io/XmlNodeList.h"
#include "platform/classes/Create.h"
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

TSettingButton::~TSettingButton()
{
    TSettingButton::DestroyControls();
}

void TSettingButton::CreateControls(vcl::TWinControl* parent, int tag, int& rowTop)
{
    if (!IsVisible())
        return;
    TSetting::CreateControls(parent, tag, rowTop);
    // A button left from an earlier layout is freed before the new one is made.
    if (skin::TsuiButton* old = button_.Get())
        vcl::Free(old);
    auto* button = vcl::Create<skin::TsuiButton>(parent);
    // Kept hidden while the parent and bounds are set, then shown.
    button->SetVisible(false);
    button->SetParent(parent);
    button->SetLeft(kLeft);
    button->SetTop(rowTop);
    button->SetUIStyle(skin::WinXP);
    button->SetWidth(kWidth);
    button->SetTag(tag);
    button->SetVisible(true);
    button->SetEnabled(IsEnabled());
    button->SetCaption(GetName());
    // Not a RowHandler: the click shows the nodes' page, which lays the page out anew without this
    // button, and nothing waits in a message box.
    button->OnClick = [this](rtl::TObject*) { Click(); };
    button_ = button;
}

void TSettingButton::DestroyControls()
{
    TSetting::DestroyControls();
    skin::TsuiButton* button = button_.Get();
    // The link is cleared before the free, so nothing reaches the freed button through it.
    button_.Reset();
    if (button)
        vcl::Free(button);
}

void TSettingButton::SetEnabled(bool enabled)
{
    TSetting::SetEnabled(enabled);
    if (skin::TsuiButton* button = button_.Get())
        button->SetEnabled(enabled);
}

void TSettingButton::LoadFromXml(const io::IXMLNode& node)
{
    TSetting::LoadFromXml(node);
    // Any text other than exactly "1" gives function 0.
    function_ = GetXmlAttribute(node, "function") == "1" ? 1 : 0;
}

// Buttons hold no value, so no line is added.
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
    // Without a definition node there is nothing to add from, so the result is null.
    const io::IXMLNode definition = container.GetDefinitionNode();
    if (!definition)
        return nullptr;
    const io::IXMLNodeList children = definition.GetChildNodes();
    for (int i = 0; i < children.GetCount(); ++i) {
        const io::IXMLNode child = children.GetNode(i);
        if (child.GetNodeType() != io::ntElement || child.GetNodeName() != "group")
            continue;
        // The first "group" element with a matching name is used; later ones are ignored.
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
