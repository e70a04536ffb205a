#pragma once

#include "platform/vcl/Control.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Messages.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

// Windowed controls: a window handle made on demand from CreateParams, children
// placed by alignment and anchors, keyboard focus and tab order.
namespace vcl {

struct TCreateParams {
    std::string Caption;
    win::DWORD Style = 0;
    win::DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    win::HWND WndParent;
    void* Param = nullptr;
    win::UINT WindowClassStyle = 0;
    // Our window classes are registered under this name, with the framework's
    // window procedure.
    std::string WinClassName;
    // Set by CreateSubClass: the standard class's procedure handles what the
    // control leaves to its default handler, and its cursor is the class cursor.
    win::WNDPROC DefWndProc = nullptr;
    win::HCURSOR ClassCursor;
};

class TWinControl : public TControl {
    VCL_DECLARE_CLASS(TWinControl, TControl)

    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    static void Publish(TPublisher<TWinControl>& p);
    void BeforeDestruction() override;
    void Loaded() override;

    // ---- the window
    win::HWND Handle();
    bool HandleAllocated() const noexcept { return static_cast<bool>(handle_); }
    void HandleNeeded();
    void RecreateWnd();
    // The window a control without a parent control is created in (a form's owner
    // window).
    win::HWND ParentWindow() const noexcept { return parentWindow_; }
    void SetParentWindow(win::HWND hwnd) { parentWindow_ = hwnd; }
    // The control that owns this window handle, or nullptr.
    static TWinControl* FindControl(win::HWND hwnd);
    // The window as it is, without making one. SetWindowHandle lets the control forget its
    // window without destroying it (the window keeps only its class's default handling from
    // then on: a standard class's procedure, else DefWindowProc) or take one over, so that
    // bounds can be changed without moving the window, or so that a control can keep windows of
    // two kinds and switch between them. A window taken over is treated as if the control had
    // just made it: its windowed children move into it and WindowHandleChanged rebinds what the
    // control tied to the window it had (a canvas's device context). A window another control
    // holds is refused (EInvalidOperation): that control would go on believing it owns it.
    win::HWND WindowHandle() const noexcept { return handle_; }
    void SetWindowHandle(win::HWND hwnd);

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

    // ---- children
    int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    // The visible (or any, with allowDisabled) child control at a client point,
    // topmost first.
    TControl* ControlAtPos(win::POINT pos, bool allowDisabled, bool allowWinControls = false) const;
    void Broadcast(TMessage& message);
    void NotifyControls(win::UINT msg);
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
    void SetChildZOrder(TControl* child, bool top);
    void ShowControl(TControl*) { }

    // ---- alignment
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    void Realign() { AlignControl(nullptr); }
    // Scales the children by m / d (their places, sizes and fonts); ScaleBy also scales this
    // control's size and font, keeping its place.
    void ScaleControls(int m, int d);
    void ScaleBy(int m, int d);
    // Moves every child by (dx, dy) and the window's pixels with them.
    void ScrollBy(int dx, int dy);
    void ChangeScale(int m, int d) override;
    void AlignControl(TControl* control);
    int BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(int width);
    bool AlignDisabled() const noexcept { return alignLevel_ > 0; }
    win::RECT ClientRect() const override;
    win::POINT ClientOrigin() const override;

    // ---- focus and keys
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool value);
    int TabOrder() const;
    void SetTabOrder(int order);
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(
        TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    TNotifyEvent OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    bool Showing() const override;
    void Invalidate() override;
    win::HDC GetDeviceContext(win::HWND& windowHandle) override;
    // Painted into an off-screen bitmap first and shown in one copy, so that the erased
    // background never shows before the picture.
    bool DoubleBuffered() const noexcept { return doubleBuffered_; }
    void SetDoubleBuffered(bool value) noexcept { doubleBuffered_ = value; }
    void Update() override;
    void Repaint() override;
    // Paints the graphic child controls on a device context of this window.
    void PaintControls(win::HDC dc, TControl* first);

protected:
    virtual void CreateParams(TCreateParams& params);
    // Makes the control a window of a standard class ("EDIT", "LISTBOX", ...)
    // under its own class name.
    void CreateSubClass(TCreateParams& params, const char* controlClassName);
    // For a control a standard class draws: the class's procedure paints and follows the mouse
    // first, and the control's own mouse events come after, if the control outlived them.
    // Answers whether the message was one of those.
    bool DispatchToStandardClassFirst(TMessage& message);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // After SetWindowHandle: the control's window is now `current` (null when it forgot its
    // window) instead of `previous`.
    virtual void WindowHandleChanged(win::HWND previous, win::HWND current);
    void CreateHandle();
    void DestroyHandle();
    void UpdateShowing();
    // Takes the window's place as the window system has it now (a frame drag, maximise,
    // restore, a move from outside) as the control's bounds.
    void UpdateBounds();

    virtual void AlignControls(TControl* control, win::RECT& rect);
    virtual void AdjustClientRect(win::RECT& rect) const;

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // The form's key preview, then the control's own key methods; true when the
    // key was eaten.
    bool DoKeyDown(TMessage& message);
    bool DoKeyUp(TMessage& message);
    bool DoKeyPress(TMessage& message);
    virtual void PaintWindow(win::HDC dc);
    void PaintHandler(TMessage& message);
    void PaintBuffered(TMessage& message);
    void SetTextValue(const std::string& text) override;

    win::HWND handle_;
    bool doubleBuffered_ = false;
    win::HWND parentWindow_;
    win::WNDPROC defWndProc_ = nullptr;

private:
    friend class TControl;
    friend win::LRESULT VclWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    bool IsControlMouseMsg(TMessage& message);
    // Reflects a notification about a child window to the control that owns it.
    bool DoControlMsg(win::HWND control, TMessage& message);
    // The child window with that identifier (GWL_ID), else any control's window with it.
    win::HWND FindChildById(win::UINT id) const;
    void DoAlign(TAlign align, win::RECT& rect);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int alignLevel_ = 0;
    bool aligning_ = false;
    int borderWidth_ = 0;
    TWeakLink<TControl> captureControl_;
    TWeakLink<TControl> mouseControl_;
};

win::LRESULT VclWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

} // namespace vcl
