/*
 * Registers the extra item kinds with the framework and owns the resources they share. One
 * process-wide ExtItemsState holds a start counter, the font list's two glyphs, one colour dialog,
 * one font dialog and the first day of the week. Startup fills it and registers every kind in
 * kExtKinds in table order; Shutdown unregisters them in reverse and releases the resources, and
 * only the first Startup and the matching last Shutdown do any work. The accessors read the state
 * as it stands, so they give null or dSunday outside that span.
 */
#include "barsextra/dxBarExtItems.h"

#include "barsextra/dxBarColorCombo.h"
#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarDateCombo.h"
#include "barsextra/dxBarExtPictures.h"
#include "barsextra/dxBarFontNameCombo.h"
#include "barsextra/dxBarImageCombo.h"
#include "barsextra/dxBarInPlaceSubItem.h"
#include "barsextra/dxBarLargeButton.h"
#include "barsextra/dxBarMRUListItem.h"
#include "barsextra/dxBarProgressItem.h"
#include "barsextra/dxBarSpinEdit.h"
#include "barsextra/dxBarStatic.h"
#include "barsextra/dxBarToolbarsListItem.h"
#include "barsextra/dxBarTreeViewCombo.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarContainerItemControl.h"
#include "bars/dxBarStrs.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/TextTypes.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/classes/Create.h"
#include "platform/vcl/FontDialog.h"
#include "platform/base/LocaleInfo.h"
#include "platform/win/Paint.h"

#include <iterator>

namespace barsextra {

namespace {

// One row per extra kind: the kind is what dxBarExtKind hands out, and the two function pointers
// produce the item class and its control class only when registration asks for them.
struct ExtKindEntry {
    TdxBarExtKind kind;
    vcl::TClass (*itemClass)();
    bars::TdxBarItemControlClass (*controlClass)();
};

// In registration order.
const ExtKindEntry kExtKinds[] = {
    { { "TdxBarStatic", "TdxBarStaticControl", true }, &TdxBarStatic::StaticClass,
        &TdxBarStaticControl::StaticControlClass },
    { { "TdxBarLargeButton", "TdxBarLargeButtonControl", true }, &TdxBarLargeButton::StaticClass,
        &TdxBarLargeButtonControl::StaticControlClass },
    { { "TdxBarColorCombo", "TdxBarColorComboControl", true }, &TdxBarColorCombo::StaticClass,
        &TdxBarColorComboControl::StaticControlClass },
    { { "TdxBarFontNameCombo", "TdxBarComboControl", true }, &TdxBarFontNameCombo::StaticClass,
        &bars::TdxBarComboControl::StaticControlClass },
    { { "TdxBarDateCombo", "TdxBarDateComboControl", true }, &TdxBarDateCombo::StaticClass,
        &TdxBarDateComboControl::StaticControlClass },
    { { "TdxBarTreeViewCombo", "TdxBarTreeViewComboControl", true }, &TdxBarTreeViewCombo::StaticClass,
        &TdxBarTreeViewComboControl::StaticControlClass },
    { { "TdxBarImageCombo", "TdxBarImageComboControl", true }, &TdxBarImageCombo::StaticClass,
        &TdxBarImageComboControl::StaticControlClass },
    { { "TdxBarToolbarsListItem", "TdxBarToolbarsListItemControl", true }, &TdxBarToolbarsListItem::StaticClass,
        &TdxBarToolbarsListItemControl::StaticControlClass },
    { { "TdxBarSpinEdit", "TdxBarSpinEditControl", true }, &TdxBarSpinEdit::StaticClass,
        &TdxBarSpinEditControl::StaticControlClass },
    { { "TdxBarControlContainerItem", "TdxBarControlContainerControl", true },
        &TdxBarControlContainerItem::StaticClass, &TdxBarControlContainerControl::StaticControlClass },
    { { "TdxBarProgressItem", "TdxBarProgressControl", true }, &TdxBarProgressItem::StaticClass,
        &TdxBarProgressControl::StaticControlClass },
    { { "TdxBarMRUListItem", "TdxBarContainerItemControl", true }, &TdxBarMRUListItem::StaticClass,
        &bars::TdxBarContainerItemControl::StaticControlClass },
    { { "TdxBarInPlaceSubItem", "TdxBarInPlaceSubItemControl", true }, &TdxBarInPlaceSubItem::StaticClass,
        &TdxBarInPlaceSubItemControl::StaticControlClass },
};

// startCount counts Startup calls not yet matched by a Shutdown; the owned members live from the
// first Startup to the matching last Shutdown.
struct ExtItemsState {
    int startCount = 0;
    vcl::TOwned<vcl::TBitmap> trueTypeGlyph;
    vcl::TOwned<vcl::TBitmap> nonTrueTypeGlyph;
    vcl::TOwned<vcl::TColorDialog> colorDialog;
    vcl::TOwned<vcl::TFontDialog> fontDialog;
    TDay startOfWeek = dSunday;
};

ExtItemsState& ExtItems()
{
    // A function-local static, built on first use, so any accessor can be called before Startup
    // and sees the defaults.
    static ExtItemsState state;
    return state;
}

vcl::TOwned<vcl::TBitmap> LoadExtGlyph(const char* name)
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->LoadFromResourceName(win::HINSTANCE(), name);
    return bitmap;
}

constexpr win::UINT kShortenedTextFormat = win::DT_CALCRECT | win::DT_SINGLELINE | win::DT_NOPREFIX
    | win::DT_PATH_ELLIPSIS | win::DT_MODIFYSTRING;
static_assert(kShortenedTextFormat == 85024);

} // namespace

void dxBarExtItemsStartup()
{
    ExtItemsState& s = ExtItems();
    // The counter rises before the test, so the first call sees 0 and goes on, and every later
    // call only counts. For example, three Startups leave 3, and two Shutdowns are then needed
    // before the third one releases anything.
    if (s.startCount++ > 0)
        return;
    // The drawn pictures are entered under their names before the two glyph loads below, which ask
    // for two of those names.
    RegisterExtItemPictures();
    s.trueTypeGlyph = LoadExtGlyph("DXBARTRUETYPEFONT");
    s.nonTrueTypeGlyph = LoadExtGlyph("DXBARNONTRUETYPEFONT");
    s.colorDialog = vcl::MakeOwned<vcl::TColorDialog>(nullptr);
    s.fontDialog = vcl::MakeOwned<vcl::TFontDialog>(nullptr);
    s.startOfWeek = ReadStartOfWeek();
    // Rows without an item class are skipped. The others register in table order, and Shutdown
    // walks the same table backwards.
    for (const ExtKindEntry& e : kExtKinds)
        if (e.itemClass)
            bars::dxBarRegisterItem(e.itemClass(), e.controlClass(), true);
}

void dxBarExtItemsShutdown()
{
    ExtItemsState& s = ExtItems();
    // With no Startup outstanding the call does nothing, so an unmatched Shutdown never drives the
    // counter below zero; only the call that brings it to 0 goes on.
    if (s.startCount == 0 || --s.startCount > 0)
        return;
    for (auto it = std::rbegin(kExtKinds); it != std::rend(kExtKinds); ++it)
        if (it->itemClass)
            bars::dxBarUnregisterItem(it->itemClass());
    s.fontDialog.reset();
    s.colorDialog.reset();
    s.nonTrueTypeGlyph.reset();
    s.trueTypeGlyph.reset();
    // Reset so that StartOfWeek answers as it did before Startup.
    s.startOfWeek = dSunday;
}

bool dxBarExtItemsStarted()
{
    return ExtItems().startCount > 0;
}

TDay StartOfWeek()
{
    return ExtItems().startOfWeek;
}

TDay ReadStartOfWeek()
{
    char answer[2] {};
    // The buffer holds one digit and its terminator; a failed query returns 0 and falls back to
    // dSunday.
    if (win::GetLocaleInfoA(win::LOCALE_USER_DEFAULT, win::LOCALE_IFIRSTDAYOFWEEK, answer, sizeof answer) == 0)
        return dSunday;
    // The locale counts from Monday, the calendars from Sunday.
    if (answer[0] < '0' || answer[0] > '6')
        return dSunday;
    // The locale's "0" means Monday and "6" Sunday, so one is added and the result wrapped: "0"
    // gives 1 (dMonday), and "6" gives 7 % 7 = 0 (dSunday).
    return static_cast<TDay>((answer[0] - '0' + 1) % 7);
}

vcl::TColorDialog* dxBarColorDialog()
{
    return ExtItems().colorDialog.get();
}

vcl::TFontDialog* dxBarFontDialog()
{
    return ExtItems().fontDialog.get();
}

vcl::TBitmap* TrueTypeGlyph()
{
    return ExtItems().trueTypeGlyph.get();
}

vcl::TBitmap* NonTrueTypeGlyph()
{
    return ExtItems().nonTrueTypeGlyph.get();
}

std::string sdxBarDatePopupToday()
{
    return bars::dxBarStr(bars::dxSBAR_DATETODAY);
}

std::string sdxBarDatePopupClear()
{
    return bars::dxBarStr(bars::dxSBAR_DATECLEAR);
}

std::string GetShortenedDisplayText(const std::string& text)
{
    // The working copy is the text itself: the drawing routine rewrites it in place, whatever
    // its length.
    std::string shown = text;
    // The 300-pixel width is the limit that the path ellipsis shortens the text to; the height
    // plays no part in a single-line layout.
    win::RECT r { 0, 0, 300, 100 };
    const win::HDC dc = win::GetDC(win::HWND());
    // The screen's context is released on every exit, including an exception from the drawing
    // call.
    rtl::ScopeExit releaseDc([&] { win::ReleaseDC(win::HWND(), dc); });
    // With DT_CALCRECT nothing is painted: the call only lays the text out and, through
    // DT_MODIFYSTRING, writes the shortened form back into the copy.
    win::DrawText(dc, shown, -1, &r, kShortenedTextFormat);
    return shown;
}

int dxBarExtKindCount()
{
    return static_cast<int>(std::size(kExtKinds));
}

TdxBarExtKind dxBarExtKind(int index)
{
    // An index outside the table, such as -1 or 13 with the 13 rows, gives a value-initialised
    // kind with null names and built false.
    return index >= 0 && index < dxBarExtKindCount() ? kExtKinds[index].kind : TdxBarExtKind {};
}

} // namespace barsextra
