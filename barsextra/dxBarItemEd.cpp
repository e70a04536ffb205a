/*
 * Implements the add-item dialog and the function that runs it. dxBarItemAddEditor creates the
 * form without an owner, binds its controls by component name, fills the category list from the
 * manager and the kind list from the visible-item registry, and proposes a name for the first
 * kind. OK creates the chosen kind owned by the manager's owner, names and categorises it, marks
 * the designer modified and leaves it in Item. The caller receives Item only when the dialog ends
 * with OK.
 */
#include "barsextra/dxBarItemEd.h"

#include "bars/BarItemServices.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"

namespace barsextra {

namespace {

// Looks up a named component of the form and casts it; a missing name or a wrong type throws at
// binding time.
template<class T> T* ItemEdControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The add-item dialog's form resource has no ") + name + ".");
    return control;
}

// Null when nothing is selected (-1) or the index lies past the registry's visible kinds.
vcl::TClass ItemEdChosenClass(const vcl::TComboBox* kinds)
{
    const int index = kinds->ItemIndex();
    return index >= 0 && index < bars::dxBarVisibleItemCount() ? bars::dxBarVisibleItemClass(index) : nullptr;
}

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarItemAddEditor)

TdxBarItemAddEditor::TdxBarItemAddEditor(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

void TdxBarItemAddEditor::Publish(vcl::TPublisher<TdxBarItemAddEditor>& p)
{
    p.Method("ComboBox1Click", &TdxBarItemAddEditor::ComboBox1Click);
    p.Method("BOkClick", &TdxBarItemAddEditor::BOkClick);
    p.Method("FormShow", &TdxBarItemAddEditor::FormShow);
}

void TdxBarItemAddEditor::BindControls()
{
    // A bound LType means all controls are bound; each handler calls this, so events that fire
    // before the explicit bind still find their controls.
    if (LType)
        return;
    LType = ItemEdControl<vcl::TLabel>(this, "LType");
    LCategory = ItemEdControl<vcl::TLabel>(this, "LCategory");
    LName = ItemEdControl<vcl::TLabel>(this, "LName");
    LCaption = ItemEdControl<vcl::TLabel>(this, "LCaption");
    ComboBox1 = ItemEdControl<vcl::TComboBox>(this, "ComboBox1");
    ComboBox2 = ItemEdControl<vcl::TComboBox>(this, "ComboBox2");
    Edit1 = ItemEdControl<vcl::TEdit>(this, "Edit1");
    Edit2 = ItemEdControl<vcl::TEdit>(this, "Edit2");
    BOk = ItemEdControl<vcl::TButton>(this, "BOk");
    BCancel = ItemEdControl<vcl::TButton>(this, "BCancel");
}

void TdxBarItemAddEditor::ComboBox1Click(rtl::TObject*)
{
    BindControls();
    // Each change of kind replaces the name with a fresh proposal for that kind.
    if (vcl::TClass kind = ItemEdChosenClass(ComboBox1); kind && BarManager)
        Edit1->SetText(bars::dxGenBarItemName(BarManager, kind));
}

void TdxBarItemAddEditor::FormShow(rtl::TObject*)
{
    BindControls();
    if (Edit1->CanFocus())
        Edit1->SetFocus();
}

void TdxBarItemAddEditor::BOkClick(rtl::TObject*)
{
    BindControls();
    vcl::TClass kind = ItemEdChosenClass(ComboBox1);
    // Without a kind or a manager, mrNone keeps the dialog open.
    if (!kind || !BarManager) {
        SetModalResult(vcl::mrNone);
        return;
    }
    bars::TdxBarItem* item = nullptr;
    try {
        // The item is owned by the manager's owner, so it outlives the dialog.
        item = dynamic_cast<bars::TdxBarItem*>(kind->CreateComponent(BarManager->Owner()));
        if (!item)
            throw rtl::Exception("Cannot create an item of class " + kind->ClassName() + ".");
        Item = item;
        item->SetName(Edit1->Text());
        // Categories were added in the manager's order, so the combo index is the category index.
        item->SetCategory(ComboBox2->ItemIndex());
        item->SetCaption(Edit2->Text());
        bars::dxBarDesignerModified(BarManager);
    } catch (...) {
        // The half-made item goes, the dialog stays open with a fresh name and the user hears why.
        Item = nullptr;
        vcl::Free(item);
        Edit1->SetText(bars::dxGenBarItemName(BarManager, kind));
        SetModalResult(vcl::mrNone);
        // Reports the caught exception to the user through the application.
        vcl::Application()->HandleException(this);
    }
}

bars::TdxBarItem* dxBarItemAddEditor(bars::TdxBarManager* manager, int category)
{
    // A null manager returns null and shows nothing.
    if (!manager)
        return nullptr;
    vcl::TOwned<TdxBarItemAddEditor> dialog(vcl::Create<TdxBarItemAddEditor>(static_cast<vcl::TComponent*>(nullptr)));
    dialog->BindControls();
    dialog->BarManager = manager;
    // The Customize dialog's font; with none open, the manager's.
    if (TdxBarCustomizingForm* customizing = dxBarCustomizingForm())
        dialog->Font()->Assign(customizing->Font());
    else
        dialog->Font()->Assign(manager->Font());
    rtl::TStrings* categories = manager->Categories();
    for (int i = 0; i < categories->Count(); ++i)
        dialog->ComboBox2->Items()->Add(categories->Get(i));
    // Example: with 3 categories, category 5 or -1 preselects index 0.
    dialog->ComboBox2->SetItemIndex(category >= 0 && category < categories->Count() ? category : 0);
    for (int i = 0; i < bars::dxBarVisibleItemCount(); ++i)
        dialog->ComboBox1->Items()->Add(bars::dxBarVisibleItemClass(i)->ClassName());
    dialog->ComboBox1->SetItemIndex(0);
    // Called directly, so the name field already holds a proposal when the dialog appears.
    dialog->ComboBox1Click(nullptr);
    if (dialog->ShowModal() != vcl::mrOk)
        return nullptr;
    // Item was set by the last successful OK.
    return dialog->Item;
}

void RegisterItemAddEditorClasses()
{
    vcl::RegisterClasses({ TdxBarItemAddEditor::StaticClass() });
}

} // namespace barsextra
