/*
 * Maps a string-table identifier to one of the library's eleven string records by linear search,
 * and loads that record's text.
 */
#include "skin/SUIDBConsts.h"

namespace skin {

rtl::PResStringRec FindSUIDBString(int identifier)
{
    static constexpr rtl::PResStringRec kTable[]
        = { &SFirstRecord, &SPriorRecord, &SNextRecord, &SLastRecord, &SInsertRecord, &SDeleteRecord,
              &SEditRecord, &SPostEdit, &SCancelEdit, &SRefreshRecord, &SDeleteRecordQuestion };
    for (rtl::PResStringRec rec : kTable)
        if (rec->identifier == identifier)
            return rec;
    // An unknown identifier yields null, which LoadSUIDBString passes on to LoadResString.
    return nullptr;
}

std::string LoadSUIDBString(int identifier)
{
    return rtl::LoadResString(FindSUIDBString(identifier));
}

} // namespace skin
