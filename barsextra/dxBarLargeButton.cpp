/*
 * Implements a toolbar button with its own large and hot images or glyphs, an optional fixed size,
 * a glyph layout and a caption switch, together with its control. While SyncImageIndex holds, the
 * large image index and the inherited small ImageIndex follow each other: setting one copies it to
 * the other under the inSync_ guard, so the copy does not loop back. During loading, the ...Read_
 * flags record which of the three values came from the stream, so that the streamed values decide
 * the sync rather than defaults. Each setter tells every large-button control through
 * TellControls. The controls compute size, image choice and layout from the item's properties; on
 * a toolbar they repaint themselves or their whole bar, and inside a menu they behave as plain
 * buttons.
 */
#include "barsextra/dxBarLargeButton.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemActionLink.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/TextTypes.h"
#include "platform/rtl/Filer.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/ImageList.h"
#include "platform/base/Rects.h"

#include <algorithm>
#include <utility>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarLargeButton)

namespace {

// Factory stored in kLargeButtonControl; it makes a new control for the given link.
TdxBarItemControl* CreateLargeButtonControl(TdxBarItemLink* link)
{
    return new TdxBarLargeButtonControl(link);
}

const TdxBarItemControlClassInfo kLargeButtonControl { "TdxBarLargeButtonControl",
    &CreateLargeButtonControl };

// Raises a flag for a scope; restored on every exit.
class LargeButtonFlag {
public:
    // std::exchange saves the old value and raises the flag in one step; the destructor restores
    // the saved value, so nested guards unwind in order.
    explicit LargeButtonFlag(bool& flag)
        : flag_(flag)
        , old_(std::exchange(flag, true))
    {
    }
    ~LargeButtonFlag() { flag_ = old_; }
    LargeButtonFlag(const LargeButtonFlag&) = delete;
    LargeButtonFlag& operator=(const LargeButtonFlag&) = delete;

private:
    bool& flag_;
    bool old_;
};

bool IndexLinked(const vcl::TCustomImageList* images, int index)
{
    // True only for an existing list whose range [0, Count) holds the index.
    return images && index >= 0 && index < images->Count();
}

} // namespace

// ---------------------------------------------------------------- TdxBarLargeButton

TdxBarLargeButton::TdxBarLargeButton(vcl::TComponent* owner)
    : TdxBarButton(owner)
    , largeGlyph_(vcl::MakeOwned<vcl::TBitmap>())
    , hotGlyph_(vcl::MakeOwned<vcl::TBitmap>())
{
    // Edits to either bitmap reach the item's change notifications.
    largeGlyph_->OnChange = [this](rtl::TObject*) { LargeGlyphChanged(); };
    hotGlyph_->OnChange = [this](rtl::TObject*) { HotGlyphChanged(); };
}

TdxBarLargeButton::~TdxBarLargeButton()
{
    // The lambdas capture this, so they are cleared before the item goes.
    largeGlyph_->OnChange = nullptr;
    hotGlyph_->OnChange = nullptr;
}

void TdxBarLargeButton::Publish(vcl::TPublisher<TdxBarLargeButton>& p)
{
    using L = TdxBarLargeButton;
    p.Property("AutoGrayScale", &L::AutoGrayScale, &L::SetAutoGrayScale).Default(true);
    p.Property("GlyphLayout", &L::GlyphLayout, &L::SetGlyphLayout).Default(glTop);
    p.Property("Height", &L::Height, &L::SetHeight).Default(0);
    p.Property("HotGlyph", &L::HotGlyph, &L::SetHotGlyph);
    p.Property("HotImageIndex", &L::HotImageIndex, &L::SetHotImageIndex).Default(-1);
    p.Property("LargeGlyph", &L::LargeGlyph, &L::SetLargeGlyph);
    p.Property("LargeImageIndex", &L::LargeImageIndex, &L::SetLargeImageIndex)
        .Default(-1)
        .Stored([](const L& l) { return !l.ActionLink() || !l.ActionLink()->IsImageIndexLinked(); });
    p.Property("ShowCaption", &L::ShowCaption, &L::SetShowCaption).Default(true);
    p.Property("Width", &L::Width, &L::SetWidth).Default(0);
    // Streamed through DefineProperties instead, and only while not synchronised.
    p.Property("ImageIndex", &L::ImageIndex, [](L& l, int v) { l.SetImageIndex(v); })
        .Default(-1)
        .Stored([](const L&) { return false; });
    p.Property("SyncImageIndex", &L::SyncImageIndex, &L::SetSyncImageIndex).Default(true);
}

void TdxBarLargeButton::DefineProperties(vcl::TFiler& filer)
{
    TdxBarButton::DefineProperties(filer);
    // The small index is written only while sync is off; with sync on, LargeImageIndex carries the
    // same value.
    filer.DefineProperty(
        "ImageIndex", [this](rtl::TReader& reader) { SetImageIndex(reader.ReadInteger()); },
        [this](rtl::TWriter& writer) { writer.WriteInteger(ImageIndex()); }, !syncImageIndex_);
}

void TdxBarLargeButton::SetAutoGrayScale(bool v)
{
    if (v == autoGrayScale_)
        return;
    autoGrayScale_ = v;
    Update();
}

void TdxBarLargeButton::SetGlyphLayout(TdxBarGlyphLayout v)
{
    if (v == glyphLayout_)
        return;
    glyphLayout_ = v;
    GlyphLayoutChanged();
}

void TdxBarLargeButton::SetHeight(int v)
{
    // Negative sizes are ignored; 0 means the control computes the size itself.
    if (v < 0 || v == height_)
        return;
    height_ = v;
    HeightChanged();
}

void TdxBarLargeButton::SetWidth(int v)
{
    if (v < 0 || v == width_)
        return;
    width_ = v;
    WidthChanged();
}

void TdxBarLargeButton::SetShowCaption(bool v)
{
    if (v == showCaption_)
        return;
    showCaption_ = v;
    ShowCaptionChanged();
}

void TdxBarLargeButton::SetHotImageIndex(int v)
{
    if (v == hotImageIndex_)
        return;
    hotImageIndex_ = v;
    HotGlyphChanged();
}

void TdxBarLargeButton::SetImageIndex(int index)
{
    const bool loading = GetIsLoading();
    // Only a real stream read counts; the copy made by the sync guard does not.
    if (loading && !inSync_)
        imageIndexRead_ = true;
    TdxBarButton::SetImageIndex(index);
    // A call that comes from LargeGlyphChanged's sync copy stops here.
    if (inSync_)
        return;
    // Example: a stream with ImageIndex=3 and no LargeImageIndex copies 3 into the large index
    // while the large index is still -1. LargeGlyphChanged then sees inSync_ and does not copy
    // back.
    if (loading && largeImageIndex_ == -1 && (syncImageIndex_ || !syncImageIndexRead_)) {
        LargeButtonFlag sync(inSync_);
        SetLargeImageIndex(index);
    } else if (!syncImageIndexRead_) {
        // A direct write of the small index ends the following.
        syncImageIndex_ = false;
    }
}

void TdxBarLargeButton::SetLargeImageIndex(int v)
{
    // Records that the stream supplied the large index.
    if (GetIsLoading() && !inSync_)
        largeImageIndexRead_ = true;
    if (v == largeImageIndex_)
        return;
    largeImageIndex_ = v;
    LargeGlyphChanged();
}

void TdxBarLargeButton::SetSyncImageIndex(bool v)
{
    if (GetIsLoading() && !inSync_)
        syncImageIndexRead_ = true;
    if (v == syncImageIndex_)
        return;
    syncImageIndex_ = v;
    // Turning sync on runs LargeGlyphChanged, which copies the large index to the small one.
    if (v)
        LargeGlyphChanged();
}

void TdxBarLargeButton::LargeGlyphChanged()
{
    if (!inSync_ && syncImageIndex_) {
        // When the small index came from the stream, it is not overwritten; sync holds only if
        // both stored values agree. Example: ImageIndex=2 and LargeImageIndex=5 turn sync off.
        if (GetIsLoading() && imageIndexRead_) {
            syncImageIndex_ = largeImageIndex_ == ImageIndex();
        } else {
            LargeButtonFlag sync(inSync_);
            SetImageIndex(largeImageIndex_);
        }
    }
    // Runs on every large change, including bitmap edits, after any sync.
    TellControls(&TdxBarLargeButtonControl::LargeGlyphChanged);
}

void TdxBarLargeButton::HotGlyphChanged()
{
    TellControls(&TdxBarLargeButtonControl::HotGlyphChanged);
}

void TdxBarLargeButton::GlyphLayoutChanged()
{
    TellControls(&TdxBarLargeButtonControl::GlyphLayoutChanged);
}

void TdxBarLargeButton::HeightChanged()
{
    TellControls(&TdxBarLargeButtonControl::HeightChanged);
}

void TdxBarLargeButton::ShowCaptionChanged()
{
    TellControls(&TdxBarLargeButtonControl::ShowCaptionChanged);
}

void TdxBarLargeButton::WidthChanged()
{
    TellControls(&TdxBarLargeButtonControl::WidthChanged);
}

void TdxBarLargeButton::TellControls(void (TdxBarLargeButtonControl::*changed)())
{
    // Only large-button controls are told; other control kinds of the item are skipped.
    ForEachControl([changed](TdxBarItemLink*, TdxBarItemControl* c) {
        if (auto* large = dynamic_cast<TdxBarLargeButtonControl*>(c))
            (large->*changed)();
    });
}

void TdxBarLargeButton::Loaded()
{
    TdxBarButton::Loaded();
    // Cleared after loading, so later writes count as direct writes and can end the sync.
    imageIndexRead_ = false;
    largeImageIndexRead_ = false;
    syncImageIndexRead_ = false;
}

bool TdxBarLargeButton::IsHotImageLinked() const
{
    TdxBarManager* manager = BarManager();
    return manager && IndexLinked(manager->HotImages(), hotImageIndex_);
}

bool TdxBarLargeButton::IsLargeImageLinked() const
{
    TdxBarManager* manager = BarManager();
    return manager && IndexLinked(manager->LargeImages(), largeImageIndex_);
}

bool TdxBarLargeButton::HasAccel(TdxBarItemLink* link) const
{
    if (!TdxBarButton::HasAccel(link))
        return false;
    // Asked of the link's owner, not of a control: a menu that is not open has none yet.
    const bool onToolbar = link && link->Owner() && ToolbarOf(link->Owner());
    // On a toolbar a button without its caption has no accelerator; elsewhere the base answer
    // stands.
    return !onToolbar || showCaption_;
}

// ---------------------------------------------------------------- TdxBarLargeButtonControl

TdxBarItemControlClass TdxBarLargeButtonControl::StaticControlClass()
{
    return &kLargeButtonControl;
}

TdxBarLargeButton* TdxBarLargeButtonControl::LargeButton() const
{
    return dynamic_cast<TdxBarLargeButton*>(Item());
}

bool TdxBarLargeButtonControl::InMenu() const
{
    return dynamic_cast<TdxBarSubMenuControl*>(Parent()) != nullptr;
}

bool TdxBarLargeButtonControl::Rotated() const
{
    return IsVertical(Parent());
}

void TdxBarLargeButtonControl::PreparePaintStyleOnBar(TdxBarPaintStyle& style) const
{
    // On a bar the style is always caption, whatever the item asks for.
    style = psCaption;
}

int TdxBarLargeButtonControl::ArrowWidth() const
{
    TdxBarManager* manager = GetBarManager();
    if (InMenu() || !manager)
        return TdxBarButtonControl::ArrowWidth();
    // On a toolbar the arrow takes the manager's large-button arrow width.
    return manager->GetRealLargeButtonArrowWidth();
}

bool TdxBarLargeButtonControl::IsSizeAssigned() const
{
    TdxBarLargeButton* button = LargeButton();
    // Both sizes must be set; with only one of them, the other is still computed.
    return button && button->Width() != 0 && button->Height() != 0;
}

bool TdxBarLargeButtonControl::GetImageEnabled(TdxBarPaintType type) const
{
    if (type == ptMenu)
        return TdxBarButtonControl::GetImageEnabled(type);
    TdxBarManager* manager = GetBarManager();
    // For toolbar paint types the image counts as enabled when the manager has disabled large
    // images or the control is enabled.
    return (manager && manager->DisabledLargeImages()) || Enabled();
}

bool TdxBarLargeButtonControl::GetCurrentImage(
    bool hot, vcl::TBitmap*& glyph, vcl::TCustomImageList*& images, int& index) const
{
    glyph = nullptr;
    images = nullptr;
    index = -1;
    TdxBarLargeButton* button = LargeButton();
    if (!button)
        return false;
    // Within a source a non-empty bitmap wins over an image-list index. Example: hot=false, empty
    // LargeGlyph, LargeImageIndex 4 in a list of 10 gives the large list and index 4.
    auto fromSource = [&](bool hotSource) {
        vcl::TBitmap* g = hotSource ? button->HotGlyph() : button->LargeGlyph();
        if (g && !g->Empty()) {
            glyph = g;
            return true;
        }
        vcl::TCustomImageList* list = hotSource ? GetHotImages() : GetLargeImages();
        const int i = hotSource ? button->HotImageIndex() : button->LargeImageIndex();
        if (IndexLinked(list, i)) {
            images = list;
            index = i;
            return true;
        }
        return false;
    };
    // The requested source is tried first, then the other one.
    if (fromSource(hot) || fromSource(!hot))
        return true;
    // Nothing found: the large list (else the hot list) is still returned, so the size can come
    // from the list.
    images = GetLargeImages() ? GetLargeImages() : GetHotImages();
    return false;
}

int TdxBarLargeButtonControl::GetDefaultHeight() const
{
    TdxBarLargeButton* button = LargeButton();
    TCustomdxBarControl* bar = Parent();
    if (!button || !bar)
        return 0;
    int height = button->Height();
    if (height == 0) {
        const bool showCaption = button->ShowCaption();
        int w = 0;
        int h = 0;
        // With an image, its height plus 6 (its width when rotated with a caption); without one,
        // 26.
        height = GlyphSize(w, h) ? 6 + (Rotated() && showCaption ? w : h) : 26;
        // Example: 32-pixel glyph, top layout, text height 13: 6+32+13+1 = 52. For a left layout
        // it would be max(38, 19) = 38.
        if (showCaption) {
            const int th = bar->Canvas()->TextHeight("Qq");
            if (button->GlyphLayout() == glTop || button->GlyphLayout() == glBottom)
                height += th + 1;
            else
                height = std::max(height, th + 6);
        }
    }
    return height + LoweredBorders(*button);
}

int TdxBarLargeButtonControl::GetDefaultWidth() const
{
    TdxBarLargeButton* button = LargeButton();
    TCustomdxBarControl* bar = Parent();
    if (!button || !bar)
        return 0;
    int width = button->Width();
    if (width == 0) {
        const bool showCaption = button->ShowCaption();
        int w = 0;
        int h = 0;
        // Example: 32-pixel glyph, caption 60 wide (tw 66): top layout max(42, 76) = 76, left
        // layout 42+66 = 108.
        width = GlyphSize(w, h) ? 10 + (Rotated() && showCaption ? h : w) : 30;
        if (showCaption) {
            const int tw = bar->Canvas()->TextWidth(GetTextOf(GetCaption())) + 6;
            if (button->GlyphLayout() == glTop || button->GlyphLayout() == glBottom)
                width = std::max(width, tw + 10);
            else
                width += tw;
        }
    }
    return width + LoweredBorders(*button);
}

bool TdxBarLargeButtonControl::GlyphSize(int& width, int& height) const
{
    vcl::TBitmap* glyph;
    vcl::TCustomImageList* images;
    int index;
    GetCurrentImage(false, glyph, images, index);
    // False only with neither a bitmap nor a list; the size may come from a list even when no
    // index is linked.
    if (!glyph && !images)
        return false;
    width = glyph ? glyph->Width() : images->Width();
    height = glyph ? glyph->Height() : images->Height();
    return true;
}

int TdxBarLargeButtonControl::LoweredBorders(const TdxBarLargeButton& button) const
{
    // Twice the painter's lowered border, added on both axes only when Lowered.
    return button.Lowered()
        ? 2 * GetPainterClass()->LoweredBorderSize(const_cast<TdxBarLargeButtonControl*>(this))
        : 0;
}

int TdxBarLargeButtonControl::Width(TdxBarPaintType type) const
{
    if (InMenu() || !Parent())
        return TdxBarButtonControl::Width(type);
    TdxBarLargeButton* button = LargeButton();
    // A rotated button with a caption lies across the bar, so its default height becomes its
    // width.
    const bool swap = Rotated() && button && button->ShowCaption();
    int width = swap ? GetDefaultHeight() : GetDefaultWidth();
    // The drop-down arrow is added after the swap, always to the width.
    if (button && button->ButtonStyle() == bsDropDown)
        width += ArrowWidth();
    return width;
}

int TdxBarLargeButtonControl::Height(TdxBarPaintType type) const
{
    if (InMenu() || !Parent())
        return TdxBarButtonControl::Height(type);
    TdxBarLargeButton* button = LargeButton();
    const bool swap = Rotated() && button && button->ShowCaption();
    return swap ? GetDefaultWidth() : GetDefaultHeight();
}

void TdxBarLargeButtonControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    if (type == ptMenu || InMenu()) {
        TdxBarButtonControl::Paint(canvas, r, type, selected);
        return;
    }
    TdxBarLargeButton* button = LargeButton();
    // A zero-width rectangle or a missing bar draws nothing.
    if (!button || r.right == r.left || !Parent())
        return;
    auto* self = const_cast<TdxBarLargeButtonControl*>(this);
    const win::HDC dc = canvas->Handle();
    TdxBarPainterClass painter = GetPainterClass();
    const bool vertical = type == ptVert;
    const bool dropDown = button->ButtonStyle() == bsDropDown;

    win::RECT whole = r;
    if (button->Lowered())
        painter->DrawLowered(self, dc, whole);
    win::RECT arrow = whole;
    win::RECT body = whole;
    // The arrow is cut from the bottom of a vertical button, otherwise from the right.
    if (dropDown) {
        const int aw = ArrowWidth();
        if (vertical) {
            body.bottom -= aw;
            arrow.top = body.bottom;
        } else {
            body.right -= aw;
            arrow.left = body.right;
        }
    }
    // A press over the arrow part counts too.
    const bool pressed
        = (selected && MousePressed() && !DroppedDown()) || (Pressed() && button->ButtonStyle() != bsChecked);
    // A flat painter also shows the button down while its drop-down is open.
    const bool down = button->Down() || (DroppedDown() && painter->IsFlatItemText());
    win::RECT content = body;
    win::InflateRect(&content, -1, -1);
    // The content is inset by one pixel, then the painter offsets it for the pressed state.
    painter->OffsetCaptionBounds(self, pressed, content);

    vcl::TBitmap* glyph;
    vcl::TCustomImageList* images;
    int index;
    // A selected button asks for its hot image first.
    const bool hasImage = GetCurrentImage(selected, glyph, images, index);
    const int iw = glyph ? glyph->Width() : images ? images->Width() : 0;
    const int ih = glyph ? glyph->Height() : images ? images->Height() : 0;
    win::RECT image;
    // The image is centred in the content first (content 60 wide, image 32 gives left +14); the
    // layout then moves it along one axis.
    image.left = content.left + (content.right - content.left - iw) / 2;
    image.top = content.top + (content.bottom - content.top - ih) / 2;
    const bool showCaption = button->ShowCaption();
    if (showCaption) {
        switch (button->GlyphLayout()) {
        case glLeft:
            (vertical ? image.top : image.left) = vertical ? content.top + 4 : content.left + 4;
            break;
        case glRight:
            if (vertical)
                image.top = content.bottom - 4 - ih;
            else
                image.left = content.right - 4 - iw;
            break;
        case glTop:
            if (vertical)
                image.left = content.right - 2 - iw;
            else
                image.top = content.top + 2;
            break;
        case glBottom:
            if (vertical)
                image.left = content.left + 2;
            else
                image.top = content.bottom - 2 - ih;
            break;
        }
    }
    image.right = image.left + iw;
    image.bottom = image.top + ih;

    // Gray only for an enabled, unselected button with AutoGrayScale.
    const bool gray = !selected && button->Enabled() && button->AutoGrayScale();
    // An open drop-down with a flat painter gets its background over the arrow too.
    const win::RECT background = DroppedDown() && painter->IsFlatItemText() ? r : body;
    // Without an image, no bitmap or list is passed, and the painter is told so.
    painter->DrawGlyphAndBkgnd(self, background, image, type, hasImage ? glyph : nullptr,
        hasImage ? images : nullptr, index, !hasImage, selected, down, pressed, false, gray, dropDown,
        dropDown);

    const bool flatTextSelected = IsFlatTextSelected(pressed);
    if (showCaption) {
        win::RECT text = content;
        int alignment = win::DT_CENTER;
        // The text takes the content beside the image, 3 pixels from it for side layouts, aligned
        // toward the far side.
        switch (button->GlyphLayout()) {
        case glLeft:
            (vertical ? text.top : text.left) = vertical ? image.bottom + 3 : image.right + 3;
            alignment = win::DT_LEFT;
            break;
        case glRight:
            (vertical ? text.bottom : text.right) = vertical ? image.top - 3 : image.left - 3;
            alignment = win::DT_RIGHT;
            break;
        case glTop:
            if (vertical)
                text.right = image.left;
            else
                text.top = image.bottom;
            break;
        case glBottom:
            if (vertical)
                text.left = image.right;
            else
                text.bottom = image.top;
            break;
        }
        painter->DrawItemText(self, dc, GetCaption(), text, alignment, Enabled(), flatTextSelected, vertical,
            false, !flatTextSelected);
    }
    if (dropDown) {
        win::HBRUSH brush {};
        int colorIndex = 0;
        painter->GetArrowParams(self, type, Enabled(), selected, DroppedDown(), brush, colorIndex);
        painter->DrawButtonControlArrow(self, dc, arrow, brush, colorIndex, selected, pressed, DroppedDown(),
            button->DropDownEnabled(), button->DropDownMenu() != nullptr, type);
    }
}

void TdxBarLargeButtonControl::RelayoutOnToolbar()
{
    // The size may change, so the whole bar is repainted.
    if (!InMenu() && Parent())
        RepaintBar();
}

void TdxBarLargeButtonControl::ImageChangedOnToolbar()
{
    if (InMenu() || !Parent())
        return;
    // With a fixed size the bar's layout cannot change, so repainting the button alone is enough.
    if (IsSizeAssigned())
        Repaint();
    else
        RepaintBar();
}

void TdxBarLargeButtonControl::GlyphLayoutChanged()
{
    RelayoutOnToolbar();
}

void TdxBarLargeButtonControl::HeightChanged()
{
    RelayoutOnToolbar();
}

void TdxBarLargeButtonControl::ShowCaptionChanged()
{
    RelayoutOnToolbar();
}

void TdxBarLargeButtonControl::WidthChanged()
{
    RelayoutOnToolbar();
}

void TdxBarLargeButtonControl::HotGlyphChanged()
{
    ImageChangedOnToolbar();
}

void TdxBarLargeButtonControl::LargeGlyphChanged()
{
    ImageChangedOnToolbar();
}

} // namespace barsextra
