/*
 * Installs the painters for each look-and-feel kind and the native style on the first
 * cxStylePaintersInitialize, and removes them on the matching last cxStylePaintersFinalize. One
 * shared counter tracks nested calls, and each change refreshes the root so existing objects pick
 * their painter again.
 */
#include "lookandfeel/cxStylePainters.h"

#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxOffice11Painter.h"
#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/cxUltraFlatPainter.h"
#include "lookandfeel/cxWinXPPainter.h"

namespace lookandfeel {

namespace {

// A function-local static, so the counter exists before any start-up code calls in.
int& StartCount()
{
    static int count = 0;
    return count;
}

void SetPainters(bool styled)
{
    cxSetLookAndFeelKindPainter(lfFlat, styled ? TcxFlatLookAndFeelPainter::Instance() : nullptr);
    cxSetLookAndFeelKindPainter(lfStandard, styled ? TcxStandardLookAndFeelPainter::Instance() : nullptr);
    cxSetLookAndFeelKindPainter(lfUltraFlat, styled ? TcxUltraFlatLookAndFeelPainter::Instance() : nullptr);
    cxSetLookAndFeelKindPainter(lfOffice11, styled ? TcxOffice11LookAndFeelPainter::Instance() : nullptr);
    cxSetNativeLookAndFeelPainter(styled ? TcxWinXPLookAndFeelPainter::Instance() : nullptr);
    // Every object hears through the root and chooses its painter again.
    if (TcxLookAndFeel* root = RootLookAndFeel())
        root->Refresh();
}

} // namespace

void cxStylePaintersInitialize()
{
    if (StartCount()++ == 0)
        SetPainters(true);
}

void cxStylePaintersFinalize()
{
    // The guard turns an extra Finalize into a no-op instead of driving the count below zero.
    if (StartCount() > 0 && --StartCount() == 0)
        SetPainters(false);
}

// Always the UltraFlat painter, whatever painters are installed.
TcxCustomLookAndFeelPainterClass GetCurrentPainterClass()
{
    return TcxUltraFlatLookAndFeelPainter::Instance();
}

} // namespace lookandfeel
