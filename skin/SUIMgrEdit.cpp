/*
 * Designer-side editors for the theme components. PickThemeFile shows an open dialog and is shared
 * by the two file theme editors. ThemeManagerEdit fills a TfrmMgr check list with the skinnable
 * components of the manager's owner, rewrites CompList from the user's choice, and then pushes the
 * theme to the listed components.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/FileDialog.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/frmThemeMgr.h"

#include <optional>
#include <string>

namespace skin {

namespace {

// Uses the dialog's "description|pattern" filter form, with .sui as the only pattern offered.
constexpr const char* kThemeFileFilter = "ZEDUzov Theme File(*.sui)|*.sui";

// The file the user picks, or nothing when the dialog is cancelled.
std::optional<std::string> PickThemeFile()
{
    auto dialog = vcl::MakeOwned<vcl::TOpenDialog>(vcl::Application());
    dialog->SetFilter(kThemeFileFilter);
    // A cancelled dialog gives nullopt, so both file theme editors return without touching the
    // theme.
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->FileName();
}

} // namespace

void ThemeManagerEdit(TsuiThemeManager* manager)
{
    vcl::TComponent* owner = manager ? manager->Owner() : nullptr;
    // A null manager, or an owner that is neither a form nor a frame, returns at once, before
    // UpdateAll.
    if (!owner || !(dynamic_cast<vcl::TForm*>(owner) || dynamic_cast<vcl::TCustomFrame*>(owner)))
        return;
    {
        // The dialog's classes are registered before the dialog is built.
        RegisterFrmMgrClasses();
        auto dialog = vcl::MakeOwned<TfrmMgr>(vcl::Application());
        rtl::TStrings* items = dialog->List->Items();
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            vcl::TComponent* c = owner->Components(i);
            // A candidate has a class name starting with "Tsui" and both UIStyle and FileTheme
            // properties. A name shorter than four characters fails the compare. Theme managers
            // are left out even when they pass the other tests.
            if (c->ClassName().compare(0, 4, "Tsui") != 0 || !IsHasProperty(c, "UIStyle")
                || !IsHasProperty(c, "FileTheme") || dynamic_cast<TsuiThemeManager*>(c))
                continue;
            // Each row holds its component as the row's object. The row starts checked when
            // CompList already names the component, so reopening the editor shows the current
            // choice.
            const int line = items->AddObject(c->Name(), c);
            dialog->List->SetChecked(line, manager->CompList()->IndexOf(c->Name()) >= 0);
        }
        // On OK, CompList is rebuilt from the checked rows in their list order. Names that matched
        // no candidate are dropped. Cancel keeps CompList as it was.
        if (dialog->ShowModal() == vcl::mrOk) {
            manager->CompList()->Clear();
            for (int i = 0; i < items->Count(); ++i)
                if (dialog->List->Checked(i))
                    manager->CompList()->Add(items->Get(i));
        }
    }
    // Runs after OK and after Cancel alike.
    manager->UpdateAll();
}

void FileThemeEdit(TsuiFileTheme* theme)
{
    if (!theme)
        return;
    if (const auto file = PickThemeFile())
        theme->SetThemeFile(*file);
}

void BuiltInFileThemeEdit(TsuiBuiltInFileTheme* theme)
{
    if (!theme)
        return;
    // Only stores the name; unlike FileThemeEdit, nothing is loaded.
    if (const auto file = PickThemeFile())
        theme->SetSourceThemeFile(*file);
}

} // namespace skin
