/*
 * A modal form asks for a toolbar or category name. dxBarEditName creates it, binds its four
 * controls from the form resource by name, fills their captions from the bar string table and
 * shows it. While it is open, ENameChange enables OK only for non-empty text. For toolbars only,
 * FormCloseQuery keeps the form open when another toolbar of the manager already has that caption.
 * Publish makes the two handlers known by name to the form's resource.
 */
#include "barsextra/dxBarNameEd.h"

#include "bars/dxBar.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/win/Sound.h"

#include <cstdio>

namespace barsextra {

namespace {

// Looks a control up by component name and checks its type; a missing or differently typed control
// throws, so a resource without it fails at once rather than leaving a null field.
template<class T> T* NameEdControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The name dialog's form resource has no ") + name + ".");
    return control;
}

std::string NameEdCaption(int kind, int mode)
{
    // Any non-zero kind is a category; a category mode above 1, like a toolbar mode above 0, gives
    // the rename caption.
    if (kind != 0)
        return bars::dxBarStr(mode == 0 ? bars::dxSBAR_CATEGORYADD
                : mode == 1           ? bars::dxSBAR_CATEGORYINSERT
                                      : bars::dxSBAR_CATEGORYRENAME);
    return bars::dxBarStr(mode == 0 ? bars::dxSBAR_TOOLBARADD : bars::dxSBAR_TOOLBARRENAME);
}

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarNameEd)

TdxBarNameEd::TdxBarNameEd(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

void TdxBarNameEd::Publish(vcl::TPublisher<TdxBarNameEd>& p)
{
    p.Method("FormCloseQuery", &TdxBarNameEd::FormCloseQuery);
    p.Method("ENameChange", &TdxBarNameEd::ENameChange);
}

void TdxBarNameEd::BindControls()
{
    // The lookups run once; ENameChange and FormCloseQuery call this too, so they work whichever
    // of them runs first.
    if (LName)
        return;
    LName = NameEdControl<vcl::TLabel>(this, "LName");
    EName = NameEdControl<vcl::TEdit>(this, "EName");
    BOK = NameEdControl<vcl::TButton>(this, "BOK");
    BCancel = NameEdControl<vcl::TButton>(this, "BCancel");
}

void TdxBarNameEd::ENameChange(rtl::TObject*)
{
    BindControls();
    BOK->SetEnabled(!EName->Text().empty());
}

void TdxBarNameEd::FormCloseQuery(rtl::TObject*, bool& canClose)
{
    // Only an OK close of a toolbar dialog with a manager is checked; Cancel, categories and a
    // missing manager close without a look.
    if (ModalResult() != vcl::mrOk || Kind != 0 || !BarManager)
        return;
    BindControls();
    const std::string text = EName->Text();
    bars::TdxBar* existing = BarManager->BarByCaption(text);
    // Finding the toolbar being renamed under its own caption is no clash, so keeping the
    // unchanged name closes the dialog.
    if (!existing || existing == Bar)
        return;
    canClose = false;
    const std::string format = bars::dxBarStr(bars::dxSBAR_TOOLBAREXISTS);
    std::string message = format;
    // Only the first %s of the format takes the name; a format without one is shown as it is.
    if (const auto at = format.find("%s"); at != std::string::npos)
        message = format.substr(0, at) + text + format.substr(at + 2);
    vcl::TApplication* application = vcl::Application();
    application->MessageBox(message, application->Title(), win::MB_ICONHAND);
}

bool dxBarEditName(std::string& name, int kind, int mode, bars::TdxBarManager* manager, bars::TdxBar* toolbar)
{
    // No owner: TOwned frees the dialog when the function returns, whichever way it returns.
    vcl::TOwned<TdxBarNameEd> dialog(vcl::Create<TdxBarNameEd>(static_cast<vcl::TComponent*>(nullptr)));
    dialog->BindControls();
    // The Customize dialog's font; with none open, the manager's.
    if (TdxBarCustomizingForm* customizing = dxBarCustomizingForm())
        dialog->Font()->Assign(customizing->Font());
    else if (manager)
        dialog->Font()->Assign(manager->Font());
    // Set before ShowModal, since FormCloseQuery reads them while the dialog closes.
    dialog->Kind = kind;
    dialog->BarManager = manager;
    dialog->Bar = toolbar;
    dialog->SetCaption(NameEdCaption(kind, mode));
    dialog->LName->SetCaption(bars::dxBarStr(kind != 0 ? bars::dxSBAR_CATEGORYNAME : bars::dxSBAR_TOOLBARNAME));
    dialog->EName->SetText(name);
    dialog->BOK->SetCaption(bars::dxBarStr(bars::dxSBAR_OK));
    // The same rule ENameChange applies, set here for the initial text.
    dialog->BOK->SetEnabled(!name.empty());
    dialog->BCancel->SetCaption(bars::dxBarStr(bars::dxSBAR_CANCEL));
    dialog->SetActiveControl(dialog->EName);
    if (dialog->ShowModal() != vcl::mrOk)
        return false;
    // Read only after OK; on any other result `name` is left unchanged.
    name = dialog->EName->Text();
    return true;
}

void RegisterNameEditorClasses()
{
    vcl::RegisterClasses({ TdxBarNameEd::StaticClass() });
}

} // namespace barsextra
