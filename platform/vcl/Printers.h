#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/base/Types.h"

#include <memory>

// The printer object. This system prints nothing: the list of printers is empty and there is no
// printer device context, so code that prefers a printer's fonts falls back to the screen's.
namespace vcl {

class EPrinter : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TPrinter {
public:
    TPrinter();
    // The installed printers' names; empty here.
    rtl::TStrings* Printers() const { return printers_.get(); }
    // -1: no printer is selected.
    int PrinterIndex() const { return printers_->Count() > 0 ? 0 : -1; }
    // Raises EPrinter: there is no printer to draw on.
    win::HDC Handle() const;

private:
    std::unique_ptr<rtl::TStringList> printers_;
};

// The program's printer object, made on first use.
TPrinter* Printer();

} // namespace vcl
