/*
 * Builds and runs the bar manager's Customize dialog. It is made with its manager;
 * AfterConstruction then calls Build, which binds the named controls of the form resource, puts
 * the dialog's own list boxes where their place holders stood, sets the localized captions, fills
 * the toolbar and category lists and copies the manager's options into the check boxes. The option
 * handlers write back to the manager only while Updating is clear, and UpdateOptions sets it while
 * it loads values from the manager. Dispatch guards WM_ACTIVATE against re-entry and passes the
 * activation on to the main form's manager. Closing re-enables the bar manager forms and frees the
 * dialog.
 */
#include "barsextra/dxBarCustomizingForm.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBars.h"
#include "barsextra/dxBarCustomizingLists.h"
#include "barsextra/dxBarNameEd.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/ComboBox.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace barsextra {

using bars::dxBarStr;

namespace {

// Finds the named component of the form and casts it to T. A missing name and a component of
// another type both give null and raise an exception that names the control, so a resource without
// it stops Build.
template<class T> T* CustomizingControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The Customize dialog's form resource has no ") + name + ".");
    return control;
}

// The size of the text in the font, measured on the screen.
win::SIZE CustomizingTextExtent(vcl::TFont* font, const std::string& text)
{
    // A DC for the null window is the screen's. The font is selected only for the measurement, and
    // the old object is selected back before the DC is released.
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, font->Handle());
    win::SIZE size {};
    lookandfeel::cxGetTextExtentPoint32(dc, text, size);
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    return size;
}

// Only the horizontal extent is wanted for sizing buttons and combos.
int CustomizingTextWidth(vcl::TFont* font, const std::string& text)
{
    return CustomizingTextExtent(font, text).cx;
}

// Places a made control where its place holder stood and frees the place holder.
void TakePlaceOf(vcl::TControl* control, vcl::TControl* placeHolder)
{
    // The bounds are copied before the parent is set. The tab order is carried over only when both
    // controls are windowed.
    control->SetBounds(placeHolder->Left(), placeHolder->Top(), placeHolder->Width(), placeHolder->Height());
    control->SetParent(placeHolder->Parent());
    if (auto* windowed = dynamic_cast<vcl::TWinControl*>(control))
        if (auto* old = dynamic_cast<vcl::TWinControl*>(placeHolder))
            windowed->SetTabOrder(old->TabOrder());
    // The place holder is gone after this call, so callers read anything they still need from it
    // beforehand.
    vcl::Free(placeHolder);
}

// Entry i is the caption of menu animation value i: UpdateOptions selects a combo entry by the
// enum's integer value, and ComboBoxMenuAnimationsClick turns the entry index back into the enum.
constexpr std::array kMenuAnimationTexts { &bars::dxSBAR_MENUANIM1, &bars::dxSBAR_MENUANIM2,
    &bars::dxSBAR_MENUANIM3, &bars::dxSBAR_MENUANIM4, &bars::dxSBAR_MENUANIM5 };

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarCustomizingForm)

TdxBarCustomizingForm::TdxBarCustomizingForm(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

// Has no owner. Setting barManager_ here is what makes AfterConstruction call Build; the registry
// constructor leaves it null, so no controls are bound.
TdxBarCustomizingForm::TdxBarCustomizingForm(bars::TdxBarManager* manager)
    : vcl::TForm(nullptr)
    , barManager_(manager)
{
}

// Registers each handler under the name the form resource's events use. A handler left out here,
// or a name spelled differently, leaves that event unbound.
void TdxBarCustomizingForm::Publish(vcl::TPublisher<TdxBarCustomizingForm>& p)
{
    p.Method("FormClose", &TdxBarCustomizingForm::FormClose);
    p.Method("PageControlChange", &TdxBarCustomizingForm::PageControlChange);
    p.Method("BCloseClick", &TdxBarCustomizingForm::BCloseClick);
    p.Method("BHelpClick", &TdxBarCustomizingForm::BHelpClick);
    p.Method("BBarNewClick", &TdxBarCustomizingForm::BBarNewClick);
    p.Method("BBarRenameClick", &TdxBarCustomizingForm::BBarRenameClick);
    p.Method("BBarDeleteClick", &TdxBarCustomizingForm::BBarDeleteClick);
    p.Method("BBarResetClick", &TdxBarCustomizingForm::BBarResetClick);
    p.Method("LCategoriesClick", &TdxBarCustomizingForm::LCategoriesClick);
    p.Method("CBMenusShowRecentItemsFirstClick", &TdxBarCustomizingForm::CBMenusShowRecentItemsFirstClick);
    p.Method("CBShowFullMenusAfterDelayClick", &TdxBarCustomizingForm::CBShowFullMenusAfterDelayClick);
    p.Method("BResetUsageDataClick", &TdxBarCustomizingForm::BResetUsageDataClick);
    p.Method("CBLargeIconsClick", &TdxBarCustomizingForm::CBLargeIconsClick);
    p.Method("CBHint1Click", &TdxBarCustomizingForm::CBHint1Click);
    p.Method("CBHint1ExClick", &TdxBarCustomizingForm::CBHint1ExClick);
    p.Method("CBHint2Click", &TdxBarCustomizingForm::CBHint2Click);
    p.Method("ComboBoxMenuAnimationsClick", &TdxBarCustomizingForm::ComboBoxMenuAnimationsClick);
}

// The base class runs first, then Build. Build runs only for a dialog that has a manager.
void TdxBarCustomizingForm::AfterConstruction()
{
    vcl::TForm::AfterConstruction();
    if (barManager_)
        Build();
}

void TdxBarCustomizingForm::BeforeDestruction()
{
    // Set first so that Dispatch skips the manager calls for the WM_ACTIVATE and WM_DESTROY
    // messages that arrive during teardown.
    destroying_ = true;
    if (LAllCommands && allCommandsWindowProc_)
        LAllCommands->WindowProc = std::exchange(allCommandsWindowProc_, nullptr);
    // Per the routine's contract, this ends the manager's customizing mode unless dxBarCustomizing
    // is the one freeing the dialog.
    CustomizingFormDestroying(this);
    vcl::TForm::BeforeDestruction();
}

// The kept help glyph is owned by the dialog. The manager is told afterwards so the open instance
// is forgotten.
TdxBarCustomizingForm::~TdxBarCustomizingForm()
{
    vcl::Free(resourceHelpGlyph_);
    CustomizingFormDestroyed(barManager_);
}

bool TdxBarCustomizingForm::Designing() const
{
    // Without an installed designer design mode behaves as run time.
    return barManager_ && barManager_->IsDesigning() && bars::dxBarDesigner;
}

// Each lookup throws when the resource lacks the control, so after this returns every field below
// is non-null. The design-only controls are bound separately.
void TdxBarCustomizingForm::BindControls()
{
    PageControl = CustomizingControl<vcl::TPageControl>(this, "PageControl");
    TabSheet1 = CustomizingControl<vcl::TTabSheet>(this, "TabSheet1");
    TabSheet2 = CustomizingControl<vcl::TTabSheet>(this, "TabSheet2");
    TabSheet3 = CustomizingControl<vcl::TTabSheet>(this, "TabSheet3");
    TabSheet4 = CustomizingControl<vcl::TTabSheet>(this, "TabSheet4");
    TabSheet5 = CustomizingControl<vcl::TTabSheet>(this, "TabSheet5");
    Panel1 = CustomizingControl<vcl::TPanel>(this, "Panel1");
    Panel3 = CustomizingControl<vcl::TPanel>(this, "Panel3");
    BClose = CustomizingControl<vcl::TButton>(this, "BClose");
    BHelp = CustomizingControl<vcl::TBitBtn>(this, "BHelp");
    LabelToobars = CustomizingControl<vcl::TLabel>(this, "LabelToobars");
    BBarNew = CustomizingControl<vcl::TButton>(this, "BBarNew");
    BBarRename = CustomizingControl<vcl::TButton>(this, "BBarRename");
    BBarDelete = CustomizingControl<vcl::TButton>(this, "BBarDelete");
    BBarReset = CustomizingControl<vcl::TButton>(this, "BBarReset");
    LabelCategories = CustomizingControl<vcl::TLabel>(this, "LabelCategories");
    LabelCommands = CustomizingControl<vcl::TLabel>(this, "LabelCommands");
    LabelDescription = CustomizingControl<vcl::TLabel>(this, "LabelDescription");
    DescriptionLabel = CustomizingControl<vcl::TLabel>(this, "DescriptionLabel");
    LCategories = CustomizingControl<vcl::TListBox>(this, "LCategories");
    StandardOptionsPanel = CustomizingControl<vcl::TPanel>(this, "StandardOptionsPanel");
    EnhancedOptionsPanel = CustomizingControl<vcl::TPanel>(this, "EnhancedOptionsPanel");
    CBLargeIcons = CustomizingControl<vcl::TCheckBox>(this, "CBLargeIcons");
    CBHint1 = CustomizingControl<vcl::TCheckBox>(this, "CBHint1");
    CBHint2 = CustomizingControl<vcl::TCheckBox>(this, "CBHint2");
    LabelMenuAnimations = CustomizingControl<vcl::TLabel>(this, "LabelMenuAnimations");
    ComboBoxMenuAnimations = CustomizingControl<vcl::TComboBox>(this, "ComboBoxMenuAnimations");
    Label1 = CustomizingControl<vcl::TLabel>(this, "Label1");
    Label2 = CustomizingControl<vcl::TLabel>(this, "Label2");
    Label3 = CustomizingControl<vcl::TLabel>(this, "Label3");
    CBMenusShowRecentItemsFirst = CustomizingControl<vcl::TCheckBox>(this, "CBMenusShowRecentItemsFirst");
    CBShowFullMenusAfterDelay = CustomizingControl<vcl::TCheckBox>(this, "CBShowFullMenusAfterDelay");
    BResetUsageData = CustomizingControl<vcl::TButton>(this, "BResetUsageData");
    CBLargeIconsEx = CustomizingControl<vcl::TCheckBox>(this, "CBLargeIconsEx");
    CBHint1Ex = CustomizingControl<vcl::TCheckBox>(this, "CBHint1Ex");
    CBHint2Ex = CustomizingControl<vcl::TCheckBox>(this, "CBHint2Ex");
    ComboBoxMenuAnimationsEx = CustomizingControl<vcl::TComboBox>(this, "ComboBoxMenuAnimationsEx");
    BarManager1 = CustomizingControl<bars::TdxBarManager>(this, "BarManager1");
    CategoriesPopupMenu = CustomizingControl<bars::TdxBarPopupMenu>(this, "CategoriesPopupMenu");
    CommandsPopupMenu = CustomizingControl<bars::TdxBarPopupMenu>(this, "CommandsPopupMenu");
    BindDesignControls();
}

// Localizes the dialog, builds its lists and syncs its state. The calls at the end need the lists,
// so their order matters.
void TdxBarCustomizingForm::Build()
{
    BindControls();
    bars::TdxBarManager* manager = barManager_;
    // The dialog takes only the name and charset of the manager's font, while the inner
    // BarManager1 copies the whole font.
    Font()->SetName(manager->Font()->Name());
    Font()->SetCharset(manager->Font()->Charset());
    BarManager1->Font()->Assign(manager->Font());

    SetCaption(dxBarStr(bars::dxSBAR_CAPTION));
    TabSheet1->SetCaption(dxBarStr(bars::dxSBAR_TABSHEET1));
    TabSheet2->SetCaption(dxBarStr(bars::dxSBAR_TABSHEET2));
    TabSheet3->SetCaption(dxBarStr(bars::dxSBAR_TABSHEET3));
    BClose->SetCaption(dxBarStr(bars::dxSBAR_CLOSE));
    // The button is 49 pixels wider than its caption, e.g. a 40-pixel text gives 89.
    BClose->SetWidth(CustomizingTextWidth(Font(), bars::GetTextOf(BClose->Caption())) + 49);
    // Right-aligned just left of Panel3. For a parent 400 wide and Panel3 90 wide, left is 400 -
    // 90 - 89 = 221.
    BClose->SetLeft(BClose->Parent()->Width() - Panel3->Width() - BClose->Width());

    // A copy of the resource's glyph, kept so UpdateHelpButton can fall back to it. The dialog
    // owns it and the destructor frees it.
    resourceHelpGlyph_ = vcl::Create<vcl::TBitmap>();
    resourceHelpGlyph_->Assign(BHelp->Glyph());
    UpdateHelpButton();

    // The toolbar list.
    auto* barsPlace = CustomizingControl<vcl::TListBox>(this, "BarsListBoxPlace");
    BarsListBox = vcl::Create<TCheckListBox>(this);
    BarsListBox->BarManager = manager;
    TakePlaceOf(BarsListBox, barsPlace);
    BarsListBox->OnClick = [this](rtl::TObject* sender) { BarsListBoxClick(sender); };
    BarsListBox->Canvas()->Font()->Assign(BarsListBox->Font());
    // One line of the font plus 2 pixels, e.g. a "0" 13 pixels high gives items 15 high. The
    // canvas font above is the same one, so drawing matches this measure.
    BarsListBox->SetItemHeight(CustomizingTextExtent(BarsListBox->Font(), "0").cy + 2);
    // Reset is offered only at run time, and only when the manager can reset.
    BBarReset->SetVisible(!manager->IsDesigning() && manager->CanReset());
    LabelToobars->SetFocusControl(BarsListBox);
    LabelToobars->SetCaption(dxBarStr(bars::dxSBAR_TOOLBARS));
    BBarNew->SetCaption(dxBarStr(bars::dxSBAR_TNEW));
    BBarRename->SetCaption(dxBarStr(bars::dxSBAR_TRENAME));
    BBarDelete->SetCaption(dxBarStr(bars::dxSBAR_TDELETE));
    BBarReset->SetCaption(dxBarStr(bars::dxSBAR_TRESET));

    // The command list.
    auto* commandsPlace = CustomizingControl<vcl::TListBox>(this, "LCommandsPlace");
    LCommands = vcl::Create<TCommandsListBox>(this);
    LCommands->BarManager = manager;
    // Read before TakePlaceOf, which frees the place holder.
    LCommands->SetAlign(commandsPlace->Align());
    TakePlaceOf(LCommands, commandsPlace);
    LCommands->OnClick = [this](rtl::TObject* sender) { LCommandsClick(sender); };
    LabelCommands->SetFocusControl(LCommands);

    // The popup buttons exist in design mode only.
    auto* categoriesPlace = CustomizingControl<vcl::TControl>(this, "CategoriesPopupButtonPlace");
    auto* commandsButtonPlace = CustomizingControl<vcl::TControl>(this, "CommandsPopupButtonPlace");
    if (Designing()) {
        // Each Modify button runs from 5 pixels right of its label to the right edge of its slot.
        // A label at 8 that is 60 wide and a slot from 8 that is 150 wide give a button from 73
        // that is 85 wide; the width never goes below 0.
        auto makeButton = [&](vcl::TControl* place, vcl::TLabel* label, bars::TdxBarPopupMenu* menu) {
            auto* button = vcl::Create<TCheckableButton>(this);
            button->SetCaption(dxBarStr(bars::dxSBAR_MODIFY));
            const int left = label->Left() + label->Width() + 5;
            const int right = place->Left() + place->Width();
            button->SetBounds(left, place->Top(), std::max(0, right - left), place->Height());
            button->SetParent(place->Parent());
            button->SetPopupMenu(menu);
            return button;
        };
        CategoriesPopupButton = makeButton(categoriesPlace, LabelCategories, CategoriesPopupMenu);
        CommandsPopupButton = makeButton(commandsButtonPlace, LabelCommands, CommandsPopupMenu);
        LCommands->PopupMenu = CommandsPopupMenu;
    }
    // The slots are freed in both modes. Outside design mode the two popup button fields stay
    // null.
    vcl::Free(categoriesPlace);
    vcl::Free(commandsButtonPlace);

    LabelCategories->SetCaption(dxBarStr(bars::dxSBAR_CATEGORIES));
    LabelCommands->SetCaption(dxBarStr(bars::dxSBAR_COMMANDS));
    LabelDescription->SetCaption(dxBarStr(bars::dxSBAR_DESCRIPTION));
    // Every name must be a bar item of the resource, or CustomizingControl throws.
    auto caption = [this](const char* name, const rtl::TResStringRec& text) {
        CustomizingControl<bars::TdxBarItem>(this, name)->SetCaption(dxBarStr(text));
    };
    caption("CategoriesAdd", bars::dxSBAR_ADDEX);
    caption("CommandsAdd", bars::dxSBAR_ADDEX);
    caption("CategoriesInsert", bars::dxSBAR_INSERTEX);
    caption("CategoriesRename", bars::dxSBAR_RENAMEEX);
    caption("CategoriesVisible", bars::dxSBAR_VISIBLE);
    caption("CategoriesDelete", bars::dxSBAR_DELETE);
    caption("CommandsDelete", bars::dxSBAR_DELETE);
    caption("CommandsClear", bars::dxSBAR_CLEAR);
    caption("CommandsMoveUp", bars::dxSBAR_MOVEUP);
    caption("CommandsMoveDown", bars::dxSBAR_MOVEDOWN);
    caption("CommandsSubMenuEditor", bars::dxSBAR_SUBMENUEDITOR);

    // The options for the effective paint style.
    if (manager->GetPaintStyle() == bars::bmsStandard) {
        CBLargeIcons->SetCaption(dxBarStr(bars::dxSBAR_LARGEICONS));
        CBHint1->SetCaption(dxBarStr(bars::dxSBAR_HINTOPT1));
        CBHint2->SetCaption(dxBarStr(bars::dxSBAR_HINTOPT2));
        PlaceAnimationCombo(LabelMenuAnimations, ComboBoxMenuAnimations);
    } else {
        Label3->SetCaption(dxBarStr(bars::dxSBAR_PERSMENUSANDTOOLBARS));
        CBMenusShowRecentItemsFirst->SetCaption(dxBarStr(bars::dxSBAR_MENUSSHOWRECENTITEMS));
        CBShowFullMenusAfterDelay->SetCaption(dxBarStr(bars::dxSBAR_SHOWFULLMENUSAFTERDELAY));
        BResetUsageData->SetCaption(dxBarStr(bars::dxSBAR_RESETUSAGEDATA));
        // The reset button is 17 pixels wider than its caption.
        BResetUsageData->SetWidth(CustomizingTextWidth(Font(), bars::GetTextOf(BResetUsageData->Caption())) + 17);
        Label2->SetCaption(dxBarStr(bars::dxSBAR_OTHEROPTIONS));
        CBLargeIconsEx->SetCaption(dxBarStr(bars::dxSBAR_LARGEICONS));
        CBHint1Ex->SetCaption(dxBarStr(bars::dxSBAR_HINTOPT1));
        CBHint2Ex->SetCaption(dxBarStr(bars::dxSBAR_HINTOPT2));
        PlaceAnimationCombo(Label1, ComboBoxMenuAnimationsEx);
    }

    // The All commands and Groups pages are hidden whenever Designing is false, which includes
    // design mode without a designer.
    if (!Designing()) {
        TabSheet4->SetTabVisible(false);
        TabSheet5->SetTabVisible(false);
    }

    // Toolbars: the hidden ones are listed in design mode only.
    int firstVisible = -1;
    // The list keeps each bar as its object, which SelectedBar reads back.
    for (int i = 0; i < manager->Bars()->Count(); ++i) {
        bars::TdxBar* bar = manager->Bars()->Items(i);
        // This tests the manager's design state, not Designing, so hidden bars are listed at
        // design time even without a designer.
        if (bar->Hidden() && !manager->IsDesigning())
            continue;
        const int index = BarsListBox->Items()->AddObject(bar->Caption(), bar);
        // Selects the first listed bar that is visible. With A hidden, B not visible and C visible
        // at run time, the list is B, C and entry 1 is selected. When none is visible, nothing is
        // selected.
        if (firstVisible < 0 && bar->Visible())
            firstVisible = index;
    }
    if (firstVisible >= 0)
        BarsListBox->SetItemIndex(firstVisible);

    // Categories: the hidden ones are listed in design mode only.
    for (int i = 0; i < manager->Categories()->Count(); ++i)
        if (manager->IsDesigning() || manager->GetCategoryVisible(i))
            LCategories->Items()->Add(manager->Categories()->Get(i));
    // At run time a list position differs from the category's index once a category is hidden;
    // CategoryOfListIndex maps between them.
    if (LCategories->Count() > 0)
        LCategories->SetItemIndex(0);

    // Fills the command list for the category just selected.
    LCategoriesClick(nullptr);
    BarManagerStyleChanged();
    UpdateOptions();
    CreateAllCommandsListBoxItems();
    CreateGroupsListBoxItems();
}

// Sets the label's caption, moves the combo clear of it and fills the combo with the five
// animation captions.
void TdxBarCustomizingForm::PlaceAnimationCombo(vcl::TLabel* label, vcl::TComboBox* combo)
{
    label->SetCaption(dxBarStr(bars::dxSBAR_MENUANIMATIONS));
    const int labelRight = label->Left() + CustomizingTextWidth(Font(), bars::GetTextOf(label->Caption()));
    // Keeps a 10-pixel gap after the label's text. A label at 8 with a 90-pixel caption ends at
    // 98, so a combo at 100 moves to 108. A combo already far enough right stays put.
    if (labelRight + 10 > combo->Left())
        combo->SetLeft(labelRight + 10);
    combo->Items()->Clear();
    int widest = 0;
    for (const rtl::TResStringRec* text : kMenuAnimationTexts) {
        const std::string s = dxBarStr(*text);
        combo->Items()->Add(s);
        widest = std::max(widest, CustomizingTextWidth(Font(), s));
    }
    // Sized to the widest caption plus 54 pixels.
    combo->SetWidth(widest + 54);
}

TdxBarCustomizingFormPainterClass TdxBarCustomizingForm::GetPainterClass() const
{
    return dxBarCustomizingFormPainterOf(barManager_);
}

void TdxBarCustomizingForm::CreateParams(vcl::TCreateParams& params)
{
    vcl::TForm::CreateParams(params);
    // The styles are replaced, not added to, which gives a popup with a dialog frame and a system
    // menu.
    params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_BORDER | win::WS_DLGFRAME | win::WS_SYSMENU;
    params.ExStyle = win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE;
    params.WindowClassStyle = win::CS_OWNDC | win::CS_SAVEBITS;
    // Owned by the main form's window when that window exists, so Windows keeps the dialog above
    // it.
    if (barManager_ && barManager_->MainForm() && barManager_->MainForm()->HandleAllocated())
        params.WndParent = barManager_->MainForm()->WindowHandle();
}

// PageControlChange is called directly so the new page's lists are refreshed as they are after a
// user switch.
void TdxBarCustomizingForm::SelectPage(int index)
{
    PageControl->SetActivePageIndex(index);
    PageControlChange(nullptr);
}

// Does nothing without a window handle, or when the change neither shows nor hides a window.
void TdxBarCustomizingForm::UpdateVisibility(const win::WINDOWPOS& pos)
{
    if (!HandleAllocated())
        return;
    if (pos.flags & win::SWP_SHOWWINDOW)
        win::ShowWindow(WindowHandle(), win::SW_SHOW);
    else if (pos.flags & win::SWP_HIDEWINDOW)
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
}

void TdxBarCustomizingForm::UpdateHelpButton()
{
    // A manager without a picture of its own keeps the resource's.
    vcl::TBitmap* glyph = barManager_->HelpButtonGlyph();
    // An empty or missing manager glyph falls back to the resource copy.
    BHelp->SetGlyph(glyph && !glyph->Empty() ? glyph : resourceHelpGlyph_);
    BHelp->SetVisible(barManager_->ShowHelpButton());
}

// Syncs the option controls of both panels from the manager; only one panel is visible.
void TdxBarCustomizingForm::UpdateOptions()
{
    bars::TdxBarManager* m = barManager_;
    const bool standard = m->GetPaintStyle() == bars::bmsStandard;
    // Setting a box runs its click handler; the values come from the manager and go nowhere.
    const bool wasUpdating = std::exchange(Updating, true);
    rtl::ScopeExit restore([&] { Updating = wasUpdating; });
    StandardOptionsPanel->SetVisible(standard);
    EnhancedOptionsPanel->SetVisible(!standard);
    CBMenusShowRecentItemsFirst->SetChecked(m->MenusShowRecentItemsFirst());
    CBShowFullMenusAfterDelay->SetChecked(m->ShowFullMenusAfterDelay());
    // The enabled state follows the box just set, not the manager.
    CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
    CBLargeIcons->SetChecked(m->LargeIcons());
    CBLargeIconsEx->SetChecked(m->LargeIcons());
    CBHint1->SetChecked(m->ShowHint());
    CBHint1Ex->SetChecked(m->ShowHint());
    CBHint2->SetChecked(m->ShowShortCutInHint());
    CBHint2Ex->SetChecked(m->ShowShortCutInHint());
    CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
    // An enum value outside the combo's range leaves no entry selected.
    ComboBoxMenuAnimations->SetItemIndex(static_cast<int>(m->MenuAnimations()));
    ComboBoxMenuAnimationsEx->SetItemIndex(static_cast<int>(m->MenuAnimations()));
}

// The inner BarManager1 follows the customized manager's style and look and feel. The command list
// is window-coloured only for the flat paint style and button-face otherwise.
void TdxBarCustomizingForm::BarManagerStyleChanged()
{
    BarManager1->SetStyle(barManager_->Style());
    BarManager1->LookAndFeel()->Assign(barManager_->LookAndFeel());
    // Invalidated so the list repaints in the new colour.
    LCommands->SetColor(barManager_->GetPaintStyle() == bars::bmsFlat ? vcl::clWindow : vcl::clBtnFace);
    LCommands->Invalidate();
}

// Options page.

void TdxBarCustomizingForm::CBMenusShowRecentItemsFirstClick(rtl::TObject*)
{
    // The dependent box's enabled state is updated even while Updating is set; only the write to
    // the manager is skipped.
    CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
    if (!Updating)
        barManager_->SetMenusShowRecentItemsFirst(CBMenusShowRecentItemsFirst->Checked());
}

void TdxBarCustomizingForm::CBShowFullMenusAfterDelayClick(rtl::TObject*)
{
    if (!Updating)
        barManager_->SetShowFullMenusAfterDelay(CBShowFullMenusAfterDelay->Checked());
}

void TdxBarCustomizingForm::BResetUsageDataClick(rtl::TObject*)
{
    barManager_->ResetUsageDataWithConfirmation();
}

// Shared by CBLargeIcons and CBLargeIconsEx, so it reads the sender. A sender that is not a check
// box is ignored.
void TdxBarCustomizingForm::CBLargeIconsClick(rtl::TObject* sender)
{
    if (auto* box = dynamic_cast<vcl::TCheckBox*>(sender); box && !Updating)
        barManager_->SetLargeIcons(box->Checked());
}

void TdxBarCustomizingForm::CBHint1Click(rtl::TObject*)
{
    if (!Updating)
        barManager_->SetShowHint(CBHint1->Checked());
}

void TdxBarCustomizingForm::CBHint1ExClick(rtl::TObject*)
{
    CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
    if (!Updating)
        barManager_->SetShowHint(CBHint1Ex->Checked());
}

void TdxBarCustomizingForm::CBHint2Click(rtl::TObject* sender)
{
    if (auto* box = dynamic_cast<vcl::TCheckBox*>(sender); box && !Updating)
        barManager_->SetShowShortCutInHint(box->Checked());
}

// Shared by both animation combos.
void TdxBarCustomizingForm::ComboBoxMenuAnimationsClick(rtl::TObject* sender)
{
    auto* combo = dynamic_cast<vcl::TComboBox*>(sender);
    if (!combo || Updating)
        return;
    const int index = combo->ItemIndex();
    // An index outside maNone..maFade, such as -1 for no entry, leaves the manager unchanged.
    if (index >= static_cast<int>(bars::maNone) && index <= static_cast<int>(bars::maFade))
        barManager_->SetMenuAnimations(static_cast<bars::TdxBarMenuAnimations>(index));
}

// Toolbars page.

bars::TdxBar* TdxBarCustomizingForm::SelectedBar() const
{
    // Null for no selection, and for an entry whose object is not a bar.
    const int index = BarsListBox->ItemIndex();
    return index >= 0 && index < BarsListBox->Count() ? dynamic_cast<bars::TdxBar*>(BarsListBox->Items()->GetObject(index))
                                                      : nullptr;
}

// Sets the toolbar buttons from the selected bar and the mode.
void TdxBarCustomizingForm::BarsListBoxClick(rtl::TObject*)
{
    bars::TdxBar* bar = SelectedBar();
    const bool designing = Designing();
    BBarNew->SetEnabled(designing ? bars::dxBarDesigner->CanAddComponent(barManager_) : true);
    // Renaming needs a selected bar. At run time the bar must also not be loaded.
    const bool renamable = bar && (designing || !bar->IsLoaded());
    BBarRename->SetEnabled(renamable);
    // Deleting also needs the designer's consent at design time, or the bar's CanClose at run
    // time.
    BBarDelete->SetEnabled(renamable
        && (designing ? bars::dxBarDesigner->CanDeleteComponent(barManager_, nullptr) : bar->CanClose()));
    BBarReset->SetEnabled(bar && bar->CanReset());
}

void TdxBarCustomizingForm::BBarNewClick(rtl::TObject*)
{
    // A unique name is offered. When the name dialog is cancelled, no bar is added.
    std::string name = barManager_->Bars()->GetUniqueToolbarName(dxBarStr(bars::dxSBAR_TOOLBARNEWNAME));
    if (!dxBarEditName(name, 0, 0, barManager_, nullptr))
        return;
    bars::TdxBar* bar = barManager_->Bars()->Add();
    bar->SetCaption(name);
    win::RECT dialog {};
    if (HandleAllocated())
        win::GetWindowRect(WindowHandle(), &dialog);
    else
        dialog = { Left(), Top(), Left() + Width(), Top() + Height() };
    const win::RECT work = lookandfeel::GetDesktopWorkArea({ dialog.left, dialog.top });
    // The new bar floats 50 pixels left of the dialog. If that falls past the left edge of the
    // work area, it goes 10 pixels right of the dialog instead: a dialog at left 30 in a work area
    // starting at 0 gives -20, so right + 10 is used.
    int left = dialog.left - 50;
    if (left < work.left)
        left = dialog.right + 10;
    int top = dialog.top;
    // The top follows the dialog's top, and moves to 10 pixels below the work area's top when the
    // dialog is above it.
    if (top < work.top)
        top = work.top + 10;
    bar->SetFloatLeft(left);
    bar->SetFloatTop(top);
    bar->SetVisible(true);
    const int index = BarsListBox->Items()->AddObject(bar->Caption(), bar);
    BarsListBox->SetItemIndex(index);
    // Click runs BarsListBoxClick, so the buttons match the new selection.
    BarsListBox->Click();
}

void TdxBarCustomizingForm::BBarRenameClick(rtl::TObject*)
{
    bars::TdxBar* bar = SelectedBar();
    if (!bar)
        return;
    std::string name = bar->Caption();
    if (!dxBarEditName(name, 0, 1, barManager_, bar))
        return;
    // The same entry keeps the selection after its text is replaced.
    const int index = BarsListBox->ItemIndex();
    BarsListBox->Items()->Put(index, name);
    bar->SetCaption(name);
    BarsListBox->SetItemIndex(index);
}

void TdxBarCustomizingForm::BBarDeleteClick(rtl::TObject*)
{
    bars::TdxBar* bar = SelectedBar();
    if (!bar)
        return;
    const int index = BarsListBox->ItemIndex();
    const std::string format = dxBarStr(bars::dxSBAR_WANTTODELETETOOLBAR);
    std::string question = format;
    // Only the first %s is replaced, with the entry's text. A format without %s is asked as it
    // stands.
    if (const auto at = format.find("%s"); at != std::string::npos)
        question = format.substr(0, at) + BarsListBox->Items()->Get(index) + format.substr(at + 2);
    vcl::TApplication* application = vcl::Application();
    if (application->MessageBox(question, application->Title(), win::MB_OKCANCEL | win::MB_ICONEXCLAMATION) != vcl::IDOK)
        return;
    BarsListBox->Items()->Delete(index);
    // The entry now at the same position is selected, or the last one when the deleted entry was
    // last. For 3 entries, deleting entry 2 selects min(2, 1) = 1; an empty list gets -1.
    BarsListBox->SetItemIndex(std::min(index, BarsListBox->Count() - 1));
    bar->SetIndex(barManager_->Bars()->Count() - 1);
    vcl::Free(bar);
    BarsListBox->Click();
}

void TdxBarCustomizingForm::BBarResetClick(rtl::TObject*)
{
    if (bars::TdxBar* bar = SelectedBar())
        bar->ResetWithConfirmation();
}

// Commands page.

int TdxBarCustomizingForm::CategoryOfListIndex(int index) const
{
    // An entry outside the list gives -1. At design time every category is listed, so the position
    // is the category itself.
    if (index < 0 || index >= LCategories->Count())
        return -1;
    return barManager_->IsDesigning() ? index : barManager_->GetCategoryRealIndex(index);
}

// An index out of range, or a category hidden at run time, gives -1.
int TdxBarCustomizingForm::CategoryListIndex(int category) const
{
    if (category < 0 || category >= barManager_->Categories()->Count())
        return -1;
    if (barManager_->IsDesigning())
        return category;
    if (!barManager_->GetCategoryVisible(category))
        return -1;
    // At run time, counts the visible categories before the one asked for. With visibility true,
    // false, true, true, category 3 is entry 2.
    int index = 0;
    for (int i = 0; i < category; ++i)
        if (barManager_->GetCategoryVisible(i))
            ++index;
    return index;
}

// Clears the manager's selected item. The designer selects the manager itself, except while the
// dialog is changing selections.
void TdxBarCustomizingForm::LCategoriesClick(rtl::TObject*)
{
    barManager_->SetSelectedItem(nullptr);
    if (Designing() && !Updating)
        bars::dxBarDesigner->SelectComponent(barManager_, barManager_);
    LCommands->Items()->BeginUpdate();
    // EndUpdate runs on every exit, including when filling the list throws.
    rtl::ScopeExit endUpdate([this] { LCommands->Items()->EndUpdate(); });
    LCommands->Items()->Clear();
    const int category = CategoryOfListIndex(LCategories->ItemIndex());
    if (category >= 0) {
        std::vector<bars::TdxBarItem*> items;
        barManager_->GetItemsByCategory(category, items);
        for (bars::TdxBarItem* item : items)
            LCommands->Items()->AddObject(item->Caption(), item);
    }
    // No command is selected after the rebuild, so the description is emptied.
    DescriptionLabel->SetCaption("");
}

// The designer selects the clicked item, or the manager when nothing is selected. The description
// follows the item, and pending paints run at once.
void TdxBarCustomizingForm::LCommandsClick(rtl::TObject*)
{
    barManager_->SetSelectedItem(nullptr);
    bars::TdxBarItem* item = LCommands->SelectedItem();
    if (Designing() && !Updating)
        bars::dxBarDesigner->SelectComponent(barManager_, item ? static_cast<rtl::TPersistent*>(item) : barManager_);
    DescriptionLabel->SetCaption(item ? item->Description() : std::string());
    bars::ProcessPaintMessages();
}

// Pages, help and closing.

void TdxBarCustomizingForm::PageControlChange(rtl::TObject*)
{
    // Brings the page just shown up to date. The design pages react only when Designing is true.
    vcl::TTabSheet* page = PageControl->ActivePage();
    if (page == TabSheet1) {
        BarsListBox->Click();
    } else if (page == TabSheet2 && Designing()) {
        // A bar item already selected in the designer is shown on the Commands page. Otherwise the
        // current list selection is sent to the designer.
        auto* item = dynamic_cast<bars::TdxBarItem*>(bars::dxBarDesigner->SelectedComponent(barManager_));
        if (item)
            UpdateCustomizingBarItemsEx(item, false);
        else
            LCommandsClick(nullptr);
    } else if (page == TabSheet4 && Designing()) {
        if (LAllCommands->Count() > 0) {
            auto* item = dynamic_cast<bars::TdxBarItem*>(bars::dxBarDesigner->SelectedComponent(barManager_));
            const int index = item ? LAllCommands->Items()->IndexOfObject(item) : -1;
            if (index >= 0) {
                // Updating is set while the list follows the designer's selection, so handlers
                // that check it do not report the change back.
                const bool wasUpdating = std::exchange(Updating, true);
                rtl::ScopeExit restore([&] { Updating = wasUpdating; });
                LAllCommands->SetItemIndex(index);
            } else {
                LAllCommandsClick(nullptr);
            }
        } else {
            // An empty list leaves the manager itself selected in the designer.
            bars::dxBarDesigner->SelectComponent(barManager_, barManager_);
        }
    } else if (page == TabSheet5 && Designing()) {
        SelectedGroupChanged(false);
    }
}

// Does nothing in design mode. At run time the manager's handler runs first, then the help
// context, and only when it is non-zero.
void TdxBarCustomizingForm::BHelpClick(rtl::TObject*)
{
    if (Designing())
        return;
    barManager_->DoHelpButtonClick();
    if (barManager_->HelpContext() != 0)
        vcl::Application()->HelpContext(barManager_->HelpContext());
}

void TdxBarCustomizingForm::BCloseClick(rtl::TObject*)
{
    Close();
}

// A wheel over a list box scrolls that list even when it lacks the focus, unless the focus is
// already in a list box.
void TdxBarCustomizingForm::MouseWheelHandler(vcl::TMessage& m)
{
    if (m.Msg == win::WM_MOUSEWHEEL) {
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        auto* list = dynamic_cast<vcl::TCustomListBox*>(vcl::TWinControl::FindControl(win::WindowFromPoint(cursor)));
        vcl::TWinControl* focused = ActiveControl();
        if (list && list->HandleAllocated() && !dynamic_cast<vcl::TCustomListBox*>(focused)) {
            const int delta = win::GET_WHEEL_DELTA_WPARAM(m.WParam);
            win::UINT lines = 3;
            // Lines keeps the default of 3 unless the system reports its own setting.
            win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            const int itemHeight = std::max(1, list->ItemHeight());
            // For example, a client area 120 high with 16-pixel items is a page of 7, so a setting
            // of 100 lines sends 7 line scrolls.
            const int page = std::max(1, list->ClientHeight() / itemHeight);
            // A page-wise wheel scrolls one page; a count of lines at most a page's worth, so a
            // huge setting cannot hold the dialog in a loop.
            if (lines == win::WHEEL_PAGESCROLL) {
                win::SendMessage(list->WindowHandle(), win::WM_VSCROLL, delta < 0 ? win::SB_PAGEDOWN : win::SB_PAGEUP, 0);
            } else {
                const int count = std::min(static_cast<int>(lines), page);
                for (int i = 0; i < count; ++i)
                    win::SendMessage(list->WindowHandle(), win::WM_VSCROLL, delta < 0 ? win::SB_LINEDOWN : win::SB_LINEUP, 0);
            }
            // Marked as handled; the base handler is skipped.
            m.Result = 1;
            return;
        }
    }
    vcl::TForm::MouseWheelHandler(m);
}

void TdxBarCustomizingForm::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ACTIVATE: {
        // The customized form's manager hands the activation back here while the form is
        // disabled; a hand-back that arrives while this activation is being handled (the focus
        // moving between the two) ends here instead of bouncing between them.
        if (activating_)
            return;
        // Disabled while a modal dialog of its own (the name dialog) is up: it does not take the
        // activation, or the two would take the focus from each other for ever.
        if (win::LOWORD(static_cast<uintptr_t>(m.WParam)) != win::WA_INACTIVE && HandleAllocated()
            && !win::IsWindowEnabled(WindowHandle()))
            return;
        activating_ = true;
        // Cleared on every exit path, including an exception from the base dispatch.
        rtl::ScopeExit done([this] { activating_ = false; });
        vcl::TForm::Dispatch(m);
        // The base handling may have begun freeing the dialog, so nothing after this may use it
        // then.
        if (destroying_ || ComponentState().Contains(vcl::csDestroying))
            return;
        // The manager of the customized form follows the dialog's activation (its toolbars look
        // active). It is told directly: the form's own handling would move the focus to the
        // disabled form, whose activation comes back here.
        vcl::TCustomForm* main = barManager_ ? barManager_->MainForm() : nullptr;
        // Skipped when the window on the other side of the activation change is the main form
        // itself.
        if (main && main->HandleAllocated()
            && main->WindowHandle() != win::FromParam<win::HWND>(static_cast<uintptr_t>(m.LParam)))
            barManager_->MainFormWndProc(win::WM_ACTIVATE, m.WParam, m.LParam);
        // An open quick-customizing popup works on the page's lists: they stay as they are.
        if (win::LOWORD(static_cast<uintptr_t>(m.WParam)) != win::WA_INACTIVE && PageControl
            && !bars::dxBarCustomizingPopup())
            PageControlChange(nullptr);
        return;
    }
    case win::WM_DESTROY:
        // When the window goes away outside BeforeDestruction, the manager leaves customizing
        // mode.
        vcl::TForm::Dispatch(m);
        if (barManager_ && !destroying_)
            barManager_->Customizing(false);
        return;
    default:
        vcl::TForm::Dispatch(m);
    }
}

void TdxBarCustomizingForm::FormClose(rtl::TObject*, vcl::TCloseAction& action)
{
    // The forms of the bar managers are enabled again before the dialog goes. caFree makes the
    // close free the dialog.
    EnableBarManagerForms(true);
    action = vcl::caFree;
}

} // namespace barsextra
