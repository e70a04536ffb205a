/*
 * Base behaviour for pictures. File loading and saving go through the subclass's stream methods,
 * and every change runs through Changed, which marks the graphic modified and fires OnChange.
 */
#include "platform/vcl/GraphicsImage.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TGraphic)

void TGraphic::SetTransparent(bool transparent)
{
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    Changed();
}

void TGraphic::SetModified(bool modified)
{
    // Setting true goes through Changed, so listeners are told as well. False only clears the
    // flag, without notifying anyone.
    if (modified)
        Changed();
    else
        modified_ = false;
}

void TGraphic::Changed()
{
    modified_ = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName)
{
    rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const
{
    rtl::TFileStream stream(fileName, rtl::fmCreate);
    SaveToStream(stream);
}

void TGraphic::DefineProperties(TFiler& filer)
{
    // The last argument writes "Data" only for a non-empty graphic.
    filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); },
        !Empty());
}

void TGraphic::ReadData(rtl::TStream& stream)
{
    LoadFromStream(stream);
}

void TGraphic::WriteData(rtl::TStream& stream) const
{
    SaveToStream(stream);
}

} // namespace vcl
