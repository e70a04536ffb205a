#pragma once

// The small dialog in which a theme manager's components are chosen: a check list of the form's
// skinned components, "Select all", "Unselect all" and OK. It is read from its form resource
// (TfrmMgr.dfm); there is no cancel button, so any other way of closing it answers something
// other than OK.
//
// Callers: ThemeManagerEdit (SUIMgr.h), modally, on the user-interface thread.

#include "platform/vcl/Form.h"

namespace vcl {
class TButton;
class TCheckListBox;
} // namespace vcl

namespace skin {

class TfrmMgr : public vcl::TForm {
    VCL_DECLARE_CLASS(TfrmMgr, vcl::TForm)

    explicit TfrmMgr(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TfrmMgr>& p);
    // Reads the form resource and finds the controls it made; raises when one is missing.
    void AfterConstruction() override;

    void btn_selClick(rtl::TObject* sender);
    void btn_unselClick(rtl::TObject* sender);

    vcl::TCheckListBox* List = nullptr;
    vcl::TButton* btn_sel = nullptr;
    vcl::TButton* btn_unsel = nullptr;
    vcl::TButton* btn_ok = nullptr;

private:
    void CheckAll(bool checked);
};

// Makes the dialog and the classes its form resource names known to form resources.
void RegisterFrmMgrClasses();

} // namespace skin
