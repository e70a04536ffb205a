/*
 * Keeps equal-sized images in an image list of the drawing layer, which Handle() creates on first
 * use from width_, height_, masked_ and allocBy_. Changing the size or the masking discards that
 * handle and its images, so those settings belong before images are added. Mutating methods call
 * Change(): outside a BeginUpdate/EndUpdate bracket it notifies the registered TChangeLinks and
 * then OnChange, and inside one it only records the change, which EndUpdate then reports once.
 * Inserting and moving are built from appends plus swaps of neighbouring cells. TChangeLink and
 * the list point at each other, and whichever is destroyed first clears the other's reference.
 */
#include "platform/vcl/ImageList.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Icon.h"

#include <algorithm>
#include <string>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomImageList)
VCL_IMPLEMENT_CLASS(TDragImageList)
VCL_IMPLEMENT_CLASS(TImageList)

namespace {

// Maps the VCL's "no colour" and "default" sentinels to the image list's own sentinel values
// before converting a real colour to RGB; only LoadImages uses it.
win::COLORREF ListColor(TColor color)
{
    if (color == clNone)
        return win::CLR_NONE;
    if (color == clDefault)
        return win::CLR_DEFAULT;
    return ColorToRGB(color);
}

} // namespace

// Detaches from a list that is still alive, so that the list never calls a destroyed link.
TChangeLink::~TChangeLink()
{
    if (sender_)
        sender_->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(sender_);
}

TCustomImageList::TCustomImageList(TComponent* owner)
    : TComponent(owner)
{
}

// Links outlive the list here: clearing their sender keeps their destructors from unregistering
// with a freed list.
TCustomImageList::~TCustomImageList()
{
    for (TChangeLink* link : links_)
        link->SetSender(nullptr);
    links_.clear();
    FreeHandle();
}

void TImageList::Publish(TPublisher<TImageList>& p)
{
    p.Property("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy).Default(4);
    p.Property("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor)
        .Default(clNone)
        .Idents(ColorIdents());
    p.Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor)
        .Default(clNone)
        .Idents(ColorIdents());
    p.Property("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
    p.Property("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
    p.Property("ImageType", &TImageList::ImageType, &TImageList::SetImageType).Default(itImage);
    p.Property("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
    p.Property("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false);
    p.Property("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
    p.Event(
        "OnChange", [](const TImageList& l) { return l.OnChange; },
        [](TImageList& l, TNotifyEvent e) { l.OnChange = std::move(e); });
}

// A shared handle is only forgotten, never destroyed, because another owner still uses it.
void TCustomImageList::FreeHandle()
{
    if (handle_ != win::HIMAGELIST()) {
        if (!shareImages_)
            win::ImageList_Destroy(handle_);
        handle_ = win::HIMAGELIST();
    }
}

// cx and cy start at the current size, so that size stays if the query fails; a null handle keeps
// the old size and still notifies.
void TCustomImageList::SetHandle(win::HIMAGELIST handle)
{
    if (handle == handle_)
        return;
    FreeHandle();
    handle_ = handle;
    if (handle_ != win::HIMAGELIST()) {
        int cx = width_, cy = height_;
        win::ImageList_GetIconSize(handle_, &cx, &cy);
        width_ = cx;
        height_ = cy;
    }
    Change();
}

void TCustomImageList::SetBlendColor(TColor color)
{
    if (color == blendColor_)
        return;
    blendColor_ = color;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle style)
{
    if (style == drawingStyle_)
        return;
    drawingStyle_ = style;
    Change();
}

void TCustomImageList::SetImageType(TImageType type)
{
    if (type == imageType_)
        return;
    imageType_ = type;
    Change();
}

// Lazy creation lives in a const accessor, hence the mutable handle_; a failure throws, so callers
// never receive a null handle. Both the grow and initial counts use allocBy_.
win::HIMAGELIST TCustomImageList::Handle() const
{
    if (handle_ == win::HIMAGELIST()) {
        handle_ = win::ImageList_Create(
            width_, height_, win::ILC_COLOR32 | (masked_ ? win::ILC_MASK : 0), allocBy_, allocBy_);
        if (handle_ == win::HIMAGELIST())
            throw rtl::EInvalidOperation("Failed to create image list");
        win::ImageList_SetBkColor(handle_, bkColor_ == clNone ? win::CLR_NONE : ColorToRGB(bkColor_));
    }
    return handle_;
}

// Does not create the handle: a list never used reports 0. Methods that call CheckIndex can
// therefore use handle_ directly, since a passing index implies a handle.
int TCustomImageList::Count() const
{
    return handle_ == win::HIMAGELIST() ? 0 : win::ImageList_GetImageCount(handle_);
}

// Sizes below 1 are clamped to 1. A real change frees the handle, so every image is lost and the
// next Handle() builds an empty list of the new size.
void TCustomImageList::SetSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    FreeHandle();
    Change();
}

void TCustomImageList::SetWidth(int width)
{
    SetSize(width, height_);
}

void TCustomImageList::SetHeight(int height)
{
    SetSize(width_, height);
}

void TCustomImageList::SetMasked(bool masked)
{
    if (masked == masked_)
        return;
    masked_ = masked;
    FreeHandle();
    Change();
}

// With no handle yet, Handle() applies bkColor_ when it creates one.
void TCustomImageList::SetBkColor(TColor color)
{
    if (color == bkColor_)
        return;
    bkColor_ = color;
    if (handle_ != win::HIMAGELIST())
        win::ImageList_SetBkColor(handle_, color == clNone ? win::CLR_NONE : ColorToRGB(color));
    Change();
}

void TCustomImageList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EInvalidOperation("Invalid image list index " + std::to_string(index));
}

// A bitmap wider than one cell yields several images; the returned index is the first of them.
int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (!image || image->Empty())
        return -1;
    const int index = win::ImageList_Add(
        Handle(), image->Handle(), mask && !mask->Empty() ? mask->Handle() : win::HBITMAP());
    if (index >= 0)
        Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (!image || image->Empty())
        return -1;
    // clDefault means the bitmap's own transparent colour; any other value is used as given.
    const TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
    const int index = win::ImageList_AddMasked(Handle(), image->Handle(), ColorToRGB(key));
    if (index >= 0)
        Change();
    return index;
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask)
{
    CheckIndex(index);
    if (!image || image->Empty())
        return;
    win::ImageList_Replace(
        Handle(), index, image->Handle(), mask && !mask->Empty() ? mask->Handle() : win::HBITMAP());
    Change();
}

// Unlike the list itself, the one-image list is always masked, so the colour key is cut even when
// masked_ is off. ILCF_MOVE carries its image into the target cell, and the temporary list is
// destroyed either way.
void TCustomImageList::ReplaceMasked(int index, TBitmap* newImage, TColor maskColor)
{
    CheckIndex(index);
    if (!newImage || newImage->Empty())
        return;
    // Cut the way AddMasked cuts, through a one-image list of this size, then copied over.
    const TColor key = maskColor == clDefault ? newImage->TransparentColor() : maskColor;
    win::HIMAGELIST one = win::ImageList_Create(width_, height_, win::ILC_COLOR32 | win::ILC_MASK, 1, 1);
    if (one == win::HIMAGELIST())
        throw rtl::EInvalidOperation("Failed to create image list");
    if (win::ImageList_AddMasked(one, newImage->Handle(), ColorToRGB(key)) >= 0)
        win::ImageList_Copy(Handle(), index, one, 0, win::ILCF_MOVE);
    win::ImageList_Destroy(one);
    Change();
}

int TCustomImageList::AddIcon(TIcon* icon)
{
    if (!icon || icon->Empty())
        return -1;
    const int index = win::ImageList_AddIcon(Handle(), icon->Handle());
    if (index >= 0)
        Change();
    return index;
}

void TCustomImageList::ReplaceIcon(int index, TIcon* icon)
{
    CheckIndex(index);
    if (!icon || icon->Empty())
        return;
    win::ImageList_ReplaceIcon(Handle(), index, icon->Handle());
    Change();
}

// Each swap moves the image one cell toward the front. For example, from 3 to 1 swaps 3 with 2,
// then 2 with 1, so the old images at 1 and 2 end up at 2 and 3.
void TCustomImageList::MoveBack(int from, int to)
{
    for (int i = from; i > to; --i)
        win::ImageList_Copy(handle_, i, handle_, i - 1, win::ILCF_SWAP);
}

// The bracket merges the notifications from Add and the swaps into one. Appended images sit at
// before, before+1, and so on, and each is moved back in order. For example, with 3 images, index
// 1 and two new cells, 3 goes to 1 and then 4 goes to 2.
void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask)
{
    if (index < 0 || index > Count())
        throw rtl::EInvalidOperation("Invalid image list index " + std::to_string(index));
    BeginUpdate();
    const int before = Count();
    if (Add(image, mask) >= 0)
        for (int i = before; i < Count(); ++i)
            MoveBack(i, index + i - before);
    EndUpdate();
}

void TCustomImageList::InsertMasked(int index, TBitmap* image, TColor maskColor)
{
    if (index < 0 || index > Count())
        throw rtl::EInvalidOperation("Invalid image list index " + std::to_string(index));
    BeginUpdate();
    const int before = Count();
    if (AddMasked(image, maskColor) >= 0)
        for (int i = before; i < Count(); ++i)
            MoveBack(i, index + i - before);
    EndUpdate();
}

// An icon always adds exactly one image, so only the last cell is moved back.
void TCustomImageList::InsertIcon(int index, TIcon* icon)
{
    if (index < 0 || index > Count())
        throw rtl::EInvalidOperation("Invalid image list index " + std::to_string(index));
    BeginUpdate();
    if (AddIcon(icon) >= 0)
        MoveBack(Count() - 1, index);
    EndUpdate();
}

// Adjacent swaps in the direction of newIndex. Moving 1 to 3 swaps 1 with 2, then 2 with 3, so the
// images at 2 and 3 shift down by one.
void TCustomImageList::Move(int curIndex, int newIndex)
{
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex == newIndex)
        return;
    const int step = newIndex > curIndex ? 1 : -1;
    for (int i = curIndex; i != newIndex; i += step)
        win::ImageList_Copy(handle_, i, handle_, i + step, win::ILCF_SWAP);
    Change();
}

// Only bitmaps are read; with resize, the loaded bitmap is cut at `width`, otherwise at the list's
// current width.
bool TCustomImageList::LoadImages(win::HINSTANCE instance, TResType type, const std::string& name, int width,
    TLoadResources flags, TColor maskColor, bool resize)
{
    if (type != rtBitmap)
        return false;
    win::UINT lr = win::LR_CREATEDIBSECTION;
    if (flags.Contains(lrFromFile))
        lr |= win::LR_LOADFROMFILE;
    if (flags.Contains(lrMonoChrome))
        lr |= win::LR_MONOCHROME;
    const win::HIMAGELIST loaded = win::ImageList_LoadImageA(instance, name.c_str(),
        resize ? std::max(width, 1) : width_, allocBy_, ListColor(maskColor), win::IMAGE_BITMAP, lr);
    if (loaded == win::HIMAGELIST())
        return false;
    BeginUpdate();
    // The loaded list's cell size becomes this list's size, and the old images are dropped;
    // SetSize has already freed the handle if the size differed.
    if (resize) {
        int cx = width_, cy = height_;
        win::ImageList_GetIconSize(loaded, &cx, &cy);
        SetSize(cx, cy);
        Clear();
    }
    const int count = win::ImageList_GetImageCount(loaded);
    for (int i = 0; i < count; ++i) {
        // Appended one by one: an empty cell first, then the loaded image copied over it.
        win::HBITMAP blank = win::CreateBitmap(width_, height_, 1, 32, nullptr);
        const int at = win::ImageList_Add(Handle(), blank, win::HBITMAP());
        win::DeleteObject(blank);
        if (at >= 0)
            win::ImageList_Copy(handle_, at, loaded, i, win::ILCF_MOVE);
    }
    win::ImageList_Destroy(loaded);
    // Inside the bracket, so the SetSize, Clear and load produce a single notification from
    // EndUpdate.
    Change();
    EndUpdate();
    return true;
}

bool TCustomImageList::GetResource(
    TResType type, const std::string& name, int width, TLoadResources flags, TColor maskColor)
{
    // A null instance is passed for the program's own module.
    return GetInstRes(win::HINSTANCE(), type, name, width, flags, maskColor);
}

bool TCustomImageList::GetInstRes(win::HINSTANCE instance, TResType type, const std::string& name, int width,
    TLoadResources flags, TColor maskColor)
{
    return LoadImages(instance, type, name, width, flags, maskColor, true);
}

bool TCustomImageList::ResourceLoad(TResType type, const std::string& name, TColor maskColor)
{
    return ResInstLoad(win::HINSTANCE(), type, name, maskColor);
}

bool TCustomImageList::ResInstLoad(
    win::HINSTANCE instance, TResType type, const std::string& name, TColor maskColor)
{
    return LoadImages(instance, type, name, width_, {}, maskColor, false);
}

bool TCustomImageList::FileLoad(TResType type, const std::string& name, TColor maskColor)
{
    return LoadImages(win::HINSTANCE(), type, name, width_, TLoadResources { lrFromFile }, maskColor, false);
}

void TCustomImageList::Delete(int index)
{
    CheckIndex(index);
    win::ImageList_Remove(handle_, index);
    Change();
}

void TCustomImageList::Clear()
{
    if (Count() == 0)
        return;
    // Index -1 removes every image in one call.
    win::ImageList_Remove(handle_, -1);
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    Draw(canvas, x, y, index, drawingStyle_, imageType_, enabled);
}

void TCustomImageList::Draw(
    TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled)
{
    if (!canvas || index < 0 || index >= Count())
        return;
    win::HDC dc = canvas->Handle();
    // The list's own background colour is used, and blendColor_ clNone falls back to the list's
    // default blend colour for focus and selection.
    if (enabled) {
        win::UINT flags = type == itMask ? win::ILD_MASK : win::ILD_NORMAL;
        // A masked list draws its images transparently even in dsNormal; dsTransparent adds the
        // same flag for the other cases.
        if (masked_ && type == itImage)
            flags |= win::ILD_TRANSPARENT;
        if (style == dsFocus)
            flags |= win::ILD_FOCUS;
        else if (style == dsSelected)
            flags |= win::ILD_SELECTED;
        else if (style == dsTransparent)
            flags |= win::ILD_TRANSPARENT;
        const win::COLORREF blend = blendColor_ == clNone ? win::CLR_DEFAULT : ColorToRGB(blendColor_);
        win::ImageList_DrawEx(
            handle_, index, dc, x, y, 0, 0, win::ImageList_GetBkColor(handle_), blend, flags);
        return;
    }
    // Disabled: the image's shape, once in the highlight colour one pixel down and right, then
    // in the shadow colour. The shape is the list's mask (black where the image is).
    win::HDC maskDc = win::CreateCompatibleDC(win::HDC());
    win::HBITMAP maskBmp = win::CreateBitmap(width_, height_, 1, 1, nullptr);
    win::HGDIOBJ oldMask = win::SelectObject(maskDc, maskBmp);
    const win::RECT all { 0, 0, width_, height_ };
    win::FillRect(maskDc, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
    win::ImageList_Draw(handle_, index, maskDc, 0, 0, win::ILD_MASK);
    if (!masked_) // without a mask every pixel of the cell is the shape
        win::FillRect(maskDc, &all, win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH)));
    // PSDPxax: where the source is black paint the brush, elsewhere keep the destination.
    constexpr win::DWORD kRopPaintWhereBlack = 0x00B8074A;
    // With a monochrome source, 0 bits take the text colour and 1 bits the background colour, so
    // black and white in the mask stay black and white for the raster operation.
    const win::COLORREF oldText = win::SetTextColor(dc, 0x000000);
    const win::COLORREF oldBk = win::SetBkColor(dc, 0xFFFFFF);
    const struct {
        int dx;
        TColor color;
    } passes[] = { { 1, clBtnHighlight }, { 0, clBtnShadow } };
    // Highlight first, offset one pixel, then shadow at the origin on top, so that only a lit edge
    // of the highlight remains visible.
    for (const auto& pass : passes) {
        win::HBRUSH brush = win::CreateSolidBrush(ColorToRGB(pass.color));
        win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
        win::BitBlt(dc, x + pass.dx, y + pass.dx, width_, height_, maskDc, 0, 0, kRopPaintWhereBlack);
        win::SelectObject(dc, oldBrush);
        win::DeleteObject(brush);
    }
    win::SetTextColor(dc, oldText);
    win::SetBkColor(dc, oldBk);
    win::SelectObject(maskDc, oldMask);
    win::DeleteObject(maskBmp);
    win::DeleteDC(maskDc);
    // The canvas's own brush was replaced for a moment: select it again on the next call.
    canvas->Refresh();
}

// Invalid indices and a null image are ignored; the bitmap is resized to the cell first and then
// drawn with no transparency.
void TCustomImageList::GetBitmap(int index, TBitmap* image)
{
    if (!image || index < 0 || index >= Count())
        return;
    image->SetSize(width_, height_);
    win::ImageList_Draw(handle_, index, image->Canvas()->Handle(), 0, 0, win::ILD_NORMAL);
}

// Brackets nest: only the outermost EndUpdate reports, and only if a change was recorded. An
// unmatched EndUpdate is ignored.
void TCustomImageList::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0 && changed_)
        Change();
}

// A duplicate registration keeps one entry, but the sender is set each time.
void TCustomImageList::RegisterChanges(TChangeLink* link)
{
    if (!link)
        return;
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
    link->SetSender(this);
}

// Clears the sender only if it still points here, so a link already registered with another list
// keeps that list.
void TCustomImageList::UnRegisterChanges(TChangeLink* link)
{
    std::erase(links_, link);
    if (link && link->Sender() == this)
        link->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    if (updateCount_ > 0) {
        changed_ = true;
        return;
    }
    changed_ = false;
    // A link's handler may unregister links (or free the list's owner's item): walk a copy and
    // skip links that left meanwhile.
    const std::vector<TChangeLink*> links = links_;
    for (TChangeLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Change();
    if (OnChange)
        OnChange(this);
}

} // namespace vcl
