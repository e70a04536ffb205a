/*
 * Answers each metric from three sources in turn: an override set by SetSystemMetric, then a value
 * derived from the monitors' geometry, then a fixed table of classic sizes. The table gives 0 for
 * any index it lacks. Overrides are checked first, so even screen sizes can be pinned. They live
 * in one map behind a mutex, which is released before the monitor queries run.
 */
#include "platform/base/SystemMetrics.h"

#include "platform/base/Monitors.h"

#include <map>
#include <mutex>

namespace win {

namespace {

struct MetricState {
    std::mutex mutex;
    // Keyed by metric index; setting an index again replaces its value.
    std::map<int, int> overrides;
};

MetricState& TheMetrics()
{
    static MetricState state;
    return state;
}

int Fixed(int index)
{
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
    case SM_REMOTESESSION:
        return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 16;
    case SM_CXSMSIZE:
        return 12;
    case SM_CYSMSIZE:
        return 15;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}

// The metrics that follow the desktop's geometry.
bool FromScreen(int index, int& value)
{
    const RECT screen = PrimaryMonitorRect();
    const RECT work = PrimaryWorkArea();
    const RECT virt = VirtualScreenRect();
    // Uses the table value directly, so overriding SM_CXFRAME leaves the derived sizes unchanged;
    // with the fixed 4, the frame adds 8.
    const int frame = 2 * Fixed(SM_CXFRAME);
    switch (index) {
    case SM_CXSCREEN:
        value = screen.right - screen.left;
        return true;
    case SM_CYSCREEN:
        value = screen.bottom - screen.top;
        return true;
    case SM_CXFULLSCREEN:
        value = work.right - work.left;
        return true;
    case SM_CYFULLSCREEN:
        // With a work area 1040 high, 1040 - 19 leaves 1021.
        value = work.bottom - work.top - Fixed(SM_CYCAPTION);
        return true;
    case SM_CXMAXIMIZED:
        // A maximized window's frame extends past the work area on both sides: a 1920-wide work
        // area gives 1920 + 8 = 1928.
        value = work.right - work.left + frame;
        return true;
    case SM_CYMAXIMIZED:
        value = work.bottom - work.top + frame;
        return true;
    case SM_CXMAXTRACK:
        // Tracking may span the whole virtual screen plus the frame.
        value = virt.right - virt.left + frame;
        return true;
    case SM_CYMAXTRACK:
        value = virt.bottom - virt.top + frame;
        return true;
    case SM_XVIRTUALSCREEN:
        value = virt.left;
        return true;
    case SM_YVIRTUALSCREEN:
        value = virt.top;
        return true;
    case SM_CXVIRTUALSCREEN:
        value = virt.right - virt.left;
        return true;
    case SM_CYVIRTUALSCREEN:
        value = virt.bottom - virt.top;
        return true;
    case SM_CMONITORS:
        value = static_cast<int>(GetMonitors().size());
        return true;
    default:
        return false;
    }
}

} // namespace

int GetSystemMetrics(int index)
{
    {
        MetricState& s = TheMetrics();
        std::lock_guard lock(s.mutex);
        // A value found here wins over both the monitors and the table.
        if (auto it = s.overrides.find(index); it != s.overrides.end())
            return it->second;
    }
    int value = 0;
    // FromScreen queries all three monitor rectangles on every call, even for indexes it then
    // declines.
    if (FromScreen(index, value))
        return value;
    return Fixed(index);
}

void SetSystemMetric(int index, int value)
{
    MetricState& s = TheMetrics();
    std::lock_guard lock(s.mutex);
    s.overrides[index] = value;
}

void ResetSystemMetrics()
{
    MetricState& s = TheMetrics();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
}

} // namespace win
