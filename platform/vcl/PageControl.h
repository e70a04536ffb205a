#pragma once

#include "platform/vcl/WinControl.h"

#include <functional>
#include <vector>

// TPageControl and TTabSheet: pages stacked in one place, one shown at a time, chosen by the
// tabs of the standard tab control. A sheet may hide its tab and stays a page meanwhile.
namespace vcl {

class TPageControl;

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

class TTabSheet : public TWinControl {
    VCL_DECLARE_CLASS(TTabSheet, TWinControl)

    explicit TTabSheet(TComponent* owner);
    static void Publish(TPublisher<TTabSheet>& p);

    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* control);
    // The sheet's place among the pages (hidden tabs included); -1 without a page control.
    int PageIndex() const;
    void SetPageIndex(int index);
    // The place of its tab among the visible tabs; -1 when its tab is hidden.
    int TabIndex() const;
    bool TabVisible() const noexcept { return tabVisible_; }
    void SetTabVisible(bool value);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int index);

    TNotifyEvent OnShow, OnHide;
    void Dispatch(TMessage& message) override;

protected:
    void SetTextValue(const std::string& text) override;

private:
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

class TPageControl : public TWinControl {
    VCL_DECLARE_CLASS(TPageControl, TWinControl)

    explicit TPageControl(TComponent* owner);
    static void Publish(TPublisher<TPageControl>& p);

    int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const noexcept { return activePage_; }
    // Shows the page (nullptr: none) without asking OnChanging or telling OnChange, as a program
    // choosing a page does; a page of another control is ignored.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The page after (or before) the given one, going round; with checkTabVisible only pages
    // whose tab shows count.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    // As the user moving on: OnChanging may refuse, OnChange follows.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

    void Dispatch(TMessage& message) override;
    void Loaded() override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void AdjustClientRect(win::RECT& rect) const override;
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    // Rebuilds the window's tabs from the pages whose tab shows.
    void UpdateTabs();
    TTabSheet* PageForTab(int tabIndex) const;
    void ShowActivePage();

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    bool updatingTabs_ = false;
};

} // namespace vcl
