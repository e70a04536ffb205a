#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/GraphicsImage.h"

#include <string>

namespace vcl {

// Holds one graphic of any kind; asking for Bitmap makes the picture a bitmap.
class TPicture : public TInterfacedPersistent {
    VCL_DECLARE_CLASS(TPicture, TInterfacedPersistent)

    TPicture();
    ~TPicture() override;

    void Assign(const rtl::TPersistent* source) override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // A copy of the graphic (null empties the picture).
    void SetGraphic(const TGraphic* graphic);
    TBitmap* Bitmap();
    void SetBitmap(const TBitmap* bitmap) { SetGraphic(bitmap); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // The file's extension chooses the graphic: ".bmp" only. EInvalidGraphic for others,
    // EFOpenError when the file cannot be opened.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    TNotifyEvent OnChange;

protected:
    // The "Data" of form resources: the graphic's class name (length byte first), then its data.
    void DefineProperties(TFiler& filer) override;
    void Changed();

private:
    void Adopt(TOwned<TGraphic> graphic);
    void ReadData(rtl::TStream& stream);
    void WriteData(rtl::TStream& stream) const;

    TOwned<TGraphic> graphic_;
};

} // namespace vcl
