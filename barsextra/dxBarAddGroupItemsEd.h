#pragma once

// The chooser of items and groups to add to a group (the Groups page's "Add..." in design mode):
// a sizeable dialog listing, under header rows, the groups that the group may take and every
// item by category, with caption and name; members already in the group are greyed. A header
// row is one without an object; choosing only headers adds nothing. User-interface thread only.

#include "platform/vcl/Form.h"
#include "platform/vcl/OwnerDrawState.h"

#include <functional>
#include <vector>

namespace vcl {
class TButton;
class TListBox;
} // namespace vcl
namespace bars {
class TdxBarGroup;
} // namespace bars

namespace barsextra {

class TfrmAddGroupItems : public vcl::TForm {
    VCL_DECLARE_CLASS(TfrmAddGroupItems, vcl::TForm)
    explicit TfrmAddGroupItems(vcl::TComponent* owner);
    ~TfrmAddGroupItems() override;
    void BeforeDestruction() override;
    static void Publish(vcl::TPublisher<TfrmAddGroupItems>& p);

    void BindControls();
    // Fills the list for the group.
    void SetGroup(bars::TdxBarGroup* group);
    bars::TdxBarGroup* Group() const noexcept { return group_; }
    // The objects of the selected rows, in list order; header rows add nothing.
    std::vector<vcl::TComponent*> SelectedComponents() const;

    void lbGroupItemsMeasureItem(vcl::TWinControl* control, int index, int& height);
    void lbGroupItemsDrawItem(vcl::TWinControl* control, int index, win::RECT rect, vcl::TOwnerDrawState state);

    vcl::TListBox* lbGroupItems = nullptr;
    vcl::TButton* btnOk = nullptr;
    vcl::TButton* btnCancel = nullptr;

private:
    bars::TdxBarGroup* group_ = nullptr;
    std::function<void(vcl::TMessage&)> savedWindowProc_;
};

// Shows the chooser modally; true for OK, `result` then holds the chosen items and groups.
bool dxBarChooseGroupItem(bars::TdxBarGroup* group, std::vector<vcl::TComponent*>& result);

// Makes the chooser's class known to form resources.
void RegisterAddGroupItemsClasses();

} // namespace barsextra
