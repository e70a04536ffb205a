#pragma once

// TIcon: an icon as a graphic. It keeps the file it was read from, so that saving gives the
// same pictures back and copies at other sizes pick the right one.

#include "platform/vcl/GraphicsImage.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

namespace vcl {

class TIcon : public TGraphic {
    VCL_DECLARE_CLASS(TIcon, TGraphic)

    TIcon();
    ~TIcon() override;

    void Assign(const rtl::TPersistent* source) override;

    bool Empty() const override { return !handle_; }
    int Width() const override;
    int Height() const override;
    // An icon's size comes from its pictures.
    void SetWidth(int) override { }
    void SetHeight(int) override { }

    // The HICON; null while empty. The icon owns it.
    win::HICON Handle() const { return handle_; }
    // Takes over an icon handle (null empties the icon).
    void SetHandle(win::HICON handle);
    // Gives up the handle: the caller owns it, the icon is empty.
    win::HICON ReleaseHandle();

    // Raises EInvalidGraphic ("Invalid icon: <reason>") for bytes that are not an icon file.
    void LoadFromStream(rtl::TStream& stream) override;
    // The file read, or a one-picture icon file made from the handle.
    void SaveToStream(rtl::TStream& stream) const override;

protected:
    void Draw(TCanvas* canvas, const win::RECT& rect) override;

private:
    void Clear();
    win::HICON handle_;
    std::vector<uint8_t> file_; // the icon file the handle came from, if any
};

} // namespace vcl
