#include "settings/SettingsFile.h"

#include "devicelink/RegisterDataStore.h"
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/AttrConv.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Setting.h"
#include "settings/Settings.h"
#include "settings/Xmlutil.h"

#include <map>
#include <set>
#include <utility>

namespace settings {

namespace {

// The element children of a node with that name, in order.
std::vector<io::IXMLNode> Children(const io::IXMLNode& node, const std::string& name)
{
    std::vector<io::IXMLNode> found;
    const io::IXMLNodeList list = node.GetChildNodes();
    for (int i = 0; i < list.GetCount(); ++i) {
        const io::IXMLNode child = list.GetNode(i);
        if (child.GetNodeType() == io::ntElement && child.GetNodeName() == name)
            found.push_back(child);
    }
    return found;
}

// The "ID" of an element, or false when it has none that converts.
bool IdOf(const io::IXMLNode& node, int& id)
{
    if (!node.HasAttribute("ID"))
        return false;
    try {
        id = rtl::AttributeToInt(node.GetAttribute("ID"));
        return true;
    } catch (const rtl::EConvertError&) {
        return false;
    }
}

struct TMatch {
    TSetting* setting;
    io::IXMLNode node;
};

// A group's name as a file gives it, without the port's name that a unit on a COM line puts
// before it ("COM1 Unit" is "Unit").
std::string WithoutPortName(const std::string& name)
{
    if (name.rfind("COM", 0) != 0)
        return name;
    std::size_t i = 3;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9')
        ++i;
    if (i == 3 || i >= name.size() || name[i] != ' ')
        return name;
    return name.substr(i + 1);
}

// A setting that carries no value of its own (a repeated group's caption line).
bool HasNoValue(const TSetting& setting)
{
    return setting.GetRegisterType() == TRegisterType::None;
}

// "coils 1001 to 1100, holding registers 51 to 2533": the runs, at most kShownRuns of them.
std::string DescribeRuns(const std::vector<devicelink::TUnreadRun>& runs)
{
    constexpr std::size_t kShownRuns = 6;
    std::string text;
    for (std::size_t i = 0; i < runs.size() && i < kShownRuns; ++i) {
        const devicelink::TUnreadRun& run = runs[i];
        const bool sameKind = i > 0 && runs[i - 1].coils == run.coils;
        if (i > 0)
            text += ", ";
        if (!sameKind)
            text += run.first == run.last ? (run.coils ? "coil " : "holding register ")
                                          : (run.coils ? "coils " : "holding registers ");
        text += std::to_string(run.first);
        if (run.last != run.first)
            text += " to " + std::to_string(run.last);
    }
    if (runs.size() > kShownRuns)
        text += " and more";
    return text;
}

// A file or export holds values as the unit gave them: while any value of the unit is one no
// read got, none is written (a file leaving values out would not load back, and a value shown as
// "-" would be written as a number).
void RefuseUnread(const TSettings& settings, const char* what)
{
    const devicelink::TRegisterDataStore* store = RegisterStoreOf(settings.GetPortIndex());
    if (!store)
        return;
    const std::vector<devicelink::TUnreadRun> runs = store->UnreadRuns();
    if (runs.empty())
        return;
    throw rtl::Exception(std::string(what) + ": some values were not read from the unit: "
        + DescribeRuns(runs) + ". Try again once a read of the unit has gone through.");
}

} // namespace

void SaveSettingsFile(TSettings& settings, const std::string& path)
{
    RefuseUnread(settings, "The settings were not saved");
    io::IXMLDocument document = io::NewXMLDocument("1.0");
    io::IXMLNode root = document->AddChild("settings");
    document->SetOptions(document->GetOptions() | io::doNodeAutoIndent);
    io::IXMLNode device = root.AddChild("device");
    device.SetAttribute("name", settings.GetOwner().GetName());
    device.SetAttribute("device_id", settings.GetOwner().GetDeviceId());
    for (int g = 0; g < settings.GetGroupCount(); ++g)
        settings.GetGroup(g).SaveToXml(device);
    rtl::SaveFileAtomically(path, document->SaveToXML());
}

std::vector<std::string> LoadSettingsFile(TSettings& settings, const std::string& path)
{
    io::IXMLDocument document = io::NewXMLDocument("1.0");
    document->LoadFromFile(path);
    const io::IXMLNode root = document->GetDocumentElement();
    if (!root || root.GetNodeName() != "settings")
        throw rtl::Exception("Could not find root node 'settings' in XML document");
    const io::IXMLNode device = FindChildNode(root, "device");
    if (!device)
        throw rtl::Exception("Could not find node 'device' in XML document");
    const TDevice& owner = settings.GetOwner();
    if (device.GetAttribute("name") != owner.GetName())
        throw rtl::Exception("Device name is not ' " + owner.GetName()
            + ".'\nThis settings file has been created for a different type of device.");
    if (rtl::AttributeToInt(GetXmlAttribute(device, "device_id")) != owner.GetDeviceId())
        throw rtl::Exception("Device id is not ' " + std::to_string(owner.GetDeviceId()) + "'");

    // Every check first: nothing is taken from a file that fails one.
    std::vector<TMatch> matches;
    std::vector<std::string> report;
    const std::vector<io::IXMLNode> groupElements = Children(device, "group");
    // Group IDs are program-wide: a file saved from this container names its groups by their IDs;
    // one saved on another port shares none of them, and its groups are found by name. Which of
    // the two a file is holds for the whole file: a group missing from a file of this container
    // must not take the element of the next group of its name.
    std::set<int> groupIds;
    std::map<std::string, std::size_t> groupsByName;
    for (int g = 0; g < settings.GetGroupCount(); ++g) {
        groupIds.insert(settings.GetGroup(g).GetGroupId());
        ++groupsByName[settings.GetGroup(g).GetBaseName()];
    }
    bool byId = false;
    std::map<std::string, std::vector<io::IXMLNode>> elementsByName;
    for (const io::IXMLNode& element : groupElements) {
        int id = 0;
        byId = byId || (IdOf(element, id) && groupIds.count(id));
        elementsByName[WithoutPortName(element.GetAttribute("name"))].push_back(element);
    }
    // By name, the k-th group of a name takes the k-th element of that name, and only while the
    // file has an element for every group of the name: which one it lacks cannot be told.
    std::map<std::string, std::size_t> seen;
    for (int g = 0; g < settings.GetGroupCount(); ++g) {
        TGroup& group = settings.GetGroup(g);
        std::vector<io::IXMLNode> elements;
        if (byId) {
            for (const io::IXMLNode& element : groupElements) {
                int id = 0;
                if (IdOf(element, id) && id == group.GetGroupId())
                    elements.push_back(element);
            }
        } else {
            const std::vector<io::IXMLNode>& named = elementsByName[group.GetBaseName()];
            const std::size_t ordinal = seen[group.GetBaseName()]++;
            if (named.size() >= groupsByName[group.GetBaseName()])
                elements.push_back(named[ordinal]);
        }
        if (elements.empty())
            throw rtl::Exception("Could not find settings group '" + group.GetName() + "' in the XML document");
        std::vector<io::IXMLNode> values;
        for (const io::IXMLNode& element : elements)
            for (const io::IXMLNode& value : Children(element, "setting"))
                values.push_back(value);

        std::set<std::size_t> used;
        auto take = [&](TSetting& setting, std::size_t index) {
            setting.CheckValueAttribute(values[index]);
            used.insert(index);
            matches.push_back({ &setting, values[index] });
        };
        for (int i = 0; i < group.GetSettingCount(); ++i) {
            TSetting& setting = group.GetSetting(i);
            if (HasNoValue(setting))
                continue;
            bool matched = false;
            // By ID when the names agree; otherwise the definition moved: by name.
            for (std::size_t v = 0; v < values.size() && !matched; ++v) {
                int id = 0;
                if (!used.count(v) && IdOf(values[v], id) && id == setting.GetSequenceId()
                    && values[v].GetAttribute("name") == setting.GetName()) {
                    take(setting, v);
                    matched = true;
                }
            }
            for (std::size_t v = 0; v < values.size() && !matched; ++v) {
                if (!used.count(v) && values[v].GetAttribute("name") == setting.GetName()) {
                    take(setting, v);
                    matched = true;
                }
            }
            if (!matched)
                report.push_back("Could not find a value for setting '" + setting.GetName() + "' in the XML document");
        }
        for (std::size_t v = 0; v < values.size(); ++v) {
            int id = 0;
            // A caption line's entry (ID 0, register -1) carries no value.
            if (used.count(v) || (IdOf(values[v], id) && id == 0 && values[v].GetAttribute("register") == "-1"))
                continue;
            report.push_back("The value of '" + values[v].GetAttribute("name") + "' in group '" + group.GetName()
                + "' matches no setting and was not loaded");
        }
    }

    for (const TMatch& match : matches)
        match.setting->LoadValueFromNode(match.node);
    return report;
}

void ExportSettingsCsv(TSettings& settings, const std::string& path)
{
    RefuseUnread(settings, "The settings were not exported");
    rtl::TStringList list;
    list.Add("Setting Name,Value");
    for (int g = 0; g < settings.GetGroupCount(); ++g)
        settings.GetGroup(g).AddCsvLines(list);
    std::string text;
    for (int i = 0; i < list.Count(); ++i)
        text += list[i] + "\r\n";
    rtl::SaveFileAtomically(path, text);
}

} // namespace settings
