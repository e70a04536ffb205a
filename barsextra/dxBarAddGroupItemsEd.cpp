/*
 * Lets a designer pick bar items and groups to add to a bar group, through a modal form built from
 * a form resource. BindControls looks up the list and buttons by name and installs a window
 * procedure on the list. SetGroup then fills the list from the group's bar manager: header rows
 * with no object, followed by object rows. The two published handlers size and draw those rows.
 * After OK, SelectedComponents reads the objects behind the selected rows.
 */
#include "barsextra/dxBarAddGroupItemsEd.h"

#include "bars/dxBarGroup.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Pen.h"
#include "platform/win/Window.h"
#include "platform/win/Paint.h"
#include "platform/win/MessageQueue.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

#include <utility>
#include <vector>

namespace barsextra {

namespace {

// Looks up a named child of the loaded form and checks its class, throwing if it is absent or of
// another class, so later code can use the pointer without testing it.
template<class T> T* GroupItemsControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The group-item chooser's form resource has no ") + name + ".");
    return control;
}

} // namespace

VCL_IMPLEMENT_CLASS(TfrmAddGroupItems)

TfrmAddGroupItems::TfrmAddGroupItems(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

TfrmAddGroupItems::~TfrmAddGroupItems() = default;

void TfrmAddGroupItems::BeforeDestruction()
{
    // The list gets its own window procedure back while both still exist.
    if (lbGroupItems && savedWindowProc_)
        lbGroupItems->WindowProc = std::exchange(savedWindowProc_, nullptr);
    vcl::TForm::BeforeDestruction();
}

// Binds the handler names used in the form resource to these methods, so the list's owner-draw
// events reach them.
void TfrmAddGroupItems::Publish(vcl::TPublisher<TfrmAddGroupItems>& p)
{
    p.Method("lbGroupItemsMeasureItem", &TfrmAddGroupItems::lbGroupItemsMeasureItem);
    p.Method("lbGroupItemsDrawItem", &TfrmAddGroupItems::lbGroupItemsDrawItem);
}

// Runs at most once per form, because a bound list returns early, so a second SetGroup does not
// wrap the window procedure twice.
void TfrmAddGroupItems::BindControls()
{
    if (lbGroupItems)
        return;
    lbGroupItems = GroupItemsControl<vcl::TListBox>(this, "lbGroupItems");
    btnOk = GroupItemsControl<vcl::TButton>(this, "btnOk");
    btnCancel = GroupItemsControl<vcl::TButton>(this, "btnCancel");
    // The rows and the strip below them paint everything: the list is never erased, and it is
    // drawn again whole when it gets wider (the caption column follows the middle).
    savedWindowProc_ = lbGroupItems->WindowProc;
    // The lambda captures this, which is why BeforeDestruction puts the saved procedure back
    // before the form goes.
    lbGroupItems->WindowProc = [this](vcl::TMessage& m) {
        if (m.Msg == win::WM_ERASEBKGND) {
            m.Result = 1;
            return;
        }
        savedWindowProc_(m);
    };
    // The class style can only be changed through a window handle, so one is forced into existence
    // first.
    lbGroupItems->HandleNeeded();
    if (lbGroupItems->HandleAllocated()) {
        const win::HWND window = lbGroupItems->WindowHandle();
        // CS_HREDRAW applies to every window of the list's window class, not just this list.
        win::SetClassLongPtr(window, win::GCL_STYLE,
            static_cast<win::LONG_PTR>(win::GetClassLongPtr(window, win::GCL_STYLE) | win::CS_HREDRAW));
    }
}

// Safe with a null group or a group without a manager: the controls are still bound and the list
// keeps its current rows.
void TfrmAddGroupItems::SetGroup(bars::TdxBarGroup* group)
{
    BindControls();
    group_ = group;
    bars::TdxBarManager* manager = group ? group->BarManager() : nullptr;
    if (!manager)
        return;
    Font()->Assign(manager->Font());
    lbGroupItems->Font()->Assign(manager->Font());
    rtl::TStrings* rows = lbGroupItems->Items();
    rows->BeginUpdate();
    // The guard calls EndUpdate even when adding a row throws, so the list is not left frozen.
    rtl::ScopeExit endUpdate([rows] { rows->EndUpdate(); });
    rows->Clear();
    // Only the groups the group may take: neither itself nor one that holds it.
    std::vector<bars::TdxBarGroup*> groups;
    // For example, with groups A, B and G where A holds G, choosing for G lists only B.
    for (int i = 0; i < manager->GroupCount(); ++i)
        if (bars::TdxBarGroup* other = manager->Groups(i); other && !other->Contains(group))
            groups.push_back(other);
    // The groups header is added only when at least one group qualifies, and each category below
    // gets a header only when it has items.
    if (!groups.empty()) {
        rows->AddObject("~< Groups >", nullptr);
        for (bars::TdxBarGroup* other : groups)
            rows->AddObject(other->Name(), other);
    }
    for (int category = 0; category < manager->Categories()->Count(); ++category) {
        std::vector<bars::TdxBarItem*> items;
        manager->GetItemsByCategory(category, items);
        if (items.empty())
            continue;
        rows->AddObject("~" + manager->Categories()->Get(category), nullptr);
        for (bars::TdxBarItem* item : items)
            rows->AddObject(item->Caption(), item);
    }
}

// Goes by the objects stored with the rows, so header rows, whose object is null, drop out without
// a special case.
std::vector<vcl::TComponent*> TfrmAddGroupItems::SelectedComponents() const
{
    std::vector<vcl::TComponent*> chosen;
    for (int i = 0; i < lbGroupItems->Count(); ++i)
        if (lbGroupItems->Selected(i))
            if (auto* component = dynamic_cast<vcl::TComponent*>(lbGroupItems->Items()->GetObject(i)))
                chosen.push_back(component);
    return chosen;
}

// Measures with a screen device context and the list's font: a text height of 13 gives rows 15
// pixels high.
void TfrmAddGroupItems::lbGroupItemsMeasureItem(vcl::TWinControl*, int, int& height)
{
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, lbGroupItems->Font()->Handle());
    win::SIZE size {};
    lookandfeel::cxGetTextExtentPoint32(dc, "Qq", size);
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    height = size.cy + 2;
}

void TfrmAddGroupItems::lbGroupItemsDrawItem(vcl::TWinControl*, int index, win::RECT rect, vcl::TOwnerDrawState state)
{
    // Guards against an index outside the list.
    if (index < 0 || index >= lbGroupItems->Count())
        return;
    vcl::TCanvas* canvas = lbGroupItems->Canvas();
    std::string text = lbGroupItems->Items()->Get(index);
    rtl::TObject* object = lbGroupItems->Items()->GetObject(index);
    if (!object) {
        // A header row.
        if (!text.empty() && text.front() == '~')
            text.erase(0, 1);
        const win::HDC dc = canvas->Handle();
        win::SetBkColor(dc, vcl::ColorToRGB(vcl::clBtnFace));
        win::SetTextColor(dc, vcl::ColorToRGB(vcl::clBtnText));
        // ETO_OPAQUE fills the whole row with the button face colour behind the text.
        lookandfeel::cxExtTextOut(dc, text, { rect.left + 2, rect.top + 1 }, rect, win::ETO_CLIPPED | win::ETO_OPAQUE);
    } else {
        const bool highlighted = state.Contains(vcl::odSelected);
        const bool member = group_ && group_->IndexOf(dynamic_cast<vcl::TComponent*>(object)) >= 0;
        // An entry already in the group is greyed out; the colours go straight into the context
        // so that the canvas keeps its font selected.
        vcl::TColor textColor = canvas->Font()->Color();
        if (member && !highlighted) {
            canvas->Brush()->SetColor(vcl::clWindow);
            textColor = vcl::clBtnFace;
        }
        auto* item = dynamic_cast<bars::TdxBarItem*>(object);
        // With rect.left 0 and rect.right 200, middle is 100: the caption fills 0–98, the
        // separator line runs at x 99, and the name is drawn from 100 to 200.
        const int middle = (rect.left + rect.right) / 2;
        // Group rows are not bar items, so their caption spans the full row with no name column.
        win::RECT captionPart { rect.left, rect.top, item ? middle - 1 : rect.right, rect.bottom };
        canvas->FillRect(captionPart);
        const win::HDC dc = canvas->Handle();
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, vcl::ColorToRGB(textColor));
        win::RECT textRect = captionPart;
        lookandfeel::cxDrawText(dc, "   " + text, textRect, win::DT_SINGLELINE | win::DT_VCENTER);
        if (item) {
            canvas->Pen()->SetColor(highlighted ? vcl::clHighlightText : vcl::clWindowText);
            canvas->MoveTo(middle - 1, rect.top);
            canvas->LineTo(middle - 1, rect.bottom);
            const win::RECT namePart { middle, rect.top, rect.right, rect.bottom };
            const win::HDC nameDc = canvas->Handle();
            win::SetBkMode(nameDc, win::OPAQUE);
            win::SetBkColor(nameDc, vcl::ColorToRGB(canvas->Brush()->Color()));
            win::SetTextColor(nameDc, vcl::ColorToRGB(textColor));
            lookandfeel::cxExtTextOut(nameDc, "   " + item->Name(), { namePart.left + 2, namePart.top + 1 }, namePart,
                win::ETO_CLIPPED | win::ETO_OPAQUE);
        }
    }
    // With erasing suppressed, the area below the last row would keep stale pixels. When the rows
    // end at y 150 in a 200-pixel client, 150–200 is filled with the button face colour.
    if (index == lbGroupItems->Count() - 1 && rect.bottom < lbGroupItems->ClientHeight()) {
        const win::RECT below { 0, rect.bottom, lbGroupItems->ClientWidth(), lbGroupItems->ClientHeight() };
        canvas->Brush()->SetColor(vcl::clBtnFace);
        canvas->FillRect(below);
    }
}

// Appends to result without clearing it, and leaves it untouched on cancel. TOwned frees the
// dialog when the function returns.
bool dxBarChooseGroupItem(bars::TdxBarGroup* group, std::vector<vcl::TComponent*>& result)
{
    vcl::TOwned<TfrmAddGroupItems> dialog(vcl::Create<TfrmAddGroupItems>(static_cast<vcl::TComponent*>(nullptr)));
    dialog->SetGroup(group);
    if (dialog->ShowModal() != vcl::mrOk)
        return false;
    for (vcl::TComponent* component : dialog->SelectedComponents())
        result.push_back(component);
    return true;
}

void RegisterAddGroupItemsClasses()
{
    // Lets form resources create TfrmAddGroupItems by its class name.
    vcl::RegisterClasses({ TfrmAddGroupItems::StaticClass() });
}

} // namespace barsextra
