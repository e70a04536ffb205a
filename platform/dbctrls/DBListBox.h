#pragma once

#include "platform/dbctrls/DBControl.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/vcl/ListBox.h"

#include <memory>
#include <string>

// A list box whose choice is one field's value: the row whose text equals the field's text is
// selected (none when no row does), and choosing a row, by mouse or keys, edits the data set and
// writes the row's text into the field when the control is left or the record posted. A choice
// the data set cannot take is refused and the selection stays.
namespace vcl {

class TBasicAction;

class TDBListBox : public TCustomListBox {
    VCL_DECLARE_CLASS(TDBListBox, TCustomListBox)

    explicit TDBListBox(TComponent* owner);
    static void Publish(TPublisher<TDBListBox>& p);

    VCL_FIELD_LINK_MEMBERS

    void Dispatch(TMessage& message) override;

protected:
    void Click() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void DataChange();
    void UpdateData();

    std::unique_ptr<TFieldDataLink> link_;
};

void RegisterDBListBoxClasses();

} // namespace vcl
