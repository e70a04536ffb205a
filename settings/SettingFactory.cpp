#include "settings/SettingFactory.h"

#include "settings/SettingLabel.h"

#include <array>
#include <utility>

namespace settings {

namespace {

using TMaker = std::unique_ptr<TSetting> (*)(TGroup&, int);

template<class Kind> std::unique_ptr<TSetting> Make(TGroup& owner, int groupIndex)
{
    return std::make_unique<Kind>(owner, groupIndex);
}

// In the order the definition's kinds are compared.
constexpr std::array kKinds {
    std::pair<std::string_view, TMaker> { "label", &Make<TSettingLabel> },
};

} // namespace

std::unique_ptr<TSetting> NewSettingOfKind(std::string_view valueType, TGroup& owner, int groupIndex)
{
    for (const auto& [name, make] : kKinds) {
        if (name == valueType)
            return make(owner, groupIndex);
    }
    return nullptr;
}

} // namespace settings
