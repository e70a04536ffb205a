#pragma once

// What binds the extra item kinds together: their registration with the framework's item-kind
// registry, the resources they share (the font list's two marks, one colour dialog and one font
// dialog), the first day of the week of the calendars, and small routines the kinds call.
//
// dxBarExtItemsStartup runs after dxBarStartup and before any form that holds an extra item is
// streamed; dxBarExtItemsShutdown runs after the last such form is gone and before dxBarShutdown.
// A counter makes the pair run once however often it is called; tests may run it again.
// User-interface thread only.

#include "platform/classes/ClassInfo.h"

#include <string>

namespace vcl {
class TBitmap;
class TColorDialog;
class TFontDialog;
} // namespace vcl

namespace barsextra {

enum TDay { dSunday, dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday };

void dxBarExtItemsStartup();
void dxBarExtItemsShutdown();
bool dxBarExtItemsStarted();

// The first day of the week, from the locale at start-up (dSunday before it and when the locale
// gives no usable answer).
TDay StartOfWeek();
// The first day the locale names: its answer to LOCALE_IFIRSTDAYOFWEEK ("0" Monday .. "6" Sunday)
// as a TDay; dSunday when the query fails or answers anything else.
TDay ReadStartOfWeek();

// The shared dialogs and the font list's marks; null outside start-up and shut-down. Callers never
// free them.
vcl::TColorDialog* dxBarColorDialog();
vcl::TFontDialog* dxBarFontDialog();
vcl::TBitmap* TrueTypeGlyph();
vcl::TBitmap* NonTrueTypeGlyph();

// The date navigator's button captions, read from the string table at each call.
std::string sdxBarDatePopupToday();
std::string sdxBarDatePopupClear();

// The text shortened with a path ellipsis to fit 300 pixels in the screen's default font; a text
// that fits comes back unchanged. Any length is accepted.
std::string GetShortenedDisplayText(const std::string& text);

// The extra kinds in registration order, by item class name; those whose class is built register
// at start-up, the others keep their place in the order.
struct TdxBarExtKind {
    const char* itemClassName;
    const char* controlClassName;
    bool built;
};
int dxBarExtKindCount();
TdxBarExtKind dxBarExtKind(int index);

} // namespace barsextra
