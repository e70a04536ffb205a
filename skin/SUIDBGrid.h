#pragma once

// The skinned data grid: the framework's grid of records framed in a flat border, with cell
// colours from the theme and skinned scroll bars in place of its own. The theme gives the fixed
// cells (FixedColor: MenuSelectedBackgroundColor), the cells (Color: ControlBackgroundColor), the
// titles' font (MenuSelectedFontColor) and the cells' font (MenuFontColor, black where the theme
// says white). A cell that is selected shows SelectedColor, the focused one FocusedColor; fixed
// cells are the framework's.
//
// The vertical bar stands for the record number: moving it to 1 or less goes to the first record,
// to a number below the record count makes that record current, and further goes to the last.
// The bars follow the grid whenever its own scroll bars change (a record moved by any means).
//
// Callers: forms showing data sets, on the user-interface thread only.

#include "platform/dbctrls/DBGrid.h"
#include "skin/SUIDBScrollBars.h"
#include "skin/SUIThemes.h"

namespace skin {

class TsuiFileTheme;
class TsuiScrollBar;

class TsuiDBGrid : public vcl::TDBGrid {
    VCL_DECLARE_CLASS(TsuiDBGrid, vcl::TDBGrid)

    explicit TsuiDBGrid(vcl::TComponent* owner);
    ~TsuiDBGrid() override;
    static void Publish(vcl::TPublisher<TsuiDBGrid>& p);

    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    vcl::TColor FocusedColor() const noexcept { return focusedColor_; }
    void SetFocusedColor(vcl::TColor value);
    vcl::TColor SelectedColor() const noexcept { return selectedColor_; }
    void SetSelectedColor(vcl::TColor value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    // The grid's own colours under the names the skinned controls use.
    vcl::TColor BGColor() const noexcept { return Color(); }
    void SetBGColor(vcl::TColor value) { SetColor(value); }
    vcl::TColor FixedBGColor() const noexcept { return FixedColor(); }
    void SetFixedBGColor(vcl::TColor value) { SetFixedColor(value); }
    vcl::TColor FontColor() const;
    void SetFontColor(vcl::TColor value);
    vcl::TColor TitleFontColor() const;
    void SetTitleFontColor(vcl::TColor value);

    TsuiScrollBar* VScrollBar() const noexcept { return vScrollBar_; }
    void SetVScrollBar(TsuiScrollBar* value);
    TsuiScrollBar* HScrollBar() const noexcept { return hScrollBar_; }
    void SetHScrollBar(TsuiScrollBar* value);
    void UpdateScrollBarsPos();

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void Paint() override;
    void DrawCell(int col, int row, win::RECT rect, vcl::TGridDrawState state) override;
    // The framework's scroll bars, then the skinned ones from them.
    void UpdateScrollBars() override;

private:
    void MirrorBars();
    void HorizontalBarChanged();
    void VerticalBarChanged();
    bool Loading() const { return ComponentState().Contains(vcl::csLoading); }

    vcl::TColor borderColor_ = 0;
    vcl::TColor focusedColor_ = 0x008000;
    vcl::TColor selectedColor_ = 0x00FFFF;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    TsuiBarFlags flags_;
    TsuiScrollBar* vScrollBar_ = nullptr;
    TsuiScrollBar* hScrollBar_ = nullptr;
};

void RegisterSUIDBGridClasses();

} // namespace skin
