#pragma once

// The label that shows a setting's value on rows that take no input (bit, label, drop-down label,
// section label). User-interface thread.

#include "platform/vcl/Label.h"
#include "platform/classes/WeakLink.h"

#include <string>

namespace vcl {
class TWinControl;
}

namespace settings {

// Frees the label the link holds and makes a new one at (left, top) showing text: sized to a line
// of the text first, then cut to width. It stays hidden while it is set up, then shows as
// `visible` says. The link holds the new label.
vcl::TLabel* NewValueLabel(vcl::TWeakLink<vcl::TLabel>& link, vcl::TWinControl* parent, int left, int top,
    int width, const std::string& text, bool enabled, bool visible = true);

} // namespace settings
