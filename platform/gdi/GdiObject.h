#pragma once

#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <memory>

namespace gdi {

// Every drawing object (pen, brush, bitmap, region, font, ...) behind an HGDIOBJ. New kinds
// (fonts live with the text engine) derive from this class; the table needs no change.
class GdiObject {
public:
    virtual ~GdiObject() = default;
    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, ...
    virtual win::DWORD Type() const = 0;
    // GetObject: with buffer == nullptr answers the size needed; otherwise copies at most
    // size bytes and answers the count copied, 0 on failure.
    virtual int Describe(int size, void* buffer) const = 0;

    bool IsStock() const { return stock_; }
    int SelectionCount() const { return selections_; }

private:
    friend class ObjectTable;
    friend class Selection;
    bool stock_ = false;
    int selections_ = 0;
};

// Copies a record for Describe: the whole record, or its first size bytes.
int DescribeRecord(const void* record, int recordSize, int size, void* buffer);

// The process's drawing objects. Drawing runs on the user-interface thread; the table is not
// synchronised.
class ObjectTable {
public:
    static win::HGDIOBJ Add(std::unique_ptr<GdiObject> object);
    static GdiObject* Find(win::HGDIOBJ handle);
    template<class T> static T* FindAs(win::HGDIOBJ handle) { return dynamic_cast<T*>(Find(handle)); }
    // Frees an object that is neither stock nor selected; false otherwise.
    static bool Delete(win::HGDIOBJ handle);
    static size_t Count();
    static void MarkStock(GdiObject& object) { object.stock_ = true; }
};

// Keeps the selection count of a DC's current object (objects selected into a DC cannot be
// deleted).
class Selection {
public:
    static void Hold(win::HGDIOBJ handle);
    static void Release(win::HGDIOBJ handle);
};

// The text engine supplies the stock fonts (SYSTEM_FONT, DEFAULT_GUI_FONT, ...).
using StockFontFactory = std::function<std::unique_ptr<GdiObject>(int stockIndex)>;
void SetStockFontFactory(StockFontFactory factory);

} // namespace gdi

namespace win {

HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);

} // namespace win
