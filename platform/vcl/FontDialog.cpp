/*
 * Runs the font dialog in one of two ways. If a dialog responder is installed, Execute hands it
 * the whole dialog and puts Font back when the responder declines. Otherwise Execute builds a
 * private modal form, seeds its name and size boxes from Font, and copies the confirmed family and
 * size back. Inside that form, typing in the name box moves the family list to the first prefix
 * match and refreshes the sample. Clicking the list copies a family into the name box, and OK
 * checks both boxes before it ends the modal loop with mrOk.
 */
#include "platform/vcl/FontDialog.h"

#include "platform/rtl/NumConv.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Sound.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TFontDialog)

namespace {

// Inclusive range of accepted point sizes. ShowSample and Confirm both test against it, and
// Confirm's warning text spells out the same bounds.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 1638;

// The installed family that `name` names (ignoring case), or empty.
std::string InstalledFamily(const std::string& name)
{
    rtl::TStrings* fonts = Screen()->Fonts();
    // A linear, case-insensitive search of Screen's font list. It returns the list's own spelling,
    // so typing "arial" yields the family exactly as Screen lists it.
    for (int i = 0; i < fonts->Count(); ++i)
        if (rtl::AnsiSameText(fonts->Get(i), name))
            return fonts->Get(i);
    return {};
}

class TFontDialogForm : public TForm {
    VCL_DECLARE_CLASS(TFontDialogForm, TForm)
    using TForm::TForm;

    // Written only by Confirm, just before it sets mrOk. Execute reads these two fields only after
    // ShowModal has returned mrOk, so a cancelled dialog leaves them unread.
    std::string chosenName;
    int chosenSize = 8;

    void Build(const TFont* font, const std::string& title)
    {
        // Kept so that Confirm's warning boxes carry the same caption as the dialog.
        title_ = title;
        SetCaption(title);
        SetBorderStyle(bsDialog);
        SetBorderIcons({ biSystemMenu });
        SetPosition(poScreenCenter);
        // The window is made only after the border style and icons are set, so the client sizes
        // below are applied to the dialog frame.
        HandleNeeded();
        SetClientWidth(336);
        SetClientHeight(262);

        // Creates a label owned by the form and places it. The label is returned so the caller can
        // link it to a box for its & accelerator.
        auto label = [this](const char* caption, int x, int y) {
            auto* l = Create<TLabel>(this);
            l->SetCaption(caption);
            l->SetLeft(x);
            l->SetTop(y);
            l->SetParent(this);
            return l;
        };
        TLabel* nameLabel = label("&Font:", 8, 8);
        name_ = Create<TEdit>(this);
        name_->SetName("FontNameBox");
        name_->SetBounds(8, 24, 200, 21);
        name_->SetParent(this);
        // With the focus control linked, the label's &F accelerator moves the focus to the name
        // box.
        nameLabel->SetFocusControl(name_);
        families_ = Create<TListBox>(this);
        families_->SetName("Families");
        families_->SetBounds(8, 48, 200, 140);
        families_->SetParent(this);
        // The list is a copy of Screen's fonts taken once, when the dialog is built.
        families_->Items()->Assign(Screen()->Fonts());
        families_->OnClick = [this](TObject*) {
            // A click that leaves no selection (index -1) changes nothing. Otherwise the chosen
            // family replaces the text in the name box.
            if (families_->ItemIndex() >= 0)
                name_->SetText(families_->Items()->Get(families_->ItemIndex()));
        };
        name_->OnChange = [this](TObject*) { NameTyped(); };

        TLabel* sizeLabel = label("&Size:", 220, 8);
        size_ = Create<TEdit>(this);
        size_->SetName("SizeBox");
        size_->SetBounds(220, 24, 48, 21);
        size_->SetParent(this);
        size_->OnChange = [this](TObject*) { ShowSample(); };
        sizeLabel->SetFocusControl(size_);

        label("Sample", 8, 196);
        sample_ = Create<TLabel>(this);
        sample_->SetName("Sample");
        sample_->SetAutoSize(false);
        sample_->SetBounds(8, 212, 200, 40);
        sample_->SetCaption("AaBbYyZz");
        sample_->SetParent(this);
        sample_->SetParentFont(false);
        // ParentFont is off, so the sample keeps its own copy of the passed font. ShowSample then
        // changes only the name and size, and the other attributes stay as passed.
        sample_->SetFont(font);

        auto* ok = Create<TButton>(this);
        ok->SetName("OkButton");
        ok->SetCaption("OK");
        ok->SetBounds(253, 200, 75, 23);
        ok->SetDefault(true);
        ok->SetParent(this);
        ok->OnClick = [this](TObject*) { Confirm(); };
        auto* cancel = Create<TButton>(this);
        cancel->SetName("CancelButton");
        cancel->SetCaption("Cancel");
        cancel->SetBounds(253, 230, 75, 23);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetParent(this);

        // The boxes are seeded from the font passed in. Execute passes Font, so the dialog opens
        // on Font's name and size.
        name_->SetText(font->Name());
        size_->SetText(rtl::IntToStr(font->Size()));
        SetActiveControl(name_);
    }

private:
    // The list follows the name box to the first family that begins with what is typed.
    void NameTyped()
    {
        // The match is a case-insensitive prefix test. For example, typing "co" selects the first
        // family in list order that begins with "Co". When nothing matches, the selection stays
        // where it was.
        const std::string text = name_->Text();
        rtl::TStrings* items = families_->Items();
        for (int i = 0; i < items->Count(); ++i) {
            const std::string& family = items->Get(i);
            if (family.size() >= text.size() && rtl::AnsiSameText(family.substr(0, text.size()), text)) {
                families_->SetItemIndex(i);
                break;
            }
        }
        ShowSample();
    }
    void ShowSample()
    {
        // An unknown name or an unusable size leaves the sample's previous value in place. For
        // example, typing 2000 keeps the sample at the last size that was in range, so a
        // half-typed entry never resets it.
        const std::string family = InstalledFamily(name_->Text());
        if (!family.empty())
            sample_->Font()->SetName(family);
        int size = 0;
        if (rtl::TryStrToInt(size_->Text(), size) && size >= kMinSize && size <= kMaxSize)
            sample_->Font()->SetSize(size);
    }
    void Confirm()
    {
        // Only an installed family is accepted, and it is stored in the list's spelling. On
        // failure the box is focused and its text selected, so retyping replaces it.
        const std::string family = InstalledFamily(name_->Text());
        if (family.empty()) {
            Application()->MessageBox(
                "There is no font with that name.\nChoose a font from the list of fonts.", title_,
                win::MB_OK | win::MB_ICONWARNING);
            name_->SetFocus();
            name_->SelectAll();
            return;
        }
        int size = 0;
        // A size that does not parse, or that lies outside kMinSize..kMaxSize, is rejected in the
        // same way, and the form stays open.
        if (!rtl::TryStrToInt(size_->Text(), size) || size < kMinSize || size > kMaxSize) {
            Application()->MessageBox(
                "Size must be between 1 and 1638 points.", title_, win::MB_OK | win::MB_ICONWARNING);
            size_->SetFocus();
            size_->SelectAll();
            return;
        }
        chosenName = family;
        chosenSize = size;
        // This result ends ShowModal's loop. The Cancel button ends it instead through its own
        // mrCancel modal result, so chosenName is not written.
        SetModalResult(mrOk);
    }

    std::string title_;
    TEdit* name_ = nullptr;
    TListBox* families_ = nullptr;
    TEdit* size_ = nullptr;
    TLabel* sample_ = nullptr;
};

VCL_IMPLEMENT_CLASS(TFontDialogForm)

} // namespace

TFontDialog::TFontDialog(TComponent* owner)
    : TCommonDialog(owner)
    , font_(Create<TFont>())
{
}

TFontDialog::~TFontDialog() = default;

void TFontDialog::Publish(TPublisher<TFontDialog>& p)
{
    p.Property("Font", &TFontDialog::Font, &TFontDialog::SetFont);
}

bool TFontDialog::Execute()
{
    // When a responder is installed, the dialog form is never built, and OnShow and OnClose are
    // not fired.
    if (const TDialogResponder responder = DialogResponder()) {
        // A snapshot of Font is taken because the responder may change Font. A declined answer
        // puts every attribute back from the snapshot.
        TOwned<TFont> before(Create<TFont>());
        before->Assign(font_.get());
        if (!responder(*this)) {
            font_->Assign(before.get());
            return false;
        }
        return true;
    }
    // The form has no owner; the TOwned holder frees it when Execute returns.
    TOwned<TFontDialogForm> form(Create<TFontDialogForm>(nullptr));
    // An empty Title falls back to the caption "Font".
    form->Build(font_.get(), Title().empty() ? "Font" : Title());
    // The handler is copied into a local before the call, so the call uses the handler that was
    // set when it was read.
    if (TNotifyEvent handler = OnShow)
        handler(this);
    const bool accepted = form->ShowModal() == mrOk;
    if (TNotifyEvent handler = OnClose)
        handler(this);
    // Only the name and size are written back, so Font's other attributes survive an accepted
    // dialog.
    if (accepted) {
        font_->SetName(form->chosenName);
        font_->SetSize(form->chosenSize);
    }
    return accepted;
}

void RegisterFontDialogClasses()
{
    RegisterClasses({ TFontDialog::StaticClass() });
}

} // namespace vcl
