#pragma once

// Item controls that own a real child window of their bar window: an EDIT window, made with the
// control and subclassed, shown only while the control has the keyboard focus and hidden again
// when the focus leaves (the painter draws the field meanwhile). The focus goes back to the window
// that had it. The window's keys become the window item's key events; Return stores the typed
// text in the item, Escape leaves it.
//
// The bar window calls ControlClick (a press or Enter: the window takes the focus), Paint (the
// window is moved into the field) and ControlInactivate (the focus leaves). The edit window's
// messages reach WndProc through the subclassing; a handler called from there may free the
// control, the item or the bar window, so every step after a call out tests a weak link first.
//
// User-interface thread only.

#include "bars/ItemLinkOwners.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarItemControl.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"

#include <string>

namespace bars {

class TdxBarEdit;
class TdxBarWindowItem;

class TdxBarWinControl : public TdxBarItemControl, public IdxBarWindowControl {
public:
    explicit TdxBarWinControl(TdxBarItemLink* link);
    ~TdxBarWinControl() override;

    TdxBarWindowItem* WindowItem() const;
    // The child window; null before creation and after destruction.
    win::HWND Handle() const { return handle_; }
    bool Focused() const { return focused_; }

    // The window's rectangle in the bar window: empty for a disabled control, cut to nothing for
    // an item whose editor is hidden.
    win::RECT GetWindowRect() const;
    void SetWindowRect(const win::RECT& r);

    // Makes the window (a descendant creates it, then calls this to subclass it).
    virtual void CreateWindowHandle();
    virtual void DestroyWindowHandle();
    // The bar's window goes (a toolbar switching between docked and floating) and takes the
    // field's with it: the field lets its window go first, keeping the text as leaving it would,
    // and the bar's next window makes a new one (CreateWindowHandle).
    void BeforeDestroyParentHandle() override { DestroyWindowHandle(); }
    // The whole window text.
    virtual std::string GetText() const;
    virtual void SetFocused(bool value);
    virtual void SetText(const std::string& text);

    std::string WindowText() const override { return GetText(); }
    void SetWindowText(const std::string& text) override { SetText(text); }
    bool WindowFocused() const override { return focused_; }

    // The window is shown only on toolbars that do not turn their items; elsewhere the control is
    // a plain button.
    bool CanClicked() const override;
    void ControlClick(bool byMouse) override;
    void ControlInactivate(bool immediate) override;
    void EnabledChanged() override;
    // A click into an edit field never closes menus.
    bool IsDestroyOnClick() const override { return false; }

    // The subclassed window's messages.
    virtual void WndProc(vcl::TMessage& message);

protected:
    // The window's own procedure handles the message.
    void DefaultWndProc(vcl::TMessage& message);
    void SetHandle(win::HWND wnd) { handle_ = wnd; }
    // The text is written without reporting a change.
    void WriteTextQuietly(const std::string& text);
    // Takes the pending WM_CHAR messages of the window out of the queue.
    void RemoveCharMessages();
    // An edit control lets the painter prepare its window after a move.
    virtual void PrepareWindow() { }
    bool settingText_ = false;

private:
    friend win::LRESULT BarWinControlWndProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    void RestoreWindowProc();
    // The key events of the window item; false when a handler cleared the key.
    bool RouteKey(vcl::TMessage& message);
    void FocusBack();

    bool focused_ = false;
    win::HWND handle_;
    int sysKeyCount_ = 0;
    win::WNDPROC oldWindowProc_ = nullptr;
    win::HWND prevFocus_;
    win::RECT windowRect_ {};
};

class TdxBarEditControl : public TdxBarWinControl {
public:
    using TdxBarWinControl::TdxBarWinControl;

    TdxBarEdit* Edit() const;
    // Menus always show the caption; toolbars when the item says so.
    bool GetShowCaption() const;
    int GetCaptionWidth() const;

    int Width(TdxBarPaintType type) const override;
    int Height(TdxBarPaintType type) const override;
    int GetMinWidth() const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;
    bool DrawSelected() const override;
    void WidthChanged() override { RepaintBar(); }

    void CreateWindowHandle() override;
    void ControlClick(bool byMouse) override;
    void SetFocused(bool value) override;
    void SetText(const std::string& text) override;
    void WndProc(vcl::TMessage& message) override;

    static TdxBarItemControlClass StaticControlClass();

protected:
    void PrepareWindow() override;
    // Paints caption and border and places the window; r becomes the text field.
    void PaintFrame(win::HDC dc, win::RECT& r, TdxBarPaintType type, bool selected) const;
};

} // namespace bars
