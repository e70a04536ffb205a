#pragma once

// Items that show a real child window on a bar: the window item (a text, focus and key events)
// and the edit field item (width, maximum length, read-only, optional caption). A window item is
// never clicked.

#include "bars/dxBarItem.h"
#include "platform/vcl/Events.h"

#include <string>

namespace bars {

class TdxBarWindowItem : public TdxBarItem {
    VCL_DECLARE_CLASS(TdxBarWindowItem, TdxBarItem)

    using TdxBarItem::TdxBarItem;
    static void Publish(vcl::TPublisher<TdxBarWindowItem>& p);

    const std::string& Text() const { return text_; }
    // On a change: Update, Change, Update.
    virtual void SetText(const std::string& v);

    bool CanClicked() const override { return false; }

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

protected:
    virtual void WidthChanged();

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool showCaption_ = false;
    int width_ = 100;
};

} // namespace bars
