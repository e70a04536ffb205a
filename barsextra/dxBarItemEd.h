#pragma once

// The dialog that adds a new item of a registered kind to a bar manager in design mode: the
// Customize dialog's "Add..." of the command popup opens it modally. It lists the kinds the
// registry offers, in registration order, and the manager's categories, proposes a free name and
// the caption "New Item". An item whose name the form refuses is freed and the dialog stays
// open with a fresh name. User-interface thread only.

#include "platform/vcl/Form.h"

namespace vcl {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
} // namespace vcl
namespace bars {
class TdxBarItem;
class TdxBarManager;
} // namespace bars

namespace barsextra {

class TdxBarItemAddEditor : public vcl::TForm {
    VCL_DECLARE_CLASS(TdxBarItemAddEditor, vcl::TForm)
    explicit TdxBarItemAddEditor(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarItemAddEditor>& p);

    void ComboBox1Click(rtl::TObject* sender);
    void BOkClick(rtl::TObject* sender);
    void FormShow(rtl::TObject* sender);
    void BindControls();

    vcl::TLabel* LType = nullptr;
    vcl::TLabel* LCategory = nullptr;
    vcl::TLabel* LName = nullptr;
    vcl::TLabel* LCaption = nullptr;
    vcl::TComboBox* ComboBox1 = nullptr;
    vcl::TComboBox* ComboBox2 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TEdit* Edit2 = nullptr;
    vcl::TButton* BOk = nullptr;
    vcl::TButton* BCancel = nullptr;

    bars::TdxBarManager* BarManager = nullptr;
    // The item OK made, or null.
    bars::TdxBarItem* Item = nullptr;
};

// The new item, or null when the dialog was cancelled. A category index outside the manager's
// categories preselects the first.
bars::TdxBarItem* dxBarItemAddEditor(bars::TdxBarManager* manager, int category);

// Makes the dialog's class known to form resources.
void RegisterItemAddEditorClasses();

} // namespace barsextra
