/*
 * Builds the menu a right click on a bar window opens, from a fixed table of entries numbered -4
 * to 9; each entry becomes a button, checked button, edit or sub-menu whose tag is its number.
 * Every click goes through ItemClick: negative tags go on to DesignItemClick, and the others act
 * on the remembered item link. One process-wide state holds weak links to the open popup, the
 * clicked link and the bar's links. The constructor sets the link and links, ShowCustomizingPopup
 * sets the popup, and the destructor clears the popup only while it is still this one. After the
 * entries are added, SetStates copies the link's caption, paint style, group, visibility and
 * recent-use flag into them.
 */
#include "bars/dxBarCustomizingPopup.h"

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/BarItemServices.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarToolbarControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Rects.h"
#include "platform/win/Sound.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarCustomizingPopup)

namespace {

// Weak links, read back through Get() and tested for null before use, so an object freed elsewhere
// is not reached through this state.
struct TPopupState {
    vcl::TWeakLink<TdxBarCustomizingPopup> popup;
    vcl::TWeakLink<TdxBarItemLink> link;
    vcl::TWeakLink<TdxBarItemLinks> links;
    // True only while DesignItemClick runs; ItemClick sets it and resets it through a scope guard.
    bool busy = false;
};

// A function-local static: one state for the whole process, built on the first call.
TPopupState& State()
{
    static TPopupState state;
    return state;
}

// ekChecked entries toggle, ekStyle entries are checked buttons in one shared group, ekEdit is the
// name field and ekSubItem the "Add Item" menu.
enum TEntryKind { ekButton, ekChecked, ekStyle, ekEdit, ekSubItem };

struct TEntry {
    int number;
    const rtl::TResStringRec* caption;
    TEntryKind kind;
    bool beginGroup;
};

// The entries in their order; the number is each item's tag.
constexpr TEntry kEntries[] = {
    { -4, &dxSBAR_CP_ADDSUBITEM, ekButton, false },
    { -3, &dxSBAR_CP_ADDBUTTON, ekButton, false },
    { -2, &dxSBAR_CP_ADDITEM, ekSubItem, false },
    { -1, &dxSBAR_CP_DELETEBAR, ekButton, true },
    { 0, &dxSBAR_CP_RESET, ekButton, true },
    { 1, &dxSBAR_CP_DELETE, ekButton, false },
    { 2, &dxSBAR_CP_NAME, ekEdit, true },
    { 3, &dxSBAR_CP_DEFAULTSTYLE, ekStyle, true },
    { 4, &dxSBAR_CP_TEXTONLYALWAYS, ekStyle, false },
    { 5, &dxSBAR_CP_TEXTONLYINMENUS, ekStyle, false },
    { 6, &dxSBAR_CP_IMAGEANDTEXT, ekStyle, false },
    { 7, &dxSBAR_CP_BEGINAGROUP, ekChecked, true },
    { 8, &dxSBAR_CP_VISIBLE, ekChecked, false },
    { 9, &dxSBAR_CP_MOSTRECENTLYUSED, ekChecked, false },
};

// Maps entry numbers -4..9 to table indices 0..13 by adding 4 (for example -4 gives 0 and 9 gives
// 13); callers pass only numbers in that range.
const TEntry& EntryOf(int number)
{
    return kEntries[number + 4];
}

// The group index the four paint-style buttons share, so they act as one group.
constexpr int kStyleGroupIndex = -1000;
// Button i of the "Add Item" sub-menu gets tag -100 - i; DesignItemClick inverts this, so tag -102
// gives -(-102 + 100) = 2.
constexpr int kAddItemTagBase = -100;

// Runs as an argument of the delegating constructor, so the internal item list is cleared and the
// new links exist before the base class is built on them.
std::unique_ptr<TdxBarItemLinks> FreshLinks(TdxBarManager* manager)
{
    ClearInternalItemList();
    return std::make_unique<TdxBarItemLinks>(manager);
}

TdxBarItemLink* LiveLink()
{
    return State().link.Get();
}

} // namespace

TdxBarCustomizingPopup* dxBarCustomizingPopup()
{
    return State().popup.Get();
}

TdxBarItemLink* dxBarCustomizingPopupItemLink()
{
    return State().link.Get();
}

TdxBarItemLinks* dxBarCustomizingPopupItemLinks()
{
    return State().links.Get();
}

bool CustomizingPopupBusy()
{
    return State().busy;
}

TdxBarCustomizingPopup::TdxBarCustomizingPopup(
    TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links)
    : TdxBarCustomizingPopup(manager, link, links, FreshLinks(manager))
{
}

// The base menu control works on the owned links, while links_ keeps ownership of them.
TdxBarCustomizingPopup::TdxBarCustomizingPopup(
    TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links, std::unique_ptr<TdxBarItemLinks> own)
    : TdxBarSubMenuControl(own.get())
    , links_(std::move(own))
{
    State().links = links;
    State().link = link;
    SetAnimate(false);
    links_->SetOwner(this);
    // Picks the range of entries. Outside design mode: 0..7, with no design entries. Designing
    // with a link: -4..8, or -4..9 when recent items can be shown, behind 4 design entries.
    // Designing without a link: -4..-1, or only -4..-2 (3 entries, no "delete bar") when the links
    // do not belong to a TdxBarControl.
    const bool designing = manager && manager->IsDesigning();
    int first = 0;
    int last = 7;
    if (designing) {
        designItemCount_ = 4;
        first = -4;
        if (link) {
            last = manager->CanShowRecentItems() ? 9 : 8;
        } else {
            last = -1;
            if (!links || !dynamic_cast<TdxBarControl*>(links->BarControl())) {
                designItemCount_ = 3;
                last = -2;
            }
        }
    }
    // Entries are appended in table order, so entry n sits at index designItemCount_ + n;
    // SetStates depends on this.
    for (int number = first; number <= last; ++number)
        AddEntry(number);
    links_->SetBarControl(this);
    // Entry states are only set when an entry was clicked; without one, only design entries are
    // shown.
    if (link)
        SetStates(link);
    if (manager)
        manager->DoShowCustomizingPopup(links_.get());
}

// DoCloseUp runs first, while the weak link to the clicked entry can still be read; the popup slot
// is cleared only if no newer popup has replaced it.
TdxBarCustomizingPopup::~TdxBarCustomizingPopup()
{
    DoCloseUp();
    if (State().popup.Get() == this)
        State().popup.Reset();
    // The links go while the window still stands, then the buttons of the "Add &Item" menu.
    DetachItemLinks();
    links_.reset();
    addItemButtons_.clear();
}

// Creates the item for one table entry, tags it with its number and appends a link to it in the
// popup's own links.
void TdxBarCustomizingPopup::AddEntry(int number)
{
    const TEntry& entry = EntryOf(number);
    TdxBarManager* manager = links_->BarManager();
    TdxBarItem* item = nullptr;
    switch (entry.kind) {
    case ekEdit:
        // Items are created without owner and kept in the internal item list, which FreshLinks
        // clears when the next popup is built.
        item = vcl::Create<TdxBarEdit>(static_cast<vcl::TComponent*>(nullptr));
        break;
    case ekSubItem:
        item = vcl::Create<TdxBarSubItem>(static_cast<vcl::TComponent*>(nullptr));
        break;
    default:
        item = vcl::Create<TdxBarButton>(static_cast<vcl::TComponent*>(nullptr));
        break;
    }
    InternalItemList().push_back(item);
    if (manager)
        item->SetParentComponent(manager);
    const bool designing = manager && manager->IsDesigning();
    // In design mode the name entry (number 2) is captioned with dxSBAR_CP_CAPTION instead of its
    // table caption.
    item->SetCaption(dxBarStr(number == 2 && designing ? dxSBAR_CP_CAPTION : *entry.caption));
    item->SetTag(number);
    item->SetOnClick([this](rtl::TObject* sender) { ItemClick(sender); });
    // Only checked and style entries become checked buttons; the edit and the sub-menu are not
    // buttons and are skipped.
    if (auto* button = dynamic_cast<TdxBarButton*>(item); button && entry.kind != ekButton) {
        button->SetButtonStyle(bsChecked);
        if (entry.kind == ekStyle)
            button->SetGroupIndex(kStyleGroupIndex);
    }
    if (auto* sub = dynamic_cast<TdxBarSubItem*>(item)) {
        sub->SetInternal(true);
        FillAddItemMenu(sub->ItemLinks());
    }
    TdxBarItemLink* added = links_->Add();
    added->SetBeginGroup(entry.beginGroup);
    added->SetItem(item);
}

// Adds one button per visible item class, captioned with the class name; addItemButtons_ owns
// them, so they are freed with the popup.
void TdxBarCustomizingPopup::FillAddItemMenu(TdxBarItemLinks* links)
{
    TdxBarManager* manager = links_->BarManager();
    for (int i = 0; i < dxBarVisibleItemCount(); ++i) {
        auto button = vcl::MakeOwned<TdxBarButton>(static_cast<vcl::TComponent*>(nullptr));
        if (manager)
            button->SetParentComponent(manager);
        button->SetTag(kAddItemTagBase - i);
        button->SetCaption(dxBarVisibleItemClass(i)->ClassName());
        button->SetOnClick([this](rtl::TObject* sender) { ItemClick(sender); });
        links->Add()->SetItem(button.get());
        addItemButtons_.push_back(std::move(button));
    }
}

// entry(k) finds entry number k at index designItemCount_ + k. When designing with a link, number
// 2 sits at 4 + 2 = 6. A missing index gives null, and the casts below skip it.
void TdxBarCustomizingPopup::SetStates(TdxBarItemLink* link)
{
    auto entry = [this](int k) -> TdxBarItem* {
        const int index = designItemCount_ + k;
        return index < links_->Count() ? links_->Items(index)->Item() : nullptr;
    };
    if (auto* edit = dynamic_cast<TdxBarEdit*>(entry(2))) {
        edit->SetText(link->Caption());
        edit->OnChange = [this](rtl::TObject* sender) { EditChange(sender); };
    }
    auto* linked = dynamic_cast<TdxBarButton*>(link->Item());
    const bool styled = linked && linked->CanChangePaintStyle();
    // Style buttons 3..6 stand for paint styles 0..3, so paint style 2 leaves button 5 down. When
    // the linked item cannot change its paint style, all four are disabled and only button 3 is
    // down.
    for (int k = 3; k <= 6; ++k) {
        auto* button = dynamic_cast<TdxBarButton*>(entry(k));
        if (!button)
            continue;
        button->SetEnabled(styled);
        button->SetDown(styled ? static_cast<int>(link->PaintStyle()) == k - 3 : k == 3);
    }
    if (auto* group = dynamic_cast<TdxBarButton*>(entry(7))) {
        // The first link (index 0) cannot begin a group, so the toggle is disabled there.
        group->SetEnabled(link->Index() > 0);
        group->SetDown(link->BeginGroup());
    }
    // Entries 8 and 9 exist only when designing; the count checks stop a wrong entry from being
    // read.
    if (links_->Count() > designItemCount_ + 8)
        if (auto* visible = dynamic_cast<TdxBarButton*>(entry(8)))
            visible->SetDown(link->Visible());
    if (links_->Count() > designItemCount_ + 9)
        if (auto* recent = dynamic_cast<TdxBarButton*>(entry(9)))
            recent->SetDown(link->MostRecentlyUsed());
}

// Tags below zero are design entries; the scope guard resets busy even if DesignItemClick throws.
void TdxBarCustomizingPopup::ItemClick(rtl::TObject* sender)
{
    auto* component = dynamic_cast<vcl::TComponent*>(sender);
    if (!component)
        return;
    const auto tag = static_cast<int>(component->Tag());
    if (tag < 0) {
        TPopupState& state = State();
        state.busy = true;
        rtl::ScopeExit idle([&state] { state.busy = false; });
        DesignItemClick(tag);
        return;
    }
    // The clicked entry may have been freed since the popup opened; the weak link then gives null
    // and nothing happens.
    TdxBarItemLink* link = LiveLink();
    if (!link)
        return;
    switch (tag) {
    case 0:
        link->SetUserDefine({});
        break;
    case 1:
        // The state's link is cleared before the link is freed, so dxBarCustomizingPopupItemLink
        // never returns a freed link.
        State().link.Reset();
        vcl::Free(link);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // Tags 3..6 become paint styles 0..3, matching SetStates.
        link->SetUserPaintStyle(static_cast<TdxBarPaintStyle>(tag - 3));
        break;
    case 7:
        link->SetBeginGroup(!link->BeginGroup());
        break;
    case 8:
        link->SetVisible(!link->Visible());
        break;
    case 9:
        link->SetMostRecentlyUsed(!link->MostRecentlyUsed());
        break;
    // Tag 2, the name edit, acts through EditChange instead.
    default:
        break;
    }
}

void TdxBarCustomizingPopup::DesignItemClick(int tag)
{
    TPopupState& state = State();
    TdxBarItemLinks* links = state.links.Get();
    TdxBarManager* manager = links ? links->BarManager() : nullptr;
    if (!manager)
        return;
    // "Delete bar" acts only when the links belong to a toolbar. Links and link are cleared from
    // the state before the BarDeleted callback and before the bar is freed.
    if (tag == -1) {
        auto* toolbar = dynamic_cast<TdxBarControl*>(links->BarControl());
        if (!toolbar)
            return;
        TdxBar* bar = toolbar->Bar();
        state.links.Reset();
        state.link.Reset();
        if (auto& deleted = dxBarCustomizingServices().BarDeleted)
            deleted(bar);
        vcl::Free(bar);
        return;
    }
    // Tag -4 adds a sub-item, -3 a button, and -100 or less an item of the indexed visible class;
    // -2 (the "Add Item" menu itself) leaves kind empty and returns.
    vcl::TClass kind {};
    if (tag == -4)
        kind = TdxBarSubItem::StaticClass();
    else if (tag == -3)
        kind = TdxBarButton::StaticClass();
    else if (tag <= kAddItemTagBase)
        kind = dxBarVisibleItemClass(-(tag - kAddItemTagBase));
    if (!kind)
        return;
    auto* item = dynamic_cast<TdxBarItem*>(kind->CreateComponent(manager->Owner()));
    if (!item)
        return;
    // Frees the new item if anything below throws; Release at the end keeps it once it is fully
    // added.
    rtl::ScopeExit freeHalfMade([item] { vcl::Free(item); });
    // The category the string table itself names, whatever text replaces it on screen.
    const int category = manager->Categories()->IndexOf(dxSBAR_DEFAULTCATEGORYNAME.text);
    // A missing category (IndexOf gives -1) falls back to category 0.
    item->SetCategory(category < 0 ? 0 : category);
    item->SetName(dxGenBarItemName(manager, kind));
    item->SetCaption("New Item");
    TdxBarItemLink* added = nullptr;
    {
        links->BeginUpdate();
        rtl::ScopeExit endUpdate([links] { links->EndUpdate(); });
        added = links->Add();
        added->SetItem(item);
        if (TdxBarItemLink* clicked = state.link.Get())
            added->SetIndex(clicked->Index() + 1);
    }
    // This added names the callback and shadows the new link only within the if statement; the
    // link is used again below.
    if (auto& added = dxBarCustomizingServices().CommandAdded)
        added(item);
    if (TCustomdxBarControl* bar = links->BarControl()) {
        bar->RepaintBar();
        // The new control is key-selected only when it has a non-empty rectangle on the bar.
        if (TdxBarItemControl* control = added->Control(); control && !win::IsRectEmpty(&control->ItemRect()))
            bar->SetKeySelectedItem(control);
    }
    freeHalfMade.Release();
}

// Non-empty text renames the clicked entry: in design mode its item caption, with the designer
// told of the change, and otherwise its user caption. Empty text closes the popup and shows an
// error.
void TdxBarCustomizingPopup::EditChange(rtl::TObject* sender)
{
    auto* edit = dynamic_cast<TdxBarEdit*>(sender);
    if (!edit)
        return;
    const std::string text = edit->Text();
    TdxBarItemLink* link = LiveLink();
    TdxBarManager* manager = links_ ? links_->BarManager() : nullptr;
    if (!text.empty()) {
        if (!link)
            return;
        if (manager && manager->IsDesigning()) {
            if (TdxBarItem* item = link->Item())
                item->SetCaption(text);
            manager->DesignerModified();
        } else {
            link->SetUserCaption(text);
        }
        return;
    }
    // Hiding may free this popup and the edit at once: nothing of either is touched afterwards.
    if (TdxBarCustomizingPopup* open = dxBarCustomizingPopup())
        open->Hide();
    if (vcl::TApplication* application = vcl::Application())
        application->MessageBox(dxBarStr(dxSBAR_COMMANDNAMECANNOTBEBLANK), application->Title(), win::MB_ICONSTOP);
}

// Outside customizing mode, clears the bar's and the manager's selection when the clicked entry's
// control is the selected one.
void TdxBarCustomizingPopup::DoCloseUp()
{
    TdxBarItemLink* link = LiveLink();
    TdxBarManager* manager = link ? link->BarManager() : nullptr;
    if (!link || !manager || manager->Customizing())
        return;
    TCustomdxBarControl* bar = link->BarControl();
    if (bar && link->Control() && bar->SelectedControl() == link->Control()) {
        manager->SetSelectedItem(nullptr);
        bar->SetSelectedLink(nullptr);
    }
}

// Creates the popup, registers it as the open one, then places it at the screen point and shows
// it.
void ShowCustomizingPopup(TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links, win::POINT screen)
{
    auto* popup = vcl::Create<TdxBarCustomizingPopup>(manager, link, links);
    State().popup = popup;
    popup->SetLeft(screen.x);
    popup->SetTop(screen.y);
    popup->Show();
}

} // namespace bars
