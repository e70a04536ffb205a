#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/EditBuffer.h"
#include "platform/stdwin/EditLayout.h"
#include "platform/win/EditControl.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

// The state of one "EDIT" window, made on WM_NCCREATE and freed on WM_NCDESTROY: its text, how
// the text is laid out and scrolled, focus and mouse selection. The window procedure hands it
// every message (EditWindow.cpp); editing by keys, mouse and clipboard is in EditInput.cpp,
// layout, scrolling and painting in EditState.cpp.
namespace vcl {

class EditState {
public:
    EditState(win::HWND hwnd, win::DWORD style)
        : hwnd_(hwnd)
        , buffer_((style & win::ES_MULTILINE) != 0)
    {
        if ((style & win::ES_PASSWORD) && !buffer_.MultiLine())
            password_ = U'*';
        if (style & win::ES_UPPERCASE)
            buffer_.SetCase(EditCase::Upper);
        else if (style & win::ES_LOWERCASE)
            buffer_.SetCase(EditCase::Lower);
    }

    // The edit of a window, or nullptr.
    static EditState* Find(win::HWND hwnd);
    static void Attach(win::HWND hwnd, win::DWORD style);
    static void Detach(win::HWND hwnd);
    win::LRESULT Handle(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

private:
    static constexpr win::UINT_PTR kBlinkTimer = 0xED17;
    // Repeats a selecting drag that is held outside the text, so that the text scrolls on.
    static constexpr win::UINT_PTR kDragTimer = 0xED18;

    win::DWORD Style() const { return static_cast<win::DWORD>(win::GetWindowLong(hwnd_, win::GWL_STYLE)); }
    bool MultiLine() const { return buffer_.MultiLine(); }
    bool ReadOnly() const { return (Style() & win::ES_READONLY) != 0; }
    bool Wraps() const { return MultiLine() && !(Style() & (win::ES_AUTOHSCROLL | win::WS_HSCROLL)); }
    win::HFONT Font() const { return font_ ? font_ : win::HFONT(win::GetStockObject(win::SYSTEM_FONT)); }

    // A DC of the window with the edit's font, for measuring.
    class MeasureDc {
    public:
        explicit MeasureDc(const EditState& edit)
            : hwnd_(edit.hwnd_)
            , dc_(win::GetDC(edit.hwnd_))
        {
            old_ = win::SelectObject(dc_, edit.Font());
        }
        ~MeasureDc()
        {
            win::SelectObject(dc_, old_);
            win::ReleaseDC(hwnd_, dc_);
        }
        MeasureDc(const MeasureDc&) = delete;
        MeasureDc& operator=(const MeasureDc&) = delete;
        operator win::HDC() const { return dc_; }

    private:
        win::HWND hwnd_;
        win::HDC dc_;
        win::HGDIOBJ old_;
    };

    // ---- layout
    void UpdateMetrics();
    win::RECT DefaultRect() const;
    void Relayout();
    int VisibleLines() const;
    int LineX(int line) const; // client x of the line's start
    win::POINT PosToPoint(size_t pos);
    size_t PointToPos(win::POINT p);
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    void PlaceCaret();
    void ScrollTo(int topLine, int xOffset);

    // ---- changes
    void Changed(bool notify = true);
    bool Notify(win::WORD code); // false when the window died meanwhile
    void SelectionMoved();
    void SetSel(size_t anchor, size_t caret, bool scroll = true);

    // ---- input
    void KeyDown(int vk);
    void Char(char32_t ch);
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    bool DoUndo();
    void MouseDown(win::POINT p, win::WPARAM keys);
    void MouseMove(win::POINT p);
    void MouseUp();
    void StopSelecting();
    void DragTick();
    void DoubleClick(win::POINT p);
    win::LRESULT Scroll(bool vertical, win::WORD code, int thumb);

    // ---- painting
    void Paint(win::HDC dc);
    void InvalidateCaret();

    win::HWND hwnd_;
    EditBuffer buffer_;
    EditLayout layout_;
    win::HFONT font_;
    char32_t password_ = 0;
    int leftMargin_ = 0, rightMargin_ = 0;
    bool rectSet_ = false;
    win::RECT rect_ {};
    int lineHeight_ = 13, avgCharWidth_ = 6;
    int topLine_ = 0; // first visible line (multi-line)
    int xOffset_ = 0; // pixels scrolled to the left
    bool focused_ = false;
    bool selecting_ = false;
    win::POINT dragPoint_ {};
    bool caretOn_ = true;
};

} // namespace vcl
