#pragma once

// The font name combo: the installed font families (of the printer's context when there is a
// printer, else the screen's), each once and sorted, marked as outline (TrueType) or bitmap fonts.
// While the user edits, a typed name completes to the nearest family; a name that matches none is
// refused. A click without an OnClick handler opens the shared font dialog.
//
// User-interface thread only.

#include "bars/dxBarCombo.h"

namespace barsextra {

class TdxBarFontNameCombo : public bars::TdxBarCustomCombo {
    VCL_DECLARE_CLASS(TdxBarFontNameCombo, bars::TdxBarCustomCombo)

    explicit TdxBarFontNameCombo(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarFontNameCombo>& p);

    // Whether the list entry is an outline font.
    bool IsTrueTypeEntry(int index) const;

    void SetText(const std::string& v) override;
    void DoClick() override;
    void DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state) override;
    void MeasureItemWidth(int index, int& width) override;

protected:
    // Runs once, from the constructor: the list is not cleared first.
    virtual void LoadFontNames();
};

} // namespace barsextra
