/*
 * Implements the open and save dialogs on top of a TFileChooser built from the dialog's
 * properties. Execute takes one of two paths: with a dialog responder set, the responder supplies
 * answers in rounds; otherwise a modal TFileDialogForm is built around the chooser. Both paths
 * pass whatever the user picks or types to the chooser's Submit and react to the outcome it
 * returns. Only an accepted outcome writes the chooser's FileName and FilterIndex back to the
 * dialog, so a cancelled run leaves both properties as they were.
 */
#include "platform/vcl/FileDialog.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/win/Sound.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TOpenDialog)
VCL_IMPLEMENT_CLASS(TSaveDialog)

namespace {

// A responder that never accepts (or keeps typing what is refused) gets this many tries.
constexpr int kResponderRounds = 8;

// Passed to the chooser as its replace question; it answers true only for Yes, so closing the box
// any other way counts as No.
bool ConfirmReplace(const std::string& question, const std::string& title)
{
    return Application()->MessageBox(question, title, win::MB_YESNO | win::MB_ICONWARNING) == IDYES;
}

// A refusal without a message text stays silent and shows no box.
void ShowRefusal(const std::string& message, const std::string& title)
{
    if (!message.empty())
        Application()->MessageBox(message, title, win::MB_OK | win::MB_ICONWARNING);
}

// The folder the dialog stands in, in full; a path too long for the line loses folders from its
// middle, so that both where it starts and the folder itself stay readable.
class TFolderLabel : public TLabel {
    VCL_DECLARE_CLASS(TFolderLabel, TLabel)
    using TLabel::TLabel;

protected:
    // The background is filled only when the label is opaque. The brush is then cleared so the
    // text draws without a box behind it. DT_NOPREFIX shows an "&" in a folder name as it is, and
    // DT_PATH_ELLIPSIS shortens the path in its middle.
    void Paint() override
    {
        win::RECT r = ClientRect();
        if (!Transparent()) {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->Brush()->SetStyle(bsSolid);
            Canvas()->FillRect(r);
        }
        Canvas()->Brush()->SetStyle(bsClear);
        DoDrawText(r, win::DT_SINGLELINE | win::DT_NOPREFIX | win::DT_PATH_ELLIPSIS);
    }
};

// The modal form behind ExecuteWithForm. It holds the chooser's address without owning it, and
// Build must run once before ShowModal.
class TFileDialogForm : public TForm {
    VCL_DECLARE_CLASS(TFileDialogForm, TForm)
    using TForm::TForm;

    void Build(TFileChooser& chooser, bool saving, bool sizable, const std::string& title)
    {
        chooser_ = &chooser;
        title_ = title;
        SetCaption(title);
        SetBorderStyle(sizable ? bsSizeable : bsDialog);
        SetBorderIcons({ biSystemMenu });
        SetPosition(poScreenCenter);
        HandleNeeded();
        SetClientWidth(420);
        SetClientHeight(286);
        // A sizable form cannot be made smaller than the size it was laid out at.
        if (sizable) {
            Constraints()->SetMinWidth(Width());
            Constraints()->SetMinHeight(Height());
        }

        auto label = [this](const char* caption, int x, int y, TAnchors anchors) {
            auto* l = Create<TLabel>(this);
            l->SetCaption(caption);
            l->SetLeft(x);
            l->SetTop(y);
            l->SetAnchors(anchors);
            l->SetParent(this);
            return l;
        };
        label("Look in:", 8, 12, { akLeft, akTop });
        directory_ = Create<TFolderLabel>(this);
        directory_->SetName("Folder");
        directory_->SetLeft(64);
        directory_->SetTop(12);
        directory_->SetAnchors({ akLeft, akTop, akRight });
        directory_->SetParent(this);
        // AutoSize is off so the label keeps a fixed width that the right anchor stretches; the
        // path ellipsis needs that bound to shorten against.
        directory_->SetAutoSize(false);
        directory_->SetWidth(348);

        list_ = Create<TListBox>(this);
        list_->SetName("Entries");
        list_->SetBounds(8, 34, 404, 180);
        list_->SetAnchors({ akLeft, akTop, akRight, akBottom });
        list_->SetParent(this);
        // A single click only copies a file's name into the name box, while a double click submits
        // the entry, whether it is a file or a directory.
        list_->OnClick = [this](TObject*) { EntryChosen(); };
        list_->OnDblClick = [this](TObject*) { EntryOpened(); };

        TLabel* nameLabel = label("File &name:", 8, 228, { akLeft, akBottom });
        name_ = Create<TEdit>(this);
        name_->SetName("FileNameBox");
        name_->SetBounds(96, 224, 230, 21);
        name_->SetAnchors({ akLeft, akRight, akBottom });
        name_->SetParent(this);
        name_->SetText(chooser.InitialText());
        // The "&n" accelerator of the label moves focus to the name box.
        nameLabel->SetFocusControl(name_);

        TLabel* typeLabel = label("Files of &type:", 8, 258, { akLeft, akBottom });
        types_ = Create<TComboBox>(this);
        types_->SetName("FilterBox");
        types_->SetStyle(csDropDownList);
        types_->SetBounds(96, 254, 230, 21);
        types_->SetAnchors({ akLeft, akRight, akBottom });
        types_->SetParent(this);
        for (const TFileFilterEntry& entry : chooser.Filters())
            types_->Items()->Add(entry.description);
        // FilterIndex counts from 1 and ItemIndex from 0, so a FilterIndex of 2 selects row 1; the
        // change handler adds the 1 back.
        types_->SetItemIndex(chooser.FilterIndex() - 1);
        types_->OnChange = [this](TObject*) {
            chooser_->SetFilterIndex(types_->ItemIndex() + 1);
            Refresh();
        };
        typeLabel->SetFocusControl(types_);

        auto* ok = Create<TButton>(this);
        ok->SetName("OkButton");
        ok->SetCaption(saving ? "&Save" : "&Open");
        ok->SetBounds(337, 223, 75, 23);
        ok->SetAnchors({ akRight, akBottom });
        // Enter in any control runs Confirm through this default button.
        ok->SetDefault(true);
        ok->SetParent(this);
        ok->OnClick = [this](TObject*) { Confirm(); };

        auto* cancel = Create<TButton>(this);
        cancel->SetName("CancelButton");
        cancel->SetCaption("Cancel");
        cancel->SetBounds(337, 253, 75, 23);
        cancel->SetAnchors({ akRight, akBottom });
        // Esc or Cancel closes the form with mrCancel without consulting the chooser.
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetParent(this);

        // Fills the folder label and list for the starting directory before the form is shown.
        Refresh();
        SetActiveControl(name_);
    }

private:
    // entries_ and the list rows are rebuilt together so that row i is entries_[i], which
    // SelectedEntry relies on. The "/" after a directory exists only in the row text; entries_
    // keeps the plain name that is later submitted.
    void Refresh()
    {
        directory_->SetCaption(chooser_->Directory());
        entries_ = chooser_->Entries();
        list_->Items()->BeginUpdate();
        list_->Items()->Clear();
        for (const TFileEntry& entry : entries_)
            list_->Items()->Add(entry.directory ? entry.name + "/" : entry.name);
        list_->Items()->EndUpdate();
    }

    // Returns nullptr when nothing is selected (index -1) or when the index falls outside
    // entries_.
    const TFileEntry* SelectedEntry() const
    {
        const int index = list_->ItemIndex();
        return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(index)]
                                                                       : nullptr;
    }

    // Clicking a directory leaves the typed name alone, so only files replace it.
    void EntryChosen()
    {
        if (const TFileEntry* entry = SelectedEntry(); entry && !entry->directory)
            name_->SetText(entry->name);
    }

    void EntryOpened()
    {
        if (const TFileEntry* entry = SelectedEntry())
            Submit(entry->name);
    }

    // OK or Enter: a directory chosen in the list opens; otherwise the name box is taken.
    void Confirm()
    {
        const TFileEntry* entry = SelectedEntry();
        // A selected directory opens only while the list has focus. Pressing Enter in the name box
        // submits the typed text, even when a folder is highlighted in the list.
        if (ActiveControl() == list_ && entry && entry->directory)
            Submit(entry->name);
        else
            Submit(name_->Text());
    }

    // Accepted closes the modal loop with mrOk, and Nothing returns at once, leaving focus and
    // text untouched. Navigated clears the name box and reloads the list, and Filtered reloads it
    // with the typed pattern kept. Refused shows the chooser's message. In all three cases the
    // name box is then focused with its text selected, so the next keystrokes replace it.
    void Submit(const std::string& text)
    {
        const auto outcome = chooser_->Submit(
            text, [this](const std::string& question) { return ConfirmReplace(question, title_); });
        switch (outcome) {
        case TFileChooser::TOutcome::Accepted:
            SetModalResult(mrOk);
            return;
        case TFileChooser::TOutcome::Navigated:
            name_->SetText("");
            Refresh();
            break;
        case TFileChooser::TOutcome::Filtered:
            Refresh();
            break;
        case TFileChooser::TOutcome::Refused:
            ShowRefusal(chooser_->Message(), title_);
            break;
        case TFileChooser::TOutcome::Nothing:
            return;
        }
        // CanFocus is checked first, since SetFocus on a control that cannot take focus is not
        // wanted here.
        if (name_->CanFocus())
            name_->SetFocus();
        name_->SelectAll();
    }

    // Points at the chooser local to ExecuteWithForm, which outlives the form.
    TFileChooser* chooser_ = nullptr;
    std::string title_;
    std::vector<TFileEntry> entries_;
    TLabel* directory_ = nullptr;
    TListBox* list_ = nullptr;
    TEdit* name_ = nullptr;
    TComboBox* types_ = nullptr;
};

VCL_IMPLEMENT_CLASS(TFolderLabel)
VCL_IMPLEMENT_CLASS(TFileDialogForm)

} // namespace

TOpenDialog::TOpenDialog(TComponent* owner)
    : TCommonDialog(owner)
{
}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::Publish(TPublisher<TOpenDialog>& p)
{
    p.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    p.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    p.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    p.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    p.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    p.Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
        .Default(TOpenOptions { ofHideReadOnly, ofEnableSizing });
    p.Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

// An empty Title falls back to "Save As" or "Open" depending on Saving.
std::string TOpenDialog::DialogTitle() const
{
    if (!Title().empty())
        return Title();
    return Saving() ? "Save As" : "Open";
}

bool TOpenDialog::Execute()
{
    return DialogResponder() ? ExecuteWithResponder() : ExecuteWithForm();
}

// Each round, the responder fills the dialog's properties and returns false to give up. A missing
// responder also ends the run. The chooser is built once and keeps its own state between rounds;
// only the filter index is pushed in again from the property. After kResponderRounds rounds
// without acceptance, the result is false.
bool TOpenDialog::ExecuteWithResponder()
{
    TFileChooser::Setup setup { Saving(), options_, filter_, filterIndex_, defaultExt_, initialDir_,
        fileName_ };
    TFileChooser chooser(setup);
    const std::string title = DialogTitle();
    for (int round = 0; round < kResponderRounds; ++round) {
        const TDialogResponder responder = DialogResponder();
        if (!responder || !responder(*this))
            return false;
        // The responder may have changed FilterIndex, and Submit must match names against that
        // filter.
        chooser.SetFilterIndex(filterIndex_);
        const auto outcome = chooser.Submit(
            fileName_, [&title](const std::string& question) { return ConfirmReplace(question, title); });
        if (outcome == TFileChooser::TOutcome::Accepted) {
            // FileName and FilterIndex are copied from the chooser, not from what the responder
            // set, so the dialog returns the chooser's resolved name.
            fileName_ = chooser.FileName();
            filterIndex_ = chooser.FilterIndex();
            return true;
        }
        if (outcome == TFileChooser::TOutcome::Refused)
            ShowRefusal(chooser.Message(), title);
        // Where the user now stands, for the next answer.
        initialDir_ = chooser.Directory();
    }
    return false;
}

// The chooser is declared before the form, so it is still alive for as long as the form holds its
// address. OnShow fires after Build and before the form appears. OnClose fires once the modal loop
// ends, whatever the result.
bool TOpenDialog::ExecuteWithForm()
{
    TFileChooser::Setup setup { Saving(), options_, filter_, filterIndex_, defaultExt_, initialDir_,
        fileName_ };
    TFileChooser chooser(setup);
    TOwned<TFileDialogForm> form(Create<TFileDialogForm>(nullptr));
    form->Build(chooser, Saving(), options_.Contains(ofEnableSizing), DialogTitle());
    if (TNotifyEvent handler = OnShow)
        handler(this);
    const bool accepted = form->ShowModal() == mrOk;
    if (TNotifyEvent handler = OnClose)
        handler(this);
    // A cancelled form leaves FileName and FilterIndex as they were before Execute.
    if (!accepted)
        return false;
    fileName_ = chooser.FileName();
    filterIndex_ = chooser.FilterIndex();
    return true;
}

// Makes both dialog classes known to the class registry under their names.
void RegisterFileDialogClasses()
{
    RegisterClasses({ TOpenDialog::StaticClass(), TSaveDialog::StaticClass() });
}

} // namespace vcl
