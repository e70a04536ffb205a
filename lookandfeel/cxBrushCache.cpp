/*
 * Keeps shared solid brushes counted by colour in a vector sorted by colour and searched by binary
 * search. Add reuses or inserts an entry and raises its count, and ReleaseBrush finds the entry by
 * its brush pointer and lowers it. An entry whose count reaches zero is erased at once, or,
 * between BeginUpdate and EndUpdate, left in place and counted as pending until Pack erases unused
 * entries. System colours bypass the vector: each maps to a brush per system-colour index, created
 * on first request in a function-local static array and freed only by cxFreeSystemBrushes.
 */
#include "lookandfeel/cxBrushCache.h"

#include <algorithm>
#include <array>

namespace lookandfeel {

namespace {

constexpr int kSystemBrushCount = 31;

std::array<vcl::TOwned<vcl::TBrush>, kSystemBrushCount>& SystemBrushes()
{
    static std::array<vcl::TOwned<vcl::TBrush>, kSystemBrushCount> brushes;
    return brushes;
}

// A negative colour counts as a system colour; Add masks off the top bit to get its index.
bool IsSystemColor(vcl::TColor color)
{
    return color < 0;
}

} // namespace

vcl::TBrush* cxSystemBrush(int index)
{
    if (index < 0 || index >= kSystemBrushCount)
        return nullptr;
    auto& slot = SystemBrushes()[index];
    // Created on first request, with the system-colour flag and the index as its colour.
    if (!slot) {
        slot = vcl::MakeOwned<vcl::TBrush>();
        slot->SetColor(vcl::kSysColorFlag | index);
    }
    return slot.get();
}

bool cxIsSystemBrush(const vcl::TBrush* brush)
{
    if (!brush)
        return false;
    for (const auto& b : SystemBrushes())
        if (b.get() == brush)
            return true;
    return false;
}

void cxFreeSystemBrushes()
{
    for (auto& b : SystemBrushes())
        b.reset();
}

TcxBrushCache::~TcxBrushCache() = default;

int TcxBrushCache::FindPosition(vcl::TColor color) const
{
    // Gives the first entry not below the colour: the match when present, else the insertion point
    // that keeps data_ sorted. With colours {10, 30}, colour 20 gives 1.
    auto it = std::lower_bound(data_.begin(), data_.end(), color,
        [](const TcxBrushData& d, vcl::TColor c) { return d.color < c; });
    return static_cast<int>(it - data_.begin());
}

vcl::TBrush* TcxBrushCache::Add(vcl::TColor color)
{
    if (IsSystemColor(color)) {
        vcl::TBrush* brush = cxSystemBrush(color & 0x7FFFFFFF);
        if (!brush)
            throw EBrushCache("Invalid system colour " + std::to_string(color & 0x7FFFFFFF));
        return brush;
    }
    const int index = FindPosition(color);
    if (index < Count() && data_[index].color == color) {
        // An entry left at zero during a lock is in the pending count; reusing it takes it off, so
        // Pack's count stays in step.
        if (data_[index].refCount == 0 && deletingCount_ > 0)
            --deletingCount_;
    } else {
        // Capacity grows by a quarter, and by at least 8 entries.
        if (data_.size() == data_.capacity())
            data_.reserve(data_.capacity() + std::max<size_t>(8, data_.capacity() / 4));
        auto brush = vcl::MakeOwned<vcl::TBrush>();
        data_.insert(data_.begin() + index, TcxBrushData { std::move(brush), color, 0 });
    }
    TcxBrushData& entry = data_[index];
    ++entry.refCount;
    // Setting the colour on every Add restores it if a holder has changed the brush's colour.
    entry.brush->SetColor(color);
    return entry.brush.get();
}

void TcxBrushCache::ReleaseBrush(vcl::TBrush*& brush)
{
    vcl::TBrush* doomed = brush;
    if (!doomed || cxIsSystemBrush(doomed))
        return;
    // By the brush itself: its colour may have been changed by whoever held it, and another
    // entry may have that colour now.
    auto it = std::find_if(
        data_.begin(), data_.end(), [doomed](const TcxBrushData& d) { return d.brush.get() == doomed; });
    if (it == data_.end() || it->refCount < 1)
        throw EBrushCache("Release unused brush");
    // Cleared before Release, because Release may erase the entry and free the brush.
    brush = nullptr;
    Release(static_cast<int>(it - data_.begin()));
}

void TcxBrushCache::Release(int index)
{
    if (--data_[index].refCount < 1)
        Delete(index);
}

void TcxBrushCache::SetBrushColor(vcl::TBrush*& brush, vcl::TColor color)
{
    ReleaseBrush(brush);
    brush = Add(color);
}

void TcxBrushCache::Delete(int index)
{
    // While locked, the entry stays at refCount 0 and only the pending count grows.
    if (lockCount_ > 0) {
        ++deletingCount_;
        return;
    }
    data_.erase(data_.begin() + index);
}

void TcxBrushCache::EndUpdate()
{
    if (lockCount_ == 0)
        return;
    if (--lockCount_ == 0 && deletingCount_ > 0)
        Pack();
}

void TcxBrushCache::Pack()
{
    // Walks from the end so that erasing never shifts an index still to be visited, and stops once
    // the pending count runs out.
    for (int i = Count() - 1; i >= 0 && deletingCount_ > 0; --i) {
        if (data_[i].refCount == 0) {
            data_.erase(data_.begin() + i);
            --deletingCount_;
        }
    }
    deletingCount_ = 0;
}

void TcxBrushCache::Recreate()
{
    for (auto& d : data_)
        d.brush->SetColor(d.color);
}

} // namespace lookandfeel
