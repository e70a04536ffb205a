/*
 * Keeps the user settings in one mutex-guarded ParameterState and serves them through
 * SystemParametersInfo. Its switch handles the fixed actions. Its default branch treats any action
 * found in the flags map as a switch getter, and any setter whose getter is in the map as a switch
 * setter. The work area is read from and written to the monitor layer, not stored here. With
 * SPIF_SENDCHANGE, changes are announced through NotifyEnvironmentChange after the lock is
 * dropped.
 */
#include "platform/base/SystemParameters.h"

#include "platform/base/EnvironmentEvents.h"
#include "platform/base/Kernel.h"
#include "platform/base/Monitors.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace win {

namespace {

LOGFONT SystemFont(LONG weight)
{
    LOGFONT f;
    // A negative height asks for an 11-pixel character height, about 8 points at 96 dots per inch
    // (8 × 96 / 72 ≈ 10.7).
    f.lfHeight = -11;
    f.lfWeight = weight;
    f.lfCharSet = 1; // the default character set
    std::strcpy(f.lfFaceName, "Tahoma");
    return f;
}

NONCLIENTMETRICS DefaultMetrics()
{
    NONCLIENTMETRICS m;
    m.iBorderWidth = 1;
    m.iScrollWidth = 16;
    m.iScrollHeight = 16;
    m.iCaptionWidth = 18;
    m.iCaptionHeight = 18;
    m.lfCaptionFont = SystemFont(700);
    m.iSmCaptionWidth = 12;
    m.iSmCaptionHeight = 15;
    m.lfSmCaptionFont = SystemFont(700);
    m.iMenuWidth = 18;
    m.iMenuHeight = 18;
    m.lfMenuFont = SystemFont(400);
    m.lfStatusFont = SystemFont(400);
    m.lfMessageFont = SystemFont(400);
    return m;
}

// Only these keys are answered as switches, and only setters whose getter is one of these keys are
// accepted.
std::map<UINT, BOOL> DefaultFlags()
{
    return {
        { SPI_GETKEYBOARDCUES, FALSE },
        { SPI_GETDRAGFULLWINDOWS, TRUE },
        { SPI_GETMENUANIMATION, TRUE },
        { SPI_GETCOMBOBOXANIMATION, TRUE },
        { SPI_GETGRADIENTCAPTIONS, TRUE },
        { SPI_GETMENUFADE, TRUE },
        { SPI_GETSELECTIONFADE, TRUE },
        { SPI_GETTOOLTIPANIMATION, TRUE },
        { SPI_GETTOOLTIPFADE, TRUE },
        { SPI_GETFLATMENU, FALSE },
        { SPI_GETDROPSHADOW, TRUE },
    };
}

// The setter of a switch and the getter it writes.
UINT GetterOf(UINT setter)
{
    // This setter sits below its getter, unlike the pattern below, so it is matched by name.
    if (setter == SPI_SETDRAGFULLWINDOWS)
        return SPI_GETDRAGFULLWINDOWS;
    // In the 0x1000 range a setter is the odd number after its getter: SPI_SETMENUFADE 0x1013
    // writes 0x1012, while an even number answers 0.
    if (setter >= 0x1000 && setter < 0x1040 && (setter & 1))
        return setter - 1;
    return 0;
}

struct ParameterState {
    std::mutex mutex;
    NONCLIENTMETRICS metrics = DefaultMetrics();
    LOGFONT iconTitleFont = SystemFont(400);
    UINT wheelLines = 3;
    UINT doubleClickTime = 500;
    std::map<UINT, BOOL> flags = DefaultFlags();
    // Empty means high contrast is off.
    std::string highContrastScheme;
};

ParameterState& TheParameters()
{
    static ParameterState state;
    return state;
}

BOOL Fail()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pv, UINT winIni)
{
    ParameterState& s = TheParameters();
    // Set only by the setter cases, so reads never notify.
    bool changed = false;
    {
        std::lock_guard lock(s.mutex);
        switch (action) {
        case SPI_GETWORKAREA:
            if (!pv)
                return Fail();
            *static_cast<RECT*>(pv) = PrimaryWorkArea();
            return TRUE;
        case SPI_SETWORKAREA: {
            // A null rectangle restores the whole primary monitor as the work area.
            const RECT work = pv ? *static_cast<const RECT*>(pv) : PrimaryMonitorRect();
            if (!SetPrimaryWorkArea(work))
                return Fail();
            changed = true;
            break;
        }
        case SPI_GETNONCLIENTMETRICS: {
            auto* m = static_cast<NONCLIENTMETRICS*>(pv);
            // The size field must be exactly 340, as the header's assertion fixes.
            if (!m || m->cbSize != sizeof(NONCLIENTMETRICS))
                return Fail();
            *m = s.metrics;
            return TRUE;
        }
        case SPI_SETNONCLIENTMETRICS: {
            const auto* m = static_cast<const NONCLIENTMETRICS*>(pv);
            if (!m || m->cbSize != sizeof(NONCLIENTMETRICS))
                return Fail();
            s.metrics = *m;
            changed = true;
            break;
        }
        case SPI_GETICONTITLELOGFONT:
            // uiParam may be 0 or the record size; any other value fails.
            if (!pv || (uiParam != 0 && uiParam != sizeof(LOGFONT)))
                return Fail();
            *static_cast<LOGFONT*>(pv) = s.iconTitleFont;
            return TRUE;
        case SPI_SETICONTITLELOGFONT:
            if (!pv)
                return Fail();
            s.iconTitleFont = *static_cast<const LOGFONT*>(pv);
            changed = true;
            break;
        case SPI_GETWHEELSCROLLLINES:
            if (!pv)
                return Fail();
            *static_cast<UINT*>(pv) = s.wheelLines;
            return TRUE;
        case SPI_SETWHEELSCROLLLINES:
            // Stored unchecked, so WHEEL_PAGESCROLL can be set this way.
            s.wheelLines = uiParam;
            changed = true;
            break;
        case SPI_GETMENUSHOWDELAY:
        case SPI_GETMOUSEHOVERTIME:
            if (!pv)
                return Fail();
            *static_cast<UINT*>(pv) = 400;
            return TRUE;
        case SPI_GETMOUSEHOVERWIDTH:
        case SPI_GETMOUSEHOVERHEIGHT:
            if (!pv)
                return Fail();
            *static_cast<UINT*>(pv) = 4;
            return TRUE;
        case SPI_GETHIGHCONTRAST: {
            auto* hc = static_cast<HIGHCONTRAST*>(pv);
            if (!hc || hc->cbSize != sizeof(HIGHCONTRAST))
                return Fail();
            // Any non-empty scheme name counts as high contrast on.
            hc->dwFlags = s.highContrastScheme.empty() ? 0 : HCF_HIGHCONTRASTON;
            hc->lpszDefaultScheme = s.highContrastScheme.c_str();
            return TRUE;
        }
        default:
            if (auto it = s.flags.find(action); it != s.flags.end()) {
                if (!pv)
                    return Fail();
                *static_cast<BOOL*>(pv) = it->second;
                return TRUE;
            }
            // For example, SystemParametersInfo(SPI_SETFLATMENU, 0, nullptr, 0) finds
            // SPI_GETFLATMENU and stores FALSE; an odd number whose getter is not a key falls
            // through to Fail.
            if (const UINT getter = GetterOf(action); getter && s.flags.count(getter)) {
                // Switches travel in the pointer argument itself (or uiParam for drag windows).
                s.flags[getter] = action == SPI_SETDRAGFULLWINDOWS ? uiParam != 0 : pv != nullptr;
                changed = true;
                break;
            }
            return Fail();
        }
    }
    // Runs after the lock is released, so a listener that reads settings back does not block on
    // this non-recursive mutex.
    if (changed && (winIni & SPIF_SENDCHANGE))
        NotifyEnvironmentChange(EnvironmentChange::Setting, action);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    ParameterState& s = TheParameters();
    std::lock_guard lock(s.mutex);
    return s.doubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds)
{
    ParameterState& s = TheParameters();
    std::lock_guard lock(s.mutex);
    // 0 stands for the default, so 0 itself is never stored.
    s.doubleClickTime = milliseconds == 0 ? 500 : milliseconds;
    return TRUE;
}

void SetHighContrastScheme(const char* scheme)
{
    ParameterState& s = TheParameters();
    std::lock_guard lock(s.mutex);
    s.highContrastScheme = scheme ? scheme : "";
}

// The work area belongs to the monitor layer and is not restored here.
void ResetSystemParameters()
{
    ParameterState& s = TheParameters();
    std::lock_guard lock(s.mutex);
    s.metrics = DefaultMetrics();
    s.iconTitleFont = SystemFont(400);
    s.wheelLines = 3;
    s.doubleClickTime = 500;
    s.flags = DefaultFlags();
    s.highContrastScheme.clear();
}

} // namespace win
