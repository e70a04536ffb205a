/*
 * Holds every cursor in one handle table under a mutex, together with a map from each standard
 * IDC_ number to its shared handle, the current cursor and the show counter. LoadCursor creates a
 * standard cursor on its first request and hands out the same handle afterwards. DestroyCursor
 * leaves those shared handles in place and clears the current cursor when it removes that one.
 * SetCursor changes the state under the lock, then tells the display backend outside it, and only
 * when the cursor really changes.
 */
#include "platform/win/Cursor.h"

#include "platform/win/DisplayBackend.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"

#include <map>
#include <mutex>

namespace win {

namespace {

struct CursorState {
    std::mutex mutex;
    HandleTable<CursorInfo> cursors;
    std::map<uintptr_t, HCURSOR> stock;
    HCURSOR current;
    int showCount = 0;
};

CursorState& TheCursor()
{
    static CursorState state;
    return state;
}

bool IsStandard(uintptr_t id)
{
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, uintptr_t idcName)
{
    // A module instance, or an id outside the standard ranges, gives ERROR_FILE_NOT_FOUND and a
    // null handle.
    if (instance || !IsStandard(idcName)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return HCURSOR();
    }
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    auto it = s.stock.find(idcName);
    if (it != s.stock.end())
        return it->second;
    auto info = std::make_unique<CursorInfo>();
    info->shape = idcName;
    // Stock cursors are 32 by 32 with the hot spot left at its default.
    info->size = { 32, 32 };
    HCURSOR h(s.cursors.Add(std::move(info)));
    s.stock[idcName] = h;
    return h;
}

HCURSOR CreateCursorShape(uintptr_t shape, POINT hotSpot, SIZE size)
{
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    return HCURSOR(s.cursors.Add(std::make_unique<CursorInfo>(CursorInfo { shape, hotSpot, size })));
}

BOOL DestroyCursor(HCURSOR cursor)
{
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    // A handle found among the stock cursors succeeds without being removed, so later LoadCursor
    // calls can still return it.
    for (auto& [id, h] : s.stock)
        if (h == cursor)
            return TRUE; // shared cursors stay
    if (!s.cursors.Remove(cursor.raw())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (s.current == cursor)
        s.current = HCURSOR();
    return TRUE;
}

bool GetCursorInfoOf(HCURSOR cursor, CursorInfo* info)
{
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    const CursorInfo* c = s.cursors.Find(cursor.raw());
    if (!c || !info)
        return false;
    *info = *c;
    return true;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old;
    {
        CursorState& s = TheCursor();
        std::lock_guard lock(s.mutex);
        // A handle that is not in the table, such as one already destroyed, is treated as null, so
        // the call clears the cursor and still answers the previous one.
        if (cursor && !s.cursors.Find(cursor.raw()))
            cursor = HCURSOR();
        old = s.current;
        s.current = cursor;
    }
    if (old != cursor)
        if (DisplayBackend* b = GetDisplayBackend())
            b->SetCursorShape(cursor);
    return old;
}

HCURSOR GetCursor()
{
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    return s.current;
}

int ShowCursor(BOOL show)
{
    CursorState& s = TheCursor();
    std::lock_guard lock(s.mutex);
    // The counter has no bounds: ShowCursor(FALSE) from 0 answers -1.
    s.showCount += show ? 1 : -1;
    return s.showCount;
}

} // namespace win
