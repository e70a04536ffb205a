/*
 * Supplies a printer object with an empty printer list and a Handle that always raises EPrinter.
 */
#include "platform/vcl/Printers.h"

namespace vcl {

TPrinter::TPrinter()
    : printers_(std::make_unique<rtl::TStringList>())
{
}

win::HDC TPrinter::Handle() const
{
    // Handle never returns a device context.
    throw EPrinter("There is no default printer currently selected");
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

} // namespace vcl
