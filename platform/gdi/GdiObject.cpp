/*
 * Keeps every drawing object of the process in one handle table and answers the handle calls
 * DeleteObject, GetObjectType and GetObject by looking the handle up there. ObjectTable owns the
 * objects. Selection keeps a per-object count that Delete checks, so an object selected into a DC
 * is refused. Stock objects are built on their first GetStockObject call, marked as stock so
 * Delete never frees them, and their handles are cached by stock index. If a cached handle no
 * longer resolves, the object is rebuilt. Stock fonts come from a factory that the text engine can
 * replace.
 */
#include "platform/gdi/GdiObject.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"

#include <array>
#include <cstring>

namespace gdi {

namespace {

// A function-local static is built on first use, so other files' static initialisers can reach the
// table without depending on the order in which files are initialised.
win::HandleTable<GdiObject>& ObjectsTable()
{
    static win::HandleTable<GdiObject> table;
    return table;
}

// One slot per stock index, 0 through STOCK_LAST (20 slots). Each slot starts value-initialised.
// GetStockObject treats any slot whose handle Find does not resolve as not yet made.
std::array<win::HGDIOBJ, win::STOCK_LAST + 1>& Stock()
{
    static std::array<win::HGDIOBJ, win::STOCK_LAST + 1> stock {};
    return stock;
}

StockFontFactory& FontFactory()
{
    // The text engine's stock fonts, unless a caller installs others.
    static StockFontFactory factory = MakeStockFont;
    return factory;
}

// Each call returns a new, unmarked object; the caller marks and registers it. Index 9 and any
// index without a case give nullptr, and so do the font indexes while no factory is installed.
std::unique_ptr<GdiObject> MakeStock(int index)
{
    using namespace win;
    switch (index) {
    case WHITE_BRUSH:
        return Brush::Solid(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return Brush::Solid(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return Brush::Solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return Brush::Solid(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return Brush::Solid(RGB(0, 0, 0));
    case NULL_BRUSH:
        return Brush::Null();
    case DC_BRUSH:
        return Brush::DcBrush();
    case WHITE_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return std::make_unique<Pen>(PS_NULL, 0, RGB(0, 0, 0));
    case DC_PEN:
        return Pen::DcPen();
    case DEFAULT_PALETTE: {
        // The twenty static colours of the classic system palette.
        static constexpr COLORREF colours[20] = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
            0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00,
            0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF };
        std::vector<PALETTEENTRY> entries;
        for (COLORREF c : colours)
            entries.push_back({ GetRValue(c), GetGValue(c), GetBValue(c), 0 });
        return std::make_unique<Palette>(std::move(entries));
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        // An empty std::function throws when called, and SetStockFontFactory accepts an empty one,
        // so it is tested first.
        if (FontFactory())
            return FontFactory()(index);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// With no buffer the answer is the full record size, whatever size says. A size of 0 or less
// copies nothing and answers 0. Otherwise the copy is truncated: a 16-byte record with size 8
// copies and answers 8, and with size 40 it copies and answers 16.
int DescribeRecord(const void* record, int recordSize, int size, void* buffer)
{
    if (!buffer)
        return recordSize;
    if (size <= 0)
        return 0;
    const int n = std::min(size, recordSize);
    std::memcpy(buffer, record, static_cast<size_t>(n));
    return n;
}

win::HGDIOBJ ObjectTable::Add(std::unique_ptr<GdiObject> object)
{
    // A null object never takes a table slot; the caller gets the default handle.
    if (!object)
        return {};
    return win::HGDIOBJ(ObjectsTable().Add(std::move(object)));
}

GdiObject* ObjectTable::Find(win::HGDIOBJ handle)
{
    return ObjectsTable().Find(handle.raw());
}

bool ObjectTable::Delete(win::HGDIOBJ handle)
{
    GdiObject* object = Find(handle);
    // An unknown handle, a stock object and an object still selected into any DC all give false
    // and leave the table unchanged.
    if (!object || object->stock_ || object->selections_ > 0)
        return false;
    ObjectsTable().Remove(handle.raw());
    return true;
}

size_t ObjectTable::Count()
{
    return ObjectsTable().Count();
}

void Selection::Hold(win::HGDIOBJ handle)
{
    // Handles that do not resolve are ignored, so holding a stale handle counts nothing.
    if (GdiObject* object = ObjectTable::Find(handle))
        ++object->selections_;
}

void Selection::Release(win::HGDIOBJ handle)
{
    // The count never drops below zero, so an extra Release cannot let a later Hold/Release pair
    // leave the object deletable while it is still selected.
    if (GdiObject* object = ObjectTable::Find(handle); object && object->selections_ > 0)
        --object->selections_;
}

void SetStockFontFactory(StockFontFactory factory)
{
    // Stock fonts that already have a handle keep it, because GetStockObject only calls the
    // factory for slots whose handle no longer resolves.
    FontFactory() = std::move(factory);
}

} // namespace gdi

namespace win {

HGDIOBJ GetStockObject(int index)
{
    // Checked before indexing the fixed array. Out-of-range indexes give the default handle
    // without setting a last error.
    if (index < 0 || index > STOCK_LAST)
        return {};
    HGDIOBJ& slot = gdi::Stock()[static_cast<size_t>(index)];
    if (!gdi::ObjectTable::Find(slot)) {
        auto object = gdi::MakeStock(index);
        if (!object)
            return {};
        // The object is marked before Add, so it is already stock from the moment its handle
        // exists.
        gdi::ObjectTable::MarkStock(*object);
        slot = gdi::ObjectTable::Add(std::move(object));
    }
    return slot;
}

BOOL DeleteObject(HGDIOBJ object)
{
    gdi::GdiObject* found = gdi::ObjectTable::Find(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The call reports success for stock objects without freeing anything, because
    // ObjectTable::Delete would return false for them.
    if (found->IsStock())
        return TRUE; // stock objects live for the whole process
    // A selected object gives FALSE here without a last error being set, unlike an unknown handle.
    return gdi::ObjectTable::Delete(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    gdi::GdiObject* found = gdi::ObjectTable::Find(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->Type();
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    gdi::GdiObject* found = gdi::ObjectTable::Find(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->Describe(size, buffer);
}

} // namespace win
