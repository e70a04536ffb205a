#pragma once

// The about box: the program's title and the file version of the running program. Opened
// modally by a click on the main window's logo.

#include "platform/vcl/Form.h"

#include <string>

namespace vcl {
class TLabel;
}

namespace app {

// "major.minor.release.build" of the program file's version resource; on failure the system's
// text for the error is shown and the answer is "<could not access version info>".
std::string GetVersionString();

class TfmAbout : public vcl::TForm {
    VCL_DECLARE_CLASS(TfmAbout, vcl::TForm)

    explicit TfmAbout(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TfmAbout>& p);

    void FormCreate(rtl::TObject* sender);
    void suiButton1Click(rtl::TObject* sender);

    vcl::TLabel* lbSoftwareVersion = nullptr;
};

} // namespace app
