#pragma once

// The dialog that asks for the name of a new or renamed toolbar or category. The Customize
// dialog opens it modally (New, Rename) and it takes that dialog's font. A toolbar name that
// another toolbar of the manager already has is refused and the dialog stays open.
// User-interface thread only.

#include "platform/vcl/Form.h"

#include <string>

namespace vcl {
class TButton;
class TEdit;
class TLabel;
} // namespace vcl
namespace bars {
class TdxBar;
class TdxBarManager;
} // namespace bars

namespace barsextra {

class TdxBarNameEd : public vcl::TForm {
    VCL_DECLARE_CLASS(TdxBarNameEd, vcl::TForm)
    explicit TdxBarNameEd(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarNameEd>& p);

    void FormCloseQuery(rtl::TObject* sender, bool& canClose);
    void ENameChange(rtl::TObject* sender);

    vcl::TLabel* LName = nullptr;
    vcl::TEdit* EName = nullptr;
    vcl::TButton* BOK = nullptr;
    vcl::TButton* BCancel = nullptr;

    // 0: a toolbar, otherwise a category.
    int Kind = 0;
    bars::TdxBarManager* BarManager = nullptr;
    // The toolbar being renamed, or null.
    bars::TdxBar* Bar = nullptr;

    void BindControls();
};

// Toolbar (kind 0): mode 0 adds, 1 renames. Category (kind != 0): mode 0 adds, 1 inserts,
// 2 renames. True when confirmed with OK; `name` then holds the text entered.
bool dxBarEditName(std::string& name, int kind, int mode, bars::TdxBarManager* manager, bars::TdxBar* toolbar);

// Makes the dialog's class known to form resources.
void RegisterNameEditorClasses();

} // namespace barsextra
