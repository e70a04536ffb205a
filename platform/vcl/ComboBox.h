#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Edit.h" // TEditCharCase
#include "platform/vcl/ListBox.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/vcl/WinControl.h"

#include <memory>
#include <string>

// Combo boxes of the framework: windows of the standard "COMBOBOX" class, whose strings and
// selection live in the window while it exists. The drop-down list is a pop-up window of its
// own; the edit field (simple and drop-down styles) a child "EDIT".
namespace vcl {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

class TComboBoxStrings : public TListWindowStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* combo);
    void Put(int index, std::string s) override;
    void InsertObject(int index, std::string s, rtl::TObject* object) override;
    int AddObject(std::string s, rtl::TObject* object) override;
    void Delete(int index) override;
    void Clear() override;

private:
    TCustomComboBox* combo_;
};

class TCustomComboBox : public TWinControl {
    VCL_DECLARE_CLASS(TCustomComboBox, TWinControl)

    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;
    static void Publish(TPublisher<TCustomComboBox>& p);

    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(const rtl::TStrings* items) { items_->Assign(items); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    TComboBoxStyle Style() const noexcept { return style_; }
    void SetStyle(TComboBoxStyle style);
    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool value);
    int DropDownCount() const noexcept { return dropDownCount_; }
    void SetDropDownCount(int count) { dropDownCount_ = count; }
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    int ItemHeight() const;
    void SetItemHeight(int height);
    int MaxLength() const noexcept { return maxLength_; }
    void SetMaxLength(int length);
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase value);
    bool AutoComplete() const noexcept { return autoComplete_; }
    void SetAutoComplete(bool value) { autoComplete_ = value; }
    bool AutoDropDown() const noexcept { return autoDropDown_; }
    void SetAutoDropDown(bool value) { autoDropDown_ = value; }
    int DropDownWidth() const noexcept { return dropDownWidth_; }
    void SetDropDownWidth(int width);
    TCanvas* Canvas() const { return canvas_.get(); }
    std::string GetText() const override;
    void Clear();

    // The parts of the window: the edit field (null in the drop-down-list styles) and the list.
    win::HWND EditHandle();
    win::HWND ListHandle();

    TNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& message) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int index, win::RECT rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // Typing: AutoDropDown opens the list, AutoComplete completes the edit's text.
    void KeyPress(char& key) override;

private:
    friend class TComboBoxStrings;
    friend win::LRESULT ComboEditProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    // The edit field's keys reach the control's key events first, as the combo box's own.
    void SubclassEdit();
    bool EditKeyMessage(win::UINT msg, win::WPARAM& wParam, win::LPARAM lParam);
    bool CompleteTyping(char key);
    win::LRESULT Send(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0) const;
    bool Windowed() const { return HandleAllocated(); }
    TListWindowItems WindowItems() const { return { handle_, kComboBoxItemMessages }; }
    bool OwnerDrawn() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }
    void AdjustDropDown();
    void SyncHeight();
    void DrawItemMessage(TMessage& m);
    void MeasureItemMessage(TMessage& m);

    std::unique_ptr<TComboBoxStrings> items_;
    rtl::TStringList saved_;
    int savedIndex_ = -1;
    // Form resources give the index before the strings; it is applied once they are read.
    int loadedIndex_ = -1;
    std::string savedText_;
    TComboBoxStyle style_ = csDropDown;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    int maxLength_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool autoComplete_ = true;
    bool autoDropDown_ = false;
    int dropDownWidth_ = 0;
    TOwned<TControlCanvas> canvas_;
    TControlBrush colorBrush_;
};

class TComboBox : public TCustomComboBox {
    VCL_DECLARE_CLASS(TComboBox, TCustomComboBox)
    using TCustomComboBox::TCustomComboBox;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
    "csOwnerDrawVariable")
