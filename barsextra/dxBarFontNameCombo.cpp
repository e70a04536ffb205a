/*
 * Lists the font families found on the printer's device context, or the screen's when no printer
 * handle can be had, and tags each outline font by putting a shared mark object in its entry's
 * object slot. IsTrueTypeEntry reads that tag back, and DrawItem uses it to pick one of the two
 * shared glyphs from the start-up state before drawing the name. SetText narrows the user's edits
 * to the nearest listed family. DoClick opens the shared font dialog, and weak links guard against
 * the item being freed by the base click or by the dialog's loop.
 */
#include "barsextra/dxBarFontNameCombo.h"

#include "barsextra/dxBarExtItems.h"
#include "barsextra/dxBarExtPictures.h"
#include "bars/TransparentDraw.h"
#include "platform/gdi/FontEnum.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/FontDialog.h"
#include "platform/vcl/Printers.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Paint.h"

#include <cstring>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarFontNameCombo)

namespace {

// The object slot of an outline font's entry points here; it is a mark, never an object to use.
rtl::TObject& TrueTypeMark()
{
    // Only the object's address matters: it is the same for every outline entry and stays valid
    // for the program's life.
    static rtl::TObject mark;
    return mark;
}

} // namespace

TdxBarFontNameCombo::TdxBarFontNameCombo(vcl::TComponent* owner)
    : TdxBarCustomCombo(owner)
{
    SetDropDownCount(12);
    SetShowEditor(false);
    RegisterExtItemPictures();
    Glyph()->LoadFromResourceName(win::HINSTANCE(), "DXBARFONTNAMECOMBO");
    // Sorting is switched on before the list is filled, so each name lands in order as it is
    // added.
    SetSorted(true);
    LoadFontNames();
    SetWidth(160);
}

void TdxBarFontNameCombo::Publish(vcl::TPublisher<TdxBarFontNameCombo>& p)
{
    using C = TdxBarFontNameCombo;
    p.Property("ShowEditor", &C::ShowEditor, &C::SetShowEditor).Default(false);
}

bool TdxBarFontNameCombo::IsTrueTypeEntry(int index) const
{
    // A null object slot marks a bitmap font; an index out of range counts as not outline.
    return index >= 0 && index < Items()->Count() && Items()->Objects(index) != nullptr;
}

void TdxBarFontNameCombo::LoadFontNames()
{
    win::HDC dc {};
    if (vcl::Printer()->Printers()->Count() > 0) {
        try {
            // Asking for the printer's handle can throw when the printer cannot be used; the code
            // then falls back to the screen.
            dc = vcl::Printer()->Handle();
        } catch (const rtl::Exception&) {
            dc = {};
        }
    }
    // Only a screen context taken here is released later; the printer's handle stays with the
    // printer object.
    const bool screen = !dc;
    if (screen)
        dc = win::GetDC(win::HWND());
    rtl::TStringList* items = Items();
    auto add = [items](const win::LOGFONT* logFont, const win::TEXTMETRIC*, win::DWORD fontType, win::LPARAM) {
        // The face name sits in a fixed buffer, and strnlen keeps the read inside it even without
        // a terminator.
        const std::string name(logFont->lfFaceName, strnlen(logFont->lfFaceName, sizeof logFont->lfFaceName));
        // With DEFAULT_CHARSET a family is reported once per character set, so a name already
        // listed is skipped.
        if (!name.empty() && items->IndexOf(name) < 0)
            items->AddObject(name, (fontType & win::TRUETYPE_FONTTYPE) ? &TrueTypeMark() : nullptr);
        // A non-zero return lets the enumeration go on to the next font.
        return 1;
    };
    win::LOGFONT logFont {};
    logFont.lfCharSet = win::DEFAULT_CHARSET;
    // EndUpdate and the release of the screen context run on every exit, including an exception
    // from the callback.
    rtl::ScopeExit endUpdate([&] {
        items->EndUpdate();
        if (screen)
            win::ReleaseDC(win::HWND(), dc);
    });
    items->BeginUpdate();
    win::EnumFontFamiliesExA(dc, &logFont, add, 0, 0);
}

void TdxBarFontNameCombo::SetText(const std::string& v)
{
    // Without a current link the item is not being edited, for example when code or streaming sets
    // the text, so the value is taken as given.
    if (!GetCurItemLink()) {
        TdxBarCustomCombo::SetText(v);
        return;
    }
    // The user edits: the nearest family, or nothing for a name that matches none.
    const int index = GetNearestItemIndex(v);
    // A non-empty name with no nearest family leaves the old text in place; an empty text still
    // clears it.
    if (index == -1 && !v.empty())
        return;
    TdxBarCustomCombo::SetText(index >= 0 ? Items()->Get(index) : v);
}

void TdxBarFontNameCombo::DoClick()
{
    const vcl::TWeakLink<TdxBarFontNameCombo> self(this);
    TdxBarCustomCombo::DoClick();
    // The base click may run handlers that free the item. The dialog opens only when the item
    // survives, has no OnClick handler and is not read-only.
    if (!self || OnClick || ReadOnly())
        return;
    vcl::TFontDialog* dialog = dxBarFontDialog();
    if (!dialog)
        return;
    // The dialog opens on the font now shown.
    dialog->Font()->SetName(Text());
    // The dialog's loop may free the item.
    if (dialog->Execute() && self)
        SetText(dialog->Font()->Name());
}

void TdxBarFontNameCombo::DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state)
{
    vcl::TCanvas* canvas = GetCanvas();
    vcl::TBitmap* glyph = IsTrueTypeEntry(index) ? TrueTypeGlyph() : NonTrueTypeGlyph();
    // The base drawing is used when the user draws, for the edit part (index -1), with no canvas,
    // or before start-up has loaded the glyphs.
    if (OnDrawItem || index == -1 || !canvas || !glyph) {
        TdxBarCustomCombo::DrawItem(index, rect, state);
        return;
    }
    const int gw = glyph->Width(), gh = glyph->Height();
    // The glyph is centred vertically in the row: a row from 0 to 16 with a 13-pixel glyph gives a
    // top of 1.
    const int top = (rect.top + rect.bottom - gh) / 2;
    const win::RECT glyphRect { rect.left, top, rect.left + gw, top + gh };
    TransparentDraw(canvas->Handle(), canvas->Brush()->Handle(), rect, glyphRect, glyph, nullptr, -1, true,
        false, false, false, false, false, false, false, vcl::clNone, vcl::clNone);
    const std::string text = ItemText(index);
    canvas->TextOut(glyphRect.right + 2, (rect.top + rect.bottom - canvas->TextHeight(text)) / 2, text);
    if (state.Contains(vcl::odFocused))
        canvas->DrawFocusRect(rect);
}

void TdxBarFontNameCombo::MeasureItemWidth(int index, int& width)
{
    TdxBarCustomCombo::MeasureItemWidth(index, width);
    // Every entry is widened by the outline glyph's width plus a pixel, whatever its own mark.
    if (vcl::TBitmap* glyph = TrueTypeGlyph())
        width += glyph->Width() + 1;
}

} // namespace barsextra
