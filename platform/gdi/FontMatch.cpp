/*
 * Turns a font request into a font file to open. The face name first goes through
 * SubstituteFaceName: Tahoma is checked against the installed fonts, and other classic names go
 * through a fixed table. An empty name becomes a default chosen from the pitch and family bits.
 * The weight and italic flag are reduced to booleans, and the family, bold, italic and fixed
 * values key a cache in front of a fontconfig match. ConfigMutex serialises every fontconfig call
 * and the cache. EnsureInit initialises fontconfig once, before any query. InstalledFontFamilies
 * lists every installed font and folds the faces into one entry per family.
 */
#include "platform/gdi/FontMatch.h"

#include "platform/gdi/TextTypes.h"
#include "platform/rtl/Exceptions.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include <unistd.h>

namespace gdi {

namespace {

// One row of the substitution table; SubstituteFaceName compares the classic name ignoring case
// and returns the family unchanged.
struct Substitution {
    const char* classic;
    const char* family;
};

// Liberation's faces keep the classic faces' advance widths, so layouts computed for those
// faces hold; the sans-serif dialog faces become DejaVu Sans. Tahoma, the forms' own face, is
// Tahoma where a face of that name is installed (TahomaFamily), else DejaVu Sans too.
constexpr Substitution kSubstitutions[] = {
    { "Arial", "Liberation Sans" },
    { "Arial Narrow", "Liberation Sans Narrow" },
    { "Times New Roman", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },
    { "MS Sans Serif", "DejaVu Sans" },
    { "Microsoft Sans Serif", "DejaVu Sans" },
    { "MS Shell Dlg", "DejaVu Sans" },
    { "MS Shell Dlg 2", "DejaVu Sans" },
    { "System", "DejaVu Sans" },
};

// The families MatchFont uses when the request names no face, picked from its pitch and family
// bits.
constexpr const char* kDefaultSans = "DejaVu Sans";
constexpr const char* kDefaultSerif = "Liberation Serif";
constexpr const char* kDefaultMono = "Liberation Mono";

// Unequal lengths answer false before any character is compared. Each byte goes through unsigned
// char so that bytes above 127 reach tolower as non-negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string FaceName(const win::LOGFONT& lf)
{
    // The search is bounded by the array, so a name that fills lfFaceName without a terminator
    // still stops at the array's end.
    const char* end = std::find(lf.lfFaceName, lf.lfFaceName + sizeof lf.lfFaceName, '\0');
    return std::string(lf.lfFaceName, end);
}

// Lets unique_ptr destroy fontconfig patterns on every path out, including the throw in MatchFont.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::mutex& ConfigMutex()
{
    // One mutex for all fontconfig use and the match cache; a function-local static is built on
    // first use, whatever the order of static initialisation.
    static std::mutex m;
    return m;
}

// Debian's fonts-wine ships a Tahoma with Tahoma's advance widths, outside fontconfig's font
// folders: the program adds it to its own font set, so that captions laid out for Tahoma fit.
constexpr const char* kTahomaFiles[] = { "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf" };

void EnsureInit()
{
    // fontconfig keeps its parsed configuration until FcFini; releasing it at exit keeps leak
    // checkers quiet.
    static const bool ok = [] {
        if (FcInit() != FcTrue)
            return false;
        std::atexit(FcFini);
        // Each extra file is added to the current configuration only when readable; a missing file
        // is skipped without error.
        for (const char* file : kTahomaFiles)
            if (::access(file, R_OK) == 0)
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file));
        return true;
    }();
    if (!ok)
        throw rtl::Exception("fontconfig could not be initialised");
}

// The caller must already hold ConfigMutex. Lists the fonts whose family equals the name and
// answers true when there is at least one; a null list answers false.
bool HasFamilyLocked(const char* family)
{
    EnsureInit();
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    return set && set->nfont > 0;
}

// "Tahoma" when a face of that name is installed, else the sans-serif default.
const char* TahomaFamily()
{
    // Computed once, so fonts installed later are never seen. It takes ConfigMutex itself, and
    // std::mutex is not recursive, so it must not be reached while that lock is held.
    static const bool installed = [] {
        std::lock_guard lock(ConfigMutex());
        return HasFamilyLocked("Tahoma");
    }();
    return installed ? "Tahoma" : kDefaultSans;
}

using MatchKey = std::tuple<std::string, bool, bool, bool>;

} // namespace

std::string SubstituteFaceName(std::string_view faceName)
{
    // Tahoma is tested first because its answer depends on the installed fonts. For the table the
    // first case-insensitive match wins, and an unknown name comes back unchanged.
    if (EqualsIgnoreCase(faceName, "Tahoma"))
        return TahomaFamily();
    for (const auto& s : kSubstitutions) {
        if (EqualsIgnoreCase(faceName, s.classic))
            return s.family;
    }
    return std::string(faceName);
}

FontSource MatchFont(const win::LOGFONT& request)
{
    // Substitution runs before the lock at the cache, since it can reach TahomaFamily, which takes
    // the same mutex.
    std::string family = SubstituteFaceName(FaceName(request));
    // The low two bits of lfPitchAndFamily hold the pitch and the high four the family. A fixed
    // pitch wins over a roman family, so a fixed, roman request gets the monospaced default.
    const bool fixed = (request.lfPitchAndFamily & 0x03) == win::FIXED_PITCH;
    if (family.empty()) {
        const int ff = request.lfPitchAndFamily & 0xF0;
        if (fixed || ff == win::FF_MODERN)
            family = kDefaultMono;
        else if (ff == win::FF_ROMAN)
            family = kDefaultSerif;
        else
            family = kDefaultSans;
    }
    // Any weight from FW_SEMIBOLD up counts as bold; a zero (default) weight is regular.
    const bool bold = request.lfWeight >= win::FW_SEMIBOLD;
    const bool italic = request.lfItalic != 0;

    std::lock_guard lock(ConfigMutex());
    // Keyed by the substituted family, so different names that map to one family share an entry.
    // Entries are never evicted.
    static std::map<MatchKey, FontSource> cache;
    const MatchKey key { family, bold, italic, fixed };
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    EnsureInit();
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (fixed)
        FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    // Configuration and default substitution fill the unspecified fields before FcFontMatch, as
    // fontconfig requires; FC_SCALABLE restricts the match to outline fonts.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        throw rtl::Exception("no scalable font is installed for \"" + family + "\"");

    FontSource source;
    // Copied at once: file points into match, which is destroyed on return.
    source.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch)
        source.index = index;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
        source.family = reinterpret_cast<const char*>(matchedFamily);
    int weight = FC_WEIGHT_REGULAR;
    // The return codes are ignored, so a match without a weight or slant keeps the regular and
    // roman presets. A bold request on such a face is then marked synthetic bold.
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    source.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    // Only an exactly roman slant counts as upright, so an oblique face satisfies an italic
    // request without synthesis.
    source.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    // Only successful matches are cached; a throw leaves no entry, so the next request tries
    // again.
    cache.emplace(key, source);
    return source;
}

std::vector<FontFamilyInfo> InstalledFontFamilies()
{
    std::lock_guard lock(ConfigMutex());
    EnsureInit();
    // An empty pattern matches every font; only family, format and spacing are fetched.
    PatternPtr pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_SPACING, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    // A map keyed by family gives the sorted, one-per-family order of the result.
    std::map<std::string, FontFamilyInfo> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch || !name)
            continue;
        FontFamilyInfo info;
        info.family = reinterpret_cast<const char*>(name);
        FcChar8* format = nullptr;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format) {
            const std::string_view f = reinterpret_cast<const char*>(format);
            // Both TrueType and CFF outlines count as trueType.
            info.trueType = f == "TrueType" || f == "CFF";
        }
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch)
            info.fixedPitch = spacing == FC_MONO;
        auto [it, inserted] = families.emplace(info.family, info);
        // trueType is ORed across a family's faces, while fixedPitch keeps the value of the first
        // face seen.
        if (!inserted)
            it->second.trueType = it->second.trueType || info.trueType;
    }
    std::vector<FontFamilyInfo> out;
    out.reserve(families.size());
    for (auto& [name, info] : families)
        out.push_back(std::move(info));
    return out;
}

} // namespace gdi
