/*
 * Sets up the theme manager dialog from its form resource and wires its buttons. After
 * construction, it looks up the list and the three buttons by name. Its select and unselect
 * buttons check or uncheck every item of the list.
 */
#include "skin/frmThemeMgr.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TfrmMgr)

namespace {

// Finds a component by name and casts it. Both a missing component and one of another class raise
// rtl::Exception naming it, so a bad form resource fails at construction.
template<class T> T* FrmMgrControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The theme manager dialog's form resource has no ") + name + ".");
    return control;
}

} // namespace

TfrmMgr::TfrmMgr(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

void TfrmMgr::Publish(vcl::TPublisher<TfrmMgr>& p)
{
    p.Method("btn_selClick", &TfrmMgr::btn_selClick);
    p.Method("btn_unselClick", &TfrmMgr::btn_unselClick);
}

void TfrmMgr::AfterConstruction()
{
    vcl::TForm::AfterConstruction();
    // Each lookup raises on failure, so CheckAll can use List without a null check.
    List = FrmMgrControl<vcl::TCheckListBox>(this, "List");
    btn_sel = FrmMgrControl<vcl::TButton>(this, "btn_sel");
    btn_unsel = FrmMgrControl<vcl::TButton>(this, "btn_unsel");
    btn_ok = FrmMgrControl<vcl::TButton>(this, "btn_ok");
}

void TfrmMgr::CheckAll(bool checked)
{
    // An empty list changes nothing.
    for (int i = 0; i < List->Items()->Count(); ++i)
        List->SetChecked(i, checked);
}

void TfrmMgr::btn_selClick(rtl::TObject*)
{
    CheckAll(true);
}

void TfrmMgr::btn_unselClick(rtl::TObject*)
{
    CheckAll(false);
}

void RegisterFrmMgrClasses()
{
    vcl::RegisterClasses({ TfrmMgr::StaticClass(), vcl::TCheckListBox::StaticClass(), vcl::TButton::StaticClass() });
}

} // namespace skin
