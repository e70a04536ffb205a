#pragma once

// A rectangle and a size as published, change-notifying properties of a persistent owner.
// User-interface thread only.

#include "lookandfeel/cxGeometry.h"
#include "platform/classes/Persistent.h"

namespace vcl {
template<class T> class TPublisher;
}

namespace lookandfeel {

class TcxRect : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxRect, vcl::TPersistent)

    explicit TcxRect(vcl::TPersistent* owner = nullptr);
    static void Publish(vcl::TPublisher<TcxRect>& p);

    // Another TcxRect's rectangle; any other source is ignored.
    void Assign(const rtl::TPersistent* source) override;

    bool IsEmpty() const { return cxRectIsEmpty(rect_); }
    bool IsEqual(const TRect& r) const { return rect_ == r; }
    bool IsEqual(const TcxRect& r) const { return rect_ == r.rect_; }
    const TRect& Rect() const noexcept { return rect_; }
    const TRect* GetData() const noexcept { return &rect_; }
    int Height() const { return cxRectHeight(rect_); }
    int Width() const { return cxRectWidth(rect_); }
    // 0 Left, 1 Top, 2 Right, anything else Bottom.
    int GetValue(int index) const { return cxRectGetItem(rect_, index); }
    void SetValue(int index, int value);
    // 0 top-left, 1 top-right, 2 bottom-left, anything else bottom-right.
    TPoint GetVertex(int index) const;
    void SetVertex(int index, const TPoint& p);
    void SetHeight(int value) { SetRect(cxRectSetHeight(rect_, value)); }
    void SetWidth(int value) { SetRect(cxRectSetWidth(rect_, value)); }
    // Stores the rectangle and reports a change only when it differs.
    void SetRect(const TRect& r);

    int Left() const { return rect_.left; }
    int Top() const { return rect_.top; }
    int Right() const { return rect_.right; }
    int Bottom() const { return rect_.bottom; }

    vcl::TPersistent* GetOwner() const override { return owner_; }
    rtl::TNotifyEvent OnChange;

protected:
    virtual void DoChange();

private:
    vcl::TPersistent* owner_;
    TRect rect_ = cxNullRect;
};

class TcxSize : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxSize, vcl::TPersistent)

    explicit TcxSize(vcl::TPersistent* owner = nullptr);
    static void Publish(vcl::TPublisher<TcxSize>& p);

    // Another TcxSize's size; other sources go to the inherited Assign.
    void Assign(const rtl::TPersistent* source) override;
    virtual void DoChange();
    // 0 the height, anything else the width.
    virtual int GetValue(int index) const;
    // Height (0) and Width (1) are streamed only when not 0.
    virtual bool IsSizeStored(int index) const;
    // Clamps both parts to 0 or more; stores and reports a change only when the result differs.
    virtual void SetSize(const TSize& value);

    TSize GetSize() const { return { GetValue(1), GetValue(0) }; }
    void SetValue(int index, int value);
    bool IsEmpty() const { return size_.cx == 0 && size_.cy == 0; }
    bool IsEqual(const TSize& s) const { return GetSize() == s; }
    bool IsEqual(const TcxSize& s) const { return GetSize() == s.GetSize(); }
    int Height() const { return GetValue(0); }
    int Width() const { return GetValue(1); }

    vcl::TPersistent* GetOwner() const override { return owner_; }
    rtl::TNotifyEvent OnChange;

private:
    vcl::TPersistent* owner_;
    TSize size_ = cxNullSize;
};

// TcxRect joins the class registry (so form resources can name it); the library's start-up and
// shut-down call these.
void cxGeometryInitialize();
void cxGeometryFinalize();

} // namespace lookandfeel
