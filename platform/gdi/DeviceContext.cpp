/*
 * Keeps device contexts in a process-wide handle table and implements their lifetime, saved
 * states, object selection and clipping. Each object handle in the current state and in every
 * saved state carries one Selection hold, taken when the state is made or copied and given up when
 * that state is dropped. A memory context draws on the bitmap AttachBitmap gives it, while a
 * surface context draws on a shared surface at an origin. The clip is cached and rebuilt only
 * after a change clears clipValid_.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Pen.h"
#include "platform/base/HandleTable.h"

namespace gdi {

namespace {

// Function-local static, so the table is built on first use and shared by every context.
win::HandleTable<DeviceContext>& DcTable()
{
    static win::HandleTable<DeviceContext> table;
    return table;
}

// The 1x1 monochrome bitmap every new memory DC starts with.
win::HBITMAP DefaultBitmap()
{
    static win::HBITMAP bitmap;
    // Whenever the remembered handle no longer names a live object, a fresh 1x1 bitmap is made;
    // marking it stock keeps AttachBitmap from recording any DC as its owner, so many memory DCs
    // can share it.
    if (!ObjectTable::Find(bitmap)) {
        auto b = std::make_unique<Bitmap>(1, 1, Bitmap::Kind::Monochrome);
        ObjectTable::MarkStock(*b);
        bitmap = win::HBITMAP(ObjectTable::Add(std::move(b)));
    }
    return bitmap;
}

// The bitmap slot stays unset here; CreateMemory attaches one once the state is held.
void InitDefaults(DcState& s)
{
    s.pen = win::HPEN(win::GetStockObject(win::BLACK_PEN));
    s.brush = win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH));
    s.font = win::HFONT(win::GetStockObject(win::SYSTEM_FONT));
    s.palette = win::HPALETTE(win::GetStockObject(win::DEFAULT_PALETTE));
}

} // namespace

DeviceContext::~DeviceContext()
{
    // Saved states hold their objects just as the current one does, so each must be released too.
    for (const auto& s : saved_)
        ReleaseState(s);
    ReleaseState(state_);
    // The owner mark is cleared only while it still names this context.
    if (auto* b = ObjectTable::FindAs<Bitmap>(state_.bitmap); b && b->SelectedInto() == handle_)
        b->SetSelectedInto({});
}

win::HDC DeviceContext::CreateMemory()
{
    std::unique_ptr<DeviceContext> dc(new DeviceContext);
    dc->kind_ = Kind::Memory;
    InitDefaults(dc->state_);
    DeviceContext* raw = dc.get();
    // handle_ must be set before AttachBitmap, which records it as the bitmap's owner; holding the
    // state first gives AttachBitmap's release of the unset bitmap slot a matching hold.
    raw->handle_ = win::HDC(DcTable().Add(std::move(dc)));
    raw->HoldState(raw->state_);
    raw->AttachBitmap(DefaultBitmap());
    return raw->handle_;
}

win::HDC DeviceContext::CreateOnSurface(SurfacePtr surface, win::POINT origin, const Region& visible)
{
    if (!surface)
        return {};
    std::unique_ptr<DeviceContext> dc(new DeviceContext);
    dc->kind_ = Kind::Surface;
    dc->surface_ = std::move(surface);
    dc->origin_ = origin;
    dc->visible_ = visible;
    InitDefaults(dc->state_);
    DeviceContext* raw = dc.get();
    raw->handle_ = win::HDC(DcTable().Add(std::move(dc)));
    raw->HoldState(raw->state_);
    return raw->handle_;
}

DeviceContext* DeviceContext::Find(win::HDC dc)
{
    return DcTable().Find(dc.raw());
}

bool DeviceContext::Delete(win::HDC dc)
{
    return DcTable().Remove(dc.raw()) != nullptr;
}

void DeviceContext::SetGeometry(win::POINT origin, const Region& visible)
{
    origin_ = origin;
    visible_ = visible;
    // Origin and visible region both feed EffectiveClip, so the cached clip is marked stale.
    clipValid_ = false;
}

void DeviceContext::SetSurface(SurfacePtr surface)
{
    if (kind_ != Kind::Surface || !surface)
        return;
    surface_ = std::move(surface);
    clipValid_ = false;
}

const Region& DeviceContext::EffectiveClip()
{
    // Built from the surface bounds, the visible region for surface contexts, and the clip region
    // moved from device to surface units: with origin (100,50), a clip of (0,0)-(10,10) becomes
    // (100,50)-(110,60).
    if (!clipValid_) {
        clip_ = Region(surface_->Bounds());
        if (kind_ == Kind::Surface)
            clip_.Intersect(visible_);
        if (state_.clip) {
            Region c = *state_.clip;
            c.Offset(origin_.x, origin_.y);
            clip_.Intersect(c);
        }
        clipValid_ = true;
    }
    return clip_;
}

void DeviceContext::HoldState(const DcState& s)
{
    Selection::Hold(s.pen);
    Selection::Hold(s.brush);
    Selection::Hold(s.font);
    Selection::Hold(s.bitmap);
    Selection::Hold(s.palette);
}

void DeviceContext::ReleaseState(const DcState& s)
{
    Selection::Release(s.pen);
    Selection::Release(s.brush);
    Selection::Release(s.font);
    Selection::Release(s.bitmap);
    Selection::Release(s.palette);
}

int DeviceContext::Save()
{
    // The copy names the same objects, so they are held once more; the first save returns 1.
    saved_.push_back(state_);
    HoldState(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level)
{
    // Negative levels count back from the current depth.
    const int depth = static_cast<int>(saved_.size());
    // With depth 3, level -1 gives target 3 and level 2 gives target 2; a target outside 1..depth
    // fails and changes nothing.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    // The restored entry's holds move with it into state_; the current state and every entry above
    // the target are released. With depth 3 and target 2, saved_[2] and the old state_ are
    // released and one entry remains.
    DcState restored = saved_[static_cast<size_t>(target - 1)];
    const win::HBITMAP oldBitmap = state_.bitmap;
    ReleaseState(state_);
    for (int i = depth - 1; i >= target; --i)
        ReleaseState(saved_[static_cast<size_t>(i)]);
    saved_.resize(static_cast<size_t>(target - 1));
    state_ = std::move(restored);
    // Only memory contexts take their surface from the bitmap; a restored bitmap deleted meanwhile
    // is replaced by the stock 1x1 one.
    if (state_.bitmap != oldBitmap && kind_ == Kind::Memory) {
        if (auto* b = ObjectTable::FindAs<Bitmap>(oldBitmap); b && b->SelectedInto() == handle_)
            b->SetSelectedInto({});
        Bitmap* nb = ObjectTable::FindAs<Bitmap>(state_.bitmap);
        if (!nb)
            state_.bitmap = DefaultBitmap();
        AttachBitmap(state_.bitmap); // the restored state's hold carries over
    }
    clipValid_ = false;
    return true;
}

void DeviceContext::AttachBitmap(win::HBITMAP bitmap)
{
    // An unknown handle leaves the context unchanged; attaching the same handle again nets the
    // release and hold to zero.
    Bitmap* b = ObjectTable::FindAs<Bitmap>(bitmap);
    if (!b)
        return;
    Selection::Release(state_.bitmap);
    state_.bitmap = bitmap;
    Selection::Hold(bitmap);
    if (!b->IsStock())
        b->SetSelectedInto(handle_);
    surface_ = b->SharedPixels();
    monochrome_ = b->Monochrome();
    visible_ = Region(surface_->Bounds());
    clipValid_ = false;
}

win::HGDIOBJ DeviceContext::Select(win::HGDIOBJ object)
{
    GdiObject* o = ObjectTable::Find(object);
    if (!o)
        return {};
    win::HGDIOBJ previous;
    switch (o->Type()) {
    case win::OBJ_PEN:
    case win::OBJ_EXTPEN:
        previous = state_.pen;
        Selection::Release(state_.pen);
        state_.pen = win::HPEN(object);
        Selection::Hold(object);
        return previous;
    case win::OBJ_BRUSH:
        previous = state_.brush;
        Selection::Release(state_.brush);
        state_.brush = win::HBRUSH(object);
        Selection::Hold(object);
        return previous;
    case win::OBJ_FONT:
        previous = state_.font;
        Selection::Release(state_.font);
        state_.font = win::HFONT(object);
        Selection::Hold(object);
        return previous;
    case win::OBJ_PAL:
        previous = state_.palette;
        Selection::Release(state_.palette);
        state_.palette = win::HPALETTE(object);
        Selection::Hold(object);
        return previous;
    case win::OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        if (kind_ != Kind::Memory)
            return {};
        // An owner mark naming a context no longer in the table is ignored, so a bitmap left by a
        // deleted DC can be selected again.
        if (b->SelectedInto() && b->SelectedInto() != handle_ && Find(b->SelectedInto()))
            return {}; // a bitmap lives in one DC at a time
        previous = state_.bitmap;
        if (auto* old = ObjectTable::FindAs<Bitmap>(previous); old && old->SelectedInto() == handle_)
            old->SetSelectedInto({});
        AttachBitmap(win::HBITMAP(object));
        return previous;
    }
    default:
        return {};
    }
}

const Pen& DeviceContext::CurrentPen()
{
    if (auto* p = dynamic_cast<Pen*>(ObjectTable::Find(state_.pen)))
        return *p;
    // Falls back to the stock black pen when the selected handle no longer names a pen.
    return *ObjectTable::FindAs<Pen>(win::GetStockObject(win::BLACK_PEN));
}

const Brush& DeviceContext::CurrentBrush()
{
    if (auto* b = ObjectTable::FindAs<Brush>(state_.brush))
        return *b;
    return *ObjectTable::FindAs<Brush>(win::GetStockObject(win::WHITE_BRUSH));
}

Path& DeviceContext::NewPath()
{
    path_ = std::make_unique<Path>();
    return *path_;
}

void DeviceContext::DiscardPath()
{
    path_.reset();
}

} // namespace gdi
