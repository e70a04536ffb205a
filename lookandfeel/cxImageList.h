#pragma once

// An image list of 32-bit images with masks that also keeps every image as a pair of bitmaps
// (image and mask) in a collection, so that its images survive streaming with their alpha
// channel. Adding an image whose size is a whole multiple of the list's cuts it into cells, row
// by row and left to right, one collection item per cell; the list's handle and its collection
// change together. User-interface thread only.

#include "lookandfeel/cxBitmap.h"
#include "platform/classes/Collection.h"
#include "platform/vcl/ImageList.h"

namespace vcl {
class TIcon;
}

namespace lookandfeel {

class TcxImageList;

class TcxImageInfo : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxImageInfo, vcl::TPersistent)

    TcxImageInfo();
    ~TcxImageInfo() override;

    void Assign(const rtl::TPersistent* source) override;
    TcxCustomBitmap* Image() const noexcept { return image_.get(); }
    TcxCustomBitmap* Mask() const noexcept { return mask_.get(); }
    vcl::TColor MaskColor() const noexcept { return maskColor_; }
    virtual void SetImage(const vcl::TBitmap* value);
    virtual void SetMask(const vcl::TBitmap* value);
    void SetMaskColor(vcl::TColor value) { maskColor_ = value; }

private:
    vcl::TOwned<TcxCustomBitmap> image_;
    vcl::TOwned<TcxCustomBitmap> mask_;
    vcl::TColor maskColor_ = vcl::clNone;
};

class TcxImageInfoItem : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TcxImageInfoItem, vcl::TCollectionItem)

    explicit TcxImageInfoItem(vcl::TCollection* collection);
    ~TcxImageInfoItem() override;
    static void Publish(vcl::TPublisher<TcxImageInfoItem>& p);

    void Assign(const rtl::TPersistent* source) override;
    TcxImageInfo* ImageInfo() const noexcept { return info_.get(); }
    TcxCustomBitmap* Image() const { return info_->Image(); }
    TcxCustomBitmap* Mask() const { return info_->Mask(); }
    // True when image and mask are both packed; setting it sets both.
    bool CompressData() const;
    void SetCompressData(bool value);

private:
    vcl::TOwned<TcxImageInfo> info_;
};

class TcxImageInfoCollection : public vcl::TCollection {
    VCL_DECLARE_CLASS(TcxImageInfoCollection, vcl::TCollection)

    explicit TcxImageInfoCollection(TcxImageList* imageList = nullptr);
    TcxImageList* ImageList() const noexcept { return imageList_; }
    TcxImageInfoItem* Items(int index) const { return ItemAs<TcxImageInfoItem>(index); }
    TcxImageInfoItem* AddItem(const vcl::TBitmap* image, const vcl::TBitmap* mask, vcl::TColor maskColor);
    bool CompressData() const noexcept { return compressData_; }
    // Sets the flag on every item; new items take it.
    void SetCompressData(bool value);

private:
    TcxImageList* imageList_;
    bool compressData_ = false;
};

class TcxImageList : public vcl::TDragImageList {
    VCL_DECLARE_CLASS(TcxImageList, vcl::TDragImageList)

    explicit TcxImageList(vcl::TComponent* owner);
    ~TcxImageList() override;
    static void Publish(vcl::TPublisher<TcxImageList>& p);

    // The index of the first new image, -1 when nothing was added (a failed add stores nothing).
    int Add(vcl::TBitmap* image, vcl::TBitmap* mask);
    // clNone adds the image without a mask.
    int AddMasked(vcl::TBitmap* image, vcl::TColor maskColor);
    int AddIcon(vcl::TIcon* icon);
    // 0 <= index <= Count(); other indexes are ignored.
    void Insert(int index, vcl::TBitmap* image, vcl::TBitmap* mask);
    void InsertMasked(int index, vcl::TBitmap* image, vcl::TColor maskColor);
    void InsertIcon(int index, vcl::TIcon* icon);
    // 0 <= index < Count(); other indexes are ignored.
    void Replace(int index, vcl::TBitmap* image, vcl::TBitmap* mask);
    void ReplaceMasked(int index, vcl::TBitmap* image, vcl::TColor maskColor);
    void ReplaceIcon(int index, vcl::TIcon* icon);
    // Takes over the images of another list handle and stores each of them as well.
    void SetHandle(win::HIMAGELIST handle);
    // -1 deletes every image.
    void Delete(int index);
    void Clear();
    void Move(int curIndex, int newIndex);
    int AddImage(vcl::TCustomImageList* source, int index);
    void AddImages(vcl::TCustomImageList* source);
    // first..last of the source (last below 0: to the end).
    void CopyImages(vcl::TCustomImageList* source, int first = 0, int last = -1);
    void Assign(const rtl::TPersistent* source) override;

    // The stored image and mask of a valid index (nothing for another).
    void GetImageInfo(int index, vcl::TBitmap* image, vcl::TBitmap* mask);
    void GetImage(int index, vcl::TBitmap* image) { GetImageInfo(index, image, nullptr); }
    void GetMask(int index, vcl::TBitmap* mask) { GetImageInfo(index, nullptr, mask); }
    // The stored image, mask and mask colour of a valid index.
    void GetImageInfo(int index, TcxImageInfo* imageInfo);
    // A cell of an image-list handle's image and mask.
    static void GetImageInfo(win::HIMAGELIST handle, int index, vcl::TBitmap* image, vcl::TBitmap* mask);
    // Bits per pixel of the handle's images (0 without any).
    static int GetPixelFormat(win::HIMAGELIST handle);

    // Bitmaps of the program's bitmap table cut into images (see vcl::TCustomImageList), stored in
    // the collection too. GetResource and GetInstRes first make the list that size and empty.
    bool GetResource(vcl::TResType type, const std::string& name, int width, vcl::TLoadResources flags,
        vcl::TColor maskColor);
    bool GetInstRes(win::HINSTANCE instance, vcl::TResType type, const std::string& name, int width,
        vcl::TLoadResources flags, vcl::TColor maskColor);
    // By identifier: the bitmap registered under the name "#<id>".
    bool GetInstRes(win::HINSTANCE instance, vcl::TResType type, unsigned resId, int width,
        vcl::TLoadResources flags, vcl::TColor maskColor);
    bool ResourceLoad(vcl::TResType type, const std::string& name, vcl::TColor maskColor);
    bool ResInstLoad(
        win::HINSTANCE instance, vcl::TResType type, const std::string& name, vcl::TColor maskColor);
    // The bitmap `name` cut into images `width` wide and added; false when it cannot be loaded.
    bool LoadImage(win::HINSTANCE instance, const std::string& name, vcl::TColor maskColor, int width,
        vcl::TLoadResources flags);

    void BeginUpdate();
    void EndUpdate(bool forceUpdate = true);
    // Every stored image held as data only (its drawing surface dropped until next used).
    void Dormant();

    // Where a designer placed the component (left in the low word, top in the high word); kept
    // in form resources as "DesignInfo".
    int32_t DesignInfo() const noexcept { return designInfo_; }
    void SetDesignInfo(int32_t value) noexcept { designInfo_ = value; }
    // Whether a form resource written against `ancestor` (nullptr: none) carries DesignInfo and
    // the stored images: only what differs from an ancestor image list is written.
    bool WritesDesignInfo(const rtl::TPersistent* ancestor) const;
    bool WritesImageInfo(const rtl::TPersistent* ancestor) const;
    // Centred in r unless stretched; disabled images are drawn in the disabled look.
    void Draw(vcl::TCanvas* canvas, const TRect& r, int index, bool stretch = false, bool smooth = false,
        bool enabled = true);
    void Draw(vcl::TCanvas* canvas, int x, int y, int index, bool enabled = true);

    TcxImageInfoCollection* ImageInfo() const noexcept { return imageInfo_.get(); }
    bool CompressData() const { return imageInfo_->CompressData(); }
    void SetCompressData(bool value) { imageInfo_->SetCompressData(value); }
    int FormatVersion() const noexcept { return formatVersion_; }

protected:
    void DefineProperties(vcl::TFiler& filer) override;

private:
    // Stores the image (cut into cells when its size is a multiple of the list's) in the collection.
    void StoreImage(const vcl::TBitmap* image, const vcl::TBitmap* mask, vcl::TColor maskColor);
    // Rebuilds the handle from the collection, and the collection from the handle.
    void SynchronizeHandle();
    void SynchronizeImageInfo();
    void Changed();

    vcl::TOwned<TcxImageInfoCollection> imageInfo_;
    int formatVersion_ = 0;
    int32_t designInfo_ = 0;
    int updateCount_ = 0;
    bool changedWhileLocked_ = false;
    bool synchronizing_ = false;
};

} // namespace lookandfeel
