#pragma once

#include "platform/rtl/StringList.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Control.h"
#include "platform/base/Types.h"

#include <map>
#include <memory>
#include <vector>

// The screen: the program's forms, the active one, the cursor shown everywhere,
// the cursors table, the font families and the work area. TMouse: the mouse's
// position and wheel.
namespace vcl {

class TCustomForm;

class TScreen : public TComponent {
    VCL_DECLARE_CLASS(TScreen, TComponent)
    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    int FormCount() const noexcept { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const;
    int CustomFormCount() const noexcept { return FormCount(); }
    TCustomForm* CustomForms(int index) const { return Forms(index); }
    TCustomForm* ActiveForm() const noexcept { return activeForm_; }
    TCustomForm* ActiveCustomForm() const noexcept { return activeForm_; }
    TWinControl* ActiveControl() const;
    void SetActiveForm(TCustomForm* form);

    TCursor Cursor() const noexcept { return cursor_; }
    // crDefault gives each window its own cursor back; any other is shown
    // everywhere.
    void SetCursor(TCursor cursor);
    // The cursor of a number; a number without one gives the default cursor.
    win::HCURSOR Cursors(int index) const;
    // A null handle removes the number (crDefault: back to the arrow); crNone cannot be set.
    void SetCursors(int index, win::HCURSOR cursor);

    rtl::TStrings* Fonts();
    // The system's fonts for hints (in the hint text colour), menus and icon titles; ResetFonts
    // reads them again after the system's settings changed.
    TFont* HintFont() const { return hintFont_.get(); }
    TFont* MenuFont() const { return menuFont_.get(); }
    TFont* IconFont() const { return iconFont_.get(); }
    void ResetFonts();
    int Width() const;
    int Height() const;
    win::RECT WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().left; }
    int WorkAreaTop() const { return WorkAreaRect().top; }
    int WorkAreaWidth() const { return WorkAreaRect().right - WorkAreaRect().left; }
    int WorkAreaHeight() const { return WorkAreaRect().bottom - WorkAreaRect().top; }
    int PixelsPerInch() const noexcept { return 96; }
    int MonitorCount() const;

    TNotifyEvent OnActiveFormChange, OnActiveControlChange;

    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

private:
    std::vector<TCustomForm*> forms_;
    TCustomForm* activeForm_ = nullptr;
    TCursor cursor_ = 0;
    std::map<int, win::HCURSOR> cursors_;
    std::unique_ptr<rtl::TStringList> fonts_;
    TOwned<TFont> hintFont_;
    TOwned<TFont> menuFont_;
    TOwned<TFont> iconFont_;
};

class TMouse {
public:
    win::POINT CursorPos() const;
    void SetCursorPos(win::POINT p);
    win::HWND Capture() const;
    void SetCapture(win::HWND hwnd);
    bool WheelPresent() const { return true; }
    int WheelScrollLines() const;
    int DragThreshold() const noexcept { return dragThreshold_; }
    void SetDragThreshold(int value) { dragThreshold_ = value; }

private:
    int dragThreshold_ = 5;
};

TScreen* Screen();
void DoneScreen();
TMouse* Mouse();

// A component known to the whole program by its name: a form of the screen (names compare without
// regard to case); nullptr when none has it.
TComponent* FindGlobalComponent(std::string_view name);

} // namespace vcl
