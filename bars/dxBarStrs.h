/*
 * Declares one constant record per framework text, each holding the shared module name, a number
 * and the text the entry has until a replacement is registered. It also declares two functions:
 * dxBarStringTable hands out every record, and dxBarStr turns one record into the text to show.
 * Callers keep the record and call dxBarStr each time they display the text, so a replacement
 * registered later still shows. Entries whose text holds '%s' are format patterns that take one
 * string argument. An ampersand in a text marks the following letter as the keyboard access key.
 */
#pragma once

// The framework's string table: every text the framework and its dialogs show, apart from the
// captions in the dialogs' form resources. Code names an entry and fetches its text with dxBarStr
// at the moment it shows it, so that a replacement the application registered at run time
// (lookandfeel::cxSetResourceString) wins. The identifiers are the entries' numbers in the
// program's string table.

#include "platform/rtl/ResString.h"

#include <span>
#include <string>

namespace bars {

// Every record below carries this module name, so all of them resolve and can be replaced as one
// group.
inline constexpr const char* kdxBarStringModule = "bars";

// The numbers come in blocks of sixteen. This block runs 65520 to 65535 upward, and each later
// block starts sixteen lower. A new entry needs a number no other entry uses.
inline constexpr rtl::TResStringRec dxSBAR_LOOKUPDIALOGCAPTION { kdxBarStringModule, 65520, "Select value" };
inline constexpr rtl::TResStringRec dxSBAR_LOOKUPDIALOGOK { kdxBarStringModule, 65521, "OK" };
inline constexpr rtl::TResStringRec dxSBAR_LOOKUPDIALOGCANCEL { kdxBarStringModule, 65522, "Cancel" };
// These are separate from the lookup dialog's and the later plain OK and Cancel entries, even
// where the texts match, so each can be replaced on its own.
inline constexpr rtl::TResStringRec dxSBAR_DIALOGOK { kdxBarStringModule, 65523, "OK" };
inline constexpr rtl::TResStringRec dxSBAR_DIALOGCANCEL { kdxBarStringModule, 65524, "Cancel" };
// The sixteen colour names run from 0 to 15. The suffix is the colour's position in the list, not
// its number in the table.
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_0 { kdxBarStringModule, 65525, "Black" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_1 { kdxBarStringModule, 65526, "Maroon" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_2 { kdxBarStringModule, 65527, "Green" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_3 { kdxBarStringModule, 65528, "Olive" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_4 { kdxBarStringModule, 65529, "Navy" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_5 { kdxBarStringModule, 65530, "Purple" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_6 { kdxBarStringModule, 65531, "Teal" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_7 { kdxBarStringModule, 65532, "Gray" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_8 { kdxBarStringModule, 65533, "Silver" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_9 { kdxBarStringModule, 65534, "Red" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_10 { kdxBarStringModule, 65535, "Lime" };
// Entry 11 starts the next block down at 65504, so the colour numbers do not run on from entry
// 10's 65535.
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_11 { kdxBarStringModule, 65504, "Yellow" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_12 { kdxBarStringModule, 65505, "Blue" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_13 { kdxBarStringModule, 65506, "Fuchsia" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_14 { kdxBarStringModule, 65507, "Aqua" };
inline constexpr rtl::TResStringRec dxSBAR_COLOR_STR_15 { kdxBarStringModule, 65508, "White" };
// These parentheses are part of the text, which sets the two special choices apart from the named
// colours.
inline constexpr rtl::TResStringRec dxSBAR_COLORAUTOTEXT { kdxBarStringModule, 65509, "(automatic)" };
inline constexpr rtl::TResStringRec dxSBAR_COLORCUSTOMTEXT { kdxBarStringModule, 65510, "(custom)" };
inline constexpr rtl::TResStringRec dxSBAR_DATETODAY { kdxBarStringModule, 65511, "Today" };
inline constexpr rtl::TResStringRec dxSBAR_DATECLEAR { kdxBarStringModule, 65512, "Clear" };
inline constexpr rtl::TResStringRec dxSBAR_DATEDIALOGCAPTION { kdxBarStringModule, 65513, "Select the date" };
// This shares its text with the image dialog's caption below, but each keeps its own number.
inline constexpr rtl::TResStringRec dxSBAR_TREEVIEWDIALOGCAPTION { kdxBarStringModule, 65514, "Select item" };
inline constexpr rtl::TResStringRec dxSBAR_IMAGEDIALOGCAPTION { kdxBarStringModule, 65515, "Select item" };
// These two are labels for the image dialog, the column headings for an entry's index and its
// text.
inline constexpr rtl::TResStringRec dxSBAR_IMAGEINDEX { kdxBarStringModule, 65516, "Image Index" };
inline constexpr rtl::TResStringRec dxSBAR_IMAGETEXT { kdxBarStringModule, 65517, "Text" };
// The text ends in a space, so any text added after it stays separated from it.
inline constexpr rtl::TResStringRec dxSBAR_PLACEFORCONTROL { kdxBarStringModule, 65518,
    "The place for the " };
// The class name is written literally in this message.
inline constexpr rtl::TResStringRec dxSBAR_CANTASSIGNCONTROL { kdxBarStringModule, 65519,
    "You cannot assign the same control to more than one TdxBarControlContainerItem." };
// The '%s' takes the toolbar's name, which the quotes around it surround.
inline constexpr rtl::TResStringRec dxSBAR_WANTTORESETTOOLBAR { kdxBarStringModule, 65488,
    "Are you sure you want to reset the changes made to the '%s' toolbar?" };
// This is one long message split over three literals, with three spaces before the question, and
// it has no format argument.
inline constexpr rtl::TResStringRec dxSBAR_WANTTORESETUSAGEDATA { kdxBarStringModule, 65489,
    "This will delete the record of the commands you've used in this application and restore the default set "
    "of visible commands to the menus and toolbars. It will not undo any explicit customizations.   Are you "
    "sure you want to proceed?" };
// This entry and the two after it are error messages about how bar managers are placed on forms.
inline constexpr rtl::TResStringRec dxSBAR_BARMANAGERMORETHENONE { kdxBarStringModule, 65490,
    "A Form should contain only a single TdxBarManager" };
inline constexpr rtl::TResStringRec dxSBAR_BARMANAGERBADOWNER { kdxBarStringModule, 65491,
    "TdxBarManager should have as its Owner - TForm (TCustomForm)" };
inline constexpr rtl::TResStringRec dxSBAR_NOBARMANAGERS { kdxBarStringModule, 65492,
    "There are no TdxBarManagers available" };
// Each of these three patterns takes the name of the toolbar or category that the question is
// about.
inline constexpr rtl::TResStringRec dxSBAR_WANTTODELETETOOLBAR { kdxBarStringModule, 65493,
    "Are you sure you want to delete the '%s' toolbar?" };
inline constexpr rtl::TResStringRec dxSBAR_WANTTODELETECATEGORY { kdxBarStringModule, 65494,
    "Are you sure you want to delete the '%s' category?" };
inline constexpr rtl::TResStringRec dxSBAR_WANTTOCLEARCOMMANDS { kdxBarStringModule, 65495,
    "Are you sure you want to delete all commands in the '%s' category?" };
// This matches the recursive-groups message at 65499, but it is worded for sub-items.
inline constexpr rtl::TResStringRec dxSBAR_RECURSIVESUBITEMS { kdxBarStringModule, 65496,
    "You cannot create recursive subitems" };
inline constexpr rtl::TResStringRec dxSBAR_COMMANDNAMECANNOTBEBLANK { kdxBarStringModule, 65497,
    "A command name cannot be blank. Please enter a name." };
// The '%s' takes the name that clashes with an existing toolbar.
inline constexpr rtl::TResStringRec dxSBAR_TOOLBAREXISTS { kdxBarStringModule, 65498,
    "A toolbar named '%s' already exists. Type another name." };
inline constexpr rtl::TResStringRec dxSBAR_RECURSIVEGROUPS { kdxBarStringModule, 65499,
    "You cannot create recursive groups" };
// This is the name given to the default category.
inline constexpr rtl::TResStringRec dxSBAR_DEFAULTCATEGORYNAME { kdxBarStringModule, 65500, "Default" };
// These entries prefixed CP_ share the ampersand access-key convention, so each letter after an
// '&' must be unique within the menu that shows them together.
inline constexpr rtl::TResStringRec dxSBAR_CP_ADDSUBITEM { kdxBarStringModule, 65501, "Add &SubItem" };
inline constexpr rtl::TResStringRec dxSBAR_CP_ADDBUTTON { kdxBarStringModule, 65502, "Add &Button" };
inline constexpr rtl::TResStringRec dxSBAR_CP_ADDITEM { kdxBarStringModule, 65503, "Add &Item" };
// Unlike the CP_ entries around it, this one has no access key.
inline constexpr rtl::TResStringRec dxSBAR_CP_DELETEBAR { kdxBarStringModule, 65472, "Delete Bar" };
inline constexpr rtl::TResStringRec dxSBAR_CP_RESET { kdxBarStringModule, 65473, "&Reset" };
inline constexpr rtl::TResStringRec dxSBAR_CP_DELETE { kdxBarStringModule, 65474, "&Delete" };
inline constexpr rtl::TResStringRec dxSBAR_CP_NAME { kdxBarStringModule, 65475, "&Name:" };
inline constexpr rtl::TResStringRec dxSBAR_CP_CAPTION { kdxBarStringModule, 65476, "&Caption:" };
inline constexpr rtl::TResStringRec dxSBAR_CP_DEFAULTSTYLE { kdxBarStringModule, 65477, "Defa&ult style" };
// The parentheses and the ampersand's position are part of the text, and a replacement is shown
// exactly as given.
inline constexpr rtl::TResStringRec dxSBAR_CP_TEXTONLYALWAYS { kdxBarStringModule, 65478,
    "&Text Only (Always)" };
inline constexpr rtl::TResStringRec dxSBAR_CP_TEXTONLYINMENUS { kdxBarStringModule, 65479,
    "Text &Only (in Menus)" };
inline constexpr rtl::TResStringRec dxSBAR_CP_IMAGEANDTEXT { kdxBarStringModule, 65480, "Image &and Text" };
inline constexpr rtl::TResStringRec dxSBAR_CP_BEGINAGROUP { kdxBarStringModule, 65481, "Begin a &Group" };
inline constexpr rtl::TResStringRec dxSBAR_CP_VISIBLE { kdxBarStringModule, 65482, "&Visible" };
inline constexpr rtl::TResStringRec dxSBAR_CP_MOSTRECENTLYUSED { kdxBarStringModule, 65483,
    "&Most recently used" };
// The trailing dots belong to the texts and are shown as written.
inline constexpr rtl::TResStringRec dxSBAR_ADDEX { kdxBarStringModule, 65484, "Add..." };
inline constexpr rtl::TResStringRec dxSBAR_RENAMEEX { kdxBarStringModule, 65485, "Rename..." };
inline constexpr rtl::TResStringRec dxSBAR_DELETE { kdxBarStringModule, 65486, "Delete" };
inline constexpr rtl::TResStringRec dxSBAR_CLEAR { kdxBarStringModule, 65487, "Clear" };
// The third block of OK and Cancel texts starts here, separate from the dialog entries above.
inline constexpr rtl::TResStringRec dxSBAR_VISIBLE { kdxBarStringModule, 65456, "Visible" };
inline constexpr rtl::TResStringRec dxSBAR_OK { kdxBarStringModule, 65457, "OK" };
inline constexpr rtl::TResStringRec dxSBAR_CANCEL { kdxBarStringModule, 65458, "Cancel" };
inline constexpr rtl::TResStringRec dxSBAR_SUBMENUEDITOR { kdxBarStringModule, 65459, "SubMenu Editor..." };
inline constexpr rtl::TResStringRec dxSBAR_SUBMENUEDITORCAPTION { kdxBarStringModule, 65460,
    "Quorvik SubMenu Editor" };
inline constexpr rtl::TResStringRec dxSBAR_INSERTEX { kdxBarStringModule, 65461, "Insert..." };
inline constexpr rtl::TResStringRec dxSBAR_MOVEUP { kdxBarStringModule, 65462, "Move Up" };
inline constexpr rtl::TResStringRec dxSBAR_MOVEDOWN { kdxBarStringModule, 65463, "Move Down" };
inline constexpr rtl::TResStringRec dxSBAR_POPUPMENUEDITOR { kdxBarStringModule, 65464,
    "PopupMenu Editor..." };
// The tab captions are padded with a space on each side.
inline constexpr rtl::TResStringRec dxSBAR_TABSHEET1 { kdxBarStringModule, 65465, " Toolbars " };
inline constexpr rtl::TResStringRec dxSBAR_TABSHEET2 { kdxBarStringModule, 65466, " Commands " };
inline constexpr rtl::TResStringRec dxSBAR_TABSHEET3 { kdxBarStringModule, 65467, " Options " };
inline constexpr rtl::TResStringRec dxSBAR_TOOLBARS { kdxBarStringModule, 65468, "Toolb&ars:" };
inline constexpr rtl::TResStringRec dxSBAR_TNEW { kdxBarStringModule, 65469, "&New..." };
inline constexpr rtl::TResStringRec dxSBAR_TRENAME { kdxBarStringModule, 65470, "R&ename..." };
inline constexpr rtl::TResStringRec dxSBAR_TDELETE { kdxBarStringModule, 65471, "&Delete" };
// This starts the block numbered from 65440.
inline constexpr rtl::TResStringRec dxSBAR_TRESET { kdxBarStringModule, 65440, "&Reset..." };
inline constexpr rtl::TResStringRec dxSBAR_CLOSE { kdxBarStringModule, 65441, "Close" };
inline constexpr rtl::TResStringRec dxSBAR_CAPTION { kdxBarStringModule, 65442, "Customize" };
inline constexpr rtl::TResStringRec dxSBAR_CATEGORIES { kdxBarStringModule, 65443, "Cate&gories:" };
inline constexpr rtl::TResStringRec dxSBAR_COMMANDS { kdxBarStringModule, 65444, "Comman&ds:" };
// The text ends in two spaces, as do the other group captions at 65430 and 65434.
inline constexpr rtl::TResStringRec dxSBAR_DESCRIPTION { kdxBarStringModule, 65445, "Description  " };
inline constexpr rtl::TResStringRec dxSBAR_CUSTOMIZE { kdxBarStringModule, 65446, "&Customize..." };
inline constexpr rtl::TResStringRec dxSBAR_ADDREMOVEBUTTONS { kdxBarStringModule, 65447,
    "&Add or Remove Buttons" };
inline constexpr rtl::TResStringRec dxSBAR_MOREBUTTONS { kdxBarStringModule, 65448, "More Buttons" };
inline constexpr rtl::TResStringRec dxSBAR_RESETTOOLBAR { kdxBarStringModule, 65449, "&Reset Toolbar" };
// The key hint is part of the text itself, so a replacement text has to carry it too.
inline constexpr rtl::TResStringRec dxSBAR_EXPAND { kdxBarStringModule, 65450, "Expand (Ctrl-Down)" };
inline constexpr rtl::TResStringRec dxSBAR_DRAGTOMAKEMENUFLOAT { kdxBarStringModule, 65451,
    "Drag to make this menu float" };
// The text ends in a space, so anything appended to it stays separated.
inline constexpr rtl::TResStringRec dxSBAR_TOOLBARNEWNAME { kdxBarStringModule, 65452, "Custom " };
inline constexpr rtl::TResStringRec dxSBAR_CATEGORYADD { kdxBarStringModule, 65453, "Add Category" };
inline constexpr rtl::TResStringRec dxSBAR_CATEGORYINSERT { kdxBarStringModule, 65454, "Insert Category" };
inline constexpr rtl::TResStringRec dxSBAR_CATEGORYRENAME { kdxBarStringModule, 65455, "Rename Category" };
inline constexpr rtl::TResStringRec dxSBAR_TOOLBARADD { kdxBarStringModule, 65424, "Add Toolbar" };
inline constexpr rtl::TResStringRec dxSBAR_TOOLBARRENAME { kdxBarStringModule, 65425, "Rename Toolbar" };
inline constexpr rtl::TResStringRec dxSBAR_CATEGORYNAME { kdxBarStringModule, 65426, "&Category name:" };
inline constexpr rtl::TResStringRec dxSBAR_TOOLBARNAME { kdxBarStringModule, 65427, "&Toolbar name:" };
inline constexpr rtl::TResStringRec dxSBAR_CUSTOMIZINGFORM { kdxBarStringModule, 65428,
    "Customization Form..." };
// The text begins with three dots and a space.
inline constexpr rtl::TResStringRec dxSBAR_MODIFY { kdxBarStringModule, 65429, "... modify" };
inline constexpr rtl::TResStringRec dxSBAR_PERSMENUSANDTOOLBARS { kdxBarStringModule, 65430,
    "Personalized Menus and Toolbars  " };
inline constexpr rtl::TResStringRec dxSBAR_MENUSSHOWRECENTITEMS { kdxBarStringModule, 65431,
    "Me&nus show recently used commands first" };
inline constexpr rtl::TResStringRec dxSBAR_SHOWFULLMENUSAFTERDELAY { kdxBarStringModule, 65432,
    "Show f&ull menus after a short delay" };
inline constexpr rtl::TResStringRec dxSBAR_RESETUSAGEDATA { kdxBarStringModule, 65433,
    "&Reset my usage data" };
inline constexpr rtl::TResStringRec dxSBAR_OTHEROPTIONS { kdxBarStringModule, 65434, "Other  " };
inline constexpr rtl::TResStringRec dxSBAR_LARGEICONS { kdxBarStringModule, 65435, "&Large icons" };
// This pair of options is told apart only by the 1 and 2 suffix.
inline constexpr rtl::TResStringRec dxSBAR_HINTOPT1 { kdxBarStringModule, 65436,
    "Show Tool&Tips on toolbars" };
inline constexpr rtl::TResStringRec dxSBAR_HINTOPT2 { kdxBarStringModule, 65437,
    "Show s&hortcut keys in ToolTips" };
inline constexpr rtl::TResStringRec dxSBAR_MENUANIMATIONS { kdxBarStringModule, 65438, "&Menu animations:" };
// There are five animation choices, numbered 1 to 5 in their list order.
inline constexpr rtl::TResStringRec dxSBAR_MENUANIM1 { kdxBarStringModule, 65439, "(None)" };
// Choice 2 moves to the next block down at 65408, so the choices' numbers are not consecutive
// across 1 and 2.
inline constexpr rtl::TResStringRec dxSBAR_MENUANIM2 { kdxBarStringModule, 65408, "Random" };
inline constexpr rtl::TResStringRec dxSBAR_MENUANIM3 { kdxBarStringModule, 65409, "Unfold" };
inline constexpr rtl::TResStringRec dxSBAR_MENUANIM4 { kdxBarStringModule, 65410, "Slide" };
inline constexpr rtl::TResStringRec dxSBAR_MENUANIM5 { kdxBarStringModule, 65411, "Fade" };

// Every entry in table order.
std::span<const rtl::PResStringRec> dxBarStringTable();
// The text to show now: the registered replacement, else the string-table text.
std::string dxBarStr(const rtl::TResStringRec& rec);

} // namespace bars
