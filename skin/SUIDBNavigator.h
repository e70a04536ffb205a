#pragma once

// The skinned record navigator: ten skinned buttons in a row (first, prior, next, last, insert,
// delete, edit, post, cancel, refresh) that move through, edit and refresh the data set of
// DataSource. Each visible button gets an equal share of the width (at least 20 x 18 pixels); an
// aligned navigator spreads the pixels left over one by one from the middle, an unaligned one
// drops them. Hidden buttons wait outside the panel.
//
// A button's action fires BeforeAction first and OnClick after (OnClick also when no data set
// was there to act on); a delete asks "Delete record?" unless ConfirmDelete is off. The buttons
// are enabled by what the data set can do now: moving back at its beginning, forward at its end,
// editing a read-only data set and posting while browsing cannot be asked for. Holding Prior or
// Next repeats it, after 400 ms and then every 100 ms. With the focus on the navigator, Left and
// Right move the focus mark between the visible buttons and Space clicks the marked one.
//
// Callers: forms showing data sets, on the user-interface thread only; the repeat runs on the
// user-interface thread's timer.

#include "platform/rtl/StringList.h"
#include "platform/data/DataSource.h"
#include "platform/dbctrls/NavigateBtn.h"
#include "platform/vcl/Panel.h"
#include "skin/SUIButton.h"
#include "skin/SUIThemes.h"

#include <array>
#include <functional>
#include <memory>

namespace vcl {
class TTimer;
} // namespace vcl

namespace skin {

class TsuiDBNavigator;
class TsuiFileTheme;

using ENavClick = std::function<void(rtl::TObject* sender, vcl::TNavigateBtn button)>;

enum TsuiNavButtonStyleItem { nsAllowTimer };
using TsuiNavButtonStyle = vcl::TSet<TsuiNavButtonStyleItem>;

class TsuiNavButton : public TsuiButton {
    VCL_DECLARE_CLASS(TsuiNavButton, TsuiButton)

    explicit TsuiNavButton(vcl::TComponent* owner);
    ~TsuiNavButton() override;

    vcl::TNavigateBtn Index() const noexcept { return index_; }
    void SetIndex(vcl::TNavigateBtn value) noexcept { index_ = value; }
    TsuiNavButtonStyle NavStyle() const noexcept { return navStyle_; }
    void SetNavStyle(TsuiNavButtonStyle value) noexcept { navStyle_ = value; }
    // The repeat timer, made by the first press that needs it.
    vcl::TTimer* RepeatTimer() const noexcept { return repeatTimer_.get(); }

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

protected:
    void Paint() override;

private:
    void TimerExpired();
    TsuiDBNavigator* Navigator() const;

    vcl::TNavigateBtn index_ = vcl::nbFirst;
    TsuiNavButtonStyle navStyle_;
    std::unique_ptr<vcl::TTimer, vcl::TFreeDeleter> repeatTimer_;
};

class TsuiNavDataLink : public vcl::TDataLink {
    VCL_DECLARE_CLASS(TsuiNavDataLink, vcl::TDataLink)

    explicit TsuiNavDataLink(TsuiDBNavigator* navigator);
    ~TsuiNavDataLink() override;

protected:
    void EditingChanged() override;
    void DataSetChanged() override;
    void ActiveChanged() override;

private:
    TsuiDBNavigator* navigator_;
};

class TsuiDBNavigator : public vcl::TCustomPanel {
    VCL_DECLARE_CLASS(TsuiDBNavigator, vcl::TCustomPanel)

    explicit TsuiDBNavigator(vcl::TComponent* owner);
    ~TsuiDBNavigator() override;
    static void Publish(vcl::TPublisher<TsuiDBNavigator>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    vcl::TCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(vcl::TCursor value);
    vcl::TDataSource* DataSource() const noexcept { return link_->DataSource(); }
    void SetDataSource(vcl::TDataSource* value);
    vcl::TNavButtonSet VisibleButtons() const noexcept { return visibleButtons_; }
    void SetVisibleButtons(vcl::TNavButtonSet value);
    // The user's hints by button index; an empty line keeps the default hint.
    rtl::TStrings* Hints() const;
    void SetHints(const rtl::TStrings* value);
    bool ConfirmDelete() const noexcept { return confirmDelete_; }
    void SetConfirmDelete(bool value) noexcept { confirmDelete_ = value; }
    TsuiNavButton* Buttons(vcl::TNavigateBtn index) const { return buttons_[size_t(index)]; }
    vcl::TNavigateBtn FocusedButton() const noexcept { return focusedButton_; }
    int ButtonWidth() const noexcept { return buttonWidth_; }

    ENavClick OnClick;
    ENavClick BeforeAction;

    // The action of a button (see above).
    virtual void BtnClick(vcl::TNavigateBtn index);

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;

private:
    friend class TsuiNavButton;
    friend class TsuiNavDataLink;
    void InitButtons();
    void InitHints();
    void CalcMinSize(int& width, int& height);
    void SetSize(int& width, int& height);
    void ClickHandler(rtl::TObject* sender);
    void BtnMouseDown(rtl::TObject* sender);
    void EnableButton(vcl::TNavigateBtn index, bool value);
    void DataChanged();
    void EditingChanged();
    void ActiveChanged();
    bool Loading() const { return ComponentState().Contains(vcl::csLoading); }
    bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }
    int VisibleCount() const;

    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    vcl::TCursor cursor_ = 0;
    std::unique_ptr<TsuiNavDataLink> link_;
    vcl::TNavButtonSet visibleButtons_;
    std::unique_ptr<rtl::TStringList> hints_;
    std::unique_ptr<rtl::TStringList> defaultHints_;
    int buttonWidth_ = 0;
    win::POINT minButtonSize_ { 20, 18 };
    vcl::TNavigateBtn focusedButton_ = vcl::nbFirst;
    bool confirmDelete_ = true;
    std::array<TsuiNavButton*, 10> buttons_ {};
};

void RegisterSUIDBNavigatorClasses();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiNavButtonStyleItem, "nsAllowTimer")
