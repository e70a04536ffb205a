/*
 * Maps the framework's colour values to RGB, and to and from the names that form resources use,
 * and gives drawing objects their change notifications. kColorIdents is the one table behind both
 * name lookups, so a colour added there can be read and written by name at once. TGraphicsObject's
 * Changing and Changed fire OnChanging and OnChange only when a listener is set.
 */
#include "platform/vcl/Graphics.h"

#include "platform/classes/ClassFactory.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace vcl {

win::COLORREF ColorToRGB(TColor color)
{
    // A negative value has the system-colour flag (the top bit) set. Masking with 0xFF keeps only
    // the index that SysColor put there, and GetSysColor resolves it at the time of the call.
    if (color < 0)
        return win::GetSysColor(color & 0xFF);
    // Plain colours keep their low 24 bits: clRed 0x0000FF stays 0x0000FF, and clNone 0x1FFFFFFF
    // comes out as 0xFFFFFF.
    return static_cast<win::COLORREF>(color) & 0xFFFFFFu;
}

namespace {

// Order matters for ColorToString, because the first entry with a matching value supplies the
// name. clLtGray, which has no entry of its own, therefore prints as "clSilver".
const std::array kColorIdents = {
    TIdentMapEntry { clBlack, "clBlack" },
    TIdentMapEntry { clMaroon, "clMaroon" },
    TIdentMapEntry { clGreen, "clGreen" },
    TIdentMapEntry { clOlive, "clOlive" },
    TIdentMapEntry { clNavy, "clNavy" },
    TIdentMapEntry { clPurple, "clPurple" },
    TIdentMapEntry { clTeal, "clTeal" },
    TIdentMapEntry { clGray, "clGray" },
    TIdentMapEntry { clSilver, "clSilver" },
    TIdentMapEntry { clRed, "clRed" },
    TIdentMapEntry { clLime, "clLime" },
    TIdentMapEntry { clYellow, "clYellow" },
    TIdentMapEntry { clBlue, "clBlue" },
    TIdentMapEntry { clFuchsia, "clFuchsia" },
    TIdentMapEntry { clAqua, "clAqua" },
    TIdentMapEntry { clWhite, "clWhite" },
    TIdentMapEntry { clMoneyGreen, "clMoneyGreen" },
    TIdentMapEntry { clSkyBlue, "clSkyBlue" },
    TIdentMapEntry { clCream, "clCream" },
    TIdentMapEntry { clMedGray, "clMedGray" },
    TIdentMapEntry { clActiveBorder, "clActiveBorder" },
    TIdentMapEntry { clActiveCaption, "clActiveCaption" },
    TIdentMapEntry { clAppWorkSpace, "clAppWorkSpace" },
    TIdentMapEntry { clBackground, "clBackground" },
    TIdentMapEntry { clBtnFace, "clBtnFace" },
    TIdentMapEntry { clBtnHighlight, "clBtnHighlight" },
    TIdentMapEntry { clBtnShadow, "clBtnShadow" },
    TIdentMapEntry { clBtnText, "clBtnText" },
    TIdentMapEntry { clCaptionText, "clCaptionText" },
    TIdentMapEntry { clDefault, "clDefault" },
    TIdentMapEntry { clGradientActiveCaption, "clGradientActiveCaption" },
    TIdentMapEntry { clGradientInactiveCaption, "clGradientInactiveCaption" },
    TIdentMapEntry { clGrayText, "clGrayText" },
    TIdentMapEntry { clHighlight, "clHighlight" },
    TIdentMapEntry { clHighlightText, "clHighlightText" },
    TIdentMapEntry { clHotLight, "clHotLight" },
    TIdentMapEntry { clInactiveBorder, "clInactiveBorder" },
    TIdentMapEntry { clInactiveCaption, "clInactiveCaption" },
    TIdentMapEntry { clInactiveCaptionText, "clInactiveCaptionText" },
    TIdentMapEntry { clInfoBk, "clInfoBk" },
    TIdentMapEntry { clInfoText, "clInfoText" },
    TIdentMapEntry { clMenu, "clMenu" },
    TIdentMapEntry { clMenuBar, "clMenuBar" },
    TIdentMapEntry { clMenuHighlight, "clMenuHighlight" },
    TIdentMapEntry { clMenuText, "clMenuText" },
    TIdentMapEntry { clNone, "clNone" },
    TIdentMapEntry { clScrollBar, "clScrollBar" },
    TIdentMapEntry { cl3DDkShadow, "cl3DDkShadow" },
    TIdentMapEntry { cl3DLight, "cl3DLight" },
    TIdentMapEntry { clWindow, "clWindow" },
    TIdentMapEntry { clWindowFrame, "clWindowFrame" },
    TIdentMapEntry { clWindowText, "clWindowText" },
};

bool SameIdent(std::string_view a, std::string_view b)
{
    // Strings of different lengths can never match, and this check lets the loop index both
    // strings with the same i.
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char keeps tolower defined for bytes above 127. "CLRED" therefore
    // matches "clRed".
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

TIdentMap ColorIdents()
{
    return kColorIdents;
}

std::optional<TColor> IdentToColor(std::string_view ident)
{
    // A linear search over the table; an unknown name gives nullopt rather than a default colour.
    for (const auto& e : kColorIdents)
        if (SameIdent(e.name, ident))
            return static_cast<TColor>(e.value);
    return std::nullopt;
}

std::string ColorToString(TColor color)
{
    for (const auto& e : kColorIdents)
        if (e.value == color)
            return e.name;
    // Sixteen bytes hold "$", eight hex digits and the terminator, with room to spare.
    char text[16];
    // The cast to unsigned prints system colours as all eight digits, with the flag showing as a
    // leading 8. 0x123456 gives "$00123456".
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

VCL_IMPLEMENT_CLASS(TGraphicsObject)

void TGraphicsObject::Changing()
{
    // An unset event is skipped, so an object with no listener can still change.
    if (OnChanging)
        OnChanging(this);
}

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace vcl
