/*
 * Wraps the "EDIT" window class as a component. Edit properties are kept in fields, turned into
 * window styles in CreateParams, and sent as messages in CreateWnd and in the setters. While a
 * window exists, state is read back from it. Case, hidden selection, OEM conversion and border
 * exist only as creation styles, so changing them rebuilds the window; limit, password character
 * and read-only go to the live window. DestroyWnd copies the text and modified flag into the
 * control for the next window. Dispatch turns EN_CHANGE and text changes into Change and OnChange.
 */
#include "platform/vcl/Edit.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomEdit)
VCL_IMPLEMENT_CLASS(TEdit)

TCustomEdit::TCustomEdit(TComponent* owner)
    : TWinControl(owner)
    , brush_(std::make_unique<TBrush>())
{
    // The text is the control's value, not a caption that follows its name.
    SetControlStyle({ csClickEvents, csDoubleClicks, csFixedHeight });
    // A starting size only: with AutoSize on, AdjustHeight below replaces the height of 25 with
    // one taken from the font.
    SetBounds(0, 0, 121, 25);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // autoSize_ and borderStyle_ start as true and bsSingle, so the height follows the font from
    // the start.
    AdjustHeight();
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::Publish(TPublisher<TCustomEdit>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    // Each Default below equals the matching field initializer in the class.
    p.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    p.Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    p.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    p.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    p.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    p.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    p.Property("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
    // Streamed as a one-character string ('*'), empty for none.
    p.Property(
         "PasswordChar",
         [](const TCustomEdit& e) {
             // Zero maps to an empty string and back again. A longer string sets only its first
             // character, so "ab" gives 'a'.
             return e.PasswordChar() ? std::string(1, e.PasswordChar()) : std::string();
         },
         [](TCustomEdit& e, const std::string& v) { e.SetPasswordChar(v.empty() ? '\0' : v[0]); })
        .Stored([](const TCustomEdit& e) { return e.PasswordChar() != 0; });
    p.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    p.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
    p.Event(
        "OnChange", [](const TCustomEdit& e) { return e.OnChange; },
        [](TCustomEdit& e, TNotifyEvent ev) { e.OnChange = ev; });
}

// ---- the window

win::DWORD TCustomEdit::EditStyle() const
{
    win::DWORD style = win::ES_AUTOHSCROLL | win::ES_AUTOVSCROLL;
    if (charCase_ == ecUpperCase)
        style |= win::ES_UPPERCASE;
    else if (charCase_ == ecLowerCase)
        style |= win::ES_LOWERCASE;
    if (!hideSelection_)
        style |= win::ES_NOHIDESEL;
    if (oemConvert_)
        style |= win::ES_OEMCONVERT;
    if (readOnly_)
        style |= win::ES_READONLY;
    return style;
}

void TCustomEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, win::WC_EDIT);
    // WS_TABSTOP is always added here. EditStyle supplies the bits from charCase_, hideSelection_,
    // oemConvert_ and readOnly_.
    params.Style |= EditStyle() | win::WS_TABSTOP;
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateWnd()
{
    // While creating_ is set, Dispatch drops EN_CHANGE, so text given to the new window does not
    // fire OnChange. The scope guard clears the flag even if base creation throws.
    creating_ = true;
    {
        rtl::ScopeExit clearCreating([&] { creating_ = false; });
        TWinControl::CreateWnd();
    }
    // Once the window exists it receives the properties that are not styles: font, text limit,
    // password character and modified flag.
    const win::HWND h = handle_;
    win::SendMessage(h, win::WM_SETFONT, win::ToWParam(Font()->Handle()), 0);
    win::SendMessage(h, win::EM_LIMITTEXT, static_cast<win::WPARAM>(maxLength_), 0);
    // Zero is not sent, so a field without a password character gets no EM_SETPASSWORDCHAR.
    if (passwordChar_)
        win::SendMessage(h, win::EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
    win::SendMessage(h, win::EM_SETMODIFY, modified_ ? 1 : 0, 0);
}

void TCustomEdit::DestroyWnd()
{
    // Keep what the window holds for the next one.
    if (handle_) {
        // The window's text and EM_GETMODIFY state are copied into the control before the window
        // goes. GetText and Modified keep answering, and CreateWnd hands the flag to the next
        // window.
        TControl::SetTextValue(win::GetWindowTextOf(handle_));
        modified_ = win::SendMessage(handle_, win::EM_GETMODIFY, 0, 0) != 0;
    }
    TWinControl::DestroyWnd();
}

std::string TCustomEdit::GetText() const
{
    // The text lives in the window while there is one, so the control's stored copy is read only
    // when there is no handle.
    return handle_ ? win::GetWindowTextOf(handle_) : TWinControl::GetText();
}

// ---- properties

void TCustomEdit::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    UpdateHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    // Any value other than bsNone becomes bsSingle, so only two states exist.
    if (value != bsNone)
        value = bsSingle;
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The height is settled before the rebuild, because AutoSize applies only with a single
    // border.
    UpdateHeight();
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase value)
{
    if (charCase_ == value)
        return;
    charCase_ = value;
    // The case bits are creation styles, so a new window is needed.
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool value)
{
    if (hideSelection_ == value)
        return;
    hideSelection_ = value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int value)
{
    // A negative limit becomes 0, which means no limit.
    value = std::max(value, 0);
    if (maxLength_ == value)
        return;
    maxLength_ = value;
    if (handle_)
        win::SendMessage(handle_, win::EM_LIMITTEXT, static_cast<win::WPARAM>(value), 0);
}

void TCustomEdit::SetOEMConvert(bool value)
{
    if (oemConvert_ == value)
        return;
    oemConvert_ = value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char value)
{
    if (passwordChar_ == value)
        return;
    passwordChar_ = value;
    // The window takes the new character at once, and Invalidate redraws the text with it.
    if (handle_) {
        win::SendMessage(handle_, win::EM_SETPASSWORDCHAR, static_cast<unsigned char>(value), 0);
        Invalidate();
    }
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (readOnly_ == value)
        return;
    readOnly_ = value;
    if (handle_)
        win::SendMessage(handle_, win::EM_SETREADONLY, value ? 1 : 0, 0);
}

bool TCustomEdit::Modified() const
{
    // With a window the flag is asked of it; without one, the copy saved by DestroyWnd or
    // SetModified is used.
    return handle_ ? win::SendMessage(handle_, win::EM_GETMODIFY, 0, 0) != 0 : modified_;
}

void TCustomEdit::SetModified(bool value)
{
    // The field is kept as well, so a later CreateWnd restores the flag.
    modified_ = value;
    if (handle_)
        win::SendMessage(handle_, win::EM_SETMODIFY, value ? 1 : 0, 0);
}

// ---- selection and editing

int TCustomEdit::SelStart()
{
    // EM_GETSEL writes both ends through the pointers, but only the start is used here.
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value)
{
    // Both ends are set to value, so the selection collapses to a caret there.
    win::SendMessage(Handle(), win::EM_SETSEL, static_cast<win::WPARAM>(value), value);
}

int TCustomEdit::SelLength()
{
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int value)
{
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    // The new end is start plus value, so a negative value selects leftward: start 5 with value -2
    // gives 5..3. The caret is then scrolled into view.
    win::SendMessage(Handle(), win::EM_SETSEL, start, static_cast<win::LPARAM>(start) + value);
    win::SendMessage(Handle(), win::EM_SCROLLCARET, 0, 0);
}

std::string TCustomEdit::SelText()
{
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    // Offsets are bytes of Text(): with text "hello" and selection 1..3 the result is "el".
    return Text().substr(start, end - start);
}

void TCustomEdit::SetSelText(const std::string& text)
{
    win::SendMessage(Handle(), win::EM_REPLACESEL, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
}

bool TCustomEdit::CanUndo() const
{
    // Without a window there is no undo history, so the answer is false.
    return handle_ && win::SendMessage(handle_, win::EM_CANUNDO, 0, 0) != 0;
}

void TCustomEdit::Clear()
{
    SetText("");
}

void TCustomEdit::ClearSelection()
{
    win::SendMessage(Handle(), win::WM_CLEAR, 0, 0);
}

void TCustomEdit::ClearUndo()
{
    if (handle_)
        win::SendMessage(handle_, win::EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomEdit::CopyToClipboard()
{
    win::SendMessage(Handle(), win::WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    win::SendMessage(Handle(), win::WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    win::SendMessage(Handle(), win::WM_PASTE, 0, 0);
}

void TCustomEdit::Undo()
{
    if (handle_)
        win::SendMessage(handle_, win::WM_UNDO, 0, 0);
}

void TCustomEdit::SelectAll()
{
    // Start 0 with end -1 selects the whole text.
    if (handle_)
        win::SendMessage(handle_, win::EM_SETSEL, 0, -1);
}

// ---- behaviour

void TCustomEdit::Change()
{
    // Changed runs first, then the OnChange handler with this control as sender.
    Changed();
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::DoEnter()
{
    // Entered by the keyboard (not by a click into the text): the whole text is selected.
    if (autoSelect_ && !ControlState().Contains(csLButtonDown)
        && !(win::GetKeyState(win::VK_LBUTTON) & 0x8000) && handle_
        && !(win::GetWindowLong(handle_, win::GWL_STYLE) & win::ES_MULTILINE))
        SelectAll();
    // The base DoEnter runs only after any automatic selection has been made.
    TWinControl::DoEnter();
}

void TCustomEdit::UpdateHeight()
{
    TControlStyle style = ControlStyle();
    // A fixed height is set only with AutoSize and a single border; otherwise the height is left
    // free.
    if (autoSize_ && borderStyle_ == bsSingle) {
        style.Include(csFixedHeight);
        SetControlStyle(style);
        AdjustHeight();
    } else {
        style.Exclude(csFixedHeight);
        SetControlStyle(style);
    }
}

void TCustomEdit::AdjustHeight()
{
    if (!autoSize_ || borderStyle_ != bsSingle)
        return;
    // Measures with a screen DC (null window) and the control's font, then restores the old object
    // before releasing the DC. For example, a 16-pixel font with 1-pixel borders gives a height of
    // 24.
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, Font()->Handle());
    win::TEXTMETRIC tm {};
    win::GetTextMetrics(dc, &tm);
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    // The sunken frame and a pixel of air above and below the line, as the classic field.
    SetHeight(tm.tmHeight + 8 * win::GetSystemMetrics(win::SM_CYBORDER));
}

win::LRESULT TCustomEdit::ControlColour(win::HDC dc)
{
    win::SetTextColor(dc, ColorToRGB(Font()->Color()));
    win::SetBkColor(dc, ColorToRGB(Color()));
    // The brush is owned by brush_, so the returned handle outlives this call. It is recoloured to
    // the current Color each time.
    brush_->SetColor(Color());
    return static_cast<win::LRESULT>(brush_->Handle().raw());
}

void TCustomEdit::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CN_COMMAND:
        // Change is suppressed while CreateWnd runs, and the result 0 marks the command as
        // handled.
        if (win::HIWORD(m.WParam) == win::EN_CHANGE && !creating_)
            Change();
        m.Result = 0;
        return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        // The window asks for colours as it paints. The control sets the text and background
        // colours in the DC and returns its own brush.
        m.Result = ControlColour(win::HDC(static_cast<uintptr_t>(m.WParam)));
        return;
    case CM_TEXTCHANGED:
        TWinControl::Dispatch(m);
        // A window without one tells of its own changes; a multi-line one does not report the
        // text it is given.
        if (!handle_ || (win::GetWindowLong(handle_, win::GWL_STYLE) & win::ES_MULTILINE))
            Change();
        return;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(m);
        if (handle_)
            win::SendMessage(handle_, win::WM_SETFONT, win::ToWParam(Font()->Handle()), 1);
        // Only a fixed-height control follows the font's height.
        if (ControlStyle().Contains(csFixedHeight))
            AdjustHeight();
        return;
    case CM_COLORCHANGED:
        TWinControl::Dispatch(m);
        return;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP: {
        // The window places the caret and selects first; then the control's mouse events.
        TWeakLink<TControl> self(this);
        // If handling the message destroys the control, the weak link becomes empty and the base
        // dispatch of mouse events is skipped.
        DefaultHandler(m);
        if (self)
            TWinControl::Dispatch(m);
        return;
    }
    case win::WM_PAINT:
        // The edit window draws itself.
        DefaultHandler(m);
        return;
    case win::WM_ERASEBKGND:
        // The edit window fills its background itself.
        m.Result = 1;
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
