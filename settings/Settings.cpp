#include "settings/Settings.h"

namespace settings {

TSettings::TSettings(TDevice& owner)
    : owner_(owner)
{
}

TSettings::~TSettings() = default;

void TSettings::LoadDefinitionFromXml(const io::IXMLNode& settingsNode)
{
    definitionNode_ = settingsNode;
}

} // namespace settings
