#pragma once

// The controls of a form that a key escaping a menu, a toolbar or a dialog would reach: an edit,
// which takes what is typed, a default button, which Enter clicks, and a cancel button, which Esc
// clicks. Each counts what reaches it. The caller gives the edit the focus.

#include "platform/classes/Create.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/WinControl.h"

#include <gtest/gtest.h>

namespace vcltest {

template<class Edit = vcl::TEdit, class Button = vcl::TButton>
class FormKeyWitnesses {
public:
    // The edit at (10, editTop), the two buttons side by side at buttonsTop.
    FormKeyWitnesses(vcl::TWinControl* form, int editTop, int buttonsTop)
    {
        edit = vcl::Create<Edit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, editTop, 100, 21);
        edit->OnKeyDown = [this](rtl::TObject*, uint16_t&, vcl::TShiftState) { ++editKeyDowns; };
        edit->OnKeyPress = [this](rtl::TObject*, char&) { ++editChars; };
        auto* ok = vcl::Create<Button>(form);
        ok->SetParent(form);
        ok->SetBounds(10, buttonsTop, 75, 25);
        ok->SetDefault(true);
        ok->OnClick = [this](rtl::TObject*) { ++defaultClicks; };
        auto* cancel = vcl::Create<Button>(form);
        cancel->SetParent(form);
        cancel->SetBounds(100, buttonsTop, 75, 25);
        cancel->SetCancel(true);
        cancel->OnClick = [this](rtl::TObject*) { ++cancelClicks; };
    }
    // The handlers count into this object.
    FormKeyWitnesses(const FormKeyWitnesses&) = delete;
    FormKeyWitnesses& operator=(const FormKeyWitnesses&) = delete;

    void Reset() { editKeyDowns = editChars = defaultClicks = cancelClicks = 0; }
    // Whether no key has reached the edit or clicked a button since Reset; what did, if any.
    ::testing::AssertionResult NothingReached() const
    {
        if (editKeyDowns == 0 && editChars == 0 && edit->Text().empty() && defaultClicks == 0
            && cancelClicks == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the form's edit got " << editKeyDowns << " key(s) and " << editChars
            << " character(s), holds \"" << edit->Text() << "\"; its default button was clicked "
            << defaultClicks << " time(s), its cancel button " << cancelClicks;
    }

    Edit* edit = nullptr;
    int editKeyDowns = 0;
    int editChars = 0;
    int defaultClicks = 0;
    int cancelClicks = 0;
};

} // namespace vcltest
