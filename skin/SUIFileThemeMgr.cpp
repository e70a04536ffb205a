/*
 * Answers theme values from a loaded theme file reader, looking each index up under its key name.
 * Before a file loads, every getter answers 0 or false, and bitmaps are left alone. A successful
 * LoadFromFile swaps in a whole new reader.
 */
#include "skin/SUIFileThemeMgr.h"

#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "skin/SUIThemes.h"

#include <filesystem>

namespace skin {

namespace {

const char* KeyOf(int index)
{
    // An index with no name is looked up under an empty key rather than through a null pointer.
    const char* name = SUIThemeKey(index).name;
    return name ? name : "";
}

} // namespace

bool TsuiFileThemeMgr::LoadFromFile(const std::string& fileName)
{
    std::error_code ec;
    // A path that is missing, unreadable or not a regular file answers false; the error code keeps
    // the check from throwing.
    if (!std::filesystem::is_regular_file(fileName, ec))
        return false;
    auto reader = std::make_unique<TsuiThemeFileReader>(fileName);
    // The reader replaces the old one only after its constructor has returned, so a throwing
    // constructor leaves the previous reader in place.
    reader_ = std::move(reader);
    return true;
}

void TsuiFileThemeMgr::GetBitmap(int index, vcl::TBitmap* bitmap) const
{
    if (!reader_ || !bitmap)
        return;
    rtl::TMemoryStream* data = reader_->GetFile(KeyOf(index));
    if (!data)
        return;
    // A picture that does not read leaves the control with what it had rather than failing a paint.
    try {
        // The picture is read into a scratch bitmap first, so a failed read leaves `bitmap`
        // untouched.
        auto loaded = vcl::MakeOwned<vcl::TBitmap>();
        loaded->LoadFromStream(*data);
        bitmap->Assign(loaded.get());
    } catch (const std::exception&) {
    }
    // The reader's stream is rewound, so that a later request for the same picture reads it from
    // the start.
    data->SetPosition(0);
}

bool TsuiFileThemeMgr::GetBool(int index) const
{
    return reader_ && reader_->GetBool(KeyOf(index));
}

vcl::TColor TsuiFileThemeMgr::GetColor(int index) const
{
    return reader_ ? static_cast<vcl::TColor>(reader_->GetInteger(KeyOf(index))) : 0;
}

int TsuiFileThemeMgr::GetInt(int index) const
{
    return reader_ ? reader_->GetInteger(KeyOf(index)) : 0;
}

} // namespace skin
