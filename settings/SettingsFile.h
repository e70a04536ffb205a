#pragma once

// The settings file (".RUV", XML) and the CSV export of one device's settings container.
//
// A file holds <settings><device name device_id><group name ID><setting name ID value register
// [kind attributes]/>...</group>...</device></settings>. Loading checks the whole file before it
// takes any value: the root, the device's name and id, a group element for every group and every
// value, which must be one its setting can take; a file that fails any check raises its message
// and changes nothing. Groups are found by group ID, or, in a file that shares no group ID with
// the container (one saved on another port), by name without the port's name and by order among
// the groups of that name. Values are matched by setting ID within their group; where the setting
// at that ID has another name (the definition changed since the file was saved) by setting name
// instead. Values that match no setting, and settings that find no value, are left alone and
// reported.

#include <string>
#include <vector>

namespace settings {

class TSettings;

// Writes the file atomically (a temporary file renamed over the old one). Both writers refuse,
// writing nothing, while the port's register image lacks a value no read has got; the message
// names the coils and registers.
void SaveSettingsFile(TSettings& settings, const std::string& path);
// Takes the file's values into the settings and the register image; answers the lines of the
// report (empty when every value found its setting and every setting its value).
std::vector<std::string> LoadSettingsFile(TSettings& settings, const std::string& path);
// "Setting Name,Value" and one line per value, each ended by CR LF, written atomically.
void ExportSettingsCsv(TSettings& settings, const std::string& path);

} // namespace settings
