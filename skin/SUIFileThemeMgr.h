#pragma once

// The object behind a file theme: the loaded theme file, asked by theme index (1..48), each index
// looked up under its key name.
//
// A colour or integer key the file lacks answers -1. As a colour, -1 reads as the system colour of
// index 255, which does not exist and which the platform answers as black (0), so a control paints
// a missing colour black, never with garbage. Without a loaded file every answer is 0 (false) and
// bitmaps are left as they are.
//
// Callers: TsuiFileTheme, on the user-interface thread.

#include "platform/rtl/Object.h"
#include "platform/vcl/Graphics.h"
#include "skin/SUIThemeFile.h"

#include <memory>
#include <string>

namespace vcl {
class TBitmap;
}

namespace skin {

class TsuiFileThemeMgr : public rtl::TObject {
public:
    // False (nothing changes) when there is no such file. Otherwise reads the whole file into a new
    // reader, which replaces the previous one; a damaged file raises kInvalidThemeFile and keeps
    // the previous reader.
    bool LoadFromFile(const std::string& fileName);

    // Loads the picture of the index into `bitmap`; leaves it as it was when there is no reader,
    // no such picture, or the picture is not a readable bitmap.
    void GetBitmap(int index, vcl::TBitmap* bitmap) const;
    bool GetBool(int index) const;
    vcl::TColor GetColor(int index) const;
    int GetInt(int index) const;

    bool Loaded() const noexcept { return reader_ != nullptr; }

private:
    std::unique_ptr<TsuiThemeFileReader> reader_;
};

} // namespace skin
