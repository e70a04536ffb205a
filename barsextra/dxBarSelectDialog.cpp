/*
 * Shared pieces of the select dialogs: button sizes measured in the dialog's font, and OK and
 * Cancel buttons that close a modal form.
 */
#include "barsextra/dxBarSelectDialog.h"

#include "bars/dxBarStrs.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"

namespace barsextra {

TdxBarSelectDialogMetrics dxBarSelectDialogMetrics(vcl::TFont* font)
{
    // The form draws nothing itself: a bitmap's canvas measures in its font.
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(1, 1);
    vcl::TCanvas* canvas = bitmap->Canvas();
    // A null font measures in the canvas's own font.
    if (font)
        canvas->SetFont(font);
    TdxBarSelectDialogMetrics metrics;
    // A "0" 7 pixels wide and 13 high gives buttons 84 by 22 (13 * 5 / 3 rounded) and a margin of
    // 5.
    metrics.buttonWidth = 12 * canvas->TextWidth("0");
    metrics.buttonHeight = rtl::MulDiv(canvas->TextHeight("0"), 5, 3);
    metrics.margin = metrics.buttonHeight / 4;
    return metrics;
}

TdxBarSelectDialogButtons dxBarSelectDialogAddButtons(vcl::TForm* form)
{
    const auto add = [form](const std::string& caption) {
        // Owned and parented by the form, which frees them; size and position are left to the
        // caller.
        auto* button = vcl::Create<vcl::TButton>(form);
        button->SetParent(form);
        button->SetCaption(caption);
        return button;
    };
    TdxBarSelectDialogButtons buttons;
    buttons.ok = add(bars::dxBarStr(bars::dxSBAR_DIALOGOK));
    // Enter presses OK and Esc presses Cancel; each closes a modal form with its result.
    buttons.ok->SetDefault(true);
    buttons.ok->SetModalResult(vcl::mrOk);
    buttons.cancel = add(bars::dxBarStr(bars::dxSBAR_DIALOGCANCEL));
    buttons.cancel->SetCancel(true);
    buttons.cancel->SetModalResult(vcl::mrCancel);
    return buttons;
}

} // namespace barsextra
