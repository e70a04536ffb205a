#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Control.h"
#include "platform/classes/Events.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/Set.h"

#include <string>

#include <vector>

namespace vcl {

class TBitmap;
class TCanvas;
class TCustomImageList;
class TIcon;

// How Draw shows an image: blended with BlendColor (25 % focused, 50 % selected), plain, or
// through its mask.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
// Draw the image itself, or its mask.
enum TImageType { itImage, itMask };
// What a resource of an image list holds; only bitmaps cut into images are read.
enum TResType { rtBitmap, rtCursor, rtIcon };
enum TLoadResource { lrDefaultColor, lrDefaultSize, lrFromFile, lrMap3DColors, lrTransparent, lrMonoChrome };
using TLoadResources = TSet<TLoadResource>;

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
    // The colour dsFocus and dsSelected blend the image with (clNone: the highlight colour).
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor color);
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle style);
    TImageType ImageType() const { return imageType_; }
    void SetImageType(TImageType type);
    // A shared list's handle belongs to someone else: it is not destroyed with the component.
    bool ShareImages() const { return shareImages_; }
    void SetShareImages(bool value) { shareImages_ = value; }
    // Takes over the images of another list handle (made to this list's size from then on);
    // the previous handle is destroyed unless it is shared.
    void SetHandle(win::HIMAGELIST handle);
    bool HandleAllocated() const { return handle_ != win::HIMAGELIST(); }
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int allocBy) { allocBy_ = allocBy > 0 ? allocBy : 4; }
    int Count() const;

    // The bitmap is cut into Width x Height cells, row by row; answers the first new index, -1
    // when nothing was added.
    int Add(TBitmap* image, TBitmap* mask);
    // The pixels of maskColor become transparent (clDefault: the bitmap's transparent colour).
    int AddMasked(TBitmap* image, TColor maskColor);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void ReplaceMasked(int index, TBitmap* newImage, TColor maskColor);
    // The icon at the list's size; -1 when it could not be added.
    int AddIcon(TIcon* icon);
    void ReplaceIcon(int index, TIcon* icon);
    // Insert puts the images before `index` (Count() appends); Raises EInvalidOperation for an
    // index out of range.
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void InsertMasked(int index, TBitmap* image, TColor maskColor);
    void InsertIcon(int index, TIcon* icon);
    // Moves the image at curIndex to newIndex, the ones between shifting by one.
    void Move(int curIndex, int newIndex);
    void Delete(int index);
    void Clear();
    // Draws the image in the list's DrawingStyle and ImageType; a disabled image is drawn
    // embossed in the 3-D colours.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void Draw(
        TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled = true);
    // Makes image a Width x Height copy of the image at index.
    void GetBitmap(int index, TBitmap* image);

    // Bitmaps from the program's bitmap table (or, with lrFromFile, a file), cut into images
    // `width` wide, added to the list; maskColor clNone adds them without a mask, clDefault
    // takes the top-left pixel's colour. False when there is no such bitmap or the resource is
    // not a bitmap. GetResource and GetInstRes first make the list that size and empty.
    bool GetResource(
        TResType type, const std::string& name, int width, TLoadResources flags, TColor maskColor);
    bool GetInstRes(win::HINSTANCE instance, TResType type, const std::string& name, int width,
        TLoadResources flags, TColor maskColor);
    bool ResourceLoad(TResType type, const std::string& name, TColor maskColor);
    bool ResInstLoad(win::HINSTANCE instance, TResType type, const std::string& name, TColor maskColor);
    bool FileLoad(TResType type, const std::string& name, TColor maskColor);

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
    // Moves the image at `from` back to `to` (inserting appends first), those between moving up.
    void MoveBack(int from, int to);
    bool LoadImages(win::HINSTANCE instance, TResType type, const std::string& name, int width,
        TLoadResources flags, TColor maskColor, bool resize);

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    TColor blendColor_ = clNone;
    TDrawingStyle drawingStyle_ = dsNormal;
    TImageType imageType_ = itImage;
    bool shareImages_ = false;
    int allocBy_ = 4;
    int updateCount_ = 0;
    bool changed_ = false;
    mutable win::HIMAGELIST handle_ {};
    std::vector<TChangeLink*> links_;
};

// Image lists whose images can follow the mouse during a drag. One image at a time is dragged,
// shown in a translucent top-level window that the mouse passes through (a layered tool window
// that answers every hit test as transparent), its hot spot under the pointer. The framework's
// drag shows the images the dragged control's GetDragImages answers; a control may also drive a
// list itself. Points are in client coordinates of the window given to BeginDrag or DragLock
// (screen coordinates for a null window). User-interface thread only.
class TDragImageList : public TCustomImageList {
    VCL_DECLARE_CLASS(TDragImageList, TCustomImageList)

    explicit TDragImageList(TComponent* owner);
    ~TDragImageList() override;

    // Chooses the image to drag and where the pointer holds it; false for an index out of range.
    bool SetDragImage(int index, int hotSpotX, int hotSpotY);
    int DragIndex() const noexcept { return dragIndex_; }
    win::POINT GetHotSpot() const noexcept { return hotSpot_; }
    TCursor DragCursor() const noexcept { return dragCursor_; }
    void SetDragCursor(TCursor cursor);
    // Starts the drag: the image shows with its hot spot at (x, y). False when the list has no
    // image to drag.
    bool BeginDrag(win::HWND window, int x, int y);
    bool DragMove(int x, int y);
    // DragLock shows the image over `window` at (x, y), starting the drag when none runs;
    // DragUnlock hides it again (the drag goes on).
    bool DragLock(win::HWND window, int x, int y);
    void DragUnlock();
    void ShowDragImage();
    void HideDragImage();
    bool EndDrag();
    bool Dragging() const noexcept { return static_cast<bool>(dragWindow_); }
    // The window that shows the image while dragging (null otherwise).
    win::HWND DragImageWindow() const noexcept { return dragWindow_; }

private:
    void MoveWindowTo(int x, int y);

    int dragIndex_ = 0;
    win::POINT hotSpot_ {};
    TCursor dragCursor_ = crNone;
    win::HWND dragWindow_;
    win::HWND lockWindow_;
    bool shown_ = false;
};

class TImageList : public TDragImageList {
    VCL_DECLARE_CLASS(TImageList, TDragImageList)

    explicit TImageList(TComponent* owner)
        : TDragImageList(owner)
    {
    }
    static void Publish(TPublisher<TImageList>& p);
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
VCL_ENUM_NAMES(vcl::TImageType, "itImage", "itMask")
