#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Graphics.h"

#include <vector>

namespace vcl {

class TBitmap;
class TCanvas;
class TCustomImageList;

// Tells its owner when a list's images change; registered with RegisterChanges. Sender is
// cleared when the list is destroyed first.
class TChangeLink : public rtl::TObject {
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TCustomImageList* Sender() const { return sender_; }
    void SetSender(TCustomImageList* sender) { sender_ = sender; }
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* sender_ = nullptr;
};

// Equal-sized images with masks, kept in an image list of the drawing layer (made on first use).
class TCustomImageList : public TComponent {
    VCL_DECLARE_CLASS(TCustomImageList, TComponent)

    explicit TCustomImageList(TComponent* owner);
    ~TCustomImageList() override;

    win::HIMAGELIST Handle() const;
    bool HandleAllocated() const { return handle_ != win::HIMAGELIST(); }

    int Width() const { return width_; }
    // A new size empties the list.
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);
    void SetSize(int width, int height);
    bool Masked() const { return masked_; }
    void SetMasked(bool masked);
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor color);
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int allocBy) { allocBy_ = allocBy > 0 ? allocBy : 4; }
    int Count() const;

    // The bitmap is cut into Width x Height cells, row by row; answers the first new index, -1
    // when nothing was added.
    int Add(TBitmap* image, TBitmap* mask);
    // The pixels of maskColor become transparent (clDefault: the bitmap's transparent colour).
    int AddMasked(TBitmap* image, TColor maskColor);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void Delete(int index);
    void Clear();
    // Draws the image transparently; a disabled image is drawn embossed in the 3-D colours.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    // Makes image a Width x Height copy of the image at index.
    void GetBitmap(int index, TBitmap* image);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    void FreeHandle();
    void CheckIndex(int index) const;

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    int allocBy_ = 4;
    int updateCount_ = 0;
    bool changed_ = false;
    mutable win::HIMAGELIST handle_ {};
    std::vector<TChangeLink*> links_;
};

class TImageList : public TCustomImageList {
    VCL_DECLARE_CLASS(TImageList, TCustomImageList)

    explicit TImageList(TComponent* owner)
        : TCustomImageList(owner)
    {
    }
    static void Publish(TPublisher<TImageList>& p);
};

} // namespace vcl
