#pragma once

// Items that show a real child window on a bar: the window item (a text, focus and key events)
// and the edit field item (width, maximum length, read-only, optional caption). A window item is
// never clicked. Its edit windows are item controls that implement IdxBarWindowControl
// (ItemLinkOwners.h); only a toolbar gives one the keyboard focus.

#include "bars/dxBarItem.h"
#include "platform/classes/Events.h"

#include <string>

namespace vcl {
class TCanvas;
}

namespace bars {

class TdxBarItemControl;

class TdxBarWindowItem : public TdxBarItem {
    VCL_DECLARE_CLASS(TdxBarWindowItem, TdxBarItem)

    using TdxBarItem::TdxBarItem;
    static void Publish(vcl::TPublisher<TdxBarWindowItem>& p);

    const std::string& Text() const { return text_; }
    // On a change: Update, Change, Update.
    virtual void SetText(const std::string& v);

    bool CanClicked() const override { return false; }
    // The item shows no edit field (combos publish the inverse as ShowEditor).
    bool EditorHidden() const { return editorHidden_; }
    void SetEditorHidden(bool v) { editorHidden_ = v; }

    // The text of the active link's edit window while a link is active, else Text.
    std::string GetCurText() const;
    // Writes into the active link's edit window, or through SetText when no link is active.
    void SetCurText(const std::string& text);
    // The active link while its edit window holds the keyboard focus; null otherwise.
    TdxBarItemLink* GetFocusedItemLink() const;
    // Gives the keyboard focus to the first edit window of the item that stands on a toolbar
    // (with visibleOnly, on a toolbar that shows); nothing when there is none. Menus never take
    // the focus.
    virtual void SetFocus(bool visibleOnly);

    vcl::TNotifyEvent OnChange, OnCurChange, OnEnter, OnExit;
    vcl::TKeyEvent OnKeyDown, OnKeyUp;
    vcl::TKeyPressEvent OnKeyPress;

    // Unless loading, OnChange.
    virtual void Change();
    virtual void CurChange();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(win::WORD& key, vcl::TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(win::WORD& key, vcl::TShiftState shift);

private:
    bool editorHidden_ = false;
    std::string text_;
};

class TdxBarEdit : public TdxBarWindowItem {
    VCL_DECLARE_CLASS(TdxBarEdit, TdxBarWindowItem)

    explicit TdxBarEdit(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarEdit>& p);

    int MaxLength() const { return maxLength_; }
    // Values below 1 are stored as 0 (unlimited).
    void SetMaxLength(int v) { maxLength_ = v < 1 ? 0 : v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v);
    int Width() const { return width_; }
    // Values below 20 become 20.
    void SetWidth(int v);

    // With its caption shown, or in menus.
    bool HasAccel(TdxBarItemLink* link) const override;
    // Draws the text field's interior through the manager's painter.
    virtual void DrawInterior(
        TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r, TdxBarItemLink* link);

protected:
    virtual void WidthChanged();

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool showCaption_ = false;
    int width_ = 100;
};

} // namespace bars
