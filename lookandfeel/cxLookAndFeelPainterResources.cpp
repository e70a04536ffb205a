/*
 * Builds and holds the look-and-feel's shared resources: the skin registry, the row-indicator
 * image list, two 8 x 8 scroll-bar pattern bitmaps, the measured check-box size and a
 * palette-change notifier. cxLookAndFeelPaintersInitialize and cxLookAndFeelPaintersFinalize are
 * counted, so the first start builds these and the last matching shut-down frees them; outside
 * that span the getters return nullptr or a fresh measurement. The radio-button image list is
 * built lazily on first draw or size query, even before start-up, and is rebuilt in place when the
 * system palette changes.
 */
#include "lookandfeel/cxLookAndFeelPainterResources.h"

#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxLookAndFeelPainterRegistry.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/dxOffice11.h"

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/NamedBitmaps.h"

#include <array>
#include <cmath>
#include <vector>

namespace lookandfeel {

using namespace vcl;

namespace {

constexpr int kIndicatorSize = 12;
constexpr int kRadioSize = 12;

struct TResources {
    std::unique_ptr<TcxExtendedStylePainters> registry;
    TOwned<TcxImageList> indicators;
    std::unique_ptr<TcxSystemPaletteChangedNotifier> paletteNotifier;
    TOwned<TBitmap> scrollBar[2];
    TOwned<TImageList> radio;
    // Maps a packed key of state, checked, style, flag and focused to the index that Add returned
    // for that picture; the key is built in BuildRadioImages.
    std::array<int, 128> radioIndex {};
    // Used until MeasureCheckBox replaces it at start-up.
    TSize checkBoxSize { 13, 13 };
};

// One cell of the system's 4 x 3 check-box picture.
TSize MeasureCheckBox()
{
    const win::HBITMAP boxes = win::LoadBitmapA(win::HINSTANCE(), win::OBM_CHECKBOXES);
    win::BITMAP bm {};
    TSize size { 13, 13 };
    // The system bitmap holds 4 columns and 3 rows of check-box cells, so for example a 52 x 39
    // picture gives 13 x 13; if loading or GetObject fails, the 13 x 13 default stays. The loaded
    // bitmap is deleted whether or not GetObject succeeded.
    if (boxes && win::GetObject(boxes, sizeof bm, &bm))
        size = { bm.bmWidth / 4, bm.bmHeight / 3 };
    if (boxes)
        win::DeleteObject(boxes);
    return size;
}

// Balances Initialize and Finalize calls; only the step from 0 to 1 builds and only the step from
// 1 to 0 frees.
int startCount = 0;
// Can already exist before start-up when PrepareRadioButtonImageList made it first.
std::unique_ptr<TResources> resources;

// Row-indicator pictures, drawn on white (the transparent colour): a black triangle (current
// row), a pencil (editing), an asterisk (new row), dots (several rows), a triangle with dots, and
// a funnel (filter row).
const char* const kIndicatorArt[6][kIndicatorSize] = {
    { "            ", "            ", "   #        ", "   ##       ", "   ###      ", "   ####     ",
        "   ####     ", "   ###      ", "   ##       ", "   #        ", "            ", "            " },
    { "            ", "        #   ", "       ###  ", "      ###   ", "     ###    ", "    ###     ",
        "   ###      ", "  ###       ", "  ##        ", "  #         ", "            ", "            " },
    { "            ", "            ", "     #      ", "  #  #  #   ", "   # # #    ", "    ###     ",
        "  #######   ", "    ###     ", "   # # #    ", "  #  #  #   ", "     #      ", "            " },
    { "            ", "            ", "            ", "            ", "            ", "  ## ## ##  ",
        "  ## ## ##  ", "            ", "            ", "            ", "            ", "            " },
    { "            ", "  #         ", "  ##        ", "  ###       ", "  ####      ", "  ###       ",
        "  ##        ", "  #   ## ## ", "      ## ## ", "            ", "            ", "            " },
    { "            ", "  ########  ", "   ######   ", "    ####    ", "     ##     ", "     ##     ",
        "     ##     ", "     ##     ", "     ##     ", "     ##     ", "            ", "            " },
};

void MakeIndicators(TResources& r)
{
    r.indicators = MakeOwned<TcxImageList>(nullptr);
    r.indicators->SetSize(kIndicatorSize, kIndicatorSize);
    auto bitmap = MakeOwned<TBitmap>(); // one bitmap serves all six pictures
    bitmap->SetSize(kIndicatorSize, kIndicatorSize);
    static const char* const kNames[6] = { "CX_ARROWBITMAP", "CX_EDITBITMAP", "CX_INSERTBITMAP",
        "CX_MULTIDOTBITMAP", "CX_MULTIARROWBITMAP", "CX_FILTERBITMAP" };
    for (int i = 0; i < 6; ++i) {
        // The program's own picture of that name when it has one, else ours.
        if (!gdi::FindNamedBitmap(kNames[i]).empty()) {
            bitmap->LoadFromResourceName(win::HINSTANCE(), kNames[i]);
            // Only the first picture, when loaded, sets the list's cell size.
            if (i == 0)
                r.indicators->SetSize(bitmap->Width(), bitmap->Height());
        } else {
            // The size is set again because an earlier loaded picture may have left the shared
            // bitmap another size.
            bitmap->SetSize(kIndicatorSize, kIndicatorSize);
            // A '#' gives an opaque black pixel and any other character an opaque white one.
            for (int y = 0; y < kIndicatorSize; ++y)
                for (int x = 0; x < kIndicatorSize; ++x)
                    bitmap->ScanLine(y)[x] = kIndicatorArt[i][y][x] == '#' ? 0xFF000000u : 0xFFFFFFFFu;
        }
        // White is the mask colour, so the white background of each picture becomes transparent.
        r.indicators->AddMasked(bitmap.get(), clWhite);
    }
}

uint32_t Pixel(TColor color)
{
    // ColorToRGB resolves system colours first; the result is an opaque 0xAARRGGBB value, so for
    // example RGB(255, 128, 0) becomes 0xFFFF8000.
    const win::COLORREF c = ColorToRGB(color);
    return 0xFF000000u | (uint32_t(win::GetRValue(c)) << 16) | (uint32_t(win::GetGValue(c)) << 8)
        | win::GetBValue(c);
}

// Pixel classes of the radio-button circle: 0 outside, 1 and 2 the outer ring (upper-left,
// lower-right), 3 and 4 the inner ring, 5 the interior, 6 the dot.
std::array<std::array<int, kRadioSize>, kRadioSize> RadioClasses()
{
    std::array<std::array<int, kRadioSize>, kRadioSize> classes {};
    // The centre c is 5.5 for a 12-pixel square, so the circle is symmetric about the pixel grid.
    const double c = (kRadioSize - 1) / 2.0;
    for (int y = 0; y < kRadioSize; ++y)
        for (int x = 0; x < kRadioSize; ++x) {
            const double d = std::hypot(x - c, y - c);
            // This reduces to x + y > 11: pixels past the diagonal from the top-right to the
            // bottom-left corner count as lower-right.
            const bool lowerRight = (kRadioSize - 1) * (kRadioSize - 1 - x) < (kRadioSize - 1) * y;
            // Rings are tested from the outside in, and the dot only after both rings. For example
            // (0, 5) has d about 5.52, between 5 and 6, with x + y = 5, so class 1; (11, 6) has
            // the same d with x + y = 17, so class 2. Pixels within 1.6 of the centre form a 4 x 4
            // dot without its corners.
            if (d > c + 0.5)
                classes[y][x] = 0;
            else if (d > c - 0.5)
                classes[y][x] = lowerRight ? 2 : 1;
            else if (d > c - 1.5)
                classes[y][x] = lowerRight ? 4 : 3;
            else if (d <= 1.6)
                classes[y][x] = 6;
            else
                classes[y][x] = 5;
        }
    return classes;
}

TColor RadioFace(int style, TcxButtonState state)
{
    // Style 3 uses the Office 11 colours for normal, hot and pressed, and button face for any
    // other state, disabled included.
    if (style == 3) {
        switch (state) {
        case cxbsNormal:
            return clWindow;
        case cxbsHot:
            return dxOffice11SelectedColor1;
        case cxbsPressed:
            return dxOffice11SelectedDownColor1;
        default:
            return clBtnFace;
        }
    }
    // For the other styles a disabled button has the button face; style 2 uses the light selection
    // colours when hot or pressed, and styles 0 and 1 use button face only when pressed.
    if (state == cxbsDisabled)
        return clBtnFace;
    if (style == 2) {
        if (state == cxbsHot)
            return GetLightSelColor();
        if (state == cxbsPressed)
            return GetLightDownedSelColor();
        return clWindow;
    }
    return state == cxbsPressed ? clBtnFace : clWindow;
}

std::array<TColor, 7> RadioColors(int style, TcxButtonState state, bool checked, bool flag, bool focused)
{
    const TColor face = RadioFace(style, state);
    // marked sets the ring colour of styles 2 and 3: it is true when focused, hot or pressed, or
    // when flag is set on a button that is not disabled.
    const bool marked
        = focused || state == cxbsHot || state == cxbsPressed || (flag && state != cxbsDisabled);
    // Indexed by the pixel classes of RadioClasses, with slot 5 holding the interior face.
    std::array<TColor, 7> c {};
    c[0] = clBlack;
    c[5] = face;
    switch (style) {
    case 0:
        // Styles 0 and 1 draw a two-tone outer ring, shadow at the upper left and highlight at the
        // lower right; only style 1 darkens the inner upper left with cl3DDkShadow.
        c[1] = clBtnShadow, c[2] = clBtnHighlight, c[3] = cl3DLight, c[4] = cl3DLight;
        break;
    case 1:
        c[1] = clBtnShadow, c[2] = clBtnHighlight, c[3] = cl3DDkShadow, c[4] = cl3DLight;
        break;
    case 2:
        // Style 2 is flat: one outer ring colour, and an inner ring the same as the face.
        c[1] = c[2] = marked ? clHighlight : clBtnShadow;
        c[3] = c[4] = face;
        break;
    default: {
        // Disabled takes precedence over marked when the style 3 border is chosen.
        const TColor border = state == cxbsDisabled ? dxOffice11TextDisabledColor
            : marked                                ? dxOffice11SelectedBorderColor
                                                    : clBtnText;
        c[1] = c[2] = border;
        c[3] = c[4] = face;
        break;
    }
    }
    // An unchecked dot takes the face colour and so cannot be seen; a checked disabled dot takes a
    // greyed colour that depends on the style.
    if (!checked)
        c[6] = face;
    else if (state == cxbsDisabled)
        c[6] = style == 3 ? dxOffice11TextDisabledColor : clBtnShadow;
    else
        c[6] = clWindowText;
    return c;
}

void BuildRadioImages(TResources& r)
{
    // Cleared first so that a rebuild after a palette change replaces the pictures instead of
    // appending to them.
    r.radio->Clear();
    const auto classes = RadioClasses();
    auto mask = MakeOwned<TBitmap>();
    mask->SetSize(kRadioSize, kRadioSize);
    // The mask is white outside the circle and black inside, then reduced to 1 bit per pixel; one
    // mask serves every picture.
    for (int y = 0; y < kRadioSize; ++y)
        for (int x = 0; x < kRadioSize; ++x)
            mask->ScanLine(y)[x] = classes[y][x] == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    mask->SetPixelFormat(pf1bit);
    auto image = MakeOwned<TBitmap>();
    image->SetSize(kRadioSize, kRadioSize);
    // One picture per combination of focused, flag, style, checked and state, each redrawn into
    // the same image bitmap before Add.
    for (int focused = 0; focused <= 1; ++focused)
        for (int flag = 0; flag <= 1; ++flag)
            for (int style = 0; style <= 3; ++style)
                for (int checked = 0; checked <= 1; ++checked)
                    for (int state = cxbsNormal; state <= cxbsDisabled; ++state) {
                        const auto colors
                            = RadioColors(style, static_cast<TcxButtonState>(state), checked, flag, focused);
                        for (int y = 0; y < kRadioSize; ++y)
                            for (int x = 0; x < kRadioSize; ++x)
                                // Outside the circle the pixel is fully transparent: a 32-bit image
                                // with alpha is drawn by its alpha, not by its mask.
                                image->ScanLine(y)[x] = classes[y][x] == 0 ? 0u : Pixel(colors[classes[y][x]]);
                        // This key must match the one in cxDrawRadioButtonImage. For example state
                        // value 2, checked, style 2, no flag and focused gives 1 + 4 + 16 + 0 + 64
                        // = 85.
                        const int i = (state - 1) + 4 * checked + 8 * style + 32 * flag + 64 * focused;
                        r.radioIndex[i] = r.radio->Add(image.get(), mask.get());
                    }
}

} // namespace

void cxLookAndFeelPaintersInitialize()
{
    // Only the first call builds; later calls just count.
    if (startCount++ > 0)
        return;
    // resources may already exist if a radio button was drawn before start-up, and its radio list
    // is kept.
    if (!resources)
        resources = std::make_unique<TResources>();
    resources->registry = std::make_unique<TcxExtendedStylePainters>();
    resources->checkBoxSize = MeasureCheckBox();
    MakeIndicators(*resources);
    // Needs resources to be set above, or it does nothing.
    UpdateScrollBarBitmaps();
    // Primary: the shared images are new before the look-and-feel objects tell their listeners.
    resources->paletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(true);
    // On a palette change only the radio images are rebuilt here.
    resources->paletteNotifier->OnSystemPaletteChanged = [] { RebuildRadioButtonImages(); };
}

void cxLookAndFeelPaintersFinalize()
{
    // A call made while the count is zero is ignored, and only the last matching call frees.
    if (startCount == 0 || --startCount > 0)
        return;
    if (!resources)
        return;
    // The notifier goes first, so no rebuild can run while the images are being freed.
    resources->paletteNotifier.reset();
    for (auto& b : resources->scrollBar)
        b.reset();
    resources->indicators.reset();
    resources->radio.reset();
    resources->registry.reset();
    // Everything goes with it, a lazily built radio list included, so a later draw rebuilds from
    // scratch.
    resources.reset();
}

TcxExtendedStylePainters* GetExtendedStylePainters()
{
    return resources ? resources->registry.get() : nullptr;
}

TcxImageList* cxIndicatorImages()
{
    return resources ? resources->indicators.get() : nullptr;
}

TSize cxCheckBoxSize()
{
    // Outside the span from start-up to shut-down the size is measured anew on every call.
    return resources ? resources->checkBoxSize : MeasureCheckBox();
}

vcl::TBitmap* cxScrollBarBitmap(bool pressed)
{
    return resources ? resources->scrollBar[pressed ? 1 : 0].get() : nullptr;
}

void UpdateScrollBarBitmaps()
{
    if (!resources)
        return;
    // The bitmaps are made only once; later calls recolour them with the current system colours.
    for (auto& b : resources->scrollBar)
        if (!b) {
            b = MakeOwned<TBitmap>();
            b->SetSize(8, 8);
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // A checkerboard: pixels whose x and y share parity, such as (0, 0) and (1, 1), take
            // the first colour, and pixels such as (1, 0) take the second.
            const bool same = (x & 1) == (y & 1);
            resources->scrollBar[0]->ScanLine(y)[x] = Pixel(same ? clBtnFace : clBtnHighlight);
            resources->scrollBar[1]->ScanLine(y)[x] = Pixel(same ? clBlack : cl3DDkShadow);
        }
}

void PrepareRadioButtonImageList()
{
    if (!resources)
        resources = std::make_unique<TResources>(); // used before start-up: made all the same
    // Built only once; RebuildRadioButtonImages refreshes it in place.
    if (resources->radio)
        return;
    resources->radio = MakeOwned<TImageList>(nullptr);
    resources->radio->SetSize(kRadioSize, kRadioSize);
    BuildRadioImages(*resources);
}

void RebuildRadioButtonImages()
{
    // Nothing to do until the list has been built.
    if (resources && resources->radio)
        BuildRadioImages(*resources);
}

TSize cxRadioButtonImageSize()
{
    // Called for its side effect of building the list; the size returned is the constant cell
    // size.
    PrepareRadioButtonImageList();
    return { kRadioSize, kRadioSize };
}

void cxDrawRadioButtonImage(vcl::TCanvas* canvas, int x, int y, int styleIndex, TcxButtonState state,
    bool checked, bool flag, bool focused)
{
    PrepareRadioButtonImageList();
    // cxbsDefault is drawn the same as cxbsNormal.
    if (state == cxbsDefault)
        state = cxbsNormal;
    // styleIndex is clamped, so 7 draws style 3 and -1 draws style 0.
    const int i = (state - 1) + 4 * (checked ? 1 : 0) + 8 * std::clamp(styleIndex, 0, 3) + 32 * (flag ? 1 : 0)
        + 64 * (focused ? 1 : 0);
    // Drawn as enabled because the disabled look is already part of the chosen picture.
    resources->radio->Draw(canvas, x, y, resources->radioIndex[i], true);
}

} // namespace lookandfeel
