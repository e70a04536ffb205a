/*
 * Provides the process-wide screen and mouse objects. The screen is made on the first Screen call
 * and destroyed by DoneScreen. It tracks the open forms, with the active one moved to the front,
 * and keeps a numbered table of cursor handles seeded from the system's standard cursors. It also
 * holds the hint, menu and icon fonts read from system parameters, and a font-family list built on
 * first use. Screen size and work area are read from the primary monitor on every call, and TMouse
 * passes cursor position, capture and wheel settings straight to the window system.
 */
#include "platform/vcl/Screen.h"

#include "platform/gdi/FontEnum.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/Monitors.h"
#include "platform/base/SystemParameters.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace vcl {

VCL_IMPLEMENT_CLASS(TScreen)

namespace {
constexpr uintptr_t kDragCursorShape = 0x10000 + 12;
constexpr uintptr_t kMultiDragCursorShape = 0x10000 + 16;

// The holder lives for the whole program; DoneScreen empties it, and a later Screen() call builds
// a new screen.
TOwned<TScreen>& TheScreen()
{
    static TOwned<TScreen> screen;
    return screen;
}
} // namespace

TScreen* Screen()
{
    auto& s = TheScreen();
    if (!s)
        s = MakeOwned<TScreen>(nullptr);
    return s.get();
}

void DoneScreen()
{
    TheScreen().reset();
}

TMouse* Mouse()
{
    static TMouse mouse;
    return &mouse;
}

namespace {

void AssignLogFont(TFont* font, const win::LOGFONT& lf)
{
    // strnlen is bounded by the array, so a face name that fills it without a terminator is not
    // read past its end.
    font->SetName(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName)));
    font->SetHeight(lf.lfHeight);
    TFontStyles style;
    // Only weights at or above FW_BOLD count as bold; a weight of 600 is treated as regular.
    if (lf.lfWeight >= win::FW_BOLD)
        style.Include(fsBold);
    if (lf.lfItalic)
        style.Include(fsItalic);
    if (lf.lfUnderline)
        style.Include(fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(fsStrikeOut);
    font->SetStyle(style);
}

} // namespace

void TScreen::ResetFonts()
{
    win::NONCLIENTMETRICS ncm;
    // If the call fails, the hint and menu fonts keep their current values, but the hint colour is
    // still set below.
    if (win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        AssignLogFont(hintFont_.get(), ncm.lfStatusFont);
        AssignLogFont(menuFont_.get(), ncm.lfMenuFont);
    }
    hintFont_->SetColor(clInfoText);
    win::LOGFONT icon {};
    if (win::SystemParametersInfo(win::SPI_GETICONTITLELOGFONT, sizeof icon, &icon, 0))
        AssignLogFont(iconFont_.get(), icon);
}

TScreen::TScreen(TComponent* owner)
    : TComponent(owner)
    , hintFont_(MakeOwned<TFont>())
    , menuFont_(MakeOwned<TFont>())
    , iconFont_(MakeOwned<TFont>())
{
    // The three fonts are built in the initialiser list, so ResetFonts can fill them here.
    ResetFonts();
    const std::pair<int, uintptr_t> standard[] = {
        { crDefault, win::IDC_ARROW },
        { crArrow, win::IDC_ARROW },
        { crCross, win::IDC_CROSS },
        { crIBeam, win::IDC_IBEAM },
        { crSizeNESW, win::IDC_SIZENESW },
        { crSizeNS, win::IDC_SIZENS },
        { crSizeNWSE, win::IDC_SIZENWSE },
        { crSizeWE, win::IDC_SIZEWE },
        { crUpArrow, win::IDC_UPARROW },
        { crHourGlass, win::IDC_WAIT },
        { crDrag, win::IDC_ARROW },
        { crNoDrop, win::IDC_NO },
        { crHSplit, win::IDC_SIZEWE },
        { crVSplit, win::IDC_SIZENS },
        { crMultiDrag, win::IDC_ARROW },
        { crSQLWait, win::IDC_WAIT },
        { crNo, win::IDC_NO },
        { crAppStart, win::IDC_APPSTARTING },
        { crHelp, win::IDC_HELP },
        { crHandPoint, win::IDC_HAND },
        { crSizeAll, win::IDC_SIZEALL },
    };
    // With a null instance, LoadCursor loads the system cursors; crDrag and crMultiDrag get the
    // arrow first and are replaced just below.
    for (const auto& [index, idc] : standard)
        cursors_[index] = win::LoadCursor(win::HINSTANCE(), idc);
    // The drag cursors are shapes of the framework's own (an arrow carrying a page, or pages).
    cursors_[crDrag] = win::CreateCursorShape(kDragCursorShape, { 0, 0 }, { 32, 32 });
    cursors_[crMultiDrag] = win::CreateCursorShape(kMultiDragCursorShape, { 0, 0 }, { 32, 32 });
}

TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(int index) const
{
    // Indexes outside 0..FormCount()-1 raise the list-index error instead of reading past the
    // vector.
    if (index < 0 || index >= FormCount())
        rtl::ThrowListIndexError(index);
    return forms_[static_cast<size_t>(index)];
}

TWinControl* TScreen::ActiveControl() const
{
    return activeForm_ ? activeForm_->ActiveControl() : nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    // Activating the form that is already active neither reorders the list nor fires the event.
    if (activeForm_ == form)
        return;
    activeForm_ = form;
    // The active form comes first in Forms.
    if (form) {
        // A form that is not in the list still becomes active, but it is not added.
        auto it = std::find(forms_.begin(), forms_.end(), form);
        if (it != forms_.end()) {
            forms_.erase(it);
            forms_.insert(forms_.begin(), form);
        }
    }
    if (OnActiveFormChange)
        OnActiveFormChange(this);
}

void TScreen::AddForm(TCustomForm* form)
{
    // Adding a form twice keeps one entry.
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    // Only removing the active form clears it and fires OnActiveFormChange.
    std::erase(forms_, form);
    if (activeForm_ == form) {
        activeForm_ = nullptr;
        if (OnActiveFormChange)
            OnActiveFormChange(this);
    }
}

void TScreen::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    // crDefault is shown as the arrow, while cursor_ still records crDefault.
    win::SetCursor(Cursors(cursor == crDefault ? crArrow : cursor));
}

win::HCURSOR TScreen::Cursors(int index) const
{
    auto it = cursors_.find(index);
    if (it != cursors_.end())
        return it->second;
    // Unknown numbers fall back to the crDefault entry; at throws std::out_of_range if even that
    // entry is missing.
    return cursors_.at(crDefault);
}

void TScreen::SetCursors(int index, win::HCURSOR cursor)
{
    // crNone is never stored.
    if (index == crNone)
        return;
    // A null handle removes the number (a cursor resource that was not found); the default
    // cursor goes back to the arrow instead.
    if (!cursor && index == crDefault)
        cursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    if (cursor)
        cursors_[index] = cursor;
    else
        cursors_.erase(index);
}

rtl::TStrings* TScreen::Fonts()
{
    if (!fonts_) {
        // The list is built only once; later calls return the same list.
        fonts_ = std::make_unique<rtl::TStringList>();
        // In the order a user reads a list of names in: case does not count.
        const auto byText
            = [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; };
        // With a case-insensitive ordering, the set also merges names that differ only in case:
        // "Arial" and "ARIAL" leave one entry.
        std::set<std::string, decltype(byText)> names(byText);
        win::LOGFONT lf {};
        win::EnumFontFamiliesEx(
            win::HDC(), &lf,
            [&](const win::LOGFONT* font, const win::TEXTMETRIC*, win::DWORD, win::LPARAM) {
                names.insert(font->lfFaceName);
                // Returning 1 keeps the enumeration going through every family.
                return 1;
            },
            0, 0);
        for (const std::string& n : names)
            fonts_->Add(n);
    }
    return fonts_.get();
}

int TScreen::Width() const
{
    // Read again on each call, so a change of display mode shows up at once.
    const win::RECT r = win::PrimaryMonitorRect();
    return r.right - r.left;
}

int TScreen::Height() const
{
    const win::RECT r = win::PrimaryMonitorRect();
    return r.bottom - r.top;
}

win::RECT TScreen::WorkAreaRect() const
{
    return win::PrimaryWorkArea();
}

int TScreen::MonitorCount() const
{
    return static_cast<int>(win::GetMonitors().size());
}

win::POINT TMouse::CursorPos() const
{
    win::POINT p {};
    win::GetCursorPos(&p);
    return p;
}

void TMouse::SetCursorPos(win::POINT p)
{
    win::SetCursorPos(p.x, p.y);
}

win::HWND TMouse::Capture() const
{
    return win::GetCapture();
}

void TMouse::SetCapture(win::HWND hwnd)
{
    if (hwnd)
        win::SetCapture(hwnd);
    else
        win::ReleaseCapture();
}

int TMouse::WheelScrollLines() const
{
    // If the call leaves the value unwritten, 3 is returned.
    win::UINT lines = 3;
    win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(lines);
}

TComponent* FindGlobalComponent(std::string_view name)
{
    TScreen* screen = Screen();
    // An empty name matches nothing.
    if (!screen || name.empty())
        return nullptr;
    // Names compare without case, and the first match in Forms order wins, so the active form is
    // checked first.
    for (int i = 0; i < screen->FormCount(); ++i)
        if (TCustomForm* form = screen->Forms(i); rtl::SameText(form->Name(), name))
            return form;
    return nullptr;
}

} // namespace vcl
