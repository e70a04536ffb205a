/*
 * Owns at most one graphic and passes that graphic's changes on as the picture's OnChange. Every
 * replacement goes through Adopt, which takes ownership, hooks the graphic's OnChange to Changed
 * and fires Changed once. SetGraphic and Assign copy a graphic by creating an instance of its
 * runtime class and assigning into it. LoadFromFile picks the graphic kind from the file's
 * extension. ReadData and WriteData stream a length-prefixed class name followed by the graphic's
 * own data, for form resources.
 */
#include "platform/vcl/Picture.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/Icon.h"

#include <algorithm>
#include <cctype>

namespace vcl {

VCL_IMPLEMENT_CLASS(TPicture)

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Adopt(TOwned<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    // Passing the graphic the picture already holds, including through Assign from a picture
    // sharing it, does nothing and fires no notification.
    if (graphic == graphic_.get())
        return;
    if (!graphic) {
        Adopt(nullptr);
        return;
    }
    // Creating through ClassType gives an instance of the source's own class, for example a TIcon
    // for an icon. A class that yields no instance raises EInvalidGraphic.
    TOwned<TGraphic> copy(static_cast<TGraphic*>(graphic->ClassType()->Create()));
    if (!copy)
        throw EInvalidGraphic("Cannot copy a " + graphic->ClassName());
    copy->Assign(graphic);
    Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    auto* b = dynamic_cast<TBitmap*>(graphic_.get());
    if (!b) {
        // Any graphic that is not a bitmap, such as an icon, is replaced by a new empty bitmap,
        // and Changed fires; a bitmap already held is returned untouched.
        Adopt(MakeOwned<TBitmap>());
        b = static_cast<TBitmap*>(graphic_.get());
    }
    return b;
}

void TPicture::Assign(const rtl::TPersistent* source)
{
    // A null source empties the picture.
    if (!source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* p = dynamic_cast<const TPicture*>(source)) {
        SetGraphic(p->graphic_.get());
        return;
    }
    if (auto* g = dynamic_cast<const TGraphic*>(source)) {
        SetGraphic(g);
        return;
    }
    inherited::Assign(source);
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    std::string ext;
    // The extension counts only when no '/' follows the last dot, so "dir.v2/photo" has none. ext
    // keeps its case for the message, while the test uses the lowercase copy, so ".BMP" is
    // accepted.
    if (const size_t dot = fileName.find_last_of('.');
        dot != std::string::npos && fileName.find('/', dot) == std::string::npos)
        ext = fileName.substr(dot);
    std::string lower = ext;
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == ".ico") {
        auto icon = MakeOwned<TIcon>();
        icon->LoadFromFile(fileName);
        Adopt(std::move(icon));
        return;
    }
    // ".ico" loads an icon, ".bmp" a bitmap, and anything else throws; a name with no extension
    // gives "()" in the message.
    if (lower != ".bmp")
        throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    auto b = MakeOwned<TBitmap>();
    b->LoadFromFile(fileName);
    Adopt(std::move(b));
}

void TPicture::SaveToFile(const std::string& fileName) const
{
    // An empty picture writes no file.
    if (graphic_)
        graphic_->SaveToFile(fileName);
}

void TPicture::DefineProperties(TFiler& filer)
{
    // The last argument makes "Data" stored only when a graphic exists and is not empty.
    filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); },
        graphic_ && !graphic_->Empty());
}

void TPicture::ReadData(rtl::TStream& stream)
{
    // Reads the layout WriteData writes: one length byte, that many name bytes, then the graphic's
    // own data.
    uint8_t length = 0;
    stream.ReadBuffer(&length, 1);
    std::string name(length, '\0');
    stream.ReadBuffer(name.data(), length);
    // The graphic kinds of the framework are known without registration.
    TClass cls = name == "TBitmap" ? TBitmap::StaticClass()
        : name == "TIcon"          ? TIcon::StaticClass()
                                   : GetClass(name);
    // The class must be known and descend from TGraphic; otherwise nothing is adopted and the
    // current graphic stays.
    if (!cls || !cls->InheritsFrom(TGraphic::StaticClass()))
        throw EInvalidGraphic("Unknown picture kind " + name);
    TOwned<TGraphic> g(static_cast<TGraphic*>(cls->Create()));
    if (!g)
        throw EInvalidGraphic("Unknown picture kind " + name);
    g->ReadData(stream);
    Adopt(std::move(g));
}

void TPicture::WriteData(rtl::TStream& stream) const
{
    const std::string name = graphic_->ClassName();
    // A single length byte limits names to 255 bytes; a longer name is cut, and ReadData would
    // then look up the cut name.
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
    stream.WriteBuffer(&length, 1);
    stream.WriteBuffer(name.data(), length);
    graphic_->WriteData(stream);
}

} // namespace vcl
