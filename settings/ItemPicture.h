#pragma once

// The picture of a choice item, shown instead of its text: a TImage sized to the picture.

#include <string>

namespace vcl {
class TImage;
class TWinControl;
} // namespace vcl

namespace settings {

// A new image owned by and placed in parent at (left, top), showing the picture of the file when
// relativePath is not empty. A picture that does not load leaves the image empty; the failure is
// shown once per file in an error message box (a page of 50 rows would otherwise show it 50 times).
vcl::TImage* NewItemPicture(vcl::TWinControl* parent, const std::string& relativePath, int left, int top);
// Loads the picture of the file into the image, sized to it (a failure as above).
void LoadItemPicture(vcl::TImage* image, const std::string& relativePath);

} // namespace settings
