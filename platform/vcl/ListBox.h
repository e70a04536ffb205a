#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/ControlBrush.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListItems.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/vcl/WinControl.h"

#include <functional>
#include <memory>
#include <string>

// List boxes of the framework: windows of the standard "LISTBOX" class whose strings, objects,
// selection and top row live in the window while it exists (and in the control while it does
// not), with owner drawing through a canvas.
namespace vcl {

using TBorderStyle = TFormBorderStyle; // bsNone or bsSingle

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

using TDrawItemEvent
    = std::function<void(TWinControl* control, int index, win::RECT rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;

class TCustomListBox;

// The strings of a list box, kept by its window.
class TListBoxStrings : public TListWindowStrings {
public:
    explicit TListBoxStrings(TCustomListBox* listBox);
    void Put(int index, std::string s) override;
    void InsertObject(int index, std::string s, rtl::TObject* object) override;
    int AddObject(std::string s, rtl::TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    int IndexOf(std::string_view s) const override;

private:
    TCustomListBox* listBox_;
};

class TCustomListBox : public TWinControl {
    VCL_DECLARE_CLASS(TCustomListBox, TWinControl)

    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;
    static void Publish(TPublisher<TCustomListBox>& p);

    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(const rtl::TStrings* items) { items_->Assign(items); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return items_->Count(); }
    bool MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ExtendedSelect() const noexcept { return extendedSelect_; }
    void SetExtendedSelect(bool value);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool value);
    TListBoxStyle Style() const noexcept { return style_; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const;
    void SetItemHeight(int height);
    int TopIndex() const;
    void SetTopIndex(int index);
    bool IntegralHeight() const noexcept { return integralHeight_; }
    void SetIntegralHeight(bool value);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    int ScrollWidth() const noexcept { return scrollWidth_; }
    void SetScrollWidth(int width);
    TCanvas* Canvas() const { return canvas_.get(); }

    // The row at a client point; with existing, -1 below the last row (else the row count).
    int ItemAtPos(win::POINT pos, bool existing);
    win::RECT ItemRect(int index);
    void Clear() { items_->Clear(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(int index, win::RECT rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // Rows added, deleted or all cleared through Items (with or without a window), for
    // descendants that keep something per row.
    virtual void RowInserted(int) { }
    virtual void RowDeleted(int) { }
    virtual void RowsCleared() { }

private:
    friend class TListBoxStrings;
    win::LRESULT Send(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0) const;
    bool Windowed() const { return HandleAllocated(); }
    TListWindowItems WindowItems() const { return { handle_, kListBoxItemMessages }; }
    void DrawItemMessage(TMessage& m);
    void MeasureItemMessage(TMessage& m);

    std::unique_ptr<TListBoxStrings> items_;
    // The strings, objects and selection while there is no window.
    rtl::TStringList saved_;
    std::vector<bool> savedSelected_;
    int savedIndex_ = -1;
    int savedTop_ = 0;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
    bool integralHeight_ = false;
    TListBoxStyle style_ = lbStandard;
    int itemHeight_ = 16;
    TBorderStyle borderStyle_ = bsSingle;
    int scrollWidth_ = 0;
    TOwned<TControlCanvas> canvas_;
    TControlBrush colorBrush_;
};

class TListBox : public TCustomListBox {
    VCL_DECLARE_CLASS(TListBox, TCustomListBox)
    using TCustomListBox::TCustomListBox;
};

// Makes the list and combo box classes known to form resources.
void RegisterListControls();
// Gives a list or combo window an identifier no other live window has, so that the owner-draw
// messages that name it only by identifier (WM_MEASUREITEM) find their way back to it.
void AssignUniqueControlId(win::HWND hwnd);

} // namespace vcl

VCL_ENUM_NAMES(vcl::TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable")
