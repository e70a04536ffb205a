#pragma once

// The pictures of the extra item kinds, drawn here and entered in the program's bitmap table under
// their resource names: the TrueType and non-TrueType marks of the font list (13 x 13) and the
// glyphs of the colour, font name, date, image and tree view combos (16 x 16). Each is a 16-colour
// bitmap whose bottom-left pixel is the transparent colour. Registering more than once does
// nothing.

namespace barsextra {

void RegisterExtItemPictures();

} // namespace barsextra
