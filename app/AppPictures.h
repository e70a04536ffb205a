#pragma once

// The program's own pictures, drawn at start-up rather than shipped as files: the title banner's
// background, the logo, the pictures of the left panel's buttons and the about box's picture.

#include "platform/classes/Create.h"
#include "platform/vcl/Graphics.h"
#include "platform/base/Types.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TImage;
} // namespace vcl

namespace app {

class TfmMain;

// The banner background over rect: a left-to-right gradient from 0xDDDDDD to white in 256 bands,
// a white line down the left edge and a 0x9B9B9C line along the bottom row.
void PaintBanner(vcl::TCanvas& canvas, const win::RECT& rect);

// The banner as the title bar shows it: drawn once for each size it is shown at, then copied,
// as its 256 bands cost more to fill than its pixels cost to copy.
class TBannerPicture {
public:
    TBannerPicture();
    ~TBannerPicture();
    TBannerPicture(const TBannerPicture&) = delete;
    TBannerPicture& operator=(const TBannerPicture&) = delete;
    void Paint(vcl::TCanvas& canvas, const win::RECT& rect);

private:
    vcl::TOwned<vcl::TBitmap> bitmap_;
};

// One picture of a left-panel command button, for one of its states.
enum class ButtonLook { Normal, Hot, Down, Disabled };
enum class ButtonGlyph { Plug, Folder };
void DrawPanelButton(
    vcl::TBitmap& bitmap, int width, int height, const char* caption, ButtonGlyph glyph, ButtonLook look);
void DrawLogo(vcl::TBitmap& bitmap);

// Gives the main window its logo and the pictures of btConnect and btFile.
void AssignMainPictures(TfmMain& form);
void AssignAboutPicture(vcl::TImage& image);

} // namespace app
