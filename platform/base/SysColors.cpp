#include "platform/base/SysColors.h"

#include "platform/base/EnvironmentEvents.h"
#include "platform/base/Kernel.h"

#include <array>
#include <atomic>
#include <mutex>

namespace win {

namespace {

using Table = std::array<COLORREF, COLOR_COUNT>;

constexpr Table kClassic = {
    RGB(212, 208, 200), // scroll bar
    RGB(58, 110, 165), // desktop
    RGB(10, 36, 106), // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(212, 208, 200), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0), // window frame
    RGB(0, 0, 0), // menu text
    RGB(0, 0, 0), // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(10, 36, 106), // highlight
    RGB(255, 255, 255), // highlight text
    RGB(212, 208, 200), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0), // button text
    RGB(212, 208, 200), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(64, 64, 64), // 3-D dark shadow
    RGB(212, 208, 200), // 3-D light
    RGB(0, 0, 0), // info text
    RGB(255, 255, 225), // info background
    RGB(181, 181, 181), // (unused slot)
    RGB(0, 0, 128), // hot light
    RGB(166, 202, 240), // gradient active caption
    RGB(192, 192, 192), // gradient inactive caption
    RGB(10, 36, 106), // menu highlight
    RGB(212, 208, 200), // menu bar
};

struct ColourState {
    std::mutex mutex;
    Table colours = kClassic;
    std::atomic<uint32_t> version { 1 };
};

ColourState& TheColours()
{
    static ColourState state;
    return state;
}

} // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    ColourState& s = TheColours();
    std::lock_guard lock(s.mutex);
    return s.colours[index];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colours)
{
    if (count < 0 || (count > 0 && (!indices || !colours))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int i = 0; i < count; ++i)
        if (indices[i] < 0 || indices[i] >= COLOR_COUNT) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    ColourState& s = TheColours();
    {
        std::lock_guard lock(s.mutex);
        for (int i = 0; i < count; ++i)
            s.colours[indices[i]] = colours[i] & 0x00FFFFFF;
        ++s.version;
    }
    NotifyEnvironmentChange(EnvironmentChange::SysColors, 0);
    return TRUE;
}

void ResetSysColors()
{
    ColourState& s = TheColours();
    std::lock_guard lock(s.mutex);
    s.colours = kClassic;
    ++s.version;
}

uint32_t SysColorsVersion()
{
    return TheColours().version.load();
}

} // namespace win
