/*
 * Keeps an image list whose system handle is mirrored by a collection of records, each holding an
 * image bitmap, a mask bitmap and a mask colour. Add, AddMasked and AddIcon write to the handle
 * first and then append matching records, unless SynchronizeHandle is rebuilding the handle from
 * the records. A bitmap of several cells is cut into one record per cell. Reading from a stream
 * fills the records and rebuilds the handle from them, while SetHandle goes the other way and
 * rebuilds the records from the handle. BeginUpdate and EndUpdate nest around compound edits, so
 * Changed fires once, when the outermost EndUpdate runs.
 */
#include "lookandfeel/cxImageList.h"

#include "lookandfeel/cxDrawImage.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/rtl/Filer.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/Icon.h"
#include "platform/classes/PropInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lookandfeel {

using namespace vcl;

VCL_IMPLEMENT_CLASS(TcxImageInfo)
VCL_IMPLEMENT_CLASS(TcxImageInfoItem)
VCL_IMPLEMENT_CLASS(TcxImageInfoCollection)
VCL_IMPLEMENT_CLASS(TcxImageList)

namespace {

// A copy of part of a bitmap as a new bitmap of the library.
TOwned<TcxCustomBitmap> CopyCell(const TBitmap* source, const TRect& cell)
{
    // The new bitmap takes the cell's size and the source's pixel format, and the copy starts at
    // the cell's top-left corner.
    auto bitmap = MakeOwned<TcxCustomBitmap>(cxRectWidth(cell), cxRectHeight(cell), source->PixelFormat());
    win::BitBlt(bitmap->Canvas()->Handle(), 0, 0, cxRectWidth(cell), cxRectHeight(cell),
        const_cast<TBitmap*>(source)->Canvas()->Handle(), cell.left, cell.top, win::SRCCOPY);
    return bitmap;
}

// What a list's handle holds, as bytes: the cell size, then each image's pixels and mask.
std::vector<uint32_t> ImageListBytes(TCustomImageList* list)
{
    // The count is written as well, so lists that differ only in their number of images still
    // compare unequal; the rows of each image and then of its mask follow as 32-bit pixels.
    std::vector<uint32_t> out { static_cast<uint32_t>(list->Width()), static_cast<uint32_t>(list->Height()),
        static_cast<uint32_t>(list->Count()) };
    for (int i = 0; i < list->Count(); ++i) {
        auto image = MakeOwned<TBitmap>();
        auto mask = MakeOwned<TBitmap>();
        image->SetPixelFormat(pf32bit);
        mask->SetPixelFormat(pf32bit);
        // The bitmaps are read through the handle, so the bytes show what the system list holds,
        // not what the records hold.
        TcxImageList::GetImageInfo(list->Handle(), i, image.get(), mask.get());
        for (TBitmap* b : { image.get(), mask.get() })
            for (int y = 0; y < b->Height(); ++y)
                out.insert(out.end(), b->ScanLine(y), b->ScanLine(y) + b->Width());
    }
    return out;
}

} // namespace

// --- image infos ------------------------------------------------------------------------------

TcxImageInfo::TcxImageInfo()
    : image_(MakeOwned<TcxCustomBitmap>())
    , mask_(MakeOwned<TcxCustomBitmap>())
{
}

TcxImageInfo::~TcxImageInfo() = default;

void TcxImageInfo::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TcxImageInfo*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Image, mask and mask colour are all taken; a source of any other type goes to the base
    // Assign.
    SetImage(other->Image());
    SetMask(other->Mask());
    maskColor_ = other->maskColor_;
}

void TcxImageInfo::SetImage(const TBitmap* value)
{
    image_->Assign(value);
}

void TcxImageInfo::SetMask(const TBitmap* value)
{
    mask_->Assign(value);
}

TcxImageInfoItem::TcxImageInfoItem(TCollection* collection)
    : TCollectionItem(collection)
    , info_(MakeOwned<TcxImageInfo>())
{
    // A new item takes its collection's compression flag, so items added later match the ones the
    // flag was already set on.
    if (auto* c = dynamic_cast<TcxImageInfoCollection*>(collection))
        SetCompressData(c->CompressData());
}

TcxImageInfoItem::~TcxImageInfoItem() = default;

void TcxImageInfoItem::Publish(TPublisher<TcxImageInfoItem>& p)
{
    // Image and Mask have getters only and are published read-only; the list's ImageInfo property
    // streams their data.
    p.Property("Image", [](const TcxImageInfoItem& i) { return static_cast<TBitmap*>(i.Image()); });
    p.Property("Mask", [](const TcxImageInfoItem& i) { return static_cast<TBitmap*>(i.Mask()); });
    p.Property(
         "MaskColor", [](const TcxImageInfoItem& i) { return i.info_->MaskColor(); },
         [](TcxImageInfoItem& i, TColor c) { i.info_->SetMaskColor(c); })
        .Default(clNone);
}

void TcxImageInfoItem::Assign(const rtl::TPersistent* source)
{
    if (auto* other = dynamic_cast<const TcxImageInfoItem*>(source))
        info_->Assign(other->info_.get());
    else
        inherited::Assign(source);
}

bool TcxImageInfoItem::CompressData() const
{
    // True only when both bitmaps compress; a mixed pair reports false.
    return Image()->CompressData() && Mask()->CompressData();
}

void TcxImageInfoItem::SetCompressData(bool value)
{
    Image()->SetCompressData(value);
    Mask()->SetCompressData(value);
}

TcxImageInfoCollection::TcxImageInfoCollection(TcxImageList* imageList)
    : TCollection(TcxImageInfoItem::StaticClass())
    , imageList_(imageList)
{
}

TcxImageInfoItem* TcxImageInfoCollection::AddItem(const TBitmap* image, const TBitmap* mask, TColor maskColor)
{
    auto* item = static_cast<TcxImageInfoItem*>(Add());
    item->ImageInfo()->SetImage(image);
    // Without a mask the item keeps its own empty mask, which later routes it through AddMasked
    // with its mask colour.
    if (mask)
        item->ImageInfo()->SetMask(mask);
    item->ImageInfo()->SetMaskColor(maskColor);
    // Held as data only, so that many images do not hold two drawing surfaces each.
    item->Image()->Dormant();
    return item;
}

void TcxImageInfoCollection::SetCompressData(bool value)
{
    // An unchanged value skips the walk over every item.
    if (compressData_ == value)
        return;
    compressData_ = value;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetCompressData(value);
}

// --- the image list ---------------------------------------------------------------------------

TcxImageList::TcxImageList(TComponent* owner)
    : TDragImageList(owner)
    , imageInfo_(MakeOwned<TcxImageInfoCollection>(this))
{
}

TcxImageList::~TcxImageList() = default;

void TcxImageList::Publish(TPublisher<TcxImageList>& p)
{
    p.Property("BlendColor", &TcxImageList::BlendColor, &TcxImageList::SetBlendColor).Default(clNone);
    p.Property("BkColor", &TcxImageList::BkColor, &TcxImageList::SetBkColor).Default(clNone);
    p.Property("CompressData", &TcxImageList::CompressData, &TcxImageList::SetCompressData).Default(false);
    p.Property("DrawingStyle", &TcxImageList::DrawingStyle, &TcxImageList::SetDrawingStyle).Default(dsNormal);
    p.Property("Height", &TcxImageList::Height, &TcxImageList::SetHeight).Default(16);
    p.Property("ImageType", &TcxImageList::ImageType, &TcxImageList::SetImageType).Default(itImage);
    p.Property("ShareImages", &TcxImageList::ShareImages, &TcxImageList::SetShareImages).Default(false);
    p.Property("Width", &TcxImageList::Width, &TcxImageList::SetWidth).Default(16);
    p.Event(
        "OnChange", [](const TcxImageList& l) { return l.OnChange; },
        [](TcxImageList& l, TNotifyEvent e) { l.OnChange = std::move(e); });
}

void TcxImageList::Changed()
{
    // Inside an update only a flag is set, and EndUpdate replays it once.
    if (updateCount_ > 0) {
        changedWhileLocked_ = true;
        return;
    }
    changedWhileLocked_ = false;
    Change();
}

void TcxImageList::BeginUpdate()
{
    ++updateCount_;
}

void TcxImageList::EndUpdate(bool forceUpdate)
{
    // An EndUpdate with no BeginUpdate is ignored, so the counter never goes below zero.
    if (updateCount_ == 0)
        return;
    --updateCount_;
    // Insert calls BeginUpdate, Add then calls Changed and only sets the flag, and EndUpdate(true)
    // drops the count from 1 to 0 and calls Changed once, which fires Change.
    if (updateCount_ == 0 && (forceUpdate || changedWhileLocked_))
        Changed();
}

void TcxImageList::StoreImage(const TBitmap* image, const TBitmap* mask, TColor maskColor)
{
    const int w = image->Width(), h = image->Height();
    const int cw = Width(), ch = Height();
    // With 16x16 cells, a 64x32 image gives cells = true: 4 columns by 2 rows, so 8 records. An
    // image whose sides are not multiples of the cell size is kept whole as one record.
    const bool cells = cw > 0 && ch > 0 && w % cw == 0 && h % ch == 0;
    if (!cells || (w == cw && h == ch)) {
        imageInfo_->AddItem(image, mask, maskColor);
        return;
    }
    // The mask is cut alongside only when it covers the whole image; otherwise each cell's record
    // keeps an empty mask.
    const bool cutMask = mask && !mask->Empty() && mask->Width() >= w && mask->Height() >= h;
    for (int row = 0; row < h / ch; ++row)
        for (int column = 0; column < w / cw; ++column) {
            // Cells are taken row by row, left to right within each row.
            const TRect cell = cxRectBounds(column * cw, row * ch, cw, ch);
            auto cellImage = CopyCell(image, cell);
            TOwned<TcxCustomBitmap> cellMask;
            if (cutMask)
                cellMask = CopyCell(mask, cell);
            imageInfo_->AddItem(cellImage.get(), cellMask.get(), maskColor);
        }
}

int TcxImageList::Add(TBitmap* image, TBitmap* mask)
{
    // A null or empty image returns -1 and nothing is stored.
    if (!image || image->Empty())
        return -1;
    win::HBITMAP maskHandle = mask && !mask->Empty() ? mask->Handle() : win::HBITMAP();
    win::HBITMAP zeroMask;
    if (!maskHandle) {
        // All zero: every pixel of the image shows.
        zeroMask = win::CreateBitmap(image->Width(), image->Height(), 1, 1, nullptr);
        maskHandle = zeroMask;
    }
    // The index is that of the first image added; a multi-cell bitmap adds several.
    const int index = win::ImageList_Add(Handle(), image->Handle(), maskHandle);
    // The temporary mask is deleted right after the add, whether or not the add succeeded.
    if (zeroMask)
        win::DeleteObject(zeroMask);
    if (index < 0)
        return -1;
    // While SynchronizeHandle refills the handle from the records, no records are added; otherwise
    // each image would be stored twice.
    if (!synchronizing_) {
        // The mask given by the caller is stored, not the temporary zero mask, so a missing mask
        // stays empty in the record.
        StoreImage(image, mask, clNone);
        Changed();
    }
    return index;
}

int TcxImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    // clNone means no transparency key, which is the unmasked Add.
    if (maskColor == clNone)
        return Add(image, nullptr);
    if (!image || image->Empty())
        return -1;
    // clDefault takes the image's own transparent colour; the record keeps the resolved key, so a
    // later rebuild uses the same colour.
    const TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
    const int index = win::ImageList_AddMasked(Handle(), image->Handle(), ColorToRGB(key));
    if (index < 0)
        return -1;
    if (!synchronizing_) {
        StoreImage(image, nullptr, key);
        Changed();
    }
    return index;
}

int TcxImageList::AddIcon(TIcon* icon)
{
    if (!icon)
        return -1;
    // After the framework adds the icon, the record is read back from the handle at the new index
    // as a 32-bit image and a 1-bit mask of the list's cell size.
    const int index = TCustomImageList::AddIcon(icon);
    if (index < 0 || synchronizing_)
        return index;
    auto image = MakeOwned<TcxCustomBitmap>(Width(), Height(), pf32bit);
    auto mask = MakeOwned<TcxCustomBitmap>(Width(), Height(), pf1bit);
    GetImageInfo(Handle(), index, image.get(), mask.get());
    imageInfo_->AddItem(image.get(), mask.get(), clNone);
    Changed();
    return index;
}

void TcxImageList::Insert(int index, TBitmap* image, TBitmap* mask)
{
    if (index < 0 || index > Count())
        return;
    BeginUpdate();
    // Add may append several images for a multi-cell bitmap, and each is moved in turn: a 3-cell
    // strip inserted at 1 into a list of 5 moves 5 to 1, 6 to 2 and 7 to 3.
    const int before = Count();
    if (Add(image, mask) >= 0)
        for (int i = 0; i < Count() - before; ++i)
            Move(before + i, index + i);
    // Forced, so Changed fires at the outermost level even when nothing was added.
    EndUpdate(true);
}

void TcxImageList::InsertMasked(int index, TBitmap* image, TColor maskColor)
{
    if (index < 0 || index > Count())
        return;
    BeginUpdate();
    const int before = Count();
    if (AddMasked(image, maskColor) >= 0)
        for (int i = 0; i < Count() - before; ++i)
            Move(before + i, index + i);
    EndUpdate(true);
}

void TcxImageList::InsertIcon(int index, TIcon* icon)
{
    if (index < 0 || index > Count())
        return;
    BeginUpdate();
    const int before = Count();
    // An icon adds exactly one image, so one move places it.
    if (AddIcon(icon) >= 0)
        Move(before, index);
    EndUpdate(true);
}

void TcxImageList::ReplaceIcon(int index, TIcon* icon)
{
    if (index < 0 || index >= Count() || !icon)
        return;
    BeginUpdate();
    // The delete and the insert run inside one update, so listeners see a single change.
    Delete(index);
    InsertIcon(index, icon);
    EndUpdate(true);
}

void TcxImageList::SetHandle(win::HIMAGELIST handle)
{
    BeginUpdate();
    TCustomImageList::SetHandle(handle);
    // The records are rebuilt from the new handle, and any records kept before are discarded.
    SynchronizeImageInfo();
    EndUpdate(true);
}

void TcxImageList::SynchronizeImageInfo()
{
    imageInfo_->Clear();
    // Each image is read back from the handle at the list's cell size; the mask colour is clNone
    // because a mask bitmap is kept.
    for (int i = 0; i < Count(); ++i) {
        auto image = MakeOwned<TcxCustomBitmap>(Width(), Height(), pf32bit);
        auto mask = MakeOwned<TcxCustomBitmap>(Width(), Height(), pf1bit);
        GetImageInfo(Handle(), i, image.get(), mask.get());
        imageInfo_->AddItem(image.get(), mask.get(), clNone);
    }
    Changed();
}

void TcxImageList::Dormant()
{
    // Every record's image and mask are put into the data-only state that AddItem also uses.
    for (int i = 0; i < imageInfo_->Count(); ++i) {
        imageInfo_->Items(i)->Image()->Dormant();
        imageInfo_->Items(i)->Mask()->Dormant();
    }
}

void TcxImageList::Replace(int index, TBitmap* image, TBitmap* mask)
{
    if (index < 0 || index >= Count())
        return;
    BeginUpdate();
    Delete(index);
    Insert(index, image, mask);
    EndUpdate(true);
}

void TcxImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor)
{
    if (index < 0 || index >= Count())
        return;
    BeginUpdate();
    Delete(index);
    InsertMasked(index, image, maskColor);
    EndUpdate(true);
}

void TcxImageList::Delete(int index)
{
    // An index of -1 means every image.
    if (index == -1) {
        Clear();
        return;
    }
    if (index < 0 || index >= Count())
        return;
    win::ImageList_Remove(Handle(), index);
    // A record is removed only when one exists at that index, since the guard allows fewer records
    // than images in the handle.
    if (index < imageInfo_->Count())
        imageInfo_->Delete(index);
    Changed();
}

void TcxImageList::Clear()
{
    // -1 removes every image from the system list.
    win::ImageList_Remove(Handle(), -1);
    imageInfo_->Clear();
    Changed();
}

void TcxImageList::Move(int curIndex, int newIndex)
{
    // Out-of-range or equal indices do nothing.
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex)
        return;
    BeginUpdate();
    const int step = newIndex > curIndex ? 1 : -1;
    // Neighbour swaps walk the image to its place: moving 1 to 3 swaps 2 with 1, then 3 with 2, so
    // the images in between shift back by one.
    for (int i = curIndex; i != newIndex; i += step)
        win::ImageList_Copy(Handle(), i + step, Handle(), i, win::ILCF_SWAP);
    // SetIndex gives the collection the same reordering as the handle.
    if (curIndex < imageInfo_->Count() && newIndex < imageInfo_->Count())
        imageInfo_->Items(curIndex)->SetIndex(newIndex);
    Changed();
    EndUpdate(true);
}

int TcxImageList::AddImage(TCustomImageList* source, int index)
{
    if (!source || index < 0 || index >= source->Count())
        return -1;
    // From a list of this kind the stored record is used: a record with a mask is added with it,
    // and one without goes through AddMasked with its mask colour.
    if (auto* list = dynamic_cast<TcxImageList*>(source); list && index < list->imageInfo_->Count()) {
        TcxImageInfoItem* item = list->imageInfo_->Items(index);
        if (!item->Mask()->Empty())
            return Add(item->Image(), item->Mask());
        return AddMasked(item->Image(), item->ImageInfo()->MaskColor());
    }
    // Any other list is read from its handle at its own cell size.
    auto image = MakeOwned<TcxCustomBitmap>(source->Width(), source->Height(), pf32bit);
    auto mask = MakeOwned<TcxCustomBitmap>(source->Width(), source->Height(), pf1bit);
    GetImageInfo(source->Handle(), index, image.get(), mask.get());
    return Add(image.get(), mask.get());
}

void TcxImageList::AddImages(TCustomImageList* source)
{
    if (!source)
        return;
    BeginUpdate();
    for (int i = 0; i < source->Count(); ++i)
        AddImage(source, i);
    EndUpdate(true);
}

void TcxImageList::CopyImages(TCustomImageList* source, int first, int last)
{
    if (!source)
        return;
    // Copying into a temporary list first lets the source be this list itself; the loop then reads
    // a snapshot that does not grow as images are appended.
    auto copy = MakeOwned<TcxImageList>(nullptr);
    copy->Assign(source);
    // A negative last means up to the end, a first below 0 starts at 0, and a last past the end is
    // cut to the final index.
    if (last < 0)
        last = copy->Count() - 1;
    last = std::min(last, copy->Count() - 1);
    BeginUpdate();
    for (int i = std::max(0, first); i <= last; ++i)
        AddImage(copy.get(), i);
    EndUpdate(true);
}

void TcxImageList::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TCustomImageList*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Assigning a list to itself would clear the very images it is about to copy.
    if (other == this)
        return;
    auto* list = const_cast<TCustomImageList*>(other);
    BeginUpdate();
    Clear();
    SetSize(list->Width(), list->Height());
    SetBkColor(list->BkColor());
    SetBlendColor(list->BlendColor());
    SetDrawingStyle(list->DrawingStyle());
    SetImageType(list->ImageType());
    SetMasked(list->Masked());
    // From a list of this kind, images are copied only up to its number of records.
    if (auto* cx = dynamic_cast<TcxImageList*>(list)) {
        for (int i = 0; i < cx->imageInfo_->Count(); ++i)
            AddImage(cx, i);
    } else {
        for (int i = 0; i < list->Count(); ++i)
            AddImage(list, i);
    }
    EndUpdate(true);
}

void TcxImageList::GetImageInfo(int index, TBitmap* image, TBitmap* mask)
{
    if (index < 0 || index >= imageInfo_->Count())
        return;
    TcxImageInfoItem* item = imageInfo_->Items(index);
    if (image)
        image->Assign(item->Image());
    if (mask)
        mask->Assign(item->Mask());
    // The image is returned to its data-only state after being read.
    item->Image()->Dormant();
}

void TcxImageList::GetImageInfo(int index, TcxImageInfo* imageInfo)
{
    if (!imageInfo || index < 0 || index >= imageInfo_->Count())
        return;
    imageInfo->Assign(imageInfo_->Items(index)->ImageInfo());
    imageInfo_->Items(index)->Image()->Dormant();
}

void TcxImageList::GetImageInfo(win::HIMAGELIST handle, int index, TBitmap* image, TBitmap* mask)
{
    win::IMAGEINFO info {};
    // A failed lookup, such as one with a bad index, leaves both targets untouched.
    if (!win::ImageList_GetImageInfo(handle, index, &info))
        return;
    const int w = cxRectWidth(info.rcImage), h = cxRectHeight(info.rcImage);
    // Each strip is selected into a memory DC, and the image's rectangle is copied to the origin
    // of the resized target; a null target or strip is skipped.
    auto copy = [&](win::HBITMAP strip, TBitmap* target) {
        if (!target || !strip)
            return;
        target->SetSize(w, h);
        win::HDC dc = win::CreateCompatibleDC(win::HDC());
        win::HGDIOBJ old = win::SelectObject(dc, strip);
        win::BitBlt(
            target->Canvas()->Handle(), 0, 0, w, h, dc, info.rcImage.left, info.rcImage.top, win::SRCCOPY);
        // The old object is selected back before the DC is deleted, so the strip bitmap is not
        // left selected.
        win::SelectObject(dc, old);
        win::DeleteDC(dc);
    };
    copy(info.hbmImage, image);
    copy(info.hbmMask, mask);
}

int TcxImageList::GetPixelFormat(win::HIMAGELIST handle)
{
    win::IMAGEINFO info {};
    // The bit depth is read from image 0's strip bitmap; the result is 0 when the list has no such
    // image or the query fails.
    if (!win::ImageList_GetImageInfo(handle, 0, &info) || !info.hbmImage)
        return 0;
    win::BITMAP bm {};
    if (!win::GetObject(info.hbmImage, sizeof bm, &bm))
        return 0;
    return bm.bmBitsPixel;
}

void TcxImageList::Draw(TCanvas* canvas, const TRect& r, int index, bool stretch, bool smooth, bool enabled)
{
    if (!canvas || index < 0 || index >= Count())
        return;
    // Without stretch the image keeps its cell size, centred in r.
    const TRect target = stretch ? r : cxRectCenter(r, Width(), Height());
    // Drawn with its alpha channel, in the library's disabled look when not enabled.
    cxDrawImage(
        canvas->Handle(), target, target, nullptr, this, index, enabled ? idmNormal : idmDisabled, smooth);
}

void TcxImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    Draw(canvas, cxRectBounds(x, y, Width(), Height()), index, false, false, enabled);
}

bool TcxImageList::GetResource(
    TResType type, const std::string& name, int width, TLoadResources flags, TColor maskColor)
{
    // The null instance handle is passed on as the module to load from.
    return GetInstRes(win::HINSTANCE(), type, name, width, flags, maskColor);
}

bool TcxImageList::GetInstRes(win::HINSTANCE instance, TResType type, const std::string& name, int width,
    TLoadResources flags, TColor maskColor)
{
    auto loaded = MakeOwned<TImageList>(nullptr);
    // The resource is loaded into a temporary list first, so a failed load leaves this list
    // unchanged.
    if (!loaded->GetInstRes(instance, type, name, width, flags, maskColor))
        return false;
    BeginUpdate();
    Clear();
    // The list takes the loaded cell size and then its images, replacing everything held before.
    SetSize(loaded->Width(), loaded->Height());
    CopyImages(loaded.get());
    EndUpdate(true);
    return true;
}

bool TcxImageList::GetInstRes(
    win::HINSTANCE instance, TResType type, unsigned resId, int width, TLoadResources flags, TColor maskColor)
{
    // A numeric id is passed as a name in "#" form: resource 5 becomes "#5".
    return GetInstRes(instance, type, "#" + std::to_string(resId), width, flags, maskColor);
}

bool TcxImageList::ResourceLoad(TResType type, const std::string& name, TColor maskColor)
{
    return ResInstLoad(win::HINSTANCE(), type, name, maskColor);
}

bool TcxImageList::ResInstLoad(
    win::HINSTANCE instance, TResType type, const std::string& name, TColor maskColor)
{
    auto loaded = MakeOwned<TImageList>(nullptr);
    // Unlike GetInstRes, this keeps the current cell size and appends to the images already held.
    loaded->SetSize(Width(), Height());
    if (!loaded->ResInstLoad(instance, type, name, maskColor))
        return false;
    CopyImages(loaded.get());
    return true;
}

bool TcxImageList::LoadImage(
    win::HINSTANCE instance, const std::string& name, TColor maskColor, int width, TLoadResources flags)
{
    auto loaded = MakeOwned<TImageList>(nullptr);
    // A positive width overrides the cell width; the height stays this list's own.
    loaded->SetSize(width > 0 ? width : Width(), Height());
    // The resource is tried first, and a file of that name only when the flags contain lrFromFile.
    if (!loaded->ResInstLoad(instance, rtBitmap, name, maskColor)
        && !(flags.Contains(lrFromFile) && loaded->FileLoad(rtBitmap, name, maskColor)))
        return false;
    CopyImages(loaded.get());
    return true;
}

void TcxImageList::SynchronizeHandle()
{
    BeginUpdate();
    // The flag stops Add and AddMasked from adding records while the handle is refilled from those
    // same records.
    synchronizing_ = true;
    win::ImageList_Remove(Handle(), -1);
    for (int i = 0; i < imageInfo_->Count(); ++i) {
        TcxImageInfoItem* item = imageInfo_->Items(i);
        if (!item->Mask()->Empty())
            Add(item->Image(), item->Mask());
        else
            AddMasked(item->Image(), item->ImageInfo()->MaskColor());
        item->Image()->Dormant();
    }
    synchronizing_ = false;
    EndUpdate(true);
}

bool TcxImageList::WritesDesignInfo(const rtl::TPersistent* ancestor) const
{
    auto* other = dynamic_cast<const TcxImageList*>(ancestor);
    // Written when there is no list ancestor or when the ancestor's value differs.
    return !other || other->designInfo_ != designInfo_;
}

bool TcxImageList::WritesImageInfo(const rtl::TPersistent* ancestor) const
{
    auto* other = dynamic_cast<const TCustomImageList*>(ancestor);
    // With no image-list ancestor, records are written only when there are some.
    if (!other)
        return imageInfo_->Count() > 0;
    // Against an ancestor, the records are written only when the two handles' contents, as
    // ImageListBytes lays them out, differ.
    return ImageListBytes(const_cast<TcxImageList*>(this))
        != ImageListBytes(const_cast<TCustomImageList*>(other));
}

void TcxImageList::DefineProperties(TFiler& filer)
{
    inherited::DefineProperties(filer);
    filer.DefineProperty(
        "FormatVersion", [this](rtl::TReader& r) { formatVersion_ = r.ReadInteger(); },
        [](rtl::TWriter& w) { w.WriteInteger(1); }, true);
    filer.DefineProperty(
        "DesignInfo", [this](rtl::TReader& r) { designInfo_ = static_cast<int32_t>(r.ReadInteger()); },
        [this](rtl::TWriter& w) { w.WriteInteger(designInfo_); }, WritesDesignInfo(filer.Ancestor()));
    filer.DefineProperty(
        "ImageInfo",
        [this](rtl::TReader& r) {
            // Reading replaces every record; within an item, values are matched by name, and the
            // value of an unknown name is skipped.
            imageInfo_->Clear();
            r.ReadCollectionBegin();
            while (!r.EndOfList()) {
                r.ReadListBegin();
                auto* item = static_cast<TcxImageInfoItem*>(imageInfo_->Add());
                while (!r.EndOfList()) {
                    const std::string name = r.ReadStr();
                    if (name == "Image")
                        r.ReadBinary([&](rtl::TStream& s) { item->Image()->ReadData(s); });
                    else if (name == "Mask")
                        r.ReadBinary([&](rtl::TStream& s) { item->Mask()->ReadData(s); });
                    else if (name == "MaskColor")
                        item->ImageInfo()->SetMaskColor(r.ReadInteger());
                    else
                        r.SkipValue();
                }
                r.ReadListEnd();
            }
            r.ReadListEnd();
            // Once all records are read, the handle is rebuilt from them.
            SynchronizeHandle();
        },
        [this](rtl::TWriter& w) {
            w.WriteCollectionBegin();
            for (int i = 0; i < imageInfo_->Count(); ++i) {
                TcxImageInfoItem* item = imageInfo_->Items(i);
                w.WriteListBegin();
                w.WriteStr("Image");
                w.WriteBinary([&](rtl::TStream& s) { item->Image()->WriteData(s); });
                if (!item->Mask()->Empty()) { // an empty bitmap has no data to read back
                    w.WriteStr("Mask");
                    w.WriteBinary([&](rtl::TStream& s) { item->Mask()->WriteData(s); });
                }
                // The mask colour is written for every item, even when it is clNone.
                w.WriteStr("MaskColor");
                w.WriteInteger(item->ImageInfo()->MaskColor());
                w.WriteListEnd();
            }
            w.WriteListEnd();
        },
        WritesImageInfo(filer.Ancestor()));
}

} // namespace lookandfeel
