/*
 * Answers the record's text, or an empty string for a null record or null text.
 */
#include "platform/rtl/ResString.h"

namespace rtl {

std::string LoadResString(PResStringRec rec)
{
    return rec && rec->text ? std::string(rec->text) : std::string();
}

} // namespace rtl
