#include "settings/SettingName.h"

#include "platform/rtl/StringList.h"

namespace settings {

TSettingName::TSettingName(TGroup& owner, int groupIndex)
    : TSetting(owner, groupIndex)
{
}

void TSettingName::AddCsvLine(rtl::TStrings& list)
{
    list.Add(GetName() + "," + text_);
}

} // namespace settings
