#pragma once

#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/Graphics.h"

// The colour dialog: a modal form with the 48 basic colours, the red, green and blue parts of the
// chosen colour as numbers, a sample, and OK and Cancel. Execute answers true with Color set to
// the chosen colour (always a plain RGB colour).
namespace vcl {

class TColorDialog : public TCommonDialog {
    VCL_DECLARE_CLASS(TColorDialog, TCommonDialog)

    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;
    static void Publish(TPublisher<TColorDialog>& p);

    // The colour the dialog opens with (a system colour opens as what it stands for).
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color) { color_ = color; }

    bool Execute() override;

private:
    TColor color_ = clBlack;
};

// The basic colours offered, row by row (6 rows of 8).
const TColor* BasicColors();
inline constexpr int kBasicColorCount = 48;

// Lets form resources name TColorDialog.
void RegisterColorDialogClasses();

} // namespace vcl
