#pragma once

// What the two "Select item" dialogs of the image and tree view combos share: their button
// metrics in the dialog's font, and the OK and Cancel buttons.
//
// User-interface thread only.

namespace vcl {
class TButton;
class TFont;
class TForm;
} // namespace vcl

namespace barsextra {

struct TdxBarSelectDialogMetrics {
    int buttonWidth = 0; // 12 widths of "0"
    int buttonHeight = 0; // 5/3 of the height of "0"
    int margin = 0; // a quarter of the button height
};

TdxBarSelectDialogMetrics dxBarSelectDialogMetrics(vcl::TFont* font);

struct TdxBarSelectDialogButtons {
    vcl::TButton* ok = nullptr;
    vcl::TButton* cancel = nullptr;
};

// The default OK button and the cancelling Cancel button, on the form.
TdxBarSelectDialogButtons dxBarSelectDialogAddButtons(vcl::TForm* form);

} // namespace barsextra
