#pragma once

#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/Font.h"

// The font dialog: a modal form with a name box over the list of installed font families, a size
// box, a sample, and OK and Cancel. Execute opens with Font's name and size and answers true with
// Font given the chosen name and size (its other attributes are kept).
namespace vcl {

class TFontDialog : public TCommonDialog {
    VCL_DECLARE_CLASS(TFontDialog, TCommonDialog)

    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;
    static void Publish(TPublisher<TFontDialog>& p);

    TFont* Font() const noexcept { return font_.get(); }
    void SetFont(const TFont* font) { font_->Assign(font); }

    bool Execute() override;

private:
    TOwned<TFont> font_;
};

// Lets form resources name TFontDialog.
void RegisterFontDialogClasses();

} // namespace vcl
