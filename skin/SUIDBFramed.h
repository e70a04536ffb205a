#pragma once

// Framed data-aware controls: the framework's data-aware edit, memo, image, list box and lookup
// list box, each drawn as it draws itself and then framed in a two-pixel band round its client
// area (a one-pixel line in BorderColor, the theme's ControlBorderColor, and one in the control's
// Color). The memo and the list boxes can also show skinned scroll bars in place of their own
// (see SUIDBScrollBars.h): the memo a vertical and a horizontal one, the list boxes a vertical
// one. The bars follow the window's range, position and thumb after every message that may move
// them, and moving a bar scrolls the window.
//
// The theme colour is taken when UIStyle is set (and again when FileTheme is); a colour set
// afterwards wins. A file theme or bar that is destroyed is dropped (the theme's loss sets the
// style DeepBlue).
//
// Callers: forms showing data sets, on the user-interface thread only.

#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBImage.h"
#include "platform/dbctrls/DBListBox.h"
#include "platform/dbctrls/DBLookupListBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "skin/SUIDBScrollBars.h"
#include "skin/SUIThemes.h"

namespace skin {

class TsuiFileTheme;
class TsuiScrollBar;

// The colour and theme of a framed control.
struct TsuiDBFrameLook {
    vcl::TColor borderColor = 0;
    TsuiUIStyle uiStyle = DeepBlue;
    TsuiFileTheme* fileTheme = nullptr;
};

// Declares the frame's members of a framed class.
#define SUI_DB_FRAME_MEMBERS                                                                                 \
public:                                                                                                      \
    vcl::TColor BorderColor() const noexcept                                                                 \
    {                                                                                                        \
        return look_.borderColor;                                                                            \
    }                                                                                                        \
    void SetBorderColor(vcl::TColor value);                                                                  \
    TsuiUIStyle UIStyle() const noexcept                                                                     \
    {                                                                                                        \
        return look_.uiStyle;                                                                                \
    }                                                                                                        \
    /* Takes BorderColor from the theme and hands the style to the attached bars. */                         \
    void SetUIStyle(TsuiUIStyle value);                                                                      \
    TsuiFileTheme* FileTheme() const noexcept                                                                \
    {                                                                                                        \
        return look_.fileTheme;                                                                              \
    }                                                                                                        \
    void SetFileTheme(TsuiFileTheme* value);                                                                 \
    void Dispatch(vcl::TMessage& message) override;                                                          \
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;                       \
                                                                                                             \
private:                                                                                                     \
    TsuiDBFrameLook look_;

class TsuiDBEdit : public vcl::TDBEdit {
    VCL_DECLARE_CLASS(TsuiDBEdit, vcl::TDBEdit)
    explicit TsuiDBEdit(vcl::TComponent* owner);
    ~TsuiDBEdit() override;
    static void Publish(vcl::TPublisher<TsuiDBEdit>& p);
    SUI_DB_FRAME_MEMBERS
};

class TsuiDBImage : public vcl::TDBImage {
    VCL_DECLARE_CLASS(TsuiDBImage, vcl::TDBImage)
    explicit TsuiDBImage(vcl::TComponent* owner);
    ~TsuiDBImage() override;
    static void Publish(vcl::TPublisher<TsuiDBImage>& p);
    SUI_DB_FRAME_MEMBERS
};

class TsuiDBMemo : public vcl::TDBMemo {
    VCL_DECLARE_CLASS(TsuiDBMemo, vcl::TDBMemo)
    explicit TsuiDBMemo(vcl::TComponent* owner);
    ~TsuiDBMemo() override;
    static void Publish(vcl::TPublisher<TsuiDBMemo>& p);

    TsuiScrollBar* VScrollBar() const noexcept { return vScrollBar_; }
    void SetVScrollBar(TsuiScrollBar* value);
    TsuiScrollBar* HScrollBar() const noexcept { return hScrollBar_; }
    void SetHScrollBar(TsuiScrollBar* value);
    void UpdateScrollBars();
    void UpdateScrollBarsPos();
    SUI_DB_FRAME_MEMBERS

private:
    // The memo's own ScrollBars follow the skinned bars attached.
    void UpdateInnerScrollBars();
    void ScrollBarChanged(bool vertical);

    TsuiBarFlags flags_;
    TsuiScrollBar* vScrollBar_ = nullptr;
    TsuiScrollBar* hScrollBar_ = nullptr;
};

// Declares a framed list box class with a skinned vertical bar beside it.
#define SUI_DB_LIST_CLASS(Self, Base)                                                                        \
    class Self : public Base {                                                                               \
        VCL_DECLARE_CLASS(Self, Base)                                                                        \
        explicit Self(vcl::TComponent* owner);                                                               \
        ~Self() override;                                                                                    \
        static void Publish(vcl::TPublisher<Self>& p);                                                       \
                                                                                                             \
        TsuiScrollBar* VScrollBar() const noexcept                                                           \
        {                                                                                                    \
            return vScrollBar_;                                                                              \
        }                                                                                                    \
        void SetVScrollBar(TsuiScrollBar* value);                                                            \
        void UpdateScrollBars();                                                                             \
        void UpdateScrollBarsPos();                                                                          \
        SUI_DB_FRAME_MEMBERS                                                                                 \
                                                                                                             \
    private:                                                                                                 \
        TsuiBarFlags flags_;                                                                                 \
        TsuiScrollBar* vScrollBar_ = nullptr;                                                                \
    };

SUI_DB_LIST_CLASS(TsuiDBListBox, vcl::TDBListBox)
SUI_DB_LIST_CLASS(TsuiDBLookupListBox, vcl::TDBLookupListBox)

#undef SUI_DB_LIST_CLASS
#undef SUI_DB_FRAME_MEMBERS

// The frame's properties, first in every framed class's Publish.
template<class Self> void PublishFrameLook(vcl::TPublisher<Self>& p)
{
    p.Property("FileTheme", &Self::FileTheme, &Self::SetFileTheme);
    p.Property("UIStyle", &Self::UIStyle, &Self::SetUIStyle);
    p.Property("BorderColor", &Self::BorderColor, &Self::SetBorderColor).Idents(vcl::ColorIdents());
}

// The controls made without a border of their own store a border only when one is given them.
template<class Self> void PublishNoBorderDefault(vcl::TPublisher<Self>& p)
{
    p.Property("BorderStyle", &Self::BorderStyle, &Self::SetBorderStyle).Default(vcl::bsNone);
}

// The list boxes' bar beside the control (right, or left when mirrored), as high as its frame.
void PlaceListScrollBar(vcl::TControl* control, TsuiScrollBar* bar);

void RegisterSUIDBFramedClasses();

} // namespace skin
