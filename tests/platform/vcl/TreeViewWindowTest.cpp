// The tree view standard class driven the way code without the framework drives it: by
// messages, with a plain parent window that records and answers the notifications.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/TreeViewControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace win;

// One record per WM_NOTIFY the host receives. Only notifications with the NMTREEVIEW layout fill
// action and the two items; for every other code these stay 0 and null.
struct Note {
    UINT code = 0;
    UINT action = 0;
    HTREEITEM oldItem = nullptr;
    HTREEITEM newItem = nullptr;
};

// Shared by HostProc and the tests: HostProc appends, the tests read and clear. SetUp empties it
// before the windows are made, so each test sees only its own notifications.
std::vector<Note> notes;
// Optional hook that gives the host's reply. When empty, HostProc replies 0, which lets
// TVN_SELCHANGING and TVN_ITEMEXPANDING go ahead; the refusal test shows that 1 stops them.
std::function<LRESULT(NMHDR*)> answer;

// Window procedure of the plain parent. It records each notification first and only then asks the
// hook. Any notification sent while the hook runs, such as from an insertion inside it, is
// therefore stored after the one that caused it.
LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        Note n;
        n.code = hdr->code;
        const UINT c = hdr->code;
        // Only these codes are read through NMTREEVIEW. Others, such as NM_CLICK, focus notices or
        // TVN_GETDISPINFO, carry a different structure after the header, so their itemOld and
        // itemNew would not mean an item.
        if (c == TVN_SELCHANGING || c == TVN_SELCHANGED || c == TVN_ITEMEXPANDING || c == TVN_ITEMEXPANDED
            || c == TVN_DELETEITEM) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
            n.action = nm->action;
            n.oldItem = nm->itemOld.hItem;
            n.newItem = nm->itemNew.hItem;
        }
        notes.push_back(n);
        return answer ? answer(hdr) : 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TreeViewWindowTest : public ::testing::Test {
protected:
    // Both resets come before class registration, so handles and classes from an earlier test
    // cannot leak in. The standard classes must be registered before WC_TREEVIEW can be created
    // below.
    void SetUp() override
    {
        ResetEnvironment();
        ResetWindowSystem();
        vcl::RegisterStdClasses();
        WNDCLASS wc;
        wc.lpfnWndProc = &HostProc;
        wc.lpszClassName = "TreeHost";
        RegisterClass(&wc);
        notes.clear();
        answer = nullptr;
        host = CreateWindowEx(
            0, "TreeHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
        // A 200 by 160 child at the host's origin. The button, line and root-line styles give even
        // top-level rows a button column, which the hit-test geometry below relies on.
        tree = CreateWindowEx(0, WC_TREEVIEW, "",
            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 200, 160, host,
            HMENU(), HINSTANCE(), nullptr);
        // A fatal failure here stops SetUp, and the test body is skipped.
        ASSERT_TRUE(tree);
    }
    // The hook is dropped first. Lambdas capture test locals by reference, and those locals are
    // gone by now, so notifications sent while windows are torn down must not reach them.
    void TearDown() override
    {
        answer = nullptr;
        ResetWindowSystem();
        ResetEnvironment();
    }

    // Inserts text plus lParam data. The defaults append the item at the end of the top level. The
    // handle comes back in the LRESULT and is converted with HTreeItemFromLParam.
    HTREEITEM Add(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM param = 0)
    {
        TVINSERTSTRUCT is;
        is.hParent = parent;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_PARAM;
        is.item.pszText = const_cast<char*>(text);
        is.item.lParam = param;
        return HTreeItemFromLParam(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    }
    // The item goes in lParam and the relation code in wParam. Codes such as ROOT, CARET or
    // FIRSTVISIBLE are called with a null item.
    HTREEITEM Next(HTREEITEM item, WPARAM code)
    {
        return HTreeItemFromLParam(SendMessage(tree, TVM_GETNEXTITEM, code, HTreeItemToLParam(item)));
    }
    std::string Text(HTREEITEM item)
    {
        char buffer[64] = {};
        TVITEM it;
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer;
        it.cchTextMax = sizeof buffer;
        if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)))
            return "<none>";
        return buffer;
    }
    // Texts of the top-level items (or of a parent's children), in order.
    std::string Children(HTREEITEM parent = nullptr)
    {
        // A null parent with TVGN_CHILD yields the first top-level item, as the first test checks.
        // Texts are joined by single spaces; the result is empty when there are no children.
        std::string out;
        for (HTREEITEM i = Next(parent, TVGN_CHILD); i; i = Next(i, TVGN_NEXT))
            out += (out.empty() ? "" : " ") + Text(i);
        return out;
    }
    // Gives false when the control reports failure: for a refused expansion or for a deleted
    // handle.
    bool Expand(HTREEITEM item, UINT action = TVE_EXPAND)
    {
        return SendMessage(tree, TVM_EXPAND, action, HTreeItemToLParam(item)) != 0;
    }
    bool Select(HTREEITEM item)
    {
        return SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, HTreeItemToLParam(item)) != 0;
    }
    HTREEITEM Caret() { return Next(nullptr, TVGN_CARET); }
    int ItemHeight() { return static_cast<int>(SendMessage(tree, TVM_GETITEMHEIGHT, 0, 0)); }
    // TVM_GETITEMRECT reads the item handle from the first bytes of the RECT and then overwrites
    // the whole RECT, so the handle is copied in byte-wise. textOnly picks the label rectangle;
    // false gives the full row width.
    RECT ItemRect(HTREEITEM item, bool textOnly)
    {
        RECT r;
        std::memcpy(static_cast<void*>(&r), &item, sizeof item);
        EXPECT_TRUE(SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    // Sent straight to the tree with lParam 0.
    void Key(int vk) { SendMessage(tree, WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }
    // Focus and key notices are dropped. They follow focus and keyboard handling, not the
    // operation under test, so the expected lists name only the tree's own changes.
    std::vector<UINT> Codes()
    {
        std::vector<UINT> out;
        for (const Note& n : notes)
            if (n.code != NM_SETFOCUS && n.code != NM_KILLFOCUS && n.code != TVN_KEYDOWN)
                out.push_back(n.code);
        return out;
    }

    // Created fresh in every SetUp.
    HWND host;
    HWND tree;
};

// A  (A1, A2 (A2a)), B, C
struct Sample {
    HTREEITEM a, a1, a2, a2a, b, c;
};

TEST_F(TreeViewWindowTest, EveryGetNextItemCodeFollowsTheTreeAndItsShownRows)
{
    Sample s;
    // Builds A(A1, A2(A2a)), B, C: six items.
    s.a = Add("A");
    s.a1 = Add("A1", s.a);
    s.a2 = Add("A2", s.a);
    s.a2a = Add("A2a", s.a2);
    s.b = Add("B");
    s.c = Add("C");
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 6);
    // Only A is opened. The shown rows are A, A1, A2, B, C, and A2a stays hidden under the
    // collapsed A2.
    EXPECT_TRUE(Expand(s.a));

    // ROOT, and CHILD of null or of TVI_ROOT, all name the first top-level item.
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), s.a);
    EXPECT_EQ(Next(nullptr, TVGN_CHILD), s.a);
    EXPECT_EQ(Next(TVI_ROOT, TVGN_CHILD), s.a);
    EXPECT_EQ(Next(s.a, TVGN_CHILD), s.a1);
    EXPECT_EQ(Next(s.a1, TVGN_NEXT), s.a2);
    // NEXT stays among siblings: A2 is A's last child, so there is no next, even though B follows
    // on screen.
    EXPECT_EQ(Next(s.a2, TVGN_NEXT), nullptr);
    EXPECT_EQ(Next(s.b, TVGN_PREVIOUS), s.a);
    EXPECT_EQ(Next(s.a2a, TVGN_PARENT), s.a2);
    // A top-level item's parent is null, not TVI_ROOT.
    EXPECT_EQ(Next(s.a, TVGN_PARENT), nullptr);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), s.a);
    // A2 is collapsed: A2a is not shown.
    EXPECT_EQ(Next(s.a2, TVGN_NEXTVISIBLE), s.b);
    EXPECT_EQ(Next(s.a2a, TVGN_NEXTVISIBLE), nullptr);
    EXPECT_EQ(Next(s.b, TVGN_PREVIOUSVISIBLE), s.a2);
    EXPECT_EQ(Next(s.a, TVGN_PREVIOUSVISIBLE), nullptr);
    EXPECT_EQ(Next(nullptr, TVGN_LASTVISIBLE), s.c);
    EXPECT_EQ(Next(nullptr, TVGN_CARET), nullptr);
    // The drop highlight is kept apart from the caret and is read back with its own GETNEXTITEM
    // code.
    EXPECT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, HTreeItemToLParam(s.b)));
    EXPECT_EQ(Next(nullptr, TVGN_DROPHILITE), s.b);
    EXPECT_TRUE(Select(s.a2a)); // selecting a hidden item shows it
    EXPECT_EQ(Next(nullptr, TVGN_CARET), s.a2a);
    // Selecting A2a opened A2. The rows are now A, A1, A2, A2a, B, C, so A2a's next shown row is B
    // and the last is still C.
    EXPECT_EQ(
        SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(s.a2), TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(Next(nullptr, TVGN_LASTVISIBLE), s.c);
    EXPECT_EQ(Next(s.a2a, TVGN_NEXTVISIBLE), s.b);

    // A deleted item's handle is refused everywhere, and never names a later item.
    EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, HTreeItemToLParam(s.a)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
    const HTREEITEM d = Add("D");
    EXPECT_NE(d, s.a);
    // Each stale handle from the deleted subtree fails: text, navigation, expansion and selection.
    EXPECT_EQ(Text(s.a1), "<none>");
    EXPECT_EQ(Next(s.a1, TVGN_NEXT), nullptr);
    EXPECT_FALSE(Expand(s.a));
    EXPECT_FALSE(Select(s.a2a));
    // D was appended after C.
    EXPECT_EQ(Children(), "B C D");
}

TEST_F(TreeViewWindowTest, HitTestsNameEachPartOfARow)
{
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    // Normal images are 16 by 16 and state images 12 by 12. The same strip bitmap fills both
    // lists.
    const HIMAGELIST states = ImageList_Create(12, 12, ILC_COLOR32 | ILC_MASK, 3, 2);
    const HBITMAP strip = CreateBitmap(48, 16, 1, 32, nullptr);
    ImageList_Add(images, strip, HBITMAP());
    ImageList_Add(states, strip, HBITMAP());
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images.raw()));
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_STATE, static_cast<LPARAM>(states.raw()));
    EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), static_cast<LRESULT>(states.raw()));
    const HTREEITEM a = Add("Alpha");
    const HTREEITEM child = Add("Child", a);
    const HTREEITEM b = Add("Beta");
    TVITEM it;
    it.mask = TVIF_STATE;
    it.hItem = a;
    // Only Alpha gets a state image, so only its row reserves the 12-pixel state column.
    it.state = INDEXTOSTATEIMAGEMASK(1);
    it.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    Expand(a);
    const int h = ItemHeight();
    EXPECT_GE(h, 16);
    const int indent = static_cast<int>(SendMessage(tree, TVM_GETINDENT, 0, 0));
    // One level of indent is 19 pixels, which is also the width of the button column.
    EXPECT_EQ(indent, 19);
    // Alpha: button column [0, 19), state icon [19, 31), image [31, 47), label from 48.
    const RECT label = ItemRect(a, true);
    EXPECT_EQ(label.left, 48);
    EXPECT_EQ(label.top, 0);
    EXPECT_EQ(label.bottom, h);
    // Beta has no state image: its image follows the button column at once.
    EXPECT_EQ(ItemRect(b, true).left, 19 + 16 + 1);
    // A full-row rectangle spans the client width, 0 to 200, whatever the item's depth.
    EXPECT_EQ(ItemRect(child, false).left, 0);
    EXPECT_EQ(ItemRect(child, false).right, 200);

    struct Case {
        int x, y;
        UINT flags;
        HTREEITEM item;
    };
    // row1 is the middle of the second row, Child, which is shown because Alpha was opened. row2 =
    // 2h + 2 lies just inside the third row, Beta.
    const int row1 = h + h / 2; // Child
    const int row2 = 2 * h + 2; // Beta
    // Child sits one level in. Its x 0 to 37 is indent, including its own button column, since it
    // has no children; its image starts at 38. Beta has no children, so x 5 is indent. Below the
    // last row but inside the client is NOWHERE. Outside the client, 200 and 160 are already past
    // the right and bottom edges, and the corner sets two flags with no item.
    const std::vector<Case> cases {
        { 9, h / 2, TVHT_ONITEMBUTTON, a },
        { 20, h / 2, TVHT_ONITEMSTATEICON, a },
        { 35, h / 2, TVHT_ONITEMICON, a },
        { 47, h / 2, TVHT_ONITEMICON, a }, // the gap between image and label
        { 50, h / 2, TVHT_ONITEMLABEL, a },
        { label.right - 1, 1, TVHT_ONITEMLABEL, a },
        { label.right, 1, TVHT_ONITEMRIGHT, a },
        { 9, row1, TVHT_ONITEMINDENT, child },
        { 25, row1, TVHT_ONITEMINDENT, child }, // a childless item's button column
        { 40, row1, TVHT_ONITEMICON, child },
        { 60, row1, TVHT_ONITEMLABEL, child },
        { 5, row2, TVHT_ONITEMINDENT, b },
        { 5, 3 * h + 1, TVHT_NOWHERE, nullptr },
        { -1, 5, TVHT_TOLEFT, nullptr },
        { 200, 5, TVHT_TORIGHT, nullptr },
        { 5, -3, TVHT_ABOVE, nullptr },
        { 5, 160, TVHT_BELOW, nullptr },
        { 250, 170, TVHT_BELOW | TVHT_TORIGHT, nullptr },
    };
    for (const Case& c : cases) {
        TVHITTESTINFO info;
        info.pt = { c.x, c.y };
        const HTREEITEM got
            = HTreeItemFromLParam(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.flags, c.flags) << "at " << c.x << "," << c.y;
        EXPECT_EQ(got, c.item) << "at " << c.x << "," << c.y;
        EXPECT_EQ(info.hItem, c.item) << "at " << c.x << "," << c.y;
    }
    // The tree goes first, so the image lists are not freed while still set on a living control.
    DestroyWindow(tree);
    ImageList_Destroy(images);
    ImageList_Destroy(states);
    DeleteObject(strip);
}

TEST_F(TreeViewWindowTest, ParentCanRefuseSelectionAndExpansionAndHearsDeletionsChildrenFirst)
{
    const HTREEITEM a = Add("A");
    const HTREEITEM a1 = Add("A1", a);
    const HTREEITEM a1x = Add("A1x", a1);
    const HTREEITEM a2 = Add("A2", a);
    const HTREEITEM b = Add("B");

    // Captured by reference, so the same hook can be switched off partway through.
    bool refuse = true;
    answer = [&](NMHDR* hdr) -> LRESULT {
        // Returning 1 refuses only the two asking notifications; every other notification gets 0.
        return refuse && (hdr->code == TVN_SELCHANGING || hdr->code == TVN_ITEMEXPANDING) ? 1 : 0;
    };
    // The refused selection leaves no caret and the refused expansion leaves the bit clear. No
    // SELCHANGED or ITEMEXPANDED follows a refusal.
    EXPECT_FALSE(Select(b));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_FALSE(Expand(a));
    EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED), 0);
    EXPECT_EQ(Codes(), (std::vector<UINT> { TVN_SELCHANGING, TVN_ITEMEXPANDING }));

    refuse = false;
    notes.clear();
    EXPECT_TRUE(Select(b));
    // SELCHANGING then SELCHANGED. Old is null because nothing was selected before, and the action
    // is TVC_UNKNOWN because the change came by message.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].code, TVN_SELCHANGED);
    EXPECT_EQ(notes[1].oldItem, nullptr);
    EXPECT_EQ(notes[1].newItem, b);
    EXPECT_EQ(notes[1].action, TVC_UNKNOWN);

    // The first expansion by message is told; later ones by message are not (the item has been
    // expanded once); the user's are, always.
    notes.clear();
    // The refused attempt did not count, so this is A's first expansion by message and both
    // notifications are sent. The collapse and re-expansion after it by message send none.
    EXPECT_TRUE(Expand(a));
    EXPECT_TRUE(Expand(a, TVE_COLLAPSE));
    EXPECT_TRUE(Expand(a));
    EXPECT_EQ(Codes(), (std::vector<UINT> { TVN_ITEMEXPANDING, TVN_ITEMEXPANDED }));
    EXPECT_EQ(notes[0].action, TVE_EXPAND);
    EXPECT_EQ(notes[0].newItem, a);
    notes.clear();
    const int h = ItemHeight();
    // x 9 in the middle of the first row is A's button, as the hit test shows. A is open, so the
    // click collapses it; NM_CLICK is reported after the two expansion notices.
    SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(9, h / 2)); // A's button
    SendMessage(tree, WM_LBUTTONUP, 0, PointToLParam(9, h / 2));
    EXPECT_EQ(Codes(), (std::vector<UINT> { TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK }));
    for (const Note& n : notes) {
        if (n.code == TVN_ITEMEXPANDING) {
            EXPECT_EQ(n.action, TVE_COLLAPSE);
        }
    }
    EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED), 0);

    // Collapsing a parent of the selection moves the selection to it.
    Expand(a);
    Expand(a1);
    EXPECT_TRUE(Select(a1x));
    notes.clear();
    // The caret was on A1x, which is now hidden under A, so it moves up to A.
    EXPECT_TRUE(Expand(a, TVE_COLLAPSE | TVE_TOGGLE));
    EXPECT_EQ(Caret(), a);

    // Deleting: the selection moves off the doomed items first, then each is told, children
    // before parents.
    EXPECT_TRUE(Select(a1));
    notes.clear();
    // Deletion notices come depth-first, children before parents: a1x, a1, a2, a. Before any of
    // them, the caret leaves the subtree through a normal SELCHANGING and lands on B, the next
    // top-level item.
    EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, HTreeItemToLParam(a)));
    std::vector<HTREEITEM> deleted;
    for (const Note& n : notes)
        if (n.code == TVN_DELETEITEM)
            deleted.push_back(n.oldItem);
    EXPECT_EQ(deleted, (std::vector<HTREEITEM> { a1x, a1, a2, a }));
    EXPECT_EQ(Codes().front(), TVN_SELCHANGING);
    EXPECT_EQ(Caret(), b);

    // Deleting everything clears the selection without asking.
    notes.clear();
    // Only B is left, so there is exactly one TVN_DELETEITEM. No selection-change notice is sent,
    // although B was selected.
    EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, HTreeItemToLParam(TVI_ROOT)));
    EXPECT_EQ(Codes(), (std::vector<UINT> { TVN_DELETEITEM }));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewWindowTest, KeysMoveTheSelectionAndExpandAndCollapse)
{
    const HTREEITEM a = Add("A");
    const HTREEITEM a1 = Add("A1", a);
    const HTREEITEM a1x = Add("A1x", a1);
    const HTREEITEM b = Add("Bee");
    const HTREEITEM c = Add("Cee");
    // With focus on the tree, the keys below act as user input.
    SetFocus(tree);
    struct Step {
        int key;
        HTREEITEM caret;
        bool aExpanded;
    };
    // Each step gives one key, then the expected caret and whether A is open. After VK_MULTIPLY,
    // A1 stays open through the later collapse and expansion of A, which is why Down then reaches
    // A1x and Backspace goes back to its parent A1.
    const std::vector<Step> steps {
        { VK_DOWN, a, false }, // no selection: the first shown row
        { VK_DOWN, b, false },
        { VK_UP, a, false },
        { VK_RIGHT, a, true }, // expands
        { VK_RIGHT, a1, true }, // to the first child
        { VK_LEFT, a, true }, // A1 is collapsed: to the parent
        { VK_LEFT, a, false }, // collapses
        { VK_MULTIPLY, a, true }, // expands everything below
        { VK_END, c, true },
        { VK_HOME, a, true },
        { VK_NEXT, c, true },
        { VK_PRIOR, a, true },
        { VK_SUBTRACT, a, false },
        { VK_ADD, a, true },
        { VK_DOWN, a1, true },
        { VK_DOWN, a1x, true },
        { VK_BACK, a1, true },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Key(steps[i].key);
        EXPECT_EQ(Caret(), steps[i].caret) << "step " << i;
        EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED) != 0,
            steps[i].aExpanded)
            << "step " << i;
    }
    // Typing a letter picks the next item starting with it.
    SendMessage(tree, WM_CHAR, 'c', 0);
    EXPECT_EQ(Caret(), c);
    SendMessage(tree, WM_CHAR, 'b', 0);
    EXPECT_EQ(Caret(), b);
    // Keys report how the selection changed.
    notes.clear();
    // Up from Bee to A1x: the notes open with TVN_KEYDOWN and end with SELCHANGED marked as
    // keyboard-made.
    Key(VK_UP);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0].code, TVN_KEYDOWN);
    EXPECT_EQ(notes.back().code, TVN_SELCHANGED);
    EXPECT_EQ(notes.back().action, TVC_BYKEYBOARD);
    // The lowest bit is DLGC_WANTARROWS in the Win32 dialog codes.
    EXPECT_EQ(SendMessage(tree, WM_GETDLGCODE, 0, 0) & 1, 1); // wants the arrows
}

// sort is +1 or -1 and flips the sign of the data difference: with -1, larger lParam sorts first,
// giving pear 3, fig 2, Apple 1.
int CompareByParam(LPARAM a, LPARAM b, LPARAM sort)
{
    return sort * static_cast<int>(a - b);
}

// Not antisymmetric. For (1,2): 13 % 5 - 2 = 1, so 1 ranks after 2; for (2,1): 17 % 5 - 2 = 0, so
// they tie. All data here is non-negative, so results stay in -2 to 2.
int CompareAnyhow(LPARAM a, LPARAM b, LPARAM)
{
    return (a * 7 + b * 3) % 5 - 2; // no order at all
}

TEST_F(TreeViewWindowTest, SortingByTextByCallbackAndOnInsert)
{
    const HTREEITEM root = Add("root");
    Add("pear", root, TVI_LAST, 3);
    const HTREEITEM apple = Add("Apple", root, TVI_LAST, 1);
    Add("fig", root, TVI_LAST, 2);
    Add("zeta", apple);
    Add("beta", apple);
    // FALSE sorts only root's direct children by text, ignoring case (Apple before fig). Apple's
    // own children keep their order.
    EXPECT_TRUE(SendMessage(tree, TVM_SORTCHILDREN, FALSE, HTreeItemToLParam(root)));
    EXPECT_EQ(Children(root), "Apple fig pear");
    EXPECT_EQ(Children(apple), "zeta beta");
    // TRUE starting from TVI_ROOT sorts every level, which reaches Apple's children too.
    EXPECT_TRUE(SendMessage(tree, TVM_SORTCHILDREN, TRUE, HTreeItemToLParam(TVI_ROOT)));
    EXPECT_EQ(Children(apple), "beta zeta");

    TVSORTCB cb;
    cb.hParent = root;
    cb.lpfnCompare = &CompareByParam;
    cb.lParam = -1; // descending by data
    EXPECT_TRUE(SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
    EXPECT_EQ(Children(root), "pear fig Apple");
    // A comparison that is no order at all loses and repeats nothing.
    for (int i = 0; i < 20; ++i)
        Add(std::to_string(i).c_str(), root, TVI_LAST, i);
    cb.lpfnCompare = &CompareAnyhow;
    EXPECT_TRUE(SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
    int count = 0;
    for (HTREEITEM i = Next(root, TVGN_CHILD); i; i = Next(i, TVGN_NEXT))
        ++count;
    EXPECT_EQ(count, 23);

    // TVI_SORT places a new item among sorted siblings, ignoring case.
    const HTREEITEM list = Add("list");
    // Each TVI_SORT insert finds its place among the siblings by text, ignoring case.
    Add("b", list, TVI_SORT);
    Add("D", list, TVI_SORT);
    Add("a", list, TVI_SORT);
    Add("C", list, TVI_SORT);
    EXPECT_EQ(Children(list), "a b C D");
}

TEST_F(TreeViewWindowTest, ScrollBarsFollowTheRowsAndEveryScrollCodeMovesTheTop)
{
    // Shrinks the tree to ten row heights before any items exist.
    SetWindowPos(tree, HWND(), 0, 0, 200, 10 * ItemHeight(), SWP_NOMOVE | SWP_NOZORDER);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 50; ++i)
        items.push_back(Add(("Item " + std::to_string(i)).c_str()));
    const int shown = static_cast<int>(SendMessage(tree, TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_GE(shown, 8);
    EXPECT_LE(shown, 10);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    // The vertical range has one unit per item (0 to 49) and a page equal to the number of rows
    // shown.
    EXPECT_EQ(si.nMax, 49);
    EXPECT_EQ(static_cast<int>(si.nPage), shown);
    EXPECT_EQ(si.nPos, 0);

    // Index of the top row within items, or -1 when the top row is not one of them.
    auto firstShown = [&] {
        const HTREEITEM top = Next(nullptr, TVGN_FIRSTVISIBLE);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == top)
                return static_cast<int>(i);
        return -1;
    };
    // Packs the scroll code in the low word and the thumb position in the high word, then gives
    // the new top index.
    auto scroll = [&](WORD code, WORD pos = 0) {
        SendMessage(tree, WM_VSCROLL, MAKEWPARAM(code, pos), 0);
        return firstShown();
    };
    // The highest top that still fills the window: with 9 rows shown, 41. LINEDOWN there and
    // LINEUP at 0 both stay put, and ENDSCROLL moves nothing.
    const int last = 50 - shown;
    EXPECT_EQ(scroll(SB_LINEDOWN), 1);
    EXPECT_EQ(scroll(SB_LINEUP), 0);
    EXPECT_EQ(scroll(SB_LINEUP), 0);
    EXPECT_EQ(scroll(SB_PAGEDOWN), shown);
    EXPECT_EQ(scroll(SB_PAGEUP), 0);
    EXPECT_EQ(scroll(SB_THUMBTRACK, 20), 20);
    EXPECT_EQ(scroll(SB_THUMBPOSITION, 30), 30);
    EXPECT_EQ(scroll(SB_ENDSCROLL), 30);
    EXPECT_EQ(scroll(SB_BOTTOM), last);
    EXPECT_EQ(scroll(SB_LINEDOWN), last);
    EXPECT_EQ(scroll(SB_TOP), 0);
    EXPECT_EQ(GetScrollPos(tree, SB_VERT), 0);

    // The wheel scrolls three rows a notch; showing an item scrolls just enough.
    SendMessage(tree, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(firstShown(), 3);
    // Scrolling just enough puts item 40 on the bottom row: with 9 rows shown, the top becomes 32.
    // The scroll position follows the top.
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, HTreeItemToLParam(items[40]));
    EXPECT_EQ(firstShown(), 40 - shown + 1);
    EXPECT_EQ(GetScrollPos(tree, SB_VERT), 40 - shown + 1);
    // With TVGN_FIRSTVISIBLE, TVM_SELECTITEM sets the top row directly.
    SendMessage(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, HTreeItemToLParam(items[5]));
    EXPECT_EQ(firstShown(), 5);
    // Rows scrolled off are still measured from the top of the client area.
    EXPECT_EQ(ItemRect(items[4], false).top, -ItemHeight());

    // Deleting rows pulls the top back so the window stays full.
    SendMessage(tree, WM_VSCROLL, SB_BOTTOM, 0);
    for (int i = 49; i >= 40; --i)
        SendMessage(tree, TVM_DELETEITEM, 0, HTreeItemToLParam(items[static_cast<size_t>(i)]));
    EXPECT_EQ(firstShown(), 40 - shown);

    // A long text brings the horizontal bar; its codes move the view sideways.
    const HTREEITEM wide = Add(std::string(80, 'W').c_str());
    (void)wide;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
    EXPECT_GT(si.nMax, 200);
    SendMessage(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    // One line right is 8 units.
    EXPECT_EQ(GetScrollPos(tree, SB_HORZ), 8);
    SendMessage(tree, WM_HSCROLL, SB_BOTTOM, 0);
    si.fMask = SIF_ALL;
    GetScrollInfo(tree, SB_HORZ, &si);
    // SB_BOTTOM gives the largest position at which a full page still fits in the range.
    EXPECT_EQ(si.nPos, si.nMax - static_cast<int>(si.nPage) + 1);
    SendMessage(tree, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(GetScrollPos(tree, SB_HORZ), 0);
}

TEST_F(TreeViewWindowTest, CallbackTextsImagesAndChildrenAreAskedOfTheParent)
{
    TVINSERTSTRUCT is;
    is.hParent = TVI_ROOT;
    // Text, image and child count are all left to the parent. lParam 42 is what each
    // TVN_GETDISPINFO uses to tell which item is meant.
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_CHILDREN | TVIF_PARAM;
    is.item.pszText = LPSTR_TEXTCALLBACK;
    is.item.iImage = I_IMAGECALLBACK;
    is.item.cChildren = I_CHILDRENCALLBACK;
    is.item.lParam = 42;
    const HTREEITEM item
        = HTreeItemFromLParam(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    int asked = 0;
    answer = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TVN_GETDISPINFO) {
            auto* di = reinterpret_cast<NMTVDISPINFO*>(hdr);
            ++asked;
            EXPECT_EQ(di->item.lParam, 42);
            // Only fields whose mask bit is set are filled; the text is bounded by cchTextMax.
            if (di->item.mask & TVIF_TEXT)
                std::snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "%s", "Asked");
            // Claiming one child makes the empty item expandable, so opening it sends
            // TVN_ITEMEXPANDING, where the child is inserted.
            if (di->item.mask & TVIF_CHILDREN)
                di->item.cChildren = 1;
        }
        if (hdr->code == TVN_ITEMEXPANDING) {
            // Children are made when the item first opens.
            TVINSERTSTRUCT child;
            child.hParent = reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem;
            child.item.mask = TVIF_TEXT;
            child.item.pszText = const_cast<char*>("Made");
            SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&child));
        }
        return 0;
    };
    EXPECT_EQ(Text(item), "Asked");
    EXPECT_TRUE(Expand(item));
    EXPECT_EQ(Children(item), "Made");
    // The parent was asked more than once across the text fetch and the expansion.
    EXPECT_GT(asked, 1);
}

TEST_F(TreeViewWindowTest, AParentThatDestroysTheTreeInsideANotificationDoesNoHarm)
{
    const HTREEITEM a = Add("A");
    Add("B");
    // The tree is destroyed on the first SELCHANGED. If destruction itself sends TVN_DELETEITEM,
    // the hook calls DestroyWindow again from inside that destruction, and the test expects
    // neither to harm anything.
    answer = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TVN_SELCHANGED || hdr->code == TVN_DELETEITEM)
            DestroyWindow(tree);
        return 0;
    };
    // Select still reports success, although the control is gone by the time TVM_SELECTITEM
    // returns.
    EXPECT_TRUE(Select(a));
    EXPECT_FALSE(IsWindow(tree));
}

} // namespace
