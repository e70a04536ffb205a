/*
 * Holds the one dialog responder as a function-local static, which SetDialogResponder replaces and
 * DialogResponder reads, and registers TCommonDialog.
 */
#include "platform/vcl/CommonDialog.h"

#include "platform/classes/ClassFactory.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCommonDialog)

namespace {

TDialogResponder& Responder()
{
    static TDialogResponder responder;
    return responder;
}

} // namespace

TCommonDialog::TCommonDialog(TComponent* owner)
    : TComponent(owner)
{
}

TCommonDialog::~TCommonDialog() = default;

void SetDialogResponder(TDialogResponder responder)
{
    Responder() = std::move(responder);
}

const TDialogResponder& DialogResponder()
{
    return Responder();
}

} // namespace vcl
