#pragma once

// The skinned tool bar: the framework's tool bar whose hot, pressed and checked buttons are
// drawn as a filled rectangle with a border in the theme's tool-bar colours, with the image and
// caption laid out by the bar's own rules; a hot drop-down button also gets a black arrow and a
// split line. Buttons in any other state keep the framework's drawing, so a bar at rest looks
// like a plain tool bar. With the stored styles MacOS and Protein the bar is see-through and
// shows its parent's background.
//
// Callers: forms (and the skinned button, which looks for this bar as its parent), on the
// user-interface thread only.

#include "platform/vcl/ToolBar.h"
#include "skin/SUIThemes.h"

#include <string>
#include <string_view>

namespace vcl {
class TCanvas;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

// Every occurrence of `pattern` in `source` replaced by `replacement`, in one pass from left to
// right: what a replacement puts in is not searched again. An empty pattern gives the source back.
std::string ReplaceAllSubStr(std::string_view source, std::string_view pattern, std::string_view replacement);
// The caption with every "&" removed (the width a caption shows is measured on this).
std::string RemoveAmpersands(std::string_view caption);

class TsuiToolBar : public vcl::TToolBar {
    VCL_DECLARE_CLASS(TsuiToolBar, vcl::TToolBar)

    explicit TsuiToolBar(vcl::TComponent* owner);
    ~TsuiToolBar() override;
    static void Publish(vcl::TPublisher<TsuiToolBar>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    // Takes the three button colours from the theme and makes the bar see-through for MacOS and
    // Protein (the style as given, even when a file theme supplies the colours).
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    // The fill of a hot button.
    vcl::TColor ButtonColor() const noexcept { return buttonColor_; }
    void SetButtonColor(vcl::TColor value);
    // The frame of hot and pressed buttons.
    vcl::TColor ButtonBorderColor() const noexcept { return buttonBorderColor_; }
    void SetButtonBorderColor(vcl::TColor value);
    // The fill of a pressed button.
    vcl::TColor ButtonDownColor() const noexcept { return buttonDownColor_; }
    void SetButtonDownColor(vcl::TColor value);

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    using vcl::TToolBar::DrawButton;
    void DrawBar(vcl::TToolBar* sender, const win::RECT& rect, bool& defaultDraw);
    void DrawButton(vcl::TToolBar* sender, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& defaultDraw);
    void DrawDownButton(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images, int imageIndex,
        const std::string& caption, bool dropDown);
    void DrawHotButton(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images, int imageIndex,
        const std::string& caption, bool dropDown);
    void DrawFace(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images, int imageIndex,
        const std::string& caption, bool dropDown, vcl::TColor fill, bool pressed);

    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    vcl::TColor buttonColor_ = vcl::clNone;
    vcl::TColor buttonBorderColor_ = vcl::clNone;
    vcl::TColor buttonDownColor_ = vcl::clNone;
};

// Makes the tool bar known to form resources.
void RegisterSUIToolBarClasses();

} // namespace skin
