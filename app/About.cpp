/*
 * Fills the about box. GetVersionString reads the running program's file version resource in three
 * steps: its size, its data, and the root fixed-info block. It then formats the block's four
 * 16-bit parts. TfmAbout's FormCreate, bound by name through Publish, sizes the client area, binds
 * the version label, draws the logo into Image1 when there is one and sets the label's caption.
 * The button handler only sets a cancel modal result.
 */
#include "app/About.h"

#include "app/AppPictures.h"
#include "app/ClientSize.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/base/FileVersion.h"
#include "platform/base/Kernel.h"

#include <cstdio>
#include <vector>

namespace app {

std::string GetVersionString()
{
    const std::string path = win::ProgramFileName();
    win::DWORD handle = 0;
    // The size call also fills handle, which is passed on unchanged to the data call; a size of
    // zero marks failure and skips the later steps.
    const win::DWORD size = win::GetFileVersionInfoSizeA(path.c_str(), &handle);
    bool ok = size != 0;
    std::vector<char> buffer;
    win::VS_FIXEDFILEINFO* info = nullptr;
    if (ok) {
        buffer.resize(size);
        ok = win::GetFileVersionInfoA(path.c_str(), handle, size, buffer.data());
    }
    if (ok) {
        void* value = nullptr;
        unsigned len = 0;
        // The root path asks for the fixed file info block; the length check keeps info from
        // pointing at a block too short to read.
        ok = win::VerQueryValueA(buffer.data(), "\\", &value, &len) && len >= sizeof(win::VS_FIXEDFILEINFO);
        info = static_cast<win::VS_FIXEDFILEINFO*>(value);
    }
    // A failure in any of the three steps lands here: the last system error's text is shown, then
    // the placeholder is returned instead of throwing.
    if (!ok) {
        vcl::Application()->MessageBox(
            win::SystemErrorText(win::GetLastError()), vcl::Application()->Title(), 0);
        return "<could not access version info>";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", info->dwFileVersionMS >> 16,
        info->dwFileVersionMS & 0xFFFF, info->dwFileVersionLS >> 16, info->dwFileVersionLS & 0xFFFF);
    return text;
}

VCL_IMPLEMENT_CLASS(TfmAbout)

TfmAbout::TfmAbout(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

void TfmAbout::Publish(vcl::TPublisher<TfmAbout>& p)
{
    p.Method("FormCreate", &TfmAbout::FormCreate);
    p.Method("suiButton1Click", &TfmAbout::suiButton1Click);
}

void TfmAbout::FormCreate(rtl::TObject*)
{
    FitClientSize(*this, 380, 310);
    lbSoftwareVersion = dynamic_cast<vcl::TLabel*>(FindComponent("lbSoftwareVersion"));
    // The caption is set below, so a missing label stops creation with an exception; a missing
    // Image1 only leaves the picture out.
    if (!lbSoftwareVersion)
        throw rtl::Exception("The about box's form resource has no lbSoftwareVersion.");
    if (auto* image = dynamic_cast<vcl::TImage*>(FindComponent("Image1")))
        AssignAboutPicture(*image);
    lbSoftwareVersion->SetCaption("Software Version " + GetVersionString());
}

void TfmAbout::suiButton1Click(rtl::TObject*)
{
    SetModalResult(vcl::mrCancel);
}

} // namespace app
