#pragma once

#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/FileChooser.h"
#include "platform/classes/PropInfo.h"

#include <string>

// The open and save dialogs. Execute shows a modal form: the directory's name, its entries
// (subdirectories, then the files of the chosen filter), a name box that takes a file name, a
// directory or a pattern typed from the keyboard, the filter list, and OK and Cancel. It answers
// true with FileName set to the chosen file's absolute path and FilterIndex to the filter in use.
namespace vcl {

class TOpenDialog : public TCommonDialog {
    VCL_DECLARE_CLASS(TOpenDialog, TCommonDialog)

    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;
    static void Publish(TPublisher<TOpenDialog>& p);

    // Added to a typed name without extension; see AddDefaultExtension.
    const std::string& DefaultExt() const noexcept { return defaultExt_; }
    void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
    const std::string& FileName() const noexcept { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // "Description|patterns|..." pairs.
    const std::string& Filter() const noexcept { return filter_; }
    void SetFilter(const std::string& filter) { filter_ = filter; }
    // The chosen pair, from 1.
    int FilterIndex() const noexcept { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const std::string& InitialDir() const noexcept { return initialDir_; }
    void SetInitialDir(const std::string& dir) { initialDir_ = dir; }
    TOpenOptions Options() const noexcept { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }

    bool Execute() override;

protected:
    virtual bool Saving() const { return false; }
    std::string DialogTitle() const;

private:
    bool ExecuteWithResponder();
    bool ExecuteWithForm();

    std::string defaultExt_;
    std::string fileName_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string initialDir_;
    TOpenOptions options_ { ofHideReadOnly, ofEnableSizing };
};

class TSaveDialog : public TOpenDialog {
    VCL_DECLARE_CLASS(TSaveDialog, TOpenDialog)
    using TOpenDialog::TOpenDialog;

protected:
    bool Saving() const override { return true; }
};

// Lets form resources name TOpenDialog and TSaveDialog.
void RegisterFileDialogClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir",
    "ofShowHelp", "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
    "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate",
    "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify",
    "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
