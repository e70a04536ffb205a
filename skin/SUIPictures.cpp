#include "skin/SUIThemes.h"

namespace skin {

void RegisterSUIPictures() { }

} // namespace skin
