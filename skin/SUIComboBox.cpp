/*
 * Draws the skinned frame and drop-down button over the framework's own combo painting. Each plain
 * combo class's Dispatch lets the framework handle WM_PAINT or WM_ERASEBKGND and then calls
 * DrawComboButton. DrawComboButton frames the client area, asks the window system for the button
 * rectangle and the list window, frames an open list and passes the button rectangle to
 * DrawComboButtonFace. DrawComboButtonFace then draws either a picture or a flat face, depending
 * on the resolved style. The colours in the look are set again by ApplyComboLookStyle on each
 * style or theme change, and closing the list repaints the parent.
 */
#include "skin/SUIComboBox.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/CustomControl.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <array>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCustomComboBox)
VCL_IMPLEMENT_CLASS(TsuiComboBox)
VCL_IMPLEMENT_CLASS(TsuiDriveComboBox)
VCL_IMPLEMENT_CLASS(TsuiFilterComboBox)

namespace {

void InitCombo(vcl::TCustomComboBox& combo)
{
    vcl::TControlStyle style = combo.ControlStyle();
    style.Include(vcl::csOpaque);
    combo.SetControlStyle(style);
    // With a border width of 0 the client rectangle reaches the control's edge, where the frame is
    // drawn.
    combo.SetBorderWidth(0);
}

void DrawArrow(vcl::TCanvas* canvas, bool enabled, vcl::TColor arrowColor, int x, int y)
{
    // Draws a downward triangle whose top edge runs from x + dx to x + 6 + dx and whose tip lies
    // three rows lower, at x + 3 + dx.
    auto triangle = [&](vcl::TColor color, int dx) {
        canvas->Brush()->SetColor(color);
        canvas->Pen()->SetColor(color);
        const std::array<win::POINT, 3> points { { { x + dx, y + dx }, { x + 6 + dx, y + dx },
            { x + 3 + dx, y + 3 + dx } } };
        canvas->Polygon(points);
    };
    if (enabled) {
        triangle(arrowColor, 0);
    } else {
        // The disabled arrow is a white copy one pixel down and to the right, with a grey one on
        // top, which gives the engraved look.
        triangle(vcl::clWhite, 1);
        triangle(vcl::clGray, 0);
    }
}

} // namespace

void DrawComboButton(vcl::TCustomComboBox* combo, const TsuiComboLook& look, bool dataAware)
{
    if (!combo || !combo->HandleAllocated() || (!dataAware && combo->Style() == vcl::csSimple))
        return;
    const win::HWND hwnd = combo->Handle();
    win::COMBOBOXINFO info;
    // GetComboBoxInfo needs cbSize set before the call.
    info.cbSize = win::kClassicComboBoxInfoSize;
    const bool parts = SUIGetComboBoxInfo(hwnd, &info);
    // A data-aware box draws nothing without the parts, while a plain box still gets its frame.
    if (dataAware && !parts)
        return;
    auto canvas = vcl::MakeOwned<vcl::TControlCanvas>();
    canvas->SetControl(combo);
    const win::RECT client = combo->ClientRect();
    canvas->Brush()->SetColor(look.borderColor);
    canvas->FrameRect(client);
    // The line inside the frame is of the face beneath: a disabled list that takes no typing has
    // the button face there, whatever its colour.
    const bool paleFace
        = !combo->Enabled() && combo->Style() != vcl::csDropDown && combo->Style() != vcl::csSimple;
    canvas->Brush()->SetColor(paleFace ? vcl::clBtnFace : combo->Color());
    // The second frame lies one pixel inside the border frame.
    canvas->FrameRect({ client.left + 1, client.top + 1, client.right - 1, client.bottom - 1 });

    if (!parts)
        return; // no parts to place a button on: the frame alone
    // On the list's own window, never the screen.
    if (combo->DroppedDown() && info.hwndList)
        DrawWindowBorder(info.hwndList, look.borderColor, look.borderColor, false);

    const win::RECT b = info.rcButton;
    // The arrow top is half the button's height; for example, a button 17 pixels tall gives
    // arrowTop 8.
    DrawComboButtonFace(
        canvas.get(), b, look, combo->Enabled(), MiddleEastRightToLeft(combo), (b.bottom - b.top) / 2);
}

void DrawComboButtonFace(
    vcl::TCanvas* canvas, win::RECT b, const TsuiComboLook& look, bool enabled, bool rightToLeft, int arrowTop)
{
    TsuiUIStyle use;
    UseFileTheme(look.fileTheme, look.uiStyle, use);
    if (use == MacOS || use == WinXP) {
        RegisterSUIPictures();
        auto picture = vcl::MakeOwned<vcl::TBitmap>();
        const std::string name = use == MacOS ? "MACOS_COMBOBOX_BUTTON" : "WINXP_COMBOBOX_BUTTON";
        // A disabled control loads the same name with _DISABLED appended, and the picture is
        // stretched to fill the button rectangle.
        picture->LoadFromResourceName({}, enabled ? name : name + "_DISABLED");
        canvas->StretchDraw(b, picture.get());
    } else {
        canvas->Brush()->SetColor(look.buttonColor);
        canvas->FillRect(b);
        canvas->Pen()->SetColor(look.borderColor);
        // The separator runs along the button edge that faces the text: the left edge normally,
        // the right edge when mirrored. It starts one pixel above the button.
        const int x = rightToLeft ? b.right : b.left;
        canvas->MoveTo(x, b.top - 1);
        canvas->LineTo(x, b.bottom + 1);
    }
    if (use != WinXP)
        DrawArrow(canvas, enabled, look.arrowColor, b.left + (b.right - b.left) / 2 - 3, arrowTop);
}

// The plain combo classes' own members beside the shared look.
#define SUI_COMBO_BOX_IMPL(Self)                                                                             \
    SUI_COMBO_LOOK_IMPL(Self)                                                                                \
    void Self::Publish(vcl::TPublisher<Self>& p)                                                             \
    {                                                                                                        \
        PublishComboLook(p);                                                                                 \
        p.Property("TabStop", &Self::TabStop, &Self::SetTabStop).Default(true);                              \
    }                                                                                                        \
    void Self::Dispatch(vcl::TMessage& m)                                                                    \
    {                                                                                                        \
        inherited::Dispatch(m);                                                                              \
        if (m.Msg == win::WM_PAINT || m.Msg == win::WM_ERASEBKGND)                                           \
            DrawComboButton(this, look_);                                                                    \
    }

// Each expansion defines the look members, Publish and Dispatch for one class. TsuiComboBox
// inherits them from TsuiCustomComboBox.
SUI_COMBO_BOX_IMPL(TsuiCustomComboBox)
SUI_COMBO_BOX_IMPL(TsuiDriveComboBox)
SUI_COMBO_BOX_IMPL(TsuiFilterComboBox)

#undef SUI_COMBO_BOX_IMPL

TsuiCustomComboBox::TsuiCustomComboBox(vcl::TComponent* owner)
    : vcl::TCustomComboBox(owner)
{
    InitCombo(*this);
    SetUIStyle(GetSUIFormStyle(owner));
}

void TsuiCustomComboBox::CloseUp()
{
    // The weak link checks that the box still exists after the framework's CloseUp before Parent
    // is touched.
    vcl::TWeakLink<TsuiCustomComboBox> self(this);
    vcl::TCustomComboBox::CloseUp();
    // The open list may have covered the parent's other controls.
    if (self && Parent())
        Parent()->Repaint();
}

TsuiDriveComboBox::TsuiDriveComboBox(vcl::TComponent* owner)
    : vcl::TDriveComboBox(owner)
{
    InitCombo(*this);
    SetItemHeight(15);
    SetUIStyle(GetSUIFormStyle(owner));
}

void TsuiDriveComboBox::CloseUp()
{
    if (Parent())
        Parent()->Repaint();
}

TsuiFilterComboBox::TsuiFilterComboBox(vcl::TComponent* owner)
    : vcl::TFilterComboBox(owner)
{
    InitCombo(*this);
    SetItemHeight(15);
    SetUIStyle(GetSUIFormStyle(owner));
}

void TsuiFilterComboBox::CloseUp()
{
    if (Parent())
        Parent()->Repaint();
}

void ApplyComboLookStyle(TsuiComboLook& look, TsuiUIStyle value)
{
    look.uiStyle = value;
    // Every style change resets ArrowColor to black and replaces BorderColor and ButtonColor,
    // including any values set by hand earlier.
    look.arrowColor = vcl::clBlack;
    look.borderColor = ThemeColor(look.fileTheme, value, SUI_THEME_CONTROL_BORDER_COLOR);
    look.buttonColor = ThemeColor(look.fileTheme, value, SUI_THEME_FORM_BACKGROUND_COLOR);
}

void RegisterSUIComboBoxClasses()
{
    // Makes the four combo classes known to form resources.
    vcl::RegisterClasses({ TsuiCustomComboBox::StaticClass(), TsuiComboBox::StaticClass(),
        TsuiDriveComboBox::StaticClass(), TsuiFilterComboBox::StaticClass() });
}

} // namespace skin
