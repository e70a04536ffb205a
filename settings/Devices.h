#pragma once

#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNodeList.h"
#include "platform/rtl/Object.h"
#include "settings/Device.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace settings {

// Every device definition of the definition file, once per port index it was loaded for.
class TDevices : public rtl::TObject {
public:
    TDevices();
    ~TDevices() override;

    // Appends one TDevice per <device> element of the file, bound to the port index. Raises
    // rtl::Exception "Could not find XML document : <path>" when there is no such file, "Could not
    // find parent tag: ruv" when the root is another element, and whatever a device's load raises;
    // the devices appended before a failure stay in the list. The same file, unchanged since the
    // last load, is not parsed again (start-up loads it once per port), and a <settings> element
    // of it that was built whole once is built for a later device only when that device's container
    // is first asked for (with the IDs it would have taken in its place).
    void LoadFromFile(const std::string& path, int portIndex);
    // Appends a device bound to the port index, then loads it from its element (the container is
    // built now).
    TDevice& AddDevice(const io::IXMLNode& deviceNode, const io::IXMLNodeList& rootChildren, int portIndex);
    // The first device with both values; raises rtl::Exception when there is none.
    TDevice& FindDevice(int deviceId, int portIndex) const;
    // Raises std::out_of_range outside 0 .. GetCount() - 1.
    TDevice& GetAt(int index) const;
    int GetCount() const noexcept { return static_cast<int>(devices_.size()); }
    void Clear();

    // The document of the last load (null before the first).
    const io::IXMLDocument& GetDocument() const noexcept { return document_; }

private:
    // Appends an empty device bound to the port index.
    TDevice& NewDevice(int portIndex);

    io::IXMLDocument document_;
    // What document_ was parsed from.
    std::string parsedPath_;
    std::filesystem::file_time_type parsedTime_ {};
    std::uintmax_t parsedSize_ = 0;
    // The <settings> elements of document_ built whole: a device of another port (or another type
    // with the same settings) builds its container only once it is asked for.
    TBuiltDefinitions built_;
    std::vector<std::unique_ptr<TDevice>> devices_;
};

} // namespace settings
