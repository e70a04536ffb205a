#pragma once

// Chooses the font file for a font request: the classic face names go through a fixed
// substitution table to their metric twins, everything else through fontconfig.

#include "platform/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct FontSource {
    std::string path;
    int index = 0; // face index within the file
    std::string family;
    bool syntheticBold = false; // the request is bold and the file is not
    bool syntheticItalic = false; // the request is italic and the file is upright
    bool operator==(const FontSource&) const = default;
};

// The family that stands in for a classic face name ("Arial" -> "Liberation Sans"), or the
// name itself. Case does not matter.
std::string SubstituteFaceName(std::string_view faceName);

// The file for a request's face name, weight, italic and pitch. Throws rtl::Exception when no
// scalable font is installed at all.
FontSource MatchFont(const win::LOGFONT& request);

struct FontFamilyInfo {
    std::string family;
    bool trueType = false; // TrueType or OpenType outlines
    bool fixedPitch = false;
};

// The installed families, sorted by name, each once.
std::vector<FontFamilyInfo> InstalledFontFamilies();

} // namespace gdi
