#pragma once

// The image combo: a list combo whose entries show an image of an image list, with or without the
// entry's text. Each entry's image index rides in the object slot of its string (index + 1, so
// that an empty slot means none) and is streamed as "ImageIndexes", one integer per entry, after
// the entries themselves. A click without an OnClick handler opens the modal dialog "Select item"
// with an owner-drawn list of the same entries, drawn by the item's own DrawItem: while the
// dialog's list draws or measures, the item's canvas is the list's, and it is given back on every
// exit, a raising OnDrawItem included.
//
// User-interface thread only. The image list is watched through a change link and a free
// notification; its controls repaint their bar when it changes.

#include "bars/ItemRegistry.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"

#include <memory>

namespace rtl {
class TReader;
class TWriter;
} // namespace rtl

namespace vcl {
class TChangeLink;
class TCustomImageList;
class TForm;
class TListBox;
} // namespace vcl

namespace barsextra {

class TdxBarImageCombo : public bars::TdxBarCustomCombo {
    VCL_DECLARE_CLASS(TdxBarImageCombo, bars::TdxBarCustomCombo)
    explicit TdxBarImageCombo(vcl::TComponent* owner);
    ~TdxBarImageCombo() override;
    static void Publish(vcl::TPublisher<TdxBarImageCombo>& p);

    vcl::TCustomImageList* Images() const { return images_; }
    void SetImages(vcl::TCustomImageList* v);
    bool ShowText() const { return showText_; }
    void SetShowText(bool v);
    // The image index of entry i; -1 for none and for an index outside the entries.
    int GetImageIndexes(int index) const;
    // Ignored for an index outside the entries.
    void SetImageIndexes(int index, int value);

    // The open dialog and its list; null while no dialog is open.
    vcl::TForm* DialogForm() const { return dialog_; }
    vcl::TListBox* DialogListBox() const { return dialogListBox_; }

    virtual void ImagesChanged();
    void DoClick() override;
    void DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state) override;
    vcl::TCanvas* GetCanvas() const override;
    void MeasureItem(int index, int& height) override;
    void MeasureItemWidth(int index, int& width) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void DefineProperties(vcl::TFiler& filer) override;

private:
    void ImageListChange(rtl::TObject* sender);
    void ReadImageIndexes(rtl::TReader& reader);
    void WriteImageIndexes(rtl::TWriter& writer) const;
    void RunDialog();
    // The entry's height with the canvas of the dialog's list.
    int GetItemsHeight(int index);

    vcl::TListBox* dialogListBox_ = nullptr;
    vcl::TForm* dialog_ = nullptr;
    std::unique_ptr<vcl::TChangeLink> imageChangeLink_;
    vcl::TCustomImageList* images_ = nullptr;
    bool showText_ = true;
    // While the dialog's list draws: the canvas the item draws on.
    vcl::TCanvas* canvasOverride_ = nullptr;
};

class TdxBarImageComboControl : public bars::TdxBarComboControl {
public:
    using bars::TdxBarComboControl::TdxBarComboControl;

    TdxBarImageCombo* GetItem() const;
    int Height(bars::TdxBarPaintType type) const override;
    virtual void ImagesChanged();

    static bars::TdxBarItemControlClass StaticControlClass();
};

} // namespace barsextra
