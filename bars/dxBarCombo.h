#pragma once

// Combo items: edit fields whose control drops a window below (or beside) the field. The base
// asks its handler for the window it drops; TdxBarCustomCombo drops its own owner-drawn list of
// strings (TdxBarDropDownListBox) and keeps the selected string's index; TdxBarCombo publishes the
// strings. While the field has the focus, its control shows a local index of its own
// (TdxBarComboControl): the item's ItemIndex changes only on Return, Tab or a choice in the list.
//
// User-interface thread only. A handler may free the item: the drop-down steps hold a weak link.

#include "bars/BarPainterSites.h"
#include "bars/dxBarEdit.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Create.h"
#include "platform/vcl/OwnerDrawState.h"

#include <functional>
#include <memory>
#include <string>

namespace bars {

class TdxBarCustomCombo;
class TdxBarDropDownListBox;
class TCustomdxBarComboControl;
class TdxBarComboControl;

using TdxBarCheckKeyForDropDownWindowEvent
    = std::function<void(rtl::TObject* sender, win::WPARAM key, vcl::TShiftState shift, bool& allow)>;
using TdxBarGetDropDownWindowEvent = std::function<void(rtl::TObject* sender, win::HWND& window)>;
using TdxBarDrawItemEvent = std::function<void(
    TdxBarCustomCombo* sender, int index, const win::RECT& rect, vcl::TOwnerDrawState state)>;
using TdxBarMeasureItemEvent = std::function<void(TdxBarCustomCombo* sender, int index, int& height)>;

class TCustomdxBarCombo : public TdxBarEdit {
    VCL_DECLARE_CLASS(TCustomdxBarCombo, TdxBarEdit)
    explicit TCustomdxBarCombo(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TCustomdxBarCombo>& p);

    // Without an editor the combo is a drop-down list only.
    bool ShowEditor() const { return !EditorHidden(); }
    void SetShowEditor(bool v);
    // The drop-down state of the active link's control; false without one.
    bool DroppedDown() const;
    void SetDroppedDown(bool v);
    // The combo control of the active link, or null.
    TCustomdxBarComboControl* CurComboControl() const;

    // Whether a key typed in the field goes to the open drop-down window: every key but Escape,
    // Return and Tab; OnCheckKeyForDropDownWindow may change the answer.
    virtual bool CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift);
    // The window the combo drops; none without an OnGetDropDownWindow handler.
    virtual win::HWND GetDropDownWindow();
    virtual void InitDropDownWindow() { }
    virtual void AfterDropDown() { }
    // Hides the drop-down window, then OnCloseUp.
    virtual void CloseUp();
    // Shows the drop-down window at the screen point (x, y) below the field, moved into the work
    // area of its monitor.
    virtual void DropDown(int x, int y);
    // Where a window of the given size opened at (x, y) for the active link's row goes: below a
    // horizontal toolbar's row it is shifted left or opens above the row; beside a menu row it
    // opens on the row's left or is shifted up; never past the work area's left and top.
    void CheckDropDownPoint(int& x, int& y, int width, int height) const;

    TdxBarCheckKeyForDropDownWindowEvent OnCheckKeyForDropDownWindow;
    vcl::TNotifyEvent OnCloseUp, OnDropDown;
    TdxBarGetDropDownWindowEvent OnGetDropDownWindow;
};

class TdxBarCustomCombo : public TCustomdxBarCombo, public TdxBarComboPainterSite {
    VCL_DECLARE_CLASS(TdxBarCustomCombo, TCustomdxBarCombo)
    explicit TdxBarCustomCombo(vcl::TComponent* owner);
    ~TdxBarCustomCombo() override;
    static void Publish(vcl::TPublisher<TdxBarCustomCombo>& p);

    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int v) { dropDownWidth_ = v; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v) { itemHeight_ = v; }
    int ItemIndex() const { return itemIndex_; }
    // A value outside the strings is stored as -1; the text follows the index, and a change of
    // the index is always reported (Change), even when the text stays.
    void SetItemIndex(int v);
    rtl::TStringList* Items() const { return items_.get(); }
    void SetItems(const rtl::TStringList* items);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    TdxBarDropDownListBox* ListBox() const { return listBox_.get(); }

    // Keeps the index while its string is the text; otherwise the index of the text (ignoring
    // case, -1 when absent).
    void SetText(const std::string& v) override;
    // The first string with the longest common prefix (ignoring case, at least one character)
    // with the text; -1 when none.
    int GetNearestItemIndex(const std::string& text) const;
    // The index the user sees: the focused control's local index, else ItemIndex.
    int GetCurItemIndex() const;
    void SetCurItemIndex(int index);
    // Brings the active link's local index (and the open list) in line with the field's text.
    void CheckLocalPos();

    bool CheckKeyForDropDownWindow(win::WPARAM key, vcl::TShiftState shift) override;
    win::HWND GetDropDownWindow() override;
    void InitDropDownWindow() override;
    void AfterDropDown() override;
    void CloseUp() override;
    void DropDown(int x, int y) override;
    void CurChange() override;
    // The field's content as a row of the list.
    void DrawInterior(TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r,
        TdxBarItemLink* link) override;

    virtual void DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state);
    virtual vcl::TCanvas* GetCanvas() const;
    virtual int GetDropDownWidth();
    virtual void MeasureItem(int index, int& height);
    virtual void MeasureItemWidth(int index, int& width);

    // What the painters ask of a combo (BarPainterSites.h).
    std::string ItemText(int index) const override;
    std::string Text() const override { return TdxBarWindowItem::Text(); }

    TdxBarDrawItemEvent OnDrawItem;
    TdxBarMeasureItemEvent OnMeasureItem;

protected:
    virtual void ItemsChanged();

private:
    int dropDownCount_ = 8;
    int dropDownWidth_ = 0;
    bool drawingInterior_ = false;
    int itemHeight_ = 0;
    int itemIndex_ = -1;
    std::unique_ptr<rtl::TStringList> items_;
    vcl::TOwned<TdxBarDropDownListBox> listBox_;
    bool sorted_ = false;
    vcl::TCanvas* currentCanvas_ = nullptr;
};

class TdxBarCombo : public TdxBarCustomCombo {
    VCL_DECLARE_CLASS(TdxBarCombo, TdxBarCustomCombo)
    using TdxBarCustomCombo::TdxBarCustomCombo;
    static void Publish(vcl::TPublisher<TdxBarCombo>& p);
};

} // namespace bars
