/*
 * Creates image controls that show pictures from files under the program's folder, each sized to
 * its picture. NewItemPicture places the image and passes the load to LoadItemPicture, which
 * catches any failure, skips the resize, and reports each resolved path only once per run through
 * a static set.
 */
#include "settings/ItemPicture.h"

#include "platform/classes/Create.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Picture.h"
#include "settings/ProgramFolder.h"

#include <exception>
#include <set>

namespace settings {

namespace {

// Files whose failure has been shown (user-interface thread only).
std::set<std::string>& ReportedFiles()
{
    static std::set<std::string> files;
    return files;
}

} // namespace

vcl::TImage* NewItemPicture(vcl::TWinControl* parent, const std::string& relativePath, int left, int top)
{
    auto* image = vcl::Create<vcl::TImage>(parent);
    image->SetParent(parent);
    image->SetLeft(left);
    image->SetTop(top);
    if (!relativePath.empty())
        LoadItemPicture(image, relativePath);
    image->SetProportional(true);
    return image;
}

void LoadItemPicture(vcl::TImage* image, const std::string& relativePath)
{
    const std::string path = ProgramFile(relativePath);
    try {
        image->Picture()->LoadFromFile(path);
        image->SetWidth(image->Picture()->Width());
        image->SetHeight(image->Picture()->Height());
    } catch (const std::exception& e) {
        // insert(...).second is true only the first time a path is added, so a repeated failure
        // shows no box.
        if (ReportedFiles().insert(path).second)
            vcl::MessageDlg("Could not show the picture " + path + ":\n" + e.what(), vcl::mtError,
                vcl::TMsgDlgButtons { vcl::mbOK }, 0);
    }
}

} // namespace settings
