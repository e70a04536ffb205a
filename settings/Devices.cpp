/*
 * Holds the device definitions loaded from XML files; each device is owned through unique_ptr and
 * tagged with a port index. LoadFromFile keeps the parsed document and built_ while the path,
 * modification time and size match the last parse. Loading the same file again, for example for
 * another port, therefore lets TDevice put off each settings build. Errors raised while loading
 * devices get the file path appended.
 */
#include "settings/Devices.h"

#include "platform/rtl/Exceptions.h"
#include "settings/Group.h"

#include <filesystem>
#include <stdexcept>

namespace settings {

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

TDevices::TDevices()
{
    // A new set of definitions: no page of the old one is shown.
    TGroup::ClearCurrentGroup();
}

TDevices::~TDevices()
{
    Clear();
}

void TDevices::LoadFromFile(const std::string& path, int portIndex)
{
    if (!FileExists(path))
        throw rtl::Exception("Could not find XML document : " + path);

    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    // The file is parsed again when a stat fails, when no document exists yet, or when the path,
    // time or size differ. built_ is cleared along with the old document because its entries hold
    // that document's nodes.
    if (ec || !document_ || path != parsedPath_ || time != parsedTime_ || size != parsedSize_) {
        parsedPath_.clear();
        built_.Clear();
        document_ = io::NewXMLDocument("1.0");
        document_->LoadFromFile(path);
        // The file's identity is recorded only when both stats succeeded; otherwise parsedPath_
        // stays empty, which forces a new parse next time.
        if (!ec) {
            parsedPath_ = path;
            parsedTime_ = time;
            parsedSize_ = size;
        }
    }

    const io::IXMLNode root = document_->GetDocumentElement();
    if (root.GetNodeName() != "ruv")
        throw rtl::Exception(std::string("Could not find parent tag: ") + "ruv");

    const io::IXMLNodeList children = root.GetChildNodes();
    // A definition that fails names the file, so that whoever edits it knows where to look.
    const std::string where = "\nFile: " + path;
    try {
        // Devices added before a failure stay in the list.
        for (int i = 0; i < children.GetCount(); ++i) {
            const io::IXMLNode child = children.GetNode(i);
            if (child.GetNodeType() == io::ntElement && child.GetNodeName() == "device")
                NewDevice(portIndex).LoadFromXml(child, children, built_);
        }
    } catch (const rtl::EConvertError& e) {
        throw rtl::EConvertError(e.Message() + where);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception(e.Message() + where);
    }
}

TDevice& TDevices::NewDevice(int portIndex)
{
    TDevice& added = *devices_.emplace_back(std::make_unique<TDevice>());
    added.SetPortIndex(portIndex);
    return added;
}

TDevice& TDevices::AddDevice(
    const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren, int portIndex)
{
    TDevice& added = NewDevice(portIndex);
    added.LoadFromXml(deviceNode, rootChildren);
    return added;
}

// Returns the first device that matches both the ID and the port index, and throws if there is
// none.
TDevice& TDevices::FindDevice(int deviceId, int portIndex) const
{
    for (const auto& device : devices_) {
        if (device->GetDeviceId() == deviceId && device->GetPortIndex() == portIndex)
            return *device;
    }
    throw rtl::Exception("Could not find device with ID '" + std::to_string(deviceId)
        + "' in the XML device definitions list");
}

TDevice& TDevices::GetAt(int index) const
{
    // A negative index is rejected before the conversion to size_t; an index past the end throws
    // std::out_of_range from at().
    if (index < 0)
        throw std::out_of_range("TDevices::GetAt: negative position");
    return *devices_.at(static_cast<std::size_t>(index));
}

void TDevices::Clear()
{
    devices_.clear();
}

} // namespace settings
