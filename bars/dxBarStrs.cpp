/*
 * Holds the built-in text for every bar string id in one constant table. Each entry pairs an id
 * with the id's name spelled out as text and its default English text. dxBarStringTable exposes
 * the whole table read-only, while dxBarStoredStr finds a single entry by scanning it in order.
 * dxBarStr is the lookup the rest of the bars code calls, and it returns exactly what
 * dxBarStoredStr returns. Texts containing %s are format templates with one string argument, and
 * an '&' in a caption marks the following letter as its keyboard accelerator, as in Windows menus.
 */
#include "bars/dxBarStrs.h"

#include <iterator>

namespace bars {

namespace {

// Built at compile time in an anonymous namespace and alive for the whole program. Lookup does not
// depend on the entry order, which follows no sort by id. Some texts carry leading or trailing
// spaces, such as " Toolbars ", "Custom " and "The place for the ". These spaces are part of the
// text and come back unchanged. No text in the table is empty.
constexpr TdxBarStringEntry kTable[] = {
    { dxSBAR_LOOKUPDIALOGCAPTION, "dxSBAR_LOOKUPDIALOGCAPTION", "Select value" },
    { dxSBAR_LOOKUPDIALOGOK, "dxSBAR_LOOKUPDIALOGOK", "OK" },
    { dxSBAR_LOOKUPDIALOGCANCEL, "dxSBAR_LOOKUPDIALOGCANCEL", "Cancel" },
    { dxSBAR_DIALOGOK, "dxSBAR_DIALOGOK", "OK" },
    { dxSBAR_DIALOGCANCEL, "dxSBAR_DIALOGCANCEL", "Cancel" },
    { dxSBAR_COLOR_STR_0, "dxSBAR_COLOR_STR_0", "Black" },
    { dxSBAR_COLOR_STR_1, "dxSBAR_COLOR_STR_1", "Maroon" },
    { dxSBAR_COLOR_STR_2, "dxSBAR_COLOR_STR_2", "Green" },
    { dxSBAR_COLOR_STR_3, "dxSBAR_COLOR_STR_3", "Olive" },
    { dxSBAR_COLOR_STR_4, "dxSBAR_COLOR_STR_4", "Navy" },
    { dxSBAR_COLOR_STR_5, "dxSBAR_COLOR_STR_5", "Purple" },
    { dxSBAR_COLOR_STR_6, "dxSBAR_COLOR_STR_6", "Teal" },
    { dxSBAR_COLOR_STR_7, "dxSBAR_COLOR_STR_7", "Gray" },
    { dxSBAR_COLOR_STR_8, "dxSBAR_COLOR_STR_8", "Silver" },
    { dxSBAR_COLOR_STR_9, "dxSBAR_COLOR_STR_9", "Red" },
    { dxSBAR_COLOR_STR_10, "dxSBAR_COLOR_STR_10", "Lime" },
    { dxSBAR_COLOR_STR_11, "dxSBAR_COLOR_STR_11", "Yellow" },
    { dxSBAR_COLOR_STR_12, "dxSBAR_COLOR_STR_12", "Blue" },
    { dxSBAR_COLOR_STR_13, "dxSBAR_COLOR_STR_13", "Fuchsia" },
    { dxSBAR_COLOR_STR_14, "dxSBAR_COLOR_STR_14", "Aqua" },
    { dxSBAR_COLOR_STR_15, "dxSBAR_COLOR_STR_15", "White" },
    { dxSBAR_COLORAUTOTEXT, "dxSBAR_COLORAUTOTEXT", "(automatic)" },
    { dxSBAR_COLORCUSTOMTEXT, "dxSBAR_COLORCUSTOMTEXT", "(custom)" },
    { dxSBAR_DATETODAY, "dxSBAR_DATETODAY", "Today" },
    { dxSBAR_DATECLEAR, "dxSBAR_DATECLEAR", "Clear" },
    { dxSBAR_DATEDIALOGCAPTION, "dxSBAR_DATEDIALOGCAPTION", "Select the date" },
    { dxSBAR_TREEVIEWDIALOGCAPTION, "dxSBAR_TREEVIEWDIALOGCAPTION", "Select item" },
    { dxSBAR_IMAGEDIALOGCAPTION, "dxSBAR_IMAGEDIALOGCAPTION", "Select item" },
    { dxSBAR_IMAGEINDEX, "dxSBAR_IMAGEINDEX", "Image Index" },
    { dxSBAR_IMAGETEXT, "dxSBAR_IMAGETEXT", "Text" },
    { dxSBAR_PLACEFORCONTROL, "dxSBAR_PLACEFORCONTROL", "The place for the " },
    { dxSBAR_CANTASSIGNCONTROL, "dxSBAR_CANTASSIGNCONTROL", "You cannot assign the same control to more than one TdxBarControlContainerItem." },
    { dxSBAR_WANTTORESETTOOLBAR, "dxSBAR_WANTTORESETTOOLBAR", "Are you sure you want to reset the changes made to the '%s' toolbar?" },
    { dxSBAR_WANTTORESETUSAGEDATA, "dxSBAR_WANTTORESETUSAGEDATA", "This will delete the record of the commands you've used in this application and restore the default set of visible commands to the menus and toolbars. It will not undo any explicit customizations.   Are you sure you want to proceed?" },
    { dxSBAR_BARMANAGERMORETHENONE, "dxSBAR_BARMANAGERMORETHENONE", "A Form should contain only a single TdxBarManager" },
    { dxSBAR_BARMANAGERBADOWNER, "dxSBAR_BARMANAGERBADOWNER", "TdxBarManager should have as its Owner - TForm (TCustomForm)" },
    { dxSBAR_NOBARMANAGERS, "dxSBAR_NOBARMANAGERS", "There are no TdxBarManagers available" },
    { dxSBAR_WANTTODELETETOOLBAR, "dxSBAR_WANTTODELETETOOLBAR", "Are you sure you want to delete the '%s' toolbar?" },
    { dxSBAR_WANTTODELETECATEGORY, "dxSBAR_WANTTODELETECATEGORY", "Are you sure you want to delete the '%s' category?" },
    { dxSBAR_WANTTOCLEARCOMMANDS, "dxSBAR_WANTTOCLEARCOMMANDS", "Are you sure you want to delete all commands in the '%s' category?" },
    { dxSBAR_RECURSIVESUBITEMS, "dxSBAR_RECURSIVESUBITEMS", "You cannot create recursive subitems" },
    { dxSBAR_COMMANDNAMECANNOTBEBLANK, "dxSBAR_COMMANDNAMECANNOTBEBLANK", "A command name cannot be blank. Please enter a name." },
    { dxSBAR_TOOLBAREXISTS, "dxSBAR_TOOLBAREXISTS", "A toolbar named '%s' already exists. Type another name." },
    { dxSBAR_RECURSIVEGROUPS, "dxSBAR_RECURSIVEGROUPS", "You cannot create recursive groups" },
    { dxSBAR_DEFAULTCATEGORYNAME, "dxSBAR_DEFAULTCATEGORYNAME", "Default" },
    { dxSBAR_CP_ADDSUBITEM, "dxSBAR_CP_ADDSUBITEM", "Add &SubItem" },
    { dxSBAR_CP_ADDBUTTON, "dxSBAR_CP_ADDBUTTON", "Add &Button" },
    { dxSBAR_CP_ADDITEM, "dxSBAR_CP_ADDITEM", "Add &Item" },
    { dxSBAR_CP_DELETEBAR, "dxSBAR_CP_DELETEBAR", "Delete Bar" },
    { dxSBAR_CP_RESET, "dxSBAR_CP_RESET", "&Reset" },
    { dxSBAR_CP_DELETE, "dxSBAR_CP_DELETE", "&Delete" },
    { dxSBAR_CP_NAME, "dxSBAR_CP_NAME", "&Name:" },
    { dxSBAR_CP_CAPTION, "dxSBAR_CP_CAPTION", "&Caption:" },
    { dxSBAR_CP_DEFAULTSTYLE, "dxSBAR_CP_DEFAULTSTYLE", "Defa&ult style" },
    { dxSBAR_CP_TEXTONLYALWAYS, "dxSBAR_CP_TEXTONLYALWAYS", "&Text Only (Always)" },
    { dxSBAR_CP_TEXTONLYINMENUS, "dxSBAR_CP_TEXTONLYINMENUS", "Text &Only (in Menus)" },
    { dxSBAR_CP_IMAGEANDTEXT, "dxSBAR_CP_IMAGEANDTEXT", "Image &and Text" },
    { dxSBAR_CP_BEGINAGROUP, "dxSBAR_CP_BEGINAGROUP", "Begin a &Group" },
    { dxSBAR_CP_VISIBLE, "dxSBAR_CP_VISIBLE", "&Visible" },
    { dxSBAR_CP_MOSTRECENTLYUSED, "dxSBAR_CP_MOSTRECENTLYUSED", "&Most recently used" },
    { dxSBAR_ADDEX, "dxSBAR_ADDEX", "Add..." },
    { dxSBAR_RENAMEEX, "dxSBAR_RENAMEEX", "Rename..." },
    { dxSBAR_DELETE, "dxSBAR_DELETE", "Delete" },
    { dxSBAR_CLEAR, "dxSBAR_CLEAR", "Clear" },
    { dxSBAR_VISIBLE, "dxSBAR_VISIBLE", "Visible" },
    { dxSBAR_OK, "dxSBAR_OK", "OK" },
    { dxSBAR_CANCEL, "dxSBAR_CANCEL", "Cancel" },
    { dxSBAR_SUBMENUEDITOR, "dxSBAR_SUBMENUEDITOR", "SubMenu Editor..." },
    { dxSBAR_SUBMENUEDITORCAPTION, "dxSBAR_SUBMENUEDITORCAPTION", "Quorvik SubMenu Editor" },
    { dxSBAR_INSERTEX, "dxSBAR_INSERTEX", "Insert..." },
    { dxSBAR_MOVEUP, "dxSBAR_MOVEUP", "Move Up" },
    { dxSBAR_MOVEDOWN, "dxSBAR_MOVEDOWN", "Move Down" },
    { dxSBAR_POPUPMENUEDITOR, "dxSBAR_POPUPMENUEDITOR", "PopupMenu Editor..." },
    { dxSBAR_TABSHEET1, "dxSBAR_TABSHEET1", " Toolbars " },
    { dxSBAR_TABSHEET2, "dxSBAR_TABSHEET2", " Commands " },
    { dxSBAR_TABSHEET3, "dxSBAR_TABSHEET3", " Options " },
    { dxSBAR_TOOLBARS, "dxSBAR_TOOLBARS", "Toolb&ars:" },
    { dxSBAR_TNEW, "dxSBAR_TNEW", "&New..." },
    { dxSBAR_TRENAME, "dxSBAR_TRENAME", "R&ename..." },
    { dxSBAR_TDELETE, "dxSBAR_TDELETE", "&Delete" },
    { dxSBAR_TRESET, "dxSBAR_TRESET", "&Reset..." },
    { dxSBAR_CLOSE, "dxSBAR_CLOSE", "Close" },
    { dxSBAR_CAPTION, "dxSBAR_CAPTION", "Customize" },
    { dxSBAR_CATEGORIES, "dxSBAR_CATEGORIES", "Cate&gories:" },
    { dxSBAR_COMMANDS, "dxSBAR_COMMANDS", "Comman&ds:" },
    { dxSBAR_DESCRIPTION, "dxSBAR_DESCRIPTION", "Description  " },
    { dxSBAR_CUSTOMIZE, "dxSBAR_CUSTOMIZE", "&Customize..." },
    { dxSBAR_ADDREMOVEBUTTONS, "dxSBAR_ADDREMOVEBUTTONS", "&Add or Remove Buttons" },
    { dxSBAR_MOREBUTTONS, "dxSBAR_MOREBUTTONS", "More Buttons" },
    { dxSBAR_RESETTOOLBAR, "dxSBAR_RESETTOOLBAR", "&Reset Toolbar" },
    { dxSBAR_EXPAND, "dxSBAR_EXPAND", "Expand (Ctrl-Down)" },
    { dxSBAR_DRAGTOMAKEMENUFLOAT, "dxSBAR_DRAGTOMAKEMENUFLOAT", "Drag to make this menu float" },
    { dxSBAR_TOOLBARNEWNAME, "dxSBAR_TOOLBARNEWNAME", "Custom " },
    { dxSBAR_CATEGORYADD, "dxSBAR_CATEGORYADD", "Add Category" },
    { dxSBAR_CATEGORYINSERT, "dxSBAR_CATEGORYINSERT", "Insert Category" },
    { dxSBAR_CATEGORYRENAME, "dxSBAR_CATEGORYRENAME", "Rename Category" },
    { dxSBAR_TOOLBARADD, "dxSBAR_TOOLBARADD", "Add Toolbar" },
    { dxSBAR_TOOLBARRENAME, "dxSBAR_TOOLBARRENAME", "Rename Toolbar" },
    { dxSBAR_CATEGORYNAME, "dxSBAR_CATEGORYNAME", "&Category name:" },
    { dxSBAR_TOOLBARNAME, "dxSBAR_TOOLBARNAME", "&Toolbar name:" },
    { dxSBAR_CUSTOMIZINGFORM, "dxSBAR_CUSTOMIZINGFORM", "Customization Form..." },
    { dxSBAR_MODIFY, "dxSBAR_MODIFY", "... modify" },
    { dxSBAR_PERSMENUSANDTOOLBARS, "dxSBAR_PERSMENUSANDTOOLBARS", "Personalized Menus and Toolbars  " },
    { dxSBAR_MENUSSHOWRECENTITEMS, "dxSBAR_MENUSSHOWRECENTITEMS", "Me&nus show recently used commands first" },
    { dxSBAR_SHOWFULLMENUSAFTERDELAY, "dxSBAR_SHOWFULLMENUSAFTERDELAY", "Show f&ull menus after a short delay" },
    { dxSBAR_RESETUSAGEDATA, "dxSBAR_RESETUSAGEDATA", "&Reset my usage data" },
    { dxSBAR_OTHEROPTIONS, "dxSBAR_OTHEROPTIONS", "Other  " },
    { dxSBAR_LARGEICONS, "dxSBAR_LARGEICONS", "&Large icons" },
    { dxSBAR_HINTOPT1, "dxSBAR_HINTOPT1", "Show Tool&Tips on toolbars" },
    { dxSBAR_HINTOPT2, "dxSBAR_HINTOPT2", "Show s&hortcut keys in ToolTips" },
    { dxSBAR_MENUANIMATIONS, "dxSBAR_MENUANIMATIONS", "&Menu animations:" },
    { dxSBAR_MENUANIM1, "dxSBAR_MENUANIM1", "(None)" },
    { dxSBAR_MENUANIM2, "dxSBAR_MENUANIM2", "Random" },
    { dxSBAR_MENUANIM3, "dxSBAR_MENUANIM3", "Unfold" },
    { dxSBAR_MENUANIM4, "dxSBAR_MENUANIM4", "Slide" },
    { dxSBAR_MENUANIM5, "dxSBAR_MENUANIM5", "Fade" },
};

} // namespace

// The span views the static array directly, so it stays valid for the program's lifetime, and its
// size is the number of entries in kTable.
std::span<const TdxBarStringEntry> dxBarStringTable()
{
    return kTable;
}

// A linear scan in table order, so the cost grows with the table size. If an id appeared twice,
// the first entry would win.
std::string dxBarStoredStr(TdxBarStringId id)
{
    for (const TdxBarStringEntry& e : kTable)
        if (e.id == id)
            return e.text;
    // An id with no entry yields an empty string. Since no stored text is empty, an empty result
    // means the id has no entry.
    return {};
}

// Forwards to dxBarStoredStr with no further processing, so both give the same text for every id,
// including the empty string for unknown ids.
std::string dxBarStr(TdxBarStringId id)
{
    return dxBarStoredStr(id);
}

} // namespace bars
