#pragma once

// Shared solid brushes by colour, counted: painters ask for a brush of a colour and give it back
// when done, so that many controls of one colour share one brush. System colours are served from
// one brush per system colour that the cache never frees.
// User-interface thread only.

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Brush.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Graphics.h"

#include <vector>

namespace lookandfeel {

class EBrushCache : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TcxBrushCache : public rtl::TObject {
public:
    ~TcxBrushCache() override;

    // A brush of the colour, with one more reference. A system colour whose index is not one of
    // the 31 system colours raises EBrushCache.
    vcl::TBrush* Add(vcl::TColor color);
    // Gives the brush back and sets the variable to nullptr; system brushes and nullptr are
    // ignored. A brush the cache does not hold a reference for raises EBrushCache
    // "Release unused brush".
    void ReleaseBrush(vcl::TBrush*& brush);
    // ReleaseBrush, then Add.
    void SetBrushColor(vcl::TBrush*& brush, vcl::TColor color);

    // While locked, brushes whose last reference goes stay cached until EndUpdate.
    void BeginUpdate() { ++lockCount_; }
    void EndUpdate();
    // Sets every cached brush's colour again (new handles after a change of system colours).
    void Recreate();
    // Frees up to the number of pending deletions of unused brushes, the last first.
    void Pack();

    int Count() const noexcept { return static_cast<int>(data_.size()); }
    int RefCount(int index) const { return data_.at(index).refCount; }
    vcl::TColor Color(int index) const { return data_.at(index).color; }

private:
    struct TcxBrushData {
        vcl::TOwned<vcl::TBrush> brush;
        vcl::TColor color;
        int refCount;
    };
    void Release(int index);
    void Delete(int index);
    int FindPosition(vcl::TColor color) const;

    std::vector<TcxBrushData> data_; // sorted by colour
    int deletingCount_ = 0;
    int lockCount_ = 0;
};

// The brush of a system colour (index 0 to 30), kept for the program's life; nullptr for another
// index.
vcl::TBrush* cxSystemBrush(int index);
bool cxIsSystemBrush(const vcl::TBrush* brush);
// Frees the system brushes (the library's shut-down).
void cxFreeSystemBrushes();

} // namespace lookandfeel
