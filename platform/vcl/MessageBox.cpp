#include "platform/vcl/MessageBox.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Monitors.h"
#include "platform/base/Rects.h"
#include "platform/win/Menus.h"
#include "platform/win/Window.h"
#include "platform/win/Sound.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vcl {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kButtonSpace = 14; // between the text (or the icon) and the buttons
constexpr int kMinBoxWidth = 160;
// Lines are broken at this width while the box fits the screen with them; a longer text takes
// up to the share of the work area's width below (less on a screen too narrow for the box) before
// it is cut at the bottom.
constexpr int kMaxTextWidth = 420;
constexpr int kWorkAreaShareNum = 3;
constexpr int kWorkAreaShareDen = 4;
constexpr int kMinRoomWidth = 40;
// Breaks at spaces, an over-long word (a path) at the character that no longer fits; drawn, a
// text cut at the bottom shows whole lines only and ends with an ellipsis.
constexpr win::UINT kTextFormat
    = win::DT_LEFT | win::DT_WORDBREAK | win::DT_EDITCONTROL | win::DT_NOPREFIX | win::DT_EXPANDTABS;

// The classic 32 x 32 pictures: a red disc with a cross, a yellow triangle with "!", and a white
// bubble with a blue "i" or "?".
void DrawMessageIcon(TCanvas* canvas, TMessageIcon icon, int x, int y)
{
    auto rect = [&](int l, int t, int r, int b) {
        canvas->FillRect(win::RECT { x + l, y + t, x + r, y + b });
    };
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    switch (icon) {
    case TMessageIcon::Error: {
        canvas->Pen()->SetColor(clMaroon);
        canvas->Brush()->SetColor(clRed);
        canvas->Ellipse(x + 1, y + 1, x + 31, y + 31);
        canvas->Pen()->SetColor(clWhite);
        canvas->Pen()->SetWidth(4);
        canvas->MoveTo(x + 10, y + 10);
        canvas->LineTo(x + 22, y + 22);
        canvas->MoveTo(x + 22, y + 10);
        canvas->LineTo(x + 10, y + 22);
        break;
    }
    case TMessageIcon::Warning: {
        canvas->Pen()->SetColor(clBlack);
        canvas->Brush()->SetColor(clYellow);
        const std::array<win::POINT, 3> triangle { { { x + 16, y + 1 }, { x + 31, y + 30 },
            { x + 1, y + 30 } } };
        canvas->Polygon(triangle);
        canvas->Brush()->SetColor(clBlack);
        rect(14, 9, 18, 22);
        rect(14, 24, 18, 28);
        break;
    }
    case TMessageIcon::Information:
    case TMessageIcon::Question: {
        canvas->Pen()->SetColor(clGray);
        canvas->Brush()->SetColor(clWhite);
        canvas->Ellipse(x + 1, y + 1, x + 31, y + 31);
        canvas->Brush()->SetColor(clBlue);
        if (icon == TMessageIcon::Information) {
            rect(14, 6, 18, 10);
            rect(14, 12, 18, 25);
            rect(12, 12, 14, 14);
            rect(12, 23, 20, 25);
        } else {
            rect(11, 7, 21, 10);
            rect(19, 9, 22, 15);
            rect(15, 14, 20, 17);
            rect(15, 16, 18, 20);
            rect(15, 22, 18, 25);
            rect(10, 9, 13, 12);
        }
        break;
    }
    case TMessageIcon::None:
        break;
    }
    canvas->Pen()->SetWidth(1);
}

class TMessageForm : public TForm {
    VCL_DECLARE_CLASS(TMessageForm, TForm)
    using TForm::TForm;

    std::string message;
    TMessageIcon icon = TMessageIcon::None;
    win::RECT textRect {};
    int escapeResult = 0;
    std::vector<TButton*> buttons; // owned by the form, in their row's order
    win::RECT laidOutFor {}; // the work area the box was sized for

    // Sizes the box for its text and buttons within the work area and lays them out.
    void LayOut(const win::RECT& work);

    // The close box and Escape answer like the cancelling button, and not at all without one.
    bool CloseQuery() override
    {
        if (ModalResult() == mrCancel && escapeResult != mrCancel && !Application()->Terminated()) {
            if (escapeResult == 0)
                return false;
            SetModalResult(escapeResult);
        }
        return TForm::CloseQuery();
    }

protected:
    // A box with no cancelling button shows its close box unavailable, as it does nothing.
    void CreateWnd() override
    {
        TForm::CreateWnd();
        if (escapeResult == 0)
            win::EnableMenuItem(
                win::GetSystemMenu(Handle(), win::FALSE), win::SC_CLOSE, win::MF_BYCOMMAND | win::MF_GRAYED);
    }

    void Paint() override
    {
        TCanvas* canvas = Canvas();
        if (icon != TMessageIcon::None)
            DrawMessageIcon(canvas, icon, kMargin, kMargin);
        // The text is drawn in the font it was measured in.
        const win::HDC dc = canvas->Handle();
        const win::HGDIOBJ oldFont = win::SelectObject(dc, Font()->Handle());
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, ColorToRGB(Font()->Color()));
        win::RECT r = textRect;
        win::DrawText(dc, message, static_cast<int>(message.size()), &r, kTextFormat | win::DT_END_ELLIPSIS);
        win::SelectObject(dc, oldFont);
    }

    // Placed by now: the box fits the work area of the monitor it opens on and stays inside it.
    void DoShow() override
    {
        win::MONITORINFO info;
        if (win::GetMonitorInfo(win::MonitorFromRect(BoundsRect(), win::MONITOR_DEFAULTTONEAREST), &info)) {
            const win::RECT& work = info.rcWork;
            if (!win::EqualRect(&work, &laidOutFor)) {
                const win::SIZE before { Width(), Height() };
                LayOut(work);
                if (Width() != before.cx || Height() != before.cy)
                    SetBounds(work.left + (work.right - work.left - Width()) / 2,
                        work.top + (work.bottom - work.top - Height()) / 2, Width(), Height());
            }
            const int left = std::max<int>(work.left, std::min<int>(Left(), work.right - Width()));
            const int top = std::max<int>(work.top, std::min<int>(Top(), work.bottom - Height()));
            SetBounds(left, top, Width(), Height());
        }
        TForm::DoShow();
    }
};

VCL_IMPLEMENT_CLASS(TMessageForm)

// The text's size when broken into lines no wider than width.
win::SIZE MeasureText(const TFont* font, const std::string& text, int width, win::UINT format)
{
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    const win::HGDIOBJ old = win::SelectObject(dc, font->Handle());
    win::RECT r { 0, 0, width, 0 };
    win::DrawText(dc, text, static_cast<int>(text.size()), &r, win::DT_CALCRECT | format);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return { r.right - r.left, r.bottom - r.top };
}

// The work area of the monitor a box centred on the screen opens on: the active form's, else the
// primary one's.
win::RECT OpeningWorkArea()
{
    TCustomForm* active = Screen() ? Screen()->ActiveCustomForm() : nullptr;
    const win::HMONITOR monitor = active && active->HandleAllocated()
        ? win::MonitorFromWindow(active->Handle(), win::MONITOR_DEFAULTTOPRIMARY)
        : win::MonitorFromPoint(win::POINT {}, win::MONITOR_DEFAULTTOPRIMARY);
    win::MONITORINFO info;
    return win::GetMonitorInfo(monitor, &info) ? info.rcWork : win::PrimaryWorkArea();
}

void TMessageForm::LayOut(const win::RECT& work)
{
    laidOutFor = work;
    const bool hasIcon = icon != TMessageIcon::None;
    const int textLeft = hasIcon ? kMargin + kIconSize + kMargin : kMargin;
    const int frameWidth = Width() - ClientWidth();
    const int frameHeight = Height() - ClientHeight();
    // What the screen leaves the text, beside the icon and above the buttons.
    const int workWidth = work.right - work.left;
    const int roomWidth = std::max(std::min(workWidth * kWorkAreaShareNum / kWorkAreaShareDen,
                                       workWidth - frameWidth - textLeft - kMargin),
        kMinRoomWidth);
    const int roomHeight
        = (work.bottom - work.top) - frameHeight - kMargin - kButtonSpace - kButtonHeight - kMargin;
    win::SIZE text = MeasureText(Font(), message, std::min(kMaxTextWidth, roomWidth), kTextFormat);
    if (text.cy > roomHeight && roomWidth > kMaxTextWidth)
        text = MeasureText(Font(), message, roomWidth, kTextFormat);
    if (text.cy > roomHeight) {
        // Whole lines, at least one: the rest is left out and the buttons stay on the screen.
        const int line = MeasureText(Font(), "X", roomWidth, kTextFormat | win::DT_SINGLELINE).cy;
        text.cy = line > 0 ? std::max(roomHeight / line, 1) * line : roomHeight;
    }
    // A short text stands beside the middle of the icon.
    const int textTop = hasIcon && text.cy < kIconSize ? kMargin + (kIconSize - text.cy) / 2 : kMargin;
    textRect = { textLeft, textTop, textLeft + text.cx, textTop + text.cy };

    const int count = static_cast<int>(buttons.size());
    const int rowWidth = count * kButtonWidth + std::max(count - 1, 0) * kButtonGap;
    const int width = std::max({ textLeft + text.cx + kMargin, rowWidth + 2 * kMargin, kMinBoxWidth });
    const int contentBottom = std::max(textTop + text.cy, hasIcon ? kMargin + kIconSize : 0);
    const int buttonTop = contentBottom + kButtonSpace;
    SetClientWidth(width);
    SetClientHeight(buttonTop + kButtonHeight + kMargin);
    int x = (width - rowWidth) / 2;
    for (TButton* button : buttons) {
        button->SetBounds(x, buttonTop, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
}

} // namespace

TForm* CreateMessageForm(const TMessageFormContent& content)
{
    TOwned<TMessageForm> form(Create<TMessageForm>(nullptr));
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({ biSystemMenu });
    form->SetPosition(poScreenCenter);
    form->SetCaption(content.caption);
    form->message = content.text;
    form->icon = content.icon;
    form->escapeResult = content.escapeResult;

    // The frame is known once the window exists; the client area is what is laid out.
    form->HandleNeeded();
    const int count = static_cast<int>(content.buttons.size());
    const int defaultIndex
        = content.defaultIndex >= 0 && content.defaultIndex < count ? content.defaultIndex : 0;
    for (int i = 0; i < count; ++i) {
        const TMessageButton& choice = content.buttons[static_cast<size_t>(i)];
        auto* button = Create<TButton>(form.get());
        button->SetName("Button" + std::to_string(i + 1));
        button->SetCaption(choice.caption);
        button->SetModalResult(choice.result);
        button->SetDefault(i == defaultIndex);
        button->SetCancel(content.escapeResult != 0 && choice.result == content.escapeResult);
        button->SetParent(form.get());
        if (i == defaultIndex)
            form->SetActiveControl(button);
        form->buttons.push_back(button);
    }
    form->LayOut(OpeningWorkArea());
    return form.release();
}

TMessageFormContent MessageBoxContent(const std::string& text, const std::string& caption, unsigned flags)
{
    TMessageFormContent content;
    content.text = text;
    content.caption = caption;
    switch (flags & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL:
        content.buttons = { { "OK", IDOK }, { "Cancel", IDCANCEL } };
        content.escapeResult = IDCANCEL;
        break;
    case win::MB_ABORTRETRYIGNORE:
        content.buttons = { { "&Abort", IDABORT }, { "&Retry", IDRETRY }, { "&Ignore", IDIGNORE } };
        break;
    case win::MB_YESNOCANCEL:
        content.buttons = { { "&Yes", IDYES }, { "&No", IDNO }, { "Cancel", IDCANCEL } };
        content.escapeResult = IDCANCEL;
        break;
    case win::MB_YESNO:
        content.buttons = { { "&Yes", IDYES }, { "&No", IDNO } };
        break;
    case win::MB_RETRYCANCEL:
        content.buttons = { { "&Retry", IDRETRY }, { "Cancel", IDCANCEL } };
        content.escapeResult = IDCANCEL;
        break;
    default:
        content.buttons = { { "OK", IDOK } };
        content.escapeResult = IDOK;
        break;
    }
    switch (flags & win::MB_ICONMASK) {
    case win::MB_ICONHAND:
        content.icon = TMessageIcon::Error;
        break;
    case win::MB_ICONQUESTION:
        content.icon = TMessageIcon::Question;
        break;
    case win::MB_ICONEXCLAMATION:
        content.icon = TMessageIcon::Warning;
        break;
    case win::MB_ICONASTERISK:
        content.icon = TMessageIcon::Information;
        break;
    default:
        break;
    }
    content.defaultIndex = static_cast<int>((flags & win::MB_DEFMASK) >> 8);
    if (content.defaultIndex >= static_cast<int>(content.buttons.size()))
        content.defaultIndex = 0;
    return content;
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    TOwned<TForm> form(CreateMessageForm(MessageBoxContent(text, caption, flags)));
    win::MessageBeep(flags & win::MB_ICONMASK);
    const int answer = form->ShowModal();
    return answer == mrNone ? IDCANCEL : answer;
}

} // namespace vcl
