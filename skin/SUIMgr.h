#pragma once

// Themes from files and the theme manager.
//
// TsuiFileTheme holds a theme loaded from a ".sui" file; TsuiBuiltInFileTheme keeps the file's bytes
// inside the form resource ("SkinData"); TsuiThemeManager pushes one UIStyle and one FileTheme to
// the controls of its form that its CompList names. UsingFileTheme is the rule every skinned
// control applies before it asks for a theme value: the file theme when the style is FromThemeFile
// and a usable file theme is attached, else the built-in style (DeepBlue in place of FromThemeFile).
//
// Where a theme file is searched (ThemeFile := name): the name as given, then its file-name part in
// the program's folder, in the "Windows" folder and in the "System" folder of the platform
// (platform/win/Directories.h). A name found nowhere is ignored; a file found that is not a sound
// theme file raises "Invalid skin file for ZEDUzov!" and changes nothing.
//
// Callers: forms and skinned controls, on the user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/classes/Component.h"
#include "platform/vcl/Graphics.h"
#include "skin/SUIFileThemeMgr.h"
#include "skin/SUIThemes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vcl {
class TBitmap;
}

namespace skin {

class TsuiFileTheme;

// Answers true when the control is to ask its file theme; `outStyle` is the style to ask the
// built-in lookups otherwise: `uiStyle`, or DeepBlue when that is FromThemeFile without a usable
// file theme.
bool UsingFileTheme(const TsuiFileTheme* fileTheme, TsuiUIStyle uiStyle, TsuiUIStyle& outStyle);

class TsuiFileTheme : public vcl::TComponent {
    VCL_DECLARE_CLASS(TsuiFileTheme, vcl::TComponent)

    explicit TsuiFileTheme(vcl::TComponent* owner);
    ~TsuiFileTheme() override;
    static void Publish(vcl::TPublisher<TsuiFileTheme>& p);

    // False until a theme file has loaded; then true for the component's life.
    bool CanUse() const noexcept { return canUse_; }
    bool CheckThemeFile(const std::string& fileName) const;

    // Frame count or frame index 0: the whole picture; otherwise frame `frameIndex` of
    // `frameCount`. The bitmap is left as it was when the theme has no such picture.
    void GetBitmap(int index, vcl::TBitmap* bitmap, int frameCount = 0, int frameIndex = 0) const;
    bool GetBool(int index) const;
    vcl::TColor GetColor(int index) const; // -1 for a missing key (see SUIFileThemeMgr.h)
    int GetInt(int index) const;

    // The full path the theme was loaded from.
    const std::string& ThemeFile() const noexcept { return themeFile_; }
    // Searches and loads the file (see above); the same value again does nothing. Skinned
    // components of the owner form that use this theme take it again, so they repaint with it.
    void SetThemeFile(const std::string& value);

protected:
    // SetThemeFile without the same-value test.
    void LoadThemeFile(const std::string& value);
    virtual bool ThemeFileStored() const { return true; }

private:
    bool IsThemeFileStored() const { return ThemeFileStored(); }

    std::unique_ptr<TsuiFileThemeMgr> mgr_;
    std::string themeFile_;
    bool canUse_ = false;
};

// A file theme that travels inside the form resource. Its own ThemeFile names the file whose bytes
// are written as "SkinData"; reading "SkinData" loads the theme from those bytes (through a file in
// the process's private temporary folder, removed at once).
class TsuiBuiltInFileTheme : public TsuiFileTheme {
    VCL_DECLARE_CLASS(TsuiBuiltInFileTheme, TsuiFileTheme)

    using TsuiFileTheme::TsuiFileTheme;
    static void Publish(vcl::TPublisher<TsuiBuiltInFileTheme>& p);

    // The published ThemeFile of this class: only a name, nothing is loaded.
    const std::string& SourceThemeFile() const noexcept { return sourceThemeFile_; }
    void SetSourceThemeFile(const std::string& value) { sourceThemeFile_ = value; }

    // Loads the theme from a theme file's bytes, as reading "SkinData" does.
    void LoadSkinData(std::span<const uint8_t> bytes);

protected:
    void DefineProperties(vcl::TFiler& filer) override;
    bool ThemeFileStored() const override { return false; }

private:
    std::string sourceThemeFile_;
};

// The names of the components a theme manager updates.
class TsuiThemeMgrCompList : public rtl::TStringList { };

class TsuiThemeManager : public vcl::TComponent {
    VCL_DECLARE_CLASS(TsuiThemeManager, vcl::TComponent)

    explicit TsuiThemeManager(vcl::TComponent* owner);
    ~TsuiThemeManager() override;
    static void Publish(vcl::TPublisher<TsuiThemeManager>& p);

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    // Updates the listed components (even with the current style); OnUIStyleChanged fires only
    // when the style changed.
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    // Updates the listed components; no event.
    void SetFileTheme(TsuiFileTheme* value);
    TsuiThemeMgrCompList* CompList() const noexcept { return compList_.get(); }
    // Takes the names; updates nothing.
    void SetList(const rtl::TStrings* list);

    // Sets "UIStyle" and then "FileTheme" of each listed component of the owner (a form or a
    // frame); names that match nothing are skipped.
    void UpdateAll();
    void UpdateTheme() { UpdateAll(); }

    rtl::TNotifyEvent OnUIStyleChanged;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    std::unique_ptr<TsuiThemeMgrCompList> compList_;
};

// Editing the components (a form designer's side; SUIMgrEdit.cpp). ThemeManagerEdit lets the user
// choose, in a TfrmMgr, which skinned components of the manager's form or frame it controls; OK
// replaces CompList with the checked names, and the listed components are updated in any case.
// FileThemeEdit loads the theme file the user picks; BuiltInFileThemeEdit only names it. A
// cancelled file dialog changes nothing.
void ThemeManagerEdit(TsuiThemeManager* manager);
void FileThemeEdit(TsuiFileTheme* theme);
void BuiltInFileThemeEdit(TsuiBuiltInFileTheme* theme);

// Makes the classes of this unit known to form resources.
void RegisterSUIMgrClasses();

} // namespace skin
