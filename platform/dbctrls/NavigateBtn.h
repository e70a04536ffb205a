#pragma once

#include "platform/classes/PropInfo.h"
#include "platform/classes/Set.h"

// The buttons of a record navigator, in the order they stand.
namespace vcl {

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TNavButtonSet = TSet<TNavigateBtn>;

} // namespace vcl

VCL_ENUM_NAMES(vcl::TNavigateBtn, "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit",
    "nbPost", "nbCancel", "nbRefresh")
