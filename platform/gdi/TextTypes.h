/*
 * Declares the font and text constants, the metric and enumeration records, the enumeration
 * callback type and the DrawText parameters used by the text calls. The constants are plain values
 * with no behaviour. The records default every field, so a default-constructed record is fully
 * initialised. NEWTEXTMETRIC extends TEXTMETRIC by inheritance, and the enumeration callback is a
 * std::function, so it may capture state.
 */
#pragma once

// The records and constants of fonts and text, with their classic names and values.

#include "platform/base/Types.h"

#include <functional>

namespace win {

// Weights.
inline constexpr LONG FW_DONTCARE = 0;
// Weights sit on a scale of hundreds, from FW_THIN up to FW_HEAVY; FW_DONTCARE (0) lies below them
// all.
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;

// Character sets.
inline constexpr BYTE ANSI_CHARSET = 0;
// Each character set is a distinct byte value, not a bit, so they are compared, never combined.
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE OEM_CHARSET = 255;

// Output precision (only recorded), quality, pitch and family.
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
// Quality, pitch and family values are separate small codes. The family constants are multiples of
// 0x10, so a family fits in the high nibble and a pitch in the low one of a combined byte.
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable pitch, as it always did).
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
// TMPF_* values are single bits and are tested individually within tmPitchAndFamily.
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    // Both aspects default to the same value, so a default record reports square pixels.
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    DWORD tmFirstChar = 0; // code points
    DWORD tmLastChar = 0;
    DWORD tmDefaultChar = 0;
    DWORD tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// The font enumeration records: the LOGFONT comes first, so a callback may reach the whole
// record from the LOGFONT it is given.
struct ENUMLOGFONTEX {
    // elfLogFont must stay the first member for a callback to reach the whole record from the
    // LOGFONT pointer it receives.
    LOGFONT elfLogFont;
    // The name buffers are fixed-size and zero-initialised, so an unset name reads as empty.
    char elfFullName[64] = {};
    char elfStyle[32] = {};
    char elfScript[32] = {};
};

// Deriving from TEXTMETRIC lets a NEWTEXTMETRIC be passed wherever a TEXTMETRIC pointer is
// expected.
struct NEWTEXTMETRIC : TEXTMETRIC {
    DWORD ntmFlags = 0;
    UINT ntmSizeEM = 0;
    UINT ntmCellHeight = 0;
    UINT ntmAvgWidth = 0;
};

struct NEWTEXTMETRICEX {
    NEWTEXTMETRIC ntmTm;
    // The font signature words are zeroed by default.
    DWORD ntmFontSig[6] = {};
};

// The font types are single bits, so a font can report several at once.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Answers non-zero to go on with the enumeration.
using FONTENUMPROC
    = std::function<int(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data)>;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
// ExtTextOut tests the two options as independent bits, so ETO_OPAQUE and ETO_CLIPPED may be
// combined.
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
// DT_TOP and DT_LEFT are zero, so they are the defaults and cannot be detected with a bit test.
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
// Apart from the two zero defaults, every format below is a single distinct bit and may be or-ed
// with the others.
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
    // cbSize defaults to the size of the record itself.
    UINT cbSize = sizeof(DRAWTEXTPARAMS);
    int iTabLength = 0; // in average character widths; 0 means 8
    int iLeftMargin = 0;
    int iRightMargin = 0;
    // Written back by the callee rather than read from the caller.
    UINT uiLengthDrawn = 0; // out: characters processed
};

} // namespace win
