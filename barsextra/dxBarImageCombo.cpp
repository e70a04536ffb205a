/*
 * A combo whose entries each carry an image index, kept in the string list's object slot as the
 * index plus one, so that an empty slot reads as -1. Drawing places that image from the attached
 * image list beside the text, or alone and centred. A change link and a free notification keep the
 * item in step with the list and repaint every control through ImagesChanged, and the indexes
 * stream as their own "ImageIndexes" property. A click opens a modal list that reuses DrawItem and
 * MeasureItem by pointing canvasOverride_ at the list box's canvas for each call.
 */
#include "barsextra/dxBarImageCombo.h"

#include "barsextra/dxBarExtPictures.h"
#include "barsextra/dxBarSelectDialog.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarWinControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListBox.h"
#include "platform/classes/WeakLink.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarImageCombo)

namespace {

TdxBarItemControl* CreateImageComboControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarImageComboControl(link);
    // The control's window is created as soon as it is made, before the framework receives it.
    control->CreateWindowHandle();
    return control;
}

// Binds the control class name to its factory; StaticControlClass hands out this object's address.
const TdxBarItemControlClassInfo kImageComboControl { "TdxBarImageComboControl", &CreateImageComboControl };

// Puts the item's drawing on another canvas for a scope and gives the old one back on every exit.
class ImageComboCanvas {
public:
    // std::exchange puts the new canvas in the slot and keeps the old one, which the destructor
    // puts back, so nested redirections unwind in order.
    ImageComboCanvas(vcl::TCanvas*& slot, vcl::TCanvas* canvas)
        : slot_(slot)
        , old_(std::exchange(slot, canvas))
    {
    }
    ~ImageComboCanvas() { slot_ = old_; }
    ImageComboCanvas(const ImageComboCanvas&) = delete;
    ImageComboCanvas& operator=(const ImageComboCanvas&) = delete;

private:
    vcl::TCanvas*& slot_;
    vcl::TCanvas* old_;
};

} // namespace

// ---------------------------------------------------------------- TdxBarImageCombo

TdxBarImageCombo::TdxBarImageCombo(vcl::TComponent* owner)
    : TdxBarCustomCombo(owner)
    , imageChangeLink_(std::make_unique<vcl::TChangeLink>())
{
    RegisterExtItemPictures();
    Glyph()->LoadFromResourceName(win::HINSTANCE(), "DXBARIMAGECOMBO");
    SetShowEditor(false);
    // The change link calls back into this item, which is why the destructor and SetImages take it
    // off the list before letting go.
    imageChangeLink_->OnChange = [this](rtl::TObject* sender) { ImageListChange(sender); };
}

TdxBarImageCombo::~TdxBarImageCombo()
{
    // Without this the image list would keep calling a freed item.
    if (images_)
        images_->UnRegisterChanges(imageChangeLink_.get());
}

void TdxBarImageCombo::Publish(vcl::TPublisher<TdxBarImageCombo>& p)
{
    using C = TdxBarImageCombo;
    p.Property("Images", &C::Images, &C::SetImages);
    p.Property("Items", &C::Items, &C::SetItems);
    p.Property("ShowEditor", &C::ShowEditor, &C::SetShowEditor).Default(false);
    p.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    p.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
    p.Property("ShowText", &C::ShowText, &C::SetShowText).Default(true);
}

int TdxBarImageCombo::GetImageIndexes(int index) const
{
    if (index < 0 || index >= Items()->Count())
        return -1;
    // The slot decodes as the index plus one: a null slot gives 0 - 1 = -1, and a stored 4 gives
    // image 3. The clamp keeps a slot value beyond int range from wrapping.
    const auto slot = reinterpret_cast<intptr_t>(Items()->Objects(index));
    return static_cast<int>(std::clamp<intptr_t>(slot - 1, INT_MIN, INT_MAX));
}

void TdxBarImageCombo::SetImageIndexes(int index, int value)
{
    if (index < 0 || index >= Items()->Count())
        return;
    // Widened before the + 1, so that the largest index keeps its sign.
    Items()->SetObjects(index, reinterpret_cast<rtl::TObject*>(static_cast<intptr_t>(value) + 1));
    // Only the entry on show needs a repaint.
    if (index == ItemIndex())
        Update();
}

void TdxBarImageCombo::SetImages(vcl::TCustomImageList* v)
{
    // The old list stops notifying before the field moves to the new one.
    if (images_)
        images_->UnRegisterChanges(imageChangeLink_.get());
    images_ = v;
    if (images_) {
        images_->RegisterChanges(imageChangeLink_.get());
        // FreeNotification makes the list's destruction arrive in Notification as opRemove.
        images_->FreeNotification(this);
    }
    // During streaming the controls are not refreshed.
    if (!GetIsLoading())
        ImagesChanged();
}

void TdxBarImageCombo::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TdxBarCustomCombo::Notification(component, operation);
    // Clearing the field first makes SetImages skip the unregister and only refresh the controls.
    if (operation == vcl::opRemove && component == images_) {
        // The list is half gone: it has let go of the change link and is asked nothing more.
        images_ = nullptr;
        SetImages(nullptr);
    }
}

void TdxBarImageCombo::ImageListChange(rtl::TObject*)
{
    if (!GetIsLoading())
        ImagesChanged();
}

void TdxBarImageCombo::ImagesChanged()
{
    // Links with no control, or with a control of another class, are passed over.
    for (int i = 0; i < GetLinkCount(); ++i) {
        TdxBarItemLink* link = GetLinks(i);
        if (auto* control = link ? dynamic_cast<TdxBarImageComboControl*>(link->Control()) : nullptr)
            control->ImagesChanged();
    }
}

void TdxBarImageCombo::SetShowText(bool v)
{
    // An unchanged value causes no repaint.
    if (v == showText_)
        return;
    showText_ = v;
    Update();
}

void TdxBarImageCombo::DefineProperties(vcl::TFiler& filer)
{
    TdxBarCustomCombo::DefineProperties(filer);
    filer.DefineProperty(
        "ImageIndexes", [this](rtl::TReader& reader) { ReadImageIndexes(reader); },
        [this](rtl::TWriter& writer) { WriteImageIndexes(writer); }, true);
}

void TdxBarImageCombo::WriteImageIndexes(rtl::TWriter& writer) const
{
    writer.WriteListBegin();
    // One integer per entry, with -1 for an entry that has no image.
    for (int i = 0; i < Items()->Count(); ++i)
        writer.WriteInteger(GetImageIndexes(i));
    writer.WriteListEnd();
}

void TdxBarImageCombo::ReadImageIndexes(rtl::TReader& reader)
{
    reader.ReadListBegin();
    // Values beyond the entries are read all the same, so that the stream stays in step.
    for (int i = 0; !reader.EndOfList(); ++i) {
        const int value = reader.ReadInteger();
        // Values past the last entry are dropped.
        if (i < Items()->Count())
            SetImageIndexes(i, value);
    }
    reader.ReadListEnd();
}

vcl::TCanvas* TdxBarImageCombo::GetCanvas() const
{
    // While the dialog measures or draws, the override points at its list box, and DrawItem and
    // MeasureItem paint there instead.
    return canvasOverride_ ? canvasOverride_ : TdxBarCustomCombo::GetCanvas();
}

void TdxBarImageCombo::DrawItem(int index, const win::RECT& rect, vcl::TOwnerDrawState state)
{
    // A user handler, or the lack of an image list, leaves the drawing to the base combo.
    if (OnDrawItem || !images_) {
        TdxBarCustomCombo::DrawItem(index, rect, state);
        return;
    }
    vcl::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    canvas->FillRect(rect);
    const int w = images_->Width();
    const int h = images_->Height();
    win::RECT image;
    // With text the image sits one pixel in from the left; without it the image is centred: a row
    // from 0 to 100 with 16-pixel images gives a left of 42.
    image.left = showText_ ? rect.left + 1 : (rect.left + rect.right - w) / 2;
    image.top = (rect.top + rect.bottom - h) / 2;
    image.right = image.left + w;
    image.bottom = image.top + h;
    // The edit part (index -1) has no image index of its own.
    const int imageIndex = index == -1 ? -1 : GetImageIndexes(index);
    // An index outside the image list, or -1, draws no image.
    const bool drawn = imageIndex >= 0 && imageIndex < images_->Count();
    if (drawn)
        images_->Draw(canvas, image.left, image.top, imageIndex, true);
    else if (!GetFocusedItemLink())
        image.right = image.left;
    if (showText_) {
        // The edit part shows the combo's text; a list row shows its entry.
        const std::string text = index == -1 ? Text() : ItemText(index);
        canvas->TextOut(image.right + 2, (rect.top + rect.bottom - canvas->TextHeight(text)) / 2, text);
    }
    if (state.Contains(vcl::odFocused))
        canvas->DrawFocusRect(rect);
}

void TdxBarImageCombo::MeasureItem(int index, int& height)
{
    TdxBarCustomCombo::MeasureItem(index, height);
    // Each row is at least the image height plus 2: 16-pixel images give 18.
    if (!OnMeasureItem && images_)
        height = std::max(height, images_->Height() + 2);
}

void TdxBarImageCombo::MeasureItemWidth(int index, int& width)
{
    TdxBarCustomCombo::MeasureItemWidth(index, width);
    if (!images_)
        return;
    // Without text the width is the image alone plus 2.
    if (!showText_)
        width = 0;
    width += images_->Width() + 2;
}

// ---------------------------------------------------------------- the image dialog

void TdxBarImageCombo::DoClick()
{
    const vcl::TWeakLink<TdxBarImageCombo> self(this);
    TdxBarCustomCombo::DoClick();
    // A dialog already open (dialog_ set) is not opened a second time.
    if (!self || OnClick || ReadOnly() || dialog_)
        return;
    RunDialog();
}

int TdxBarImageCombo::GetItemsHeight(int index)
{
    // The height starts at 0, so MeasureItem alone sets it.
    int height = 0;
    MeasureItem(index, height);
    return height;
}

void TdxBarImageCombo::RunDialog()
{
    const vcl::TWeakLink<TdxBarImageCombo> self(this);
    vcl::TOwned<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {}));
    // The references and the drawing canvas go with the form, however the dialog ends.
    rtl::ScopeExit clear([&] {
        // The weak link finds the item only if it outlived the modal loop.
        if (TdxBarImageCombo* c = self.Get()) {
            c->dialog_ = nullptr;
            c->dialogListBox_ = nullptr;
            c->canvasOverride_ = nullptr;
        }
    });
    form->SetBorderStyle(vcl::bsDialog);
    form->SetCaption(dxBarStr(dxSBAR_IMAGEDIALOGCAPTION));
    if (BarManager())
        form->SetFont(BarManager()->Font());
    form->SetPosition(vcl::poScreenCenter);
    // Set before the list's handlers run, so that a double-click can close the form.
    dialog_ = form.get();
    const TdxBarSelectDialogMetrics metrics = dxBarSelectDialogMetrics(form->Font());
    const int bw = metrics.buttonWidth;
    const int bh = metrics.buttonHeight;
    const int m = metrics.margin;

    auto* list = vcl::Create<vcl::TListBox>(form.get());
    list->SetParent(form.get());
    // The rows copy the item's entries in the same order, so DrawItem finds each row's image by
    // the same index in the item's own Items.
    list->Items()->Assign(Items());
    dialogListBox_ = list;
    // The handle is made before the canvas is given the list's font.
    list->HandleNeeded();
    list->Canvas()->SetFont(list->Font());
    {
        // While this block sizes the list, rows are measured on the list's canvas. With 20
        // entries, DropDownCount 8 and 18-pixel rows, the client height becomes 144. With no
        // entries it becomes 0 and is then raised to two button heights plus a margin.
        ImageComboCanvas redirect(canvasOverride_, list->Canvas());
        const int rows = std::min(Items()->Count(), DropDownCount());
        list->SetClientHeight(GetItemsHeight(0) * std::max(rows, 0));
        if (list->Height() < bh + m + bh)
            list->SetHeight(bh + m + bh);
        list->SetClientWidth(GetDropDownWidth() - 4);
    }
    // The handlers first: the new style measures the rows at once.
    list->OnDblClick = [this](rtl::TObject*) {
        // A double-click ends the dialog as if OK were pressed.
        if (dialog_)
            dialog_->SetModalResult(vcl::mrOk);
    };
    list->OnDrawItem = [this](vcl::TWinControl*, int index, win::RECT r, vcl::TOwnerDrawState state) {
        // The handlers check the list box because it is cleared once the dialog ends.
        if (!dialogListBox_)
            return;
        ImageComboCanvas redirect(canvasOverride_, dialogListBox_->Canvas());
        DrawItem(index, r, state);
    };
    list->OnMeasureItem = [this](vcl::TWinControl*, int index, int& height) {
        if (!dialogListBox_)
            return;
        ImageComboCanvas redirect(canvasOverride_, dialogListBox_->Canvas());
        MeasureItem(index, height);
    };
    list->SetStyle(vcl::lbOwnerDrawVariable);

    const TdxBarSelectDialogButtons buttons = dxBarSelectDialogAddButtons(form.get());
    vcl::TButton* ok = buttons.ok;
    vcl::TButton* cancel = buttons.cancel;

    // The client holds a margin, the list, a margin, the button column and a margin across, and
    // the list with a margin above and below.
    form->SetClientSize(list->Width() + m + m + bw + m, list->Height() + m + m);
    list->SetBounds(m, m, list->Width(), list->Height());
    ok->SetBounds(form->ClientWidth() - m - bw, m, bw, bh);
    cancel->SetBounds(ok->Left(), ok->Top() + bh + m, bw, bh);

    // The dialog opens on the item's current entry.
    list->SetItemIndex(ItemIndex());
    const vcl::TModalResult result = form->ShowModal();
    // The item freed during the modal loop: nothing left to set.
    if (!self)
        return;
    // Cancel or closing the form leaves the item's index as it was.
    if (result == vcl::mrOk)
        SetItemIndex(list->ItemIndex());
}

// ---------------------------------------------------------------- TdxBarImageComboControl

TdxBarItemControlClass TdxBarImageComboControl::StaticControlClass()
{
    return &kImageComboControl;
}

TdxBarImageCombo* TdxBarImageComboControl::GetItem() const
{
    return dynamic_cast<TdxBarImageCombo*>(Item());
}

int TdxBarImageComboControl::Height(TdxBarPaintType type) const
{
    const int h = TdxBarComboControl::Height(type);
    TdxBarImageCombo* item = GetItem();
    // Vertical bars, and items without images, keep the base height; otherwise it is at least the
    // image height plus 6, so 16-pixel images give 22.
    if (type == ptVert || !item || !item->Images())
        return h;
    return std::max(h, item->Images()->Height() + 6);
}

void TdxBarImageComboControl::ImagesChanged()
{
    // Repaints the whole bar, since the image size can change the control's height.
    RepaintBar();
}

} // namespace barsextra
