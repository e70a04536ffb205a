#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace vcl {

class TCanvas;

class EInvalidGraphic : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class EResNotFound : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A picture that can draw itself on a canvas and travel through streams and files.
class TGraphic : public TInterfacedPersistent {
    VCL_DECLARE_CLASS(TGraphic, TInterfacedPersistent)

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool transparent);
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    virtual void LoadFromStream(rtl::TStream& stream) = 0;
    virtual void SaveToStream(rtl::TStream& stream) const = 0;
    // Raises EFOpenError when the file cannot be opened, EInvalidGraphic when it is not valid.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    friend class TPicture;
    virtual void Draw(TCanvas* canvas, const win::RECT& rect) = 0;
    virtual void Changed();
    // The "Data" of form resources: the graphic's own stream format.
    void DefineProperties(TFiler& filer) override;
    virtual void ReadData(rtl::TStream& stream);
    virtual void WriteData(rtl::TStream& stream) const;

private:
    bool transparent_ = false;
    bool modified_ = false;
};

} // namespace vcl
