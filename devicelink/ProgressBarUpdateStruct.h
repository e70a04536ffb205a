#pragma once

// A register store's progress report, and the handler that shows such reports.

#include "platform/rtl/Object.h"

#include <functional>
#include <string>

namespace devicelink {

// What a store has read since its last report was taken: the text of the latest run, whether it
// failed, whether anything is waiting at all, and the number of coils and registers read.
struct ProgressBarUpdateStruct {
    std::string Text;
    bool Failed = false;
    bool Pending = false;
    int Steps = 0;
};

// The main window's progress handler (sender, text, failed, steps). The stores and the settings
// containers take one; it always runs on the user-interface thread.
using TSettingProgressEvent
    = std::function<void(rtl::TObject* sender, const std::string& text, bool failed, int steps)>;

} // namespace devicelink
