#pragma once

// The setting kinds by their "value_type" in the definition file.

#include <memory>
#include <string_view>

namespace settings {

class TGroup;
class TSetting;

// A new setting of the kind named by valueType (compared exactly), or null when no kind has that
// name.
std::unique_ptr<TSetting> NewSettingOfKind(std::string_view valueType, TGroup& owner, int groupIndex);

} // namespace settings
