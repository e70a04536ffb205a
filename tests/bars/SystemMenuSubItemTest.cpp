// The entry that stands for a maximised MDI child's system menu: its sub-menu built from the
// child's real system menu, a chosen entry sending the command, and the icon's double click.

#include "ToolbarWindowFixture.h"

#include "bars/BarItemServices.h"
#include "bars/SystemMenuSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/WindowStyles.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"

namespace {

using namespace bars;

std::vector<win::WPARAM> g_commands;
// Whether a menu window was open when a command arrived.
std::vector<bool> g_menuOpen;

// Each test starts from a reset environment and window system, then builds a headless 800 by 600
// display, a shown form, a flat-style bar manager and a maximised child window whose window
// procedure records system commands; the item under test is created on the form and bound to that
// child before any test body runs.
class SystemMenuSubItemTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        // The resets run first, before a display or any window exists, so each test builds on a
        // fresh environment and window system.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        // The fixture keeps ownership of the display through display_; the backend is handed only
        // the raw pointer.
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 400, 200);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        // Cleared on every set-up so a test sees only the commands its own actions produced.
        g_commands.clear();
        g_menuOpen.clear();
        // A child window that records the system commands it is sent.
        win::WNDCLASS wc;
        // The lambda captures nothing so it converts to the plain window-procedure pointer; that
        // is why what it records goes to the globals above and not to fixture members.
        wc.lpfnWndProc = [](win::HWND wnd, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
            if (msg == win::WM_SYSCOMMAND) {
                g_commands.push_back(w);
                bool open = false;
                // Scans every live bar control for a sub-menu control whose window exists and is
                // visible, so a test can tell whether the menu was still open at the moment the
                // command arrived.
                for (bars::TBarControlHandle h : bars::BarControlHandles())
                    if (auto* menu = dynamic_cast<bars::TdxBarSubMenuControl*>(bars::BarControlOf(h)))
                        open = open || (menu->HandleAllocated() && win::IsWindowVisible(menu->WindowHandle()));
                g_menuOpen.push_back(open);
                return 0;
            }
            // Every other message takes the default path, so creating, maximising and setting
            // icons behave as for an ordinary window.
            return win::DefWindowProc(wnd, msg, w, l);
        };
        wc.lpszClassName = "RecordingChild";
        win::RegisterClass(&wc);
        child_ = win::CreateWindowEx(0, "RecordingChild", "Unit 1",
            win::WS_OVERLAPPEDWINDOW | win::WS_MAXIMIZE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(child_);
        // Owned by the form, so it goes when the form goes; SetWindow ties its menu and icon to
        // child_.
        item_ = vcl::Create<TSystemMenuSubItem>(form_);
        item_->SetWindow(child_);
    }
    // One line per sub-item: a leading "|" marks a group start, then the caption, the short cut in
    // brackets, "-" if disabled and "@" with the glyph width; for example the close entry renders
    // as "|&Close[Alt+F4]@16".
    static std::string Entries(TCustomdxBarSubItem* sub)
    {
        std::string out;
        for (int i = 0; i < sub->ItemLinks()->Count(); ++i) {
            TdxBarItemLink* link = sub->ItemLinks()->Items(i);
            TdxBarItem* item = link->Item();
            out += std::string(i ? " " : "") + (link->BeginGroup() ? "|" : "") + item->Caption();
            if (item->ShortCut())
                out += "[" + rtl::ShortCutToText(item->ShortCut()) + "]";
            if (!item->Enabled())
                out += "-";
            if (!item->Glyph()->Empty())
                out += "@" + std::to_string(item->Glyph()->Width());
        }
        return out;
    }
    win::HWND child_ {};
    TSystemMenuSubItem* item_ = nullptr;
};

TEST_F(SystemMenuSubItemTest, TheChildsSystemMenuBecomesEntries)
{
    const win::HMENU menu = win::GetSystemMenu(child_, false);
    ASSERT_TRUE(menu);
    // The child's own additions: a checked entry with a short cut after a separator, and a
    // sub-menu.
    win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
    // The text after the tab becomes the short cut, so the entry shows as "&Always on top" with
    // Ctrl+T.
    win::AppendMenu(menu, win::MF_STRING | win::MF_CHECKED, 0x100, "&Always on top\tCtrl+T");
    const win::HMENU more = win::CreatePopupMenu();
    win::AppendMenu(more, win::MF_STRING, 0x110, "&Tile");
    win::AppendMenu(more, win::MF_STRING | win::MF_GRAYED, 0x120, "&Cascade");
    win::AppendMenu(menu, win::MF_POPUP, more.raw(), "&Windows");
    // Because the child is maximised, Move, Size and Maximize come out disabled; the separators
    // become group starts on Close and on the entry that follows.
    item_->BuildSystemMenu();
    EXPECT_EQ(Entries(item_),
        "&Restore@16 &Move- &Size- Mi&nimize@16 Ma&ximize-@16 |&Close[Alt+F4]@16 |&Always on top[Ctrl+T] &Windows");
    // Index 6 counts the six standard entries (Restore 0 through Close 5), so it is the added
    // checked entry and 7 is the sub-menu.
    auto* top = dynamic_cast<TdxBarButton*>(item_->ItemLinks()->Items(6)->Item());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->ButtonStyle(), bsChecked);
    EXPECT_TRUE(top->Down());
    auto* windows = dynamic_cast<TCustomdxBarSubItem*>(item_->ItemLinks()->Items(7)->Item());
    ASSERT_TRUE(windows);
    EXPECT_EQ(Entries(windows), "&Tile &Cascade-");

    // A chosen entry sends its command to the child, a nested one too.
    item_->ItemLinks()->Items(3)->Item()->Click();
    windows->ItemLinks()->Items(0)->Item()->Click();
    EXPECT_EQ(g_commands, (std::vector<win::WPARAM> { win::SC_MINIMIZE, 0x110 }));

    // Built again, the earlier entries go (none is shown); no item of the menu stays behind.
    const int components = form_->ComponentCount();
    item_->BuildSystemMenu();
    EXPECT_EQ(item_->ItemLinks()->Count(), 8);
    EXPECT_EQ(form_->ComponentCount(), components);
    ClearInternalItemList();
    EXPECT_TRUE(InternalItemList().empty());
}

TEST_F(SystemMenuSubItemTest, OnAMenuBarItShowsTheIconAndADoubleClickSendsTheDefaultCommand)
{
    TdxBar* bar = NewBar("Menu", dsTop, { "File" });
    bar->SetIsMainMenu(true);
    TdxBarItemLink* link = bar->ItemLinks()->Add();
    link->SetItem(item_);
    // Index 0 puts the system-menu cell before "File", where a maximised child's icon sits.
    link->SetIndex(0);
    Pump();
    TdxBarItemControl* control = link->Control();
    ASSERT_TRUE(dynamic_cast<TSystemMenuSubItemControl*>(control));
    // The cell is exactly as wide as a small icon.
    EXPECT_EQ(control->Width(ptHorz), win::GetSystemMetrics(win::SM_CXSMICON));
    EXPECT_FALSE(control->CanCustomize());
    EXPECT_TRUE(control->WantsDblClick());
    // Where the look joins menus to their entries, this one opens at the icon without joining.
    ASSERT_TRUE(manager_->PainterClass()->BarChildrenHaveShadows(bar->Control()));
    EXPECT_FALSE(control->HasShadow());
    const win::RECT r = link->ItemRect();
    // The midpoint of the item's rectangle in bar client coordinates, turned into the screen point
    // the mouse input needs.
    const win::POINT centre = bar->Control()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    win::InputMouseMove(centre);
    win::InputMouseButton(win::MouseButton::Left, true, centre);
    win::InputMouseButton(win::MouseButton::Left, false, centre);
    Pump();
    // The second press follows the first without the virtual clock moving, so it counts as a
    // double click.
    win::InputMouseButton(win::MouseButton::Left, true, centre);
    win::InputMouseButton(win::MouseButton::Left, false, centre);
    Pump();
    // Exactly one command: the first click only opens the menu, and the double click sends the
    // default command.
    EXPECT_EQ(g_commands, std::vector<win::WPARAM> { win::SC_CLOSE }) << "the menu's default command";
    EXPECT_EQ(g_menuOpen, std::vector<bool> { false }) << "the menu closed before the command went";
}

// A 32 by 32 icon of one opaque colour.
win::HICON PlainIcon(gdi::Pixel rgb)
{
    // A 32-bit colour bitmap and a 1-bit mask of the same size make up the icon.
    win::HBITMAP color = win::CreateBitmap(32, 32, 1, 32, nullptr);
    win::HBITMAP mask = win::CreateBitmap(32, 32, 1, 1, nullptr);
    // Pixels are written straight into the bitmap's surface through the object table.
    gdi::Surface& c = gdi::ObjectTable::FindAs<gdi::Bitmap>(color)->Pixels();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            c.At(x, y) = rgb;
    win::ICONINFO info;
    info.hbmColor = color;
    info.hbmMask = mask;
    const win::HICON icon = win::CreateIconIndirect(&info);
    win::DeleteObject(color);
    win::DeleteObject(mask);
    return icon;
}

TEST_F(SystemMenuSubItemTest, TheIconCellShowsTheWindowsIconOrTheSystemsApplicationIcon)
{
    struct Case {
        const char* name;
        int slot; // -1: no icon of its own
        bool application;
    };
    const win::HICON red = PlainIcon(0xFF0000u);
    for (const Case c : { Case { "no icon of its own", -1, true }, Case { "a small icon", win::ICON_SMALL, false },
             Case { "only a big icon", win::ICON_BIG, false } }) {
        SCOPED_TRACE(c.name);
        // Both slots are cleared before each case so an icon from the previous case cannot carry
        // over.
        win::SendMessage(child_, win::WM_SETICON, win::ICON_SMALL, 0);
        win::SendMessage(child_, win::WM_SETICON, win::ICON_BIG, 0);
        if (c.slot >= 0)
            win::SendMessage(child_, win::WM_SETICON, static_cast<win::WPARAM>(c.slot), static_cast<win::LPARAM>(red.raw()));
        TdxBar* bar = NewBar(std::string("Menu ") + c.name, dsTop, { "File" });
        bar->SetIsMainMenu(true);
        TdxBarItemLink* link = bar->ItemLinks()->Add();
        link->SetItem(item_);
        link->SetIndex(0);
        Pump();
        auto shown = ChildPixels(bar->Control()->Handle());
        ASSERT_TRUE(shown);
        const win::RECT r = link->ItemRect();
        // The cell is 16 pixels wide whichever icon it shows, so a big-only icon is drawn at the
        // small size.
        ASSERT_EQ(r.right - r.left, 16);
        // The item's place in the window's picture, frame included.
        win::RECT window {};
        win::GetWindowRect(bar->Control()->Handle(), &window);
        const win::POINT origin = bar->Control()->ClientToScreen(win::POINT { r.left, r.top });
        auto at = [&](int x, int y) {
            // Maps an item-relative point into the captured window picture: the item's screen
            // origin minus the window's screen corner, plus the offset; the mask drops the top
            // byte and keeps the colour.
            return shown->At(origin.x - window.left + x, origin.y - window.top + y) & 0xFFFFFFu;
        };
        if (c.application) {
            // A framed window with its title bar, not an empty cell.
            EXPECT_EQ(at(1, 8), 0x000000u) << "the frame's left side";
            EXPECT_EQ(at(14, 8), 0x000000u) << "the frame's right side, drawn at the small size";
            EXPECT_EQ(at(8, 3), 0x000080u) << "the title bar";
            EXPECT_EQ(at(8, 9), 0xFFFFFFu) << "the window";
            EXPECT_NE(at(0, 0), 0xFFFFFFu) << "the corner shows the bar's background";
        } else {
            // The chosen icon fills the whole cell, corner included, both for a small icon and for
            // a big one only.
            EXPECT_EQ(at(8, 8), 0xFF0000u);
            EXPECT_EQ(at(0, 0), 0xFF0000u);
        }
        // Each case frees its bar, so the next one builds a new bar around the same item.
        vcl::Free(bar);
        Pump();
    }
    // Clears the child's icon slots before the red icon is destroyed, so the window no longer
    // refers to it.
    win::SendMessage(child_, win::WM_SETICON, win::ICON_SMALL, 0);
    win::SendMessage(child_, win::WM_SETICON, win::ICON_BIG, 0);
    win::DestroyIcon(red);
}

} // namespace
