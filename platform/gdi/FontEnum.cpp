/*
 * Enumerates the installed font families, filtered by a LOGFONT. The requested face name goes
 * through SubstituteFaceName. Each family from InstalledFontFamilies that matches it (every family
 * when no name is given) is realised at a 16-pixel em to fill an ENUMLOGFONTEX and a
 * NEWTEXTMETRICEX. proc is called with these until it answers 0.
 */
#include "platform/gdi/FontEnum.h"

#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMatch.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace win {

namespace {

// A case-insensitive comparison that checks the lengths first. The cast to unsigned char keeps
// high bytes from reaching tolower as negative values.
bool SameName(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    return a.size() == n && std::equal(a.begin(), a.end(), b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

int EnumFontFamiliesEx(HDC, const LOGFONT* logFont, const FONTENUMPROC& proc, LPARAM data, DWORD)
{
    if (!proc)
        return 0;
    // A null logFont acts like an empty face name. The sizeof below is not evaluated, so it does
    // not dereference logFont.
    const char* wanted = logFont ? logFont->lfFaceName : "";
    const std::string wantedFamily
        = gdi::SubstituteFaceName(std::string(wanted, strnlen(wanted, sizeof logFont->lfFaceName)));
    // Both a null logFont and DEFAULT_CHARSET report ANSI_CHARSET.
    const BYTE charset = logFont && logFont->lfCharSet != DEFAULT_CHARSET ? logFont->lfCharSet : ANSI_CHARSET;
    std::vector<gdi::FontFamilyInfo> families;
    try {
        families = gdi::InstalledFontFamilies();
    } catch (const rtl::Exception&) {
        return 0; // no font configuration: nothing to offer
    }
    // Stays 1 when proc is never called, for example when no family matches the name.
    int answer = 1;
    for (const gdi::FontFamilyInfo& family : families) {
        if (!wantedFamily.empty() && !SameName(family.family, wantedFamily.c_str()))
            continue;
        ENUMLOGFONTEX elf;
        LOGFONT& lf = elf.elfLogFont;
        std::strncpy(lf.lfFaceName, family.family.c_str(), sizeof lf.lfFaceName - 1);
        std::strncpy(elf.elfFullName, family.family.c_str(), sizeof elf.elfFullName - 1);
        std::strncpy(elf.elfStyle, "Regular", sizeof elf.elfStyle - 1);
        std::strncpy(elf.elfScript, charset == ANSI_CHARSET ? "Western" : "", sizeof elf.elfScript - 1);
        lf.lfCharSet = charset;
        lf.lfWeight = FW_NORMAL;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = family.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
        NEWTEXTMETRICEX ntm;
        try {
            LOGFONT request = lf;
            // -16 asks for a 16-pixel em; the reported lfHeight is the resulting cell height, not
            // 16.
            request.lfHeight = -16;
            auto face = gdi::FontFace::Realize(request);
            // Fills only the TEXTMETRIC part of ntmTm; the extra fields are set just below.
            static_cast<TEXTMETRIC&>(ntm.ntmTm) = face->Metrics();
            lf.lfHeight = face->Metrics().tmHeight;
            lf.lfWidth = face->Metrics().tmAveCharWidth;
            ntm.ntmTm.ntmSizeEM = static_cast<UINT>(face->EmSize());
            ntm.ntmTm.ntmCellHeight = static_cast<UINT>(face->Metrics().tmHeight);
            ntm.ntmTm.ntmAvgWidth = static_cast<UINT>(face->Metrics().tmAveCharWidth);
        } catch (const rtl::Exception&) {
            continue; // a family whose file cannot be opened is not offered
        }
        // Families not marked trueType are reported as RASTER_FONTTYPE, even though they are
        // realised like any other face.
        const DWORD type = family.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        answer = proc(&elf.elfLogFont, &ntm.ntmTm, type, data);
        if (answer == 0)
            break;
    }
    return answer;
}

} // namespace win
