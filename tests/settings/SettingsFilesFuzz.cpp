// Feeds arbitrary bytes to every file the program reads for its settings, the way it reads them:
// the definition file through the definitions loader, a settings file into the settings of a
// device of the sample definitions, and the per-user settings store from its file; and checks
// that a line of the CSV export reads back as the name and value written. Each must answer or
// raise its own exception, never read out of range or leak.
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/RegistryStore.h"
#include "platform/vcl/MessageDlg.h"
#include "settings/CsvLine.h"
#include "settings/Device.h"
#include "settings/Devices.h"
#include "settings/RegisterStores.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        char dir[] = "/tmp/tav-fuzz-settings-XXXXXX";
        if (!::mkdtemp(dir))
            std::abort();
        return std::string(dir);
    }();
    return folder;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

void Definitions(const std::string& bytes)
{
    settings::TDevices devices;
    try {
        devices.LoadFromFile(WriteFile("Devices.xml", bytes), 0);
    } catch (const std::exception&) {
    }
}

// The sample definitions, each device's registers held by a store bound to its port.
struct Sample {
    Sample()
    {
        vcl::SetMessageDlgHandler([](const std::string&, vcl::TMsgDlgType, vcl::TMsgDlgButtons) { return 1; });
        settings::BindRegisterStore(0, &store);
        devices.LoadFromFile(TAV_SOURCE_DIR "/resources/Devices.xml", 0);
        for (int i = 0; i < devices.GetCount(); ++i)
            devices.GetAt(i).GetSettings().RequestAllRegisters();
    }
    devicelink::TModbusHandler handler;
    devicelink::TRegisterDataStore store { handler };
    settings::TDevices devices;
};

void SettingsFile(uint8_t which, const std::string& bytes)
{
    static Sample sample;
    settings::TDevice& device = sample.devices.GetAt(which % sample.devices.GetCount());
    try {
        settings::LoadSettingsFile(device.GetSettings(), WriteFile("settings.RUV", bytes));
    } catch (const std::exception&) {
    }
}

// Reads one line of the export back: the fields, quotes undone.
std::vector<std::string> ReadCsvLine(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

void Csv(const std::string& bytes)
{
    const size_t cut = bytes.find('\0');
    const std::string name = bytes.substr(0, cut);
    const std::string value = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    const std::vector<std::string> back = ReadCsvLine(settings::CsvLine(name, value));
    if (back.size() != 2 || back[0] != name || back[1] != value)
        std::abort();
}

void Store(const std::string& bytes)
{
    rtl::RegistryStore::SetReportHandler([](const std::string&) {});
    rtl::RegistryStore::SetFileName(WriteFile("registry", bytes));
    try {
        rtl::TRegistry registry;
        registry.SetRootKey(rtl::HKEY_CURRENT_USER);
        if (registry.OpenKeyReadOnly("Software\\Brenmarrow Tavrinox\\Ormvale") && registry.ValueExists("ConnectionType"))
            registry.ReadInteger("ConnectionType");
        if (registry.OpenKey("Hardware\\DeviceMap\\SerialComm", true)) {
            if (registry.ValueExists("COM0"))
                registry.ReadString("COM0");
            registry.WriteString("COM1", "/dev/ttyS1");
        }
    } catch (const std::exception&) {
    }
    rtl::RegistryStore::SetFileName("");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
        if (entry.path().filename().string().rfind("registry", 0) == 0)
            std::filesystem::remove(entry.path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 4) {
    case 0:
        Definitions(rest);
        break;
    case 1:
        SettingsFile(data[1], rest);
        break;
    case 2:
        Csv(rest);
        break;
    default:
        Store(rest);
        break;
    }
    return 0;
}
