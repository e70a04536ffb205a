#pragma once

// Enumerating the installed font families.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/TextTypes.h"

namespace win {

// Calls proc once per installed family (or, with a face name in logFont, for that family
// only) with an ENUMLOGFONTEX, a NEWTEXTMETRICEX and the font type (TRUETYPE_FONTTYPE for
// outline fonts); stops when proc answers 0. Answers proc's last answer (1 when it was never
// called).
int EnumFontFamiliesEx(HDC dc, const LOGFONT* logFont, const FONTENUMPROC& proc, LPARAM data, DWORD flags);
inline int EnumFontFamiliesExA(
    HDC dc, const LOGFONT* logFont, const FONTENUMPROC& proc, LPARAM data, DWORD flags)
{
    return EnumFontFamiliesEx(dc, logFont, proc, data, flags);
}

} // namespace win
