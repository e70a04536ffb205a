// The framework's tree view on a form of a headless screen: nodes, events from the reflected
// notifications, hit tests, mouse and keys, sorting, a recreated window, and its look.

#include "platform/vcl/TreeView.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/ImageList.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// A tree that watches the messages a descendant may handle: an item's change and a new image list
// after the window's handling, an item's deletion before the framework frees its node.
class TSpyTree : public TCustomTreeView {
    VCL_DECLARE_CLASS(TSpyTree, TCustomTreeView)
    using TCustomTreeView::TCustomTreeView;

    // One entry per watched message, in the order received: "delete X" from a deletion
    // notification, "set X" from an item change, "images" or "state images" from a new image list.
    std::vector<std::string> seen;
    // A node the test points at; it is set back to null when that node's deletion notification
    // arrives, so a test can tell the node was reported.
    TTreeNode* watched = nullptr;

    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CN_NOTIFY) {
            const auto* nm = reinterpret_cast<const win::NMTREEVIEW*>(m.LParam);
            if (nm->hdr.code == win::TVN_DELETEITEM) {
                // GetNode is asked before the base handler runs, while the window's item still
                // maps to a framework node; "?" is recorded when no node maps to the item.
                TTreeNode* node = Items()->GetNode(nm->itemOld.hItem);
                seen.push_back("delete " + (node ? node->Text() : std::string("?")));
                if (node == watched)
                    watched = nullptr;
            }
        }
        // The base handling runs between the two checks, so item changes and image lists are
        // recorded only after the window applied them, and "set" reads the node's text after the
        // change: a rename to B2 records "set B2".
        TCustomTreeView::Dispatch(m);
        if (m.Msg == win::TVM_SETITEM) {
            const auto* item = reinterpret_cast<const win::TVITEM*>(m.LParam);
            // hItem names the item in the TVITEM the sender passed, which is how the recorded text
            // belongs to the changed node.
            TTreeNode* node = Items()->GetNode(item->hItem);
            seen.push_back("set " + (node ? node->Text() : std::string("?")));
        } else if (m.Msg == win::TVM_SETIMAGELIST) {
            // WParam says which list was set: TVSIL_STATE for the state images, anything else
            // counts as the normal images.
            seen.push_back(m.WParam == win::TVSIL_STATE ? "state images" : "images");
        }
    }
};

VCL_IMPLEMENT_CLASS(TSpyTree)

class TreeViewTest : public vcltest::CommonControlTest {
protected:
    // The tree is owned by the form and parented to it, so it gets its window when the form shows;
    // the bounds are in the form's client coordinates.
    TTreeView* Tree(int left, int top, int width, int height)
    {
        auto* tree = Create<TTreeView>(form);
        tree->SetParent(form);
        tree->SetBounds(left, top, width, height);
        return tree;
    }
    // Texts of the nodes in depth-first order, children in brackets.
    static std::string Shape(TTreeNode* first)
    {
        // Siblings are joined by one space and each child list is wrapped in brackets by
        // recursion: A with children B and C and a sibling D gives "A(B C) D". A null first node
        // gives an empty string.
        std::string out;
        for (TTreeNode* n = first; n; n = n->GetNextSibling()) {
            out += (out.empty() ? "" : " ") + n->Text();
            if (TTreeNode* c = n->getFirstChild())
                out += "(" + Shape(c) + ")";
        }
        return out;
    }
    // 16 x 16 pictures: a filled square, a circle and a triangle, each in its own colour.
    TImageList* Images(int size, std::vector<TColor> colours)
    {
        auto* list = Create<TImageList>(form);
        list->SetSize(size, size);
        auto* bmp = Create<TBitmap>();
        // One strip holds all pictures side by side: size 16 with three colours makes a 48 x 16
        // bitmap, which AddMasked cuts into three 16-wide images.
        bmp->SetSize(size * static_cast<int>(colours.size()), size);
        TCanvas* c = bmp->Canvas();
        // The fuchsia background is the mask colour, so everything outside each shape is
        // transparent once added.
        c->Brush()->SetColor(clFuchsia);
        c->FillRect({ 0, 0, bmp->Width(), size });
        for (size_t i = 0; i < colours.size(); ++i) {
            const int x = static_cast<int>(i) * size;
            c->Brush()->SetColor(colours[i]);
            c->Pen()->SetColor(clBlack);
            // The shape repeats every three images, so a fourth colour gets a square again.
            if (i % 3 == 0)
                c->Rectangle(x + 2, 2, x + size - 2, size - 2);
            else if (i % 3 == 1)
                c->Ellipse(x + 1, 1, x + size - 1, size - 1);
            else
                c->Polygon(std::vector<win::POINT> {
                    { x + size / 2, 1 }, { x + size - 2, size - 2 }, { x + 1, size - 2 } });
        }
        list->AddMasked(bmp, clFuchsia);
        Free(bmp);
        return list;
    }
    // Check boxes for state images 1 (clear) and 2 (checked); image 0 is never shown.
    TImageList* Checks()
    {
        auto* list = Create<TImageList>(form);
        list->SetSize(13, 13);
        auto* bmp = Create<TBitmap>();
        // Three 13 x 13 images; the loop starts at 1, so image 0 stays all fuchsia and is fully
        // masked.
        bmp->SetSize(39, 13);
        TCanvas* c = bmp->Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect({ 0, 0, 39, 13 });
        for (int i = 1; i <= 2; ++i) {
            c->Brush()->SetColor(clWhite);
            c->Pen()->SetColor(clGray);
            c->Rectangle(i * 13, 0, i * 13 + 13, 13);
            // Only image 2 gets the tick, drawn in black over the grey box.
            if (i == 2) {
                c->Pen()->SetColor(clBlack);
                c->MoveTo(i * 13 + 3, 6);
                c->LineTo(i * 13 + 5, 9);
                c->LineTo(i * 13 + 10, 3);
            }
        }
        list->AddMasked(bmp, clFuchsia);
        Free(bmp);
        return list;
    }
    int RowHeight(TTreeView* tree)
    {
        // Asked of the window, so the tests use the row height the control actually lays out
        // rather than a framework value.
        return static_cast<int>(win::SendMessage(tree->Handle(), win::TVM_GETITEMHEIGHT, 0, 0));
    }
};

TEST_F(TreeViewTest, NodesAddInEveryPlaceAndKnowWhereTheyAre)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    TTreeNodes* items = tree->Items();
    // A null node adds at the root level, last.
    TTreeNode* b = items->Add(nullptr, "B");
    // AddFirst puts the new node first among B's siblings, so A comes before B.
    TTreeNode* a = items->AddFirst(b, "A");
    TTreeNode* b2 = items->AddChild(b, "B2");
    TTreeNode* b1 = items->AddChildFirst(b, "B1");
    // Insert places the new node just before the given one among its siblings: B0 before B1.
    TTreeNode* b0 = items->Insert(b1, "B0");
    // Add with A adds last among A's siblings, so C lands after B at the root, not under A.
    TTreeNode* c = items->Add(a, "C");
    int marker = 7;
    TTreeNode* b2x = items->AddChildObject(b2, "B2x", &marker);
    EXPECT_EQ(Shape(items->GetFirstNode()), "A B(B0 B1 B2(B2x)) C");
    EXPECT_EQ(items->Count(), 7);
    // Item counts in depth-first order: A 0, B 1, B0 2, B1 3, B2 4, B2x 5, C 6; index 7 is one
    // past the last.
    EXPECT_EQ(items->Item(4), b2);
    EXPECT_EQ(items->Item(5), b2x);
    EXPECT_THROW(items->Item(7), rtl::EListError);
    EXPECT_EQ(b2x->Data(), &marker);
    EXPECT_EQ(b2x->Parent(), b2);
    EXPECT_EQ(b2x->Level(), 2);
    // Index is the position among siblings (B0, B1, B2), while AbsoluteIndex is the depth-first
    // position over the whole tree.
    EXPECT_EQ(b2->Index(), 2);
    EXPECT_EQ(b2x->AbsoluteIndex(), 5);
    EXPECT_EQ(c->AbsoluteIndex(), 6);
    EXPECT_EQ(b->Count(), 3);
    EXPECT_EQ(b->Item(1), b1);
    EXPECT_EQ(b->GetLastChild(), b2);
    EXPECT_EQ(b0->GetNextSibling(), b1);
    EXPECT_EQ(b1->GetPrevSibling(), b0);
    EXPECT_EQ(b2x->GetNext(), c);
    EXPECT_EQ(c->GetPrev(), b2x);
    // GetPrev steps back in depth-first order, so a first child's previous node is its parent.
    EXPECT_EQ(b0->GetPrev(), b);
    EXPECT_TRUE(b->HasChildren());
    EXPECT_FALSE(c->HasChildren());
    EXPECT_TRUE(b2x->HasAsParent(b));
    EXPECT_TRUE(b->IsVisible());

    // Texts and indexes reach the window.
    b1->SetText("Bee one");
    EXPECT_EQ(b1->Text(), "Bee one");
    // The text is read back through TVM_GETITEM so the test sees what the window holds, not only
    // the node's own field.
    char buffer[32] = {};
    win::TVITEM item;
    item.mask = win::TVIF_TEXT;
    item.hItem = b1->ItemId();
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    win::SendMessage(tree->Handle(), win::TVM_GETITEM, 0, reinterpret_cast<win::LPARAM>(&item));
    EXPECT_STREQ(buffer, "Bee one");

    // Expanding, selecting and showing a node.
    EXPECT_FALSE(b2x->IsVisible());
    // MakeVisible expands every ancestor: B and B2 were collapsed, and both are expanded
    // afterwards.
    b2x->MakeVisible();
    EXPECT_TRUE(b2x->IsVisible());
    EXPECT_TRUE(b->Expanded());
    // The shown rows are A, B, B0, B1, B2 and B2x, so B2x is the sixth row and its top is five row
    // heights down.
    EXPECT_EQ(b2x->DisplayRect(false).top, 5 * RowHeight(tree));
    // Collapse(false) collapses only B; B2 keeps its own expanded state.
    b->Collapse(false);
    EXPECT_TRUE(b2->Expanded());
    EXPECT_EQ(b2x->DisplayRect(true).right, 0) << "hidden: no rectangle";
    // Selecting a node under a collapsed parent expands the parent again, as the last check shows.
    b2x->SetSelected(true);
    EXPECT_EQ(tree->Selected(), b2x);
    EXPECT_TRUE(b2x->Selected());
    EXPECT_TRUE(b->Expanded());
}

TEST_F(TreeViewTest, DeletionFreesNodesChildrenFirstAndTellsOnDeletion)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    std::vector<std::string> deleted;
    tree->OnDeletion = [&](TObject*, TTreeNode* node) { deleted.push_back(node->Text()); };
    TTreeNodes* items = tree->Items();
    TTreeNode* a = items->Add(nullptr, "A");
    items->AddChild(items->AddChild(a, "A1"), "A1x");
    items->AddChild(a, "A2");
    TTreeNode* b = items->Add(nullptr, "B");
    TTreeNode* c = items->Add(nullptr, "C");
    // Item 1 is A1, which goes away with A below.
    tree->SetSelected(items->Item(1));

    // Before the deletion the depth-first order is A, A1, A1x, A2, B, so B is item 4.
    EXPECT_EQ(items->Item(4), b); // remembered for the next look-up by index
    // Children are reported before their parent, deepest first: A1x, then A1, then A2, then A.
    a->Delete();
    EXPECT_THROW(items->Item(5), rtl::EListError) << "the indexes after a deleted node move up";
    // After four nodes go, only B and C remain, at indexes 0 and 1.
    EXPECT_EQ(items->Item(1), c);
    EXPECT_EQ(deleted, (std::vector<std::string> { "A1x", "A1", "A2", "A" }));
    EXPECT_FALSE(items->Owns(a));
    EXPECT_EQ(items->Count(), 2);
    EXPECT_EQ(tree->Selected(), b) << "the selection moved off the deleted nodes";

    // Deleting through the window (as code without the framework would) frees the node too.
    deleted.clear();
    // The item is deleted by a message straight to the window; the framework still reports and
    // frees the node, so its nodes stay in step with the window's notifications.
    win::SendMessage(tree->Handle(), win::TVM_DELETEITEM, 0, win::HTreeItemToLParam(c->ItemId()));
    EXPECT_EQ(deleted, (std::vector<std::string> { "C" }));
    EXPECT_FALSE(items->Owns(c));

    // A handler may delete another node from inside OnDeletion.
    items->Add(nullptr, "D");
    items->Add(nullptr, "E");
    deleted.clear();
    // While B is being deleted the handler deletes E, the sibling after D, whose order is B D E at
    // this point.
    tree->OnDeletion = [&](TObject*, TTreeNode* node) {
        deleted.push_back(node->Text());
        if (node->Text() == "B")
            if (TTreeNode* e = node->GetNextSibling() ? node->GetNextSibling()->GetNextSibling() : nullptr)
                e->Delete();
    };
    b->Delete();
    // E is reported once, from the handler's own deletion, and D survives.
    EXPECT_EQ(deleted, (std::vector<std::string> { "B", "E" }));
    EXPECT_EQ(Shape(items->GetFirstNode()), "D");

    // Freeing the tree frees every node, each told.
    deleted.clear();
    // D gets a child so that freeing the tree shows the child reported before its parent.
    items->AddChild(items->GetFirstNode(), "D1");
    Free(tree);
    EXPECT_EQ(deleted, (std::vector<std::string> { "D1", "D" }));
}

TEST_F(TreeViewTest, EventsCanRefuseChangesAndFireOnceForEachExpansion)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    TTreeNodes* items = tree->Items();
    TTreeNode* a = items->Add(nullptr, "Alpha");
    TTreeNode* a1 = items->AddChild(a, "One");
    TTreeNode* b = items->Add(nullptr, "Beta");
    std::vector<std::string> events;
    bool allow = true;
    // Every asking handler answers with the same flag, so one switch refuses or permits all
    // changes and expansions.
    tree->OnChanging = [&](TObject*, TTreeNode* n, bool& ok) {
        events.push_back("changing " + n->Text());
        ok = allow;
    };
    tree->OnChange = [&](TObject*, TTreeNode* n) { events.push_back("change " + (n ? n->Text() : "-")); };
    tree->OnExpanding = [&](TObject*, TTreeNode* n, bool& ok) {
        events.push_back("expanding " + n->Text());
        ok = allow;
    };
    tree->OnExpanded = [&](TObject*, TTreeNode* n) { events.push_back("expanded " + n->Text()); };
    tree->OnCollapsing = [&](TObject*, TTreeNode* n, bool& ok) {
        events.push_back("collapsing " + n->Text());
        ok = allow;
    };
    tree->OnCollapsed = [&](TObject*, TTreeNode* n) { events.push_back("collapsed " + n->Text()); };
    // Rows are h pixels tall: Alpha is row 0 and Beta row 1, so h + h / 2 is the middle of Beta's
    // row.
    const int h = RowHeight(tree);

    allow = false;
    Click(tree, 25, h + h / 2); // Beta's label
    // Both the button click and the Expand call below ask OnExpanding once; both are refused,
    // giving two "expanding Alpha" entries and no "expanded".
    Click(tree, 9, h / 2); // Alpha's button
    a->Expand(false);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(events, (std::vector<std::string> { "changing Beta", "expanding Alpha", "expanding Alpha" }));

    allow = true;
    events.clear();
    Click(tree, 25, h + h / 2);
    EXPECT_EQ(tree->Selected(), b);
    a->Expand(false); // by method: the first expansion
    a->Collapse(false); // by method again: the window stays silent, the events do not
    Click(tree, 9, h / 2); // by mouse
    // The method and the mouse each give exactly one asking and one done event per change.
    EXPECT_EQ(events,
        (std::vector<std::string> { "changing Beta", "change Beta", "expanding Alpha", "expanded Alpha",
            "collapsing Alpha", "collapsed Alpha", "expanding Alpha", "expanded Alpha" }));
    EXPECT_TRUE(a->Expanded());

    // Collapsing the parent of the selection selects the parent.
    events.clear();
    // Selecting One gives "changing One" and "change One"; the collapse then moves the selection
    // to Alpha between "collapsing Alpha" and "collapsed Alpha".
    a1->SetSelected(true);
    a->Collapse(false);
    EXPECT_EQ(tree->Selected(), a);
    EXPECT_EQ(events,
        (std::vector<std::string> { "changing One", "change One", "collapsing Alpha", "changing Alpha",
            "change Alpha", "collapsed Alpha" }));

    events.clear();
    // Alpha is the only node with children, so FullExpand and FullCollapse give one pair of events
    // each.
    tree->FullExpand();
    EXPECT_TRUE(a->Expanded());
    tree->FullCollapse();
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "expanding Alpha", "expanded Alpha", "collapsing Alpha", "collapsed Alpha" }));
    Free(tree);
}

TEST_F(TreeViewTest, HitTestsGiveTheFrameworksSets)
{
    TTreeView* tree = Tree(10, 10, 200, 150);
    // Without a border no border width shifts the columns used below.
    tree->SetBorderStyle(bsNone);
    tree->SetImages(Images(16, { clRed, clBlue, clGreen }));
    tree->SetStateImages(Checks());
    ShowForm();
    TTreeNode* a = tree->Items()->Add(nullptr, "Alpha");
    a->SetStateIndex(1);
    TTreeNode* child = tree->Items()->AddChild(a, "Child");
    a->Expand(false);
    const int h = RowHeight(tree);
    const int label = a->DisplayRect(true).left;
    // The label starts after 19 pixels before the state image, the 13-wide state image from
    // Checks, the 16-wide image from Images and one more pixel: 49.
    EXPECT_EQ(label, 19 + 13 + 16 + 1);
    struct Case {
        int x, y;
        THitTests expected;
        TTreeNode* node;
    };
    // Along Alpha's row, x 9 lies in the first 19 pixels (the button), 22 in the state image (19
    // to 31), 40 in the image (32 to 47), then the label and the space to its right. The child's
    // row is one level in, so 9 is indent and 45 its image. Row 5 is below the last node, and
    // points outside the client area give outside sets, two of them at once above and to the
    // right.
    const std::vector<Case> cases {
        { 9, h / 2, { htOnButton }, a },
        { 22, h / 2, { htOnItem, htOnStateIcon }, a },
        { 40, h / 2, { htOnItem, htOnIcon }, a },
        { label + 3, h / 2, { htOnItem, htOnLabel }, a },
        { 190, h / 2, { htOnRight }, a },
        { 9, h + 2, { htOnIndent }, child },
        { 45, h + 2, { htOnItem, htOnIcon }, child },
        { 20, 5 * h, { htNowhere }, nullptr },
        { -4, 10, { htToLeft }, nullptr },
        { 20, 400, { htBelow }, nullptr },
        { 300, -1, { htAbove, htToRight }, nullptr },
    };
    for (const Case& c : cases) {
        // Bits compares the whole set, so an extra or a missing flag fails the case.
        EXPECT_EQ(tree->GetHitTestInfoAt(c.x, c.y).Bits(), c.expected.Bits()) << "at " << c.x << "," << c.y;
        EXPECT_EQ(tree->GetNodeAt(c.x, c.y), c.node) << "at " << c.x << "," << c.y;
    }
}

TEST_F(TreeViewTest, MouseAndKeysReachTheWindowAndTheEvents)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    TTreeNodes* items = tree->Items();
    TTreeNode* a = items->Add(nullptr, "Alpha");
    TTreeNode* a1 = items->AddChild(a, "One");
    TTreeNode* b = items->Add(nullptr, "Beta");
    std::vector<std::string> seen;
    // The selection is recorded at each mouse release, showing whether a press already changed it.
    tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        seen.push_back("up " + (tree->Selected() ? tree->Selected()->Text() : std::string("-")));
    };
    tree->OnDblClick = [&](TObject*) { seen.push_back("dblclick"); };
    tree->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        // Setting the key to 0 is what stops the window from acting on End; the entry then records
        // "key 0".
        if (key == win::VK_END)
            key = 0; // the framework's handler eats it
        seen.push_back("key " + std::to_string(key));
    };
    const int h = RowHeight(tree);
    // One click on the label both focuses the tree and selects Alpha.
    Click(tree, 25, h / 2);
    EXPECT_TRUE(tree->Focused());
    EXPECT_EQ(tree->Selected(), a);
    // Pressed again at once: the first press of these two makes the double click.
    display->DoubleClick(At(tree, 25, h / 2));
    Pump();
    EXPECT_TRUE(a->Expanded()) << "a double click on a label toggles the node";
    // The first "up Alpha" comes from the single click; the double click adds "dblclick" and two
    // more releases.
    EXPECT_EQ(seen, (std::vector<std::string> { "up Alpha", "dblclick", "up Alpha", "up Alpha" }));

    seen.clear();
    // Alpha is expanded after the double click, so Down moves to its child One.
    display->PressKey(win::VK_DOWN);
    Pump();
    EXPECT_EQ(tree->Selected(), a1);
    display->PressKey(win::VK_END);
    Pump();
    EXPECT_EQ(tree->Selected(), a1) << "eaten by OnKeyDown";
    // Down moves from One to Beta; Left on Beta, a root node without children, leaves the
    // selection there.
    display->PressKey(win::VK_DOWN);
    display->PressKey(win::VK_LEFT);
    Pump();
    EXPECT_EQ(tree->Selected(), b);
    // Home goes to Alpha, and the keypad minus collapses it.
    display->PressKey(win::VK_HOME);
    display->PressKey(win::VK_SUBTRACT);
    Pump();
    EXPECT_EQ(tree->Selected(), a);
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(seen.front(), "key " + std::to_string(win::VK_DOWN));
    Free(tree);
}

TEST_F(TreeViewTest, SortingFollowsSortTypeAndOnCompare)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    TTreeNodes* items = tree->Items();
    int one = 1, two = 2, three = 3;
    items->AddObject(nullptr, "pear", &two);
    TTreeNode* apple = items->AddObject(nullptr, "Apple", &three);
    items->AddObject(nullptr, "fig", &one);
    items->AddChild(apple, "zeta");
    items->AddChild(apple, "Beta");
    EXPECT_EQ(Shape(items->GetFirstNode()), "pear Apple(zeta Beta) fig");

    // stText sorts without regard to case: "alpha" lands before "Beta" below, though a byte-wise
    // order would put B first.
    tree->SetSortType(stText);
    EXPECT_EQ(Shape(items->GetFirstNode()), "Apple(Beta zeta) fig pear");
    items->Add(nullptr, "banana"); // placed in order as it comes
    items->AddChild(apple, "alpha");
    EXPECT_EQ(Shape(items->GetFirstNode()), "Apple(alpha Beta zeta) banana fig pear");
    // The second root node is banana; renamed to kiwi it moves between fig and pear.
    items->GetFirstNode()->GetNextSibling()->SetText("kiwi");
    EXPECT_EQ(Shape(items->GetFirstNode()), "Apple(alpha Beta zeta) fig kiwi pear");

    // OnCompare decides: longest text first.
    int asked = 0;
    tree->OnCompare = [&](TObject*, TTreeNode* x, TTreeNode* y, int, int& result) {
        ++asked;
        // A longer text on x gives a negative result, putting x first: Apple (5) before kiwi and
        // pear (4) before fig (3). In this case the equal lengths kiwi and pear keep their earlier
        // order.
        result = static_cast<int>(y->Text().size()) - static_cast<int>(x->Text().size());
    };
    tree->AlphaSort();
    EXPECT_GT(asked, 0);
    EXPECT_EQ(Shape(items->GetFirstNode()), "Apple(alpha Beta zeta) kiwi pear fig");
    // plum, four letters, goes after the four-letter kiwi and pear and before the three-letter
    // fig.
    items->Add(nullptr, "plum"); // with OnCompare, every addition sorts its siblings
    EXPECT_EQ(Shape(items->GetFirstNode()), "Apple(alpha Beta zeta) kiwi pear plum fig");

    // By data without OnCompare; a custom order for one node's children.
    tree->OnCompare = nullptr;
    // Going through stNone makes stData a change that sorts again; banana, renamed kiwi, and plum
    // were added without data.
    tree->SetSortType(stNone);
    tree->SetSortType(stData);
    EXPECT_EQ(items->GetFirstNode()->Data(), nullptr) << "nodes without data first";
    // The reversed byte-wise compare puts lower case above upper case: zeta > alpha > Beta.
    apple->CustomSort([](TTreeNode* x, TTreeNode* y, intptr_t) { return y->Text().compare(x->Text()); }, 0);
    EXPECT_EQ(Shape(apple->getFirstChild()), "zeta alpha Beta");

    // A compare that throws leaves the order as it was.
    const std::string before = Shape(items->GetFirstNode());
    // The EAbort from the compare reaches the caller, and the check after it shows the order
    // restored.
    EXPECT_THROW(
        tree->CustomSort([](TTreeNode*, TTreeNode*, intptr_t) -> int { throw rtl::EAbort("no"); }, 0),
        rtl::EAbort);
    EXPECT_EQ(Shape(items->GetFirstNode()), before);
    Free(tree);
}

TEST_F(TreeViewTest, ARecreatedWindowKeepsTheNodesTheirStateAndTheSelectionQuietly)
{
    TTreeView* tree = Tree(10, 10, 200, 200);
    ShowForm();
    TTreeNodes* items = tree->Items();
    TTreeNode* a = items->Add(nullptr, "A");
    TTreeNode* a1 = items->AddChild(a, "A1");
    // A state image and an image index that the window must still show after it is rebuilt.
    a1->SetStateIndex(2);
    a1->SetImageIndex(1);
    items->AddChild(a1, "A1x");
    TTreeNode* b = items->Add(nullptr, "B");
    a->Expand(false);
    a1->SetSelected(true);
    int events = 0;
    // Each event bumps one counter, so any deletion, change or expansion fired by the rebuild
    // shows as a non-zero count.
    tree->OnDeletion = [&](TObject*, TTreeNode*) { ++events; };
    tree->OnChange = [&](TObject*, TTreeNode*) { ++events; };
    tree->OnExpanded = [&](TObject*, TTreeNode*) { ++events; };
    const win::HWND old = tree->Handle();

    tree->SetBorderStyle(bsNone); // recreates the window
    EXPECT_NE(tree->Handle(), old);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Shape(items->GetFirstNode()), "A(A1(A1x)) B");
    EXPECT_TRUE(items->Owns(a1));
    EXPECT_TRUE(a->Expanded());
    EXPECT_FALSE(a1->Expanded());
    EXPECT_EQ(tree->Selected(), a1);
    EXPECT_EQ(a1->StateIndex(), 2);
    // The state image is read from the window's item state; INDEXTOSTATEIMAGEMASK(2) is how state
    // image 2 is kept in those bits.
    EXPECT_EQ(win::SendMessage(tree->Handle(), win::TVM_GETITEMSTATE,
                  reinterpret_cast<win::WPARAM>(a1->ItemId()), win::TVIS_STATEIMAGEMASK),
        win::INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(b->GetPrevSibling(), a);

    // A copy of the nodes for another tree (texts, data and indexes, not the states).
    TTreeView* other = Tree(220, 10, 150, 200);
    other->Items()->Assign(items);
    EXPECT_EQ(Shape(other->Items()->GetFirstNode()), "A(A1(A1x)) B");
    EXPECT_EQ(other->Items()->Item(1)->StateIndex(), 2);
    EXPECT_EQ(other->Items()->Item(1)->ImageIndex(), 1);
    // A was expanded in the source tree, but the copy's A is not.
    EXPECT_FALSE(other->Items()->Item(0)->Expanded());
    Free(tree);
}

TEST_F(TreeViewTest, ImagesComeFromTheNodesThroughOnGetImageIndex)
{
    TTreeView* tree = Tree(10, 10, 200, 120);
    tree->SetImages(Images(16, { clRed, clBlue, clGreen }));
    std::vector<std::string> asked;
    // Root nodes get image 0 (red square) and deeper ones image 1 (blue circle); every node's
    // selected image is 2 (green triangle).
    tree->OnGetImageIndex = [&](TObject*, TTreeNode* n) {
        asked.push_back(n->Text());
        n->SetImageIndex(n->Level() == 0 ? 0 : 1);
    };
    tree->OnGetSelectedIndex = [&](TObject*, TTreeNode* n) { n->SetSelectedIndex(2); };
    ShowForm();
    TTreeNode* a = tree->Items()->Add(nullptr, "Folder");
    tree->Items()->AddChild(a, "Leaf");
    a->Expand(false);
    // The images are asked for while the expanded rows paint, so a request for Leaf shows its row
    // was drawn.
    Pump();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Leaf"), asked.end());
    // The leaf shows image 1 (a blue circle): blue at its image's middle.
    const int h = RowHeight(tree);
    const auto px = Pixels(tree->Handle());
    const int edge = 2; // the sunken border
    // The leaf's image starts 38 pixels in, one 19-pixel level deeper than the folder's, and 8
    // more is the middle of its 16-pixel image.
    EXPECT_EQ(vcltest::ColorAt(*px, edge + 38 + 8, edge + h + h / 2), win::RGB(0, 0, 255));
    // Selected, the folder shows its selected image (a green triangle).
    a->SetSelected(true);
    const auto sel = Pixels(tree->Handle());
    // Three pixels below the row's middle, where the triangle, narrow at its top, is wide enough
    // to be hit.
    EXPECT_EQ(vcltest::ColorAt(*sel, edge + 19 + 8, edge + h / 2 + 3), win::RGB(0, 128, 0));
    Free(tree);
}

TEST_F(TreeViewTest, ADescendantSeesItemChangesImageListsAndDeletionsThroughItsMessages)
{
    auto* tree = Create<TSpyTree>(form);
    tree->SetParent(form);
    tree->SetBounds(10, 10, 200, 120);
    ShowForm();
    TTreeNode* a = tree->Items()->Add(nullptr, "A");
    TTreeNode* b = tree->Items()->AddChild(a, "B");
    tree->Items()->AddChild(b, "C");
    // Watching B lets the test see that B's deletion reached the descendant.
    tree->watched = b;
    // What adding the nodes produced is dropped, so only the changes below are compared.
    tree->seen.clear();

    b->SetText("B2");
    // Setting an image index also reaches the window as an item change, recorded with A's text.
    a->SetImageIndex(1);
    tree->SetImages(Images(16, { clRed, clBlue }));
    tree->SetStateImages(Checks());
    EXPECT_EQ(tree->seen, (std::vector<std::string> { "set B2", "set A", "images", "state images" }));

    // The node is still there when the descendant hears of it; children go first. B lies under a
    // collapsed node, so no row of it shows while it goes.
    tree->seen.clear();
    b->Delete();
    EXPECT_EQ(tree->seen, (std::vector<std::string> { "delete C", "delete B2" }));
    // The watched pointer was cleared by B's own deletion notification.
    EXPECT_EQ(tree->watched, nullptr);
    EXPECT_EQ(tree->Items()->Count(), 1);
    Free(tree);
}

// Long random runs of adding, inserting, deleting, expanding, selecting, renaming, sorting and
// recreating, checked against a plain model of the tree after every step, with the window
// painted and hit-tested now and then, so that rarely taken paths meet each other.
TEST_F(TreeViewTest, RandomEditsKeepTheNodesTheWindowAndAModelInStep)
{
    // A plain mirror of the tree; only the root has a null parent, and it holds the root-level
    // nodes as children.
    struct Model {
        std::string text;
        std::vector<Model*> children;
        Model* parent = nullptr;
    };
    // Fixed seeds make every run repeat the same steps.
    for (const unsigned seed : { 1u, 7u, 42u, 2024u }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TTreeView* tree = Tree(10, 10, 160, 120);
        ShowForm();
        TTreeNodes* items = tree->Items();
        std::vector<std::unique_ptr<Model>> store;
        Model root;
        std::map<std::string, Model*> byText;
        uint64_t state = seed;
        // A 64-bit linear congruential step; the bits from 33 up, taken modulo n, give 0 to n - 1,
        // so n must be positive.
        auto rnd = [&state](int n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
        };
        int serial = 0;
        // Texts n0, n1, n2 and so on are unique, which is what lets a node be found by its text.
        auto newText = [&serial] { return "n" + std::to_string(serial++); };
        // Depth-first pre-order, the order GetNext walks; children are pushed reversed so the
        // first child is popped first.
        auto all = [&] {
            std::vector<Model*> out;
            std::vector<Model*> stack(root.children.rbegin(), root.children.rend());
            while (!stack.empty()) {
                Model* m = stack.back();
                stack.pop_back();
                out.push_back(m);
                stack.insert(stack.end(), m->children.rbegin(), m->children.rend());
            }
            return out;
        };
        // A linear search by text, exact only because texts are unique.
        auto node = [&](Model* m) -> TTreeNode* {
            for (TTreeNode* n = items->GetFirstNode(); n; n = n->GetNext())
                if (n->Text() == m->text)
                    return n;
            return nullptr;
        };
        auto make = [&](Model* parent, size_t at, const std::string& text) {
            // The store owns every model, deleted ones too, so pointers kept in the lists stay
            // valid for the whole run.
            store.push_back(std::make_unique<Model>(Model { text, {}, parent }));
            parent->children.insert(
                parent->children.begin() + static_cast<std::ptrdiff_t>(at), store.back().get());
            byText[text] = store.back().get();
        };
        // Drops the texts of a whole subtree from the map; the models themselves stay in the
        // store.
        auto forget = [&](Model* m) {
            std::vector<Model*> stack { m };
            while (!stack.empty()) {
                Model* d = stack.back();
                stack.pop_back();
                byText.erase(d->text);
                stack.insert(stack.end(), d->children.begin(), d->children.end());
            }
        };
        // Builds the same format as Shape so the two strings compare directly.
        auto shapeOf = [](auto&& self, const std::vector<Model*>& list) -> std::string {
            std::string out;
            for (Model* m : list) {
                out += (out.empty() ? "" : " ") + m->text;
                if (!m->children.empty())
                    out += "(" + self(self, m->children) + ")";
            }
            return out;
        };
        // Gives the list's size when the model is absent.
        auto indexIn = [](const std::vector<Model*>& list, const Model* m) {
            return static_cast<size_t>(std::find(list.begin(), list.end(), m) - list.begin());
        };

        for (int step = 0; step < 300; ++step) {
            const std::vector<Model*> nodes = all();
            Model* pick
                = nodes.empty() ? nullptr : nodes[static_cast<size_t>(rnd(static_cast<int>(nodes.size())))];
            TTreeNode* picked = pick ? node(pick) : nullptr;
            ASSERT_EQ(picked == nullptr, pick == nullptr);
            // With no nodes only operations 0 to 2 run, each of which takes a null node as the
            // root level; with nodes there are 18, deletion and user input weighted twice and 17
            // falling to the painting default.
            const int op = rnd(pick ? 18 : 3);
            std::string what;
            switch (op) {
            case 0: { // Add: last among the sibling's level
                const std::string t = newText();
                Model* parent = pick ? pick->parent : &root;
                items->Add(picked, t);
                make(parent, parent->children.size(), t);
                what = "add";
                break;
            }
            case 1: {
                const std::string t = newText();
                Model* parent = pick ? pick->parent : &root;
                items->AddFirst(picked, t);
                make(parent, 0, t);
                what = "add first";
                break;
            }
            case 2: {
                const std::string t = newText();
                // AddChild with a null node adds at the root, so the model's root takes the new
                // child.
                Model* parent = pick ? pick : &root;
                items->AddChild(picked, t);
                make(parent, parent->children.size(), t);
                what = "add child";
                break;
            }
            case 3: {
                const std::string t = newText();
                items->AddChildFirst(picked, t);
                make(pick, 0, t);
                what = "add child first";
                break;
            }
            case 4: {
                const std::string t = newText();
                items->Insert(picked, t);
                // Insert puts the new node before the picked one, so the model inserts at the
                // picked node's own index.
                make(pick->parent, indexIn(pick->parent->children, pick), t);
                what = "insert";
                break;
            }
            case 5:
            case 6: {
                picked->Delete();
                forget(pick);
                // The model leaves its parent's list only after its subtree's texts are forgotten.
                std::erase(pick->parent->children, pick);
                what = "delete";
                break;
            }
            case 7: {
                picked->DeleteChildren();
                for (Model* c : pick->children)
                    forget(c);
                pick->children.clear();
                what = "delete children";
                break;
            }
            case 8:
                // One time in three the expansion goes down through every level.
                picked->Expand(rnd(3) == 0);
                what = "expand";
                break;
            case 9:
                picked->Collapse(rnd(3) == 0);
                what = "collapse";
                break;
            case 10:
                picked->SetSelected(true);
                EXPECT_EQ(tree->Selected(), picked);
                what = "select";
                break;
            case 11: {
                const std::string t = newText();
                // The rename keeps the map from text to model in step.
                byText.erase(pick->text);
                picked->SetText(t);
                pick->text = t;
                byText[t] = pick;
                what = "rename";
                break;
            }
            case 12: {
                // The model sorts by plain byte order of the texts, which are unique; "n10" sorts
                // before "n9".
                const bool recurse = rnd(2) == 0;
                picked->AlphaSort(recurse);
                auto sortAll = [&](auto&& self, Model* m, bool deep) -> void {
                    std::stable_sort(m->children.begin(), m->children.end(),
                        [](const Model* a, const Model* b) { return a->text < b->text; });
                    if (deep)
                        for (Model* c : m->children)
                            self(self, c, deep);
                };
                sortAll(sortAll, pick, recurse);
                what = "sort";
                break;
            }
            case 13:
                picked->MakeVisible();
                EXPECT_TRUE(picked->IsVisible());
                what = "make visible";
                break;
            case 14:
                // Flipping the border style each time rebuilds the window in the middle of the
                // run.
                tree->SetBorderStyle(tree->BorderStyle() == bsNone ? bsSingle : bsNone);
                what = "recreate";
                break;
            case 15:
            case 16: {
                // Keys and clicks of a user, which move the selection and expand or collapse.
                const int keys[]
                    = { win::VK_UP, win::VK_DOWN, win::VK_LEFT, win::VK_RIGHT, win::VK_HOME, win::VK_END,
                          win::VK_PRIOR, win::VK_NEXT, win::VK_ADD, win::VK_SUBTRACT, win::VK_MULTIPLY };
                if (rnd(3) == 0) {
                    // A click anywhere in the tree's 160 x 120 area.
                    display->Click(At(tree, rnd(160), rnd(120)));
                    what = "click";
                } else {
                    tree->SetFocus();
                    // One of the eleven keys above.
                    display->PressKey(keys[rnd(11)]);
                    what = "key";
                }
                Pump();
                break;
            }
            default:
                Pump();
                // The results are not checked; the calls must only leave the checks below passing.
                tree->GetHitTestInfoAt(rnd(170), rnd(130));
                tree->GetNodeAt(rnd(170), rnd(130));
                what = "paint";
                break;
            }
            // The trace is added after the step, so a failure names the step and what it did.
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            ASSERT_EQ(Shape(items->GetFirstNode()), shapeOf(shapeOf, root.children));
            const std::vector<Model*> now = all();
            ASSERT_EQ(items->Count(), static_cast<int>(now.size()));
            // Walk forwards and back, and look a few nodes up by index.
            std::vector<TTreeNode*> walk;
            for (TTreeNode* n = items->GetFirstNode(); n; n = n->GetNext())
                walk.push_back(n);
            ASSERT_EQ(walk.size(), now.size());
            for (size_t i = 0; i < walk.size(); ++i) {
                ASSERT_EQ(walk[i]->Text(), now[i]->text);
                // GetPrev must undo GetNext at every position, the first node's previous being
                // null.
                ASSERT_EQ(walk[i]->GetPrev(), i ? walk[i - 1] : nullptr);
            }
            // Three random positions are checked against the model for index, position among
            // siblings, child count and parent.
            for (int k = 0; k < 3 && !walk.empty(); ++k) {
                const size_t i = static_cast<size_t>(rnd(static_cast<int>(walk.size())));
                EXPECT_EQ(items->Item(static_cast<int>(i)), walk[i]);
                EXPECT_EQ(walk[i]->AbsoluteIndex(), static_cast<int>(i));
                const Model* m = now[i];
                EXPECT_EQ(walk[i]->Index(), static_cast<int>(indexIn(m->parent->children, m)));
                EXPECT_EQ(walk[i]->Count(), static_cast<int>(m->children.size()));
                TTreeNode* parent = walk[i]->Parent();
                // A root-level node's parent compares as an empty text on both sides.
                EXPECT_EQ(parent ? parent->Text() : "", m->parent == &root ? "" : m->parent->text);
            }
            // The shown rows are the nodes whose parents are all expanded.
            std::vector<TTreeNode*> shown;
            for (TTreeNode* n : walk)
                if (n->IsVisible())
                    shown.push_back(n);
            std::vector<TTreeNode*> visibleWalk;
            for (TTreeNode* n = items->GetFirstNode(); n; n = n->GetNextVisible())
                visibleWalk.push_back(n);
            ASSERT_EQ(visibleWalk, shown);
            // Whatever keys, clicks, deletions and collapses did, the selection must stay on an
            // owned node in a shown row.
            if (TTreeNode* sel = tree->Selected()) {
                EXPECT_TRUE(items->Owns(sel));
                EXPECT_TRUE(sel->IsVisible()) << "the selection is on a shown row";
            }
        }
        Free(tree);
    }
}

// Form resources keep the nodes: read before the window exists they join it when it is made, and
// written back they read the same; data that does not read back whole is refused.
TEST_F(TreeViewTest, FormResourcesKeepTheNodes)
{
    // Registering lets the reader create the tree from its class name.
    RegisterClasses({ TTreeView::StaticClass() });
    TTreeView* tree = Tree(10, 10, 200, 120);
    // The names give the written text its "object Form1" and "object Tree1" lines, which the
    // reading below depends on.
    tree->SetName("Tree1");
    form->SetName("Form1");
    ShowForm();
    TTreeNodes* items = tree->Items();
    // A non-ASCII text checks that texts read back byte for byte.
    TTreeNode* a = items->Add(nullptr, "Älpha one");
    items->AddChild(items->AddChild(a, "A1"), "A1x")->SetStateIndex(2);
    items->AddChild(a, "A2")->SetImageIndex(3);
    items->Add(nullptr, "B")->SetSelectedIndex(4);
    const std::string text = WriteComponentResText(form);
    // The nodes are written as the binary property Items.Data in braces.
    ASSERT_NE(text.find("Items.Data = {"), std::string::npos) << text;

    // Each copy under a name of its own, beside the original.
    int copies = 0;
    auto renamed = [&](const std::string& resource) {
        const std::string name = "Copy" + std::to_string(++copies);
        // Swaps the name before the first colon: "Form1: ..." becomes "Copy1: ...", so each copy
        // can sit beside the original.
        return name + resource.substr(resource.find(':'));
    };
    auto read = [&](const std::string& resource) {
        TForm* copy = Create<TForm>(Application());
        // substr(7) drops "object " so that the renamed text can be put back behind it.
        ReadComponentResText(copy, "object " + renamed(resource.substr(7)));
        return copy;
    };
    TForm* copy = read(text);
    auto* again = dynamic_cast<TTreeView*>(copy->FindComponent("Tree1"));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->HandleAllocated());
    EXPECT_EQ(again->Items()->Count(), 0) << "no window yet";
    // The form's header differs by name, so only the text from the tree's object line on is
    // compared.
    const auto body
        = [](const std::string& resource) { return resource.substr(resource.find("object Tree1")); };
    EXPECT_EQ(body(WriteComponentResText(copy)), body(text)) << "written back as read, window or not";
    copy->Show();
    Pump();
    ASSERT_TRUE(again->HandleAllocated());
    EXPECT_EQ(Shape(again->Items()->GetFirstNode()), "Älpha one(A1(A1x) A2) B");
    // Depth-first: Älpha one 0, A1 1, A1x 2, A2 3, B 4.
    TTreeNode* a2 = again->Items()->Item(3);
    EXPECT_EQ(a2->ImageIndex(), 3);
    EXPECT_EQ(again->Items()->Item(2)->StateIndex(), 2);
    EXPECT_EQ(again->Items()->Item(4)->SelectedIndex(), 4);
    EXPECT_EQ(body(WriteComponentResText(copy)), body(text));

    // Broken data: each case changes the bytes of the written value.
    const size_t open = text.find("Items.Data = {") + 14;
    const size_t close = text.find('}', open);
    std::string hex;
    // Only hex digits are kept, leaving out the spaces and line breaks of the written value.
    for (size_t i = open; i < close; ++i)
        if (std::isxdigit(static_cast<unsigned char>(text[i])))
            hex += text[i];
    // Puts a new value between the braces and keeps the rest of the resource as written.
    auto with = [&](const std::string& newHex) { return text.substr(0, open) + newHex + text.substr(close); };
    struct Case {
        const char* what;
        std::string hex;
    };
    std::string jump = hex;
    // After the format and the count, the first record (20 bytes and its 10 bytes of text):
    // the second node's level becomes 5.
    jump.replace(2 * (8 + 20 + 10), 2, "05");
    // Each hex pair is one byte: the first case changes the first byte, the second the four bytes
    // after it that hold the count, the last two drop or add a byte at the end.
    const Case cases[] = {
        { "unknown format", "02" + hex.substr(2) },
        { "more nodes than data", hex.substr(0, 8) + "FFFFFF7F" + hex.substr(16) },
        { "a node below no parent", jump },
        { "cut short", hex.substr(0, hex.size() - 2) },
        { "trailing bytes", hex + "00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The read must throw; Free wraps it so that a copy read in error would not stay behind.
        EXPECT_THROW(Free(read(with(c.hex))), rtl::Exception);
    }
    // Random damage reads or is refused, and what reads shows.
    uint64_t state = 3;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    for (int i = 0; i < 150; ++i) {
        std::string damaged = hex;
        // k runs from rnd(3) down to 0, so one to three hex digits are changed.
        for (int k = rnd(3); k >= 0; --k)
            damaged[static_cast<size_t>(rnd(static_cast<int>(damaged.size())))] = "0123456789ABCDEF"[rnd(16)];
        // A damaged value either throws an rtl::Exception, which is swallowed, or reads into a
        // form that must show and paint.
        try {
            TForm* f = read(with(damaged));
            f->Show();
            Pump();
            Free(f);
        } catch (const rtl::Exception&) {
        }
    }
    Free(copy);
}

TEST_F(TreeViewTest, TheWindowsScrollBarScrollsTheRowsByMouse)
{
    TTreeView* tree = Tree(10, 10, 150, 120);
    ShowForm();
    // The forty rows are added inside one update, and the window is painted once after.
    tree->Items()->BeginUpdate();
    for (int i = 0; i < 40; ++i)
        tree->Items()->Add(nullptr, "Row " + std::to_string(i));
    tree->Items()->EndUpdate();
    Pump();
    win::SCROLLBARINFO info;
    ASSERT_TRUE(win::GetScrollBarInfo(tree->Handle(), win::OBJID_VSCROLL, &info));
    const win::RECT bar = info.rcScrollBar;
    const int x = (bar.left + bar.right) / 2;
    // The arrow buttons are dxyLineButton tall at each end of the bar; the extra pixel keeps the
    // point inside the lower one.
    display->Click({ x, bar.bottom - info.dxyLineButton / 2 - 1 }); // the down arrow
    Pump();
    EXPECT_EQ(tree->TopItem(), tree->Items()->Item(1));
    display->Click({ x, bar.top + info.dxyLineButton / 2 }); // the up arrow
    Pump();
    EXPECT_EQ(tree->TopItem(), tree->Items()->Item(0));
    // Dragging the thumb to the end shows the last rows.
    ASSERT_TRUE(win::GetScrollBarInfo(tree->Handle(), win::OBJID_VSCROLL, &info));
    // The thumb's top and bottom are measured from the bar's top, so bar.top is added to reach the
    // same coordinates as the bar.
    const int thumb = bar.top + (info.xyThumbTop + info.xyThumbBottom) / 2;
    // Dragging past the bar's bottom pins the thumb at its end.
    display->Drag({ x, thumb }, { x, bar.bottom + 40 });
    Pump();
    const int shown = static_cast<int>(win::SendMessage(tree->Handle(), win::TVM_GETVISIBLECOUNT, 0, 0));
    // TVM_GETVISIBLECOUNT counts the fully shown rows, so the last page starts at 40 - shown: with
    // 7 rows shown the top item is Row 33.
    EXPECT_EQ(tree->TopItem(), tree->Items()->Item(40 - shown));
    EXPECT_EQ(win::GetScrollPos(tree->Handle(), win::SB_VERT), 40 - shown);
}

TEST_F(TreeViewTest, TheClassicLook)
{
    TImageList* images = Images(16, { clYellow, clBlue, clGreen, clRed });
    TImageList* checks = Checks();
    form->SetBounds(0, 0, 330, 170);
    form->SetColor(clBtnFace);

    // Lines, buttons and root lines, images, check-box state images, the focused selection.
    TTreeView* left = Tree(5, 5, 170, 160);
    left->SetImages(images);
    left->SetStateImages(checks);
    // Parents get image 0 (yellow square) and leaves image 1 (blue circle); selected, parents show
    // 2 (green triangle) and leaves 3 (red square).
    left->OnGetImageIndex = [](TObject*, TTreeNode* n) { n->SetImageIndex(n->HasChildren() ? 0 : 1); };
    left->OnGetSelectedIndex = [](TObject*, TTreeNode* n) { n->SetSelectedIndex(n->HasChildren() ? 2 : 3); };
    // No lines, no root buttons, the selection kept grey without the focus, a scroll bar.
    TTreeView* right = Tree(180, 5, 145, 100);
    right->SetShowLines(false);
    right->SetShowRoot(false);
    right->SetHideSelection(false);
    ShowForm();

    TTreeNodes* items = left->Items();
    TTreeNode* commands = items->Add(nullptr, "Commands");
    TTreeNode* file = items->AddChild(commands, "File");
    items->AddChild(file, "Open")->SetStateIndex(2);
    items->AddChild(file, "Save")->SetStateIndex(1);
    TTreeNode* edit = items->AddChild(commands, "Edit");
    items->AddChild(edit, "Cut");
    items->AddChild(commands, "Help")->SetStateIndex(2);
    items->Add(nullptr, "Toolbars");
    commands->Expand(false);
    file->Expand(false);
    // Selects Save, the sibling after Open.
    file->getFirstChild()->GetNextSibling()->SetSelected(true);
    // Focus makes the left tree draw its selection as focused.
    left->SetFocus();

    for (int i = 0; i < 3; ++i) {
        TTreeNode* group = right->Items()->Add(nullptr, "Group " + std::to_string(i + 1));
        for (int j = 0; j < 3; ++j)
            right->Items()->AddChild(group, "Entry " + std::to_string(i + 1) + "." + std::to_string(j + 1));
        group->Expand(false);
    }
    // Item 2 is Entry 1.2: Group 1 is 0 and Entry 1.1 is 1.
    right->Items()->Item(2)->SetSelected(true);
    // One line down, so Group 1's row scrolls out of the right tree.
    win::SendMessage(right->Handle(), win::WM_VSCROLL, win::SB_LINEDOWN, 0);
    Pump();
    // Both trees are compared together, cropped to the form's 330 x 170 area, against the stored
    // picture.
    EXPECT_GOLDEN(*Crop({ 0, 0, 330, 170 }), "vcl/tree");
}

} // namespace
