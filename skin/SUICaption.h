#pragma once

// How the skinned controls place their captions: a caption of blanks only is not drawn at all, and
// a right-to-left control mirrors its layout only where the user's locale reads right to left.

#include "platform/rtl/Locale.h"
#include "platform/vcl/Control.h"

#include <string>

namespace skin {

inline bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

inline bool MiddleEastRightToLeft(const vcl::TControl* control)
{
    // The control's own test: a data-aware control keeps numbers left to right.
    return control->UseRightToLeftAlignment() && rtl::CurrentLocale()->rightToLeft;
}

} // namespace skin
