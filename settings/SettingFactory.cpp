/*
 * Maps a definition's value_type text to the constructor of the matching setting kind. Each table
 * entry pairs a name with a pointer to one instantiation of Make. A lookup scans the table
 * comparing whole strings exactly; the first match builds the setting for its group and index, and
 * an unknown name gives null to the caller.
 */
#include "settings/SettingFactory.h"

#include "settings/Setting4PartID.h"
#include "settings/SettingBit.h"
#include "settings/SettingButton.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDown.h"
#include "settings/SettingDropDownLabel.h"
#include "settings/SettingInt.h"
#include "settings/SettingLabel.h"
#include "settings/SettingName.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"

#include <array>
#include <utility>

namespace settings {

namespace {

using TMaker = std::unique_ptr<TSetting> (*)(TGroup&, int);

// One instantiation per kind gives plain function pointers of a single signature (TMaker), so one
// table holds every kind's constructor.
template<class Kind> std::unique_ptr<TSetting> Make(TGroup& owner, int groupIndex)
{
    return std::make_unique<Kind>(owner, groupIndex);
}

// In the order the definition's kinds are compared.
constexpr std::array kKinds {
    std::pair<std::string_view, TMaker> { "units", &Make<TSettingUnits> },
    std::pair<std::string_view, TMaker> { "checkbox", &Make<TSettingCheckBox> },
    std::pair<std::string_view, TMaker> { "int", &Make<TSettingInt> },
    std::pair<std::string_view, TMaker> { "drop_down", &Make<TSettingDropDown> },
    std::pair<std::string_view, TMaker> { "password", &Make<TSettingPassword> },
    std::pair<std::string_view, TMaker> { "name", &Make<TSettingName> },
    std::pair<std::string_view, TMaker> { "label", &Make<TSettingLabel> },
    std::pair<std::string_view, TMaker> { "4PartID", &Make<TSetting4PartID> },
    std::pair<std::string_view, TMaker> { "button", &Make<TSettingButton> },
    std::pair<std::string_view, TMaker> { "time", &Make<TSettingTime> },
    std::pair<std::string_view, TMaker> { "date", &Make<TSettingDate> },
    std::pair<std::string_view, TMaker> { "bits", &Make<TSettingBit> },
    std::pair<std::string_view, TMaker> { "drop_down_label", &Make<TSettingDropDownLabel> },
};

} // namespace

// The thirteen names are distinct, so at most one matches; "drop_down" never matches
// "drop_down_label", since string_view equality compares the whole string.
std::unique_ptr<TSetting> NewSettingOfKind(std::string_view valueType, TGroup& owner, int groupIndex)
{
    for (const auto& [name, make] : kKinds) {
        if (name == valueType)
            return make(owner, groupIndex);
    }
    return nullptr;
}

} // namespace settings
