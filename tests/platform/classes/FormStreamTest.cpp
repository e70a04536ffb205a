/*
 * Reads and writes component trees in the text resource format. TNode is a component that keeps
 * its own parent and child links, and TTestForm serves as the root. Publish lists the streamed
 * properties, events and methods, and DefineProperties adds unpublished values. GetChildren
 * decides which components are written nested under which object, and SetParentComponent rebuilds
 * those links on reading. The fixture registers the classes the reader looks up by name and gives
 * each test a fresh form.
 */
#include "platform/classes/FormStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Written and read by the names listed for it below; an unknown name such as thRed is a read
// error.
enum TTheme { thBlue, thGreen };

} // namespace

VCL_ENUM_NAMES(TTheme, "thBlue", "thGreen")

namespace {

// Records Color setter and Loaded calls in the order they happen.
std::vector<std::string> journal;

class TColumnItem : public TCollectionItem {
    VCL_DECLARE_CLASS(TColumnItem, TCollectionItem)
    using TCollectionItem::TCollectionItem;
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    static void Publish(TPublisher<TColumnItem>& p)
    {
        // The default equals width_'s initial value, so an untouched item writes no Width.
        p.Property("Width", &TColumnItem::Width, &TColumnItem::SetWidth).Default(64);
    }

private:
    int width_ = 64;
};

// A component in a parent tree, as controls are: written as children of their parent.
class TNode : public TComponent {
    VCL_DECLARE_CLASS(TNode, TComponent)

    explicit TNode(TComponent* owner)
        : TComponent(owner)
        , lines_(std::make_unique<rtl::TStringList>())
        , columns_(MakeOwned<TOwnedCollection>(this, TColumnItem::StaticClass()))
    {
    }
    // Unlinks in both directions, so neither the children nor the parent keep a pointer to this
    // node.
    ~TNode() override
    {
        for (TNode* c : children_)
            c->parent_ = nullptr;
        if (parent_)
            std::erase(parent_->children_, this);
    }

    // Choosing a theme picks its colour, as a skinned control's style setter does.
    TTheme Theme() const { return theme_; }
    // Replaces the colour too, so a stored Color survives only when it is set after Theme.
    void SetTheme(TTheme t)
    {
        theme_ = t;
        color_ = t == thBlue ? 0xFF0000 : 0x00FF00;
    }
    int Color() const { return color_; }
    void SetColor(int c)
    {
        color_ = c;
        // Logs whether csLoading is set, which shows the setter ran during a read.
        journal.push_back(Name() + ".Color" + (ComponentState().Contains(csLoading) ? " loading" : ""));
    }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    double Ratio() const { return ratio_; }
    void SetRatio(double r) { ratio_ = r; }
    TComponent* Buddy() const { return buddy_; }
    void SetBuddy(TComponent* b) { buddy_ = b; }
    rtl::TStringList* Lines() const { return lines_.get(); }
    TOwnedCollection* Columns() const { return columns_.get(); }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    void NodeClick(rtl::TObject*) { ++clicks; }

    static void Publish(TPublisher<TNode>& p)
    {
        p.Property("Theme", &TNode::Theme, &TNode::SetTheme).Default(thBlue);
        p.Property("Color", &TNode::Color, &TNode::SetColor);
        p.Property("Caption", &TNode::Caption, &TNode::SetCaption);
        p.Property("Ratio", &TNode::Ratio, &TNode::SetRatio);
        p.Property("Buddy", &TNode::Buddy, &TNode::SetBuddy);
        // Lines and Columns are published with getters only, so they are reached through the
        // objects this node already holds.
        p.Property("Lines", &TNode::Lines);
        p.Property("Columns", &TNode::Columns);
        // OnClick is read by naming a published method, which is why NodeClick is published as
        // well.
        p.Event("OnClick", &TNode::OnClick, &TNode::SetOnClick);
        p.Method("NodeClick", &TNode::NodeClick);
    }

    // An owned node always reports having a parent, so the root's loop in GetChildren passes only
    // owned components whose own HasParent is false.
    bool HasParent() const override { return parent_ != nullptr || Owner() != nullptr; }
    TComponent* GetParentComponent() const override { return parent_; }
    // A parent that is not a TNode is stored as null.
    void SetParentComponent(TComponent* parent) override
    {
        if (parent_)
            std::erase(parent_->children_, this);
        parent_ = dynamic_cast<TNode*>(parent);
        if (parent_)
            parent_->children_.push_back(this);
    }
    // The root first passes its owned components that have no parent. Every node then passes those
    // of its children that the root owns. The text therefore nests objects by parent, and children
    // owned elsewhere are skipped.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        if (this == root)
            for (int i = 0; i < ComponentCount(); ++i)
                if (!Components(i)->HasParent())
                    proc(Components(i));
        for (TNode* c : children_)
            if (c->Owner() == root)
                proc(c);
    }

    void Loaded() override
    {
        // Logged before the base call, while csLoading is still set.
        journal.push_back(Name() + ".Loaded" + (ComponentState().Contains(csLoading) ? " loading" : ""));
        TComponent::Loaded();
    }

    int clicks = 0;
    int extra = 0;
    std::vector<uint8_t> blob;

protected:
    // An integer and a binary block that are not published properties.
    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        // Extra is written only when nonzero, and Blob only when non-empty.
        filer.DefineProperty(
            "Extra", [this](rtl::TReader& r) { extra = r.ReadInteger(); },
            [this](rtl::TWriter& w) { w.WriteInteger(extra); }, extra != 0);
        filer.DefineBinaryProperty(
            "Blob",
            [this](rtl::TStream& s) {
                // Sized to the whole stream first, so Read fills the buffer exactly.
                blob.resize(static_cast<size_t>(s.Size()));
                s.Read(blob.data(), s.Size());
            },
            [this](rtl::TStream& s) { s.Write(blob.data(), static_cast<int64_t>(blob.size())); },
            !blob.empty());
    }

private:
    TNode* parent_ = nullptr;
    std::vector<TNode*> children_;
    TTheme theme_ = thBlue;
    int color_ = 0xFF0000;
    std::string caption_;
    double ratio_ = 0;
    TComponent* buddy_ = nullptr;
    std::unique_ptr<rtl::TStringList> lines_;
    TOwned<TOwnedCollection> columns_;
    TNotifyEvent onClick_;
};

class TTestForm : public TNode {
    VCL_DECLARE_CLASS(TTestForm, TNode)
    using TNode::TNode;
    // Always a root, never written as anyone's child.
    bool HasParent() const override { return false; }
};

// A string list with a value per line of its own, streamed after its lines (as lists of
// category names stream their visibility).
class TMarkedLines : public rtl::TStringList, public TPersistent {
public:
    // Gives the class name directly, as this class is not declared through VCL_DECLARE_CLASS.
    std::string ClassName() const override { return "TMarkedLines"; }
    using rtl::TStringList::Assign;
    std::vector<int> marks;

protected:
    void DefineProperties(TFiler& filer) override
    {
        filer.DefineProperty(
            "Marks",
            [this](rtl::TReader& r) {
                // Cleared first, so reading replaces any earlier values with the parenthesised
                // list of integers.
                marks.clear();
                r.ReadListBegin();
                while (!r.EndOfList())
                    marks.push_back(r.ReadInteger());
                r.ReadListEnd();
            },
            [this](rtl::TWriter& w) {
                w.WriteListBegin();
                for (int m : marks)
                    w.WriteInteger(m);
                w.WriteListEnd();
            },
            !marks.empty());
    }
};

class TMarkedNode : public TComponent {
    VCL_DECLARE_CLASS(TMarkedNode, TComponent)
    using TComponent::TComponent;
    // Published as the plain string list; Marked gives the same object with its marks.
    rtl::TStrings* Lines() const { return lines_.get(); }
    TMarkedLines* Marked() const { return lines_.get(); }
    static void Publish(TPublisher<TMarkedNode>& p) { p.Property("Lines", &TMarkedNode::Lines); }

private:
    std::unique_ptr<TMarkedLines> lines_ = std::make_unique<TMarkedLines>();
};

VCL_IMPLEMENT_CLASS(TColumnItem)
VCL_IMPLEMENT_CLASS(TNode)
VCL_IMPLEMENT_CLASS(TTestForm)
VCL_IMPLEMENT_CLASS(TMarkedNode)

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes, line endings included, so the round trip can be compared
    // exactly.
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class FormStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        // The reader finds classes by the names in the text, so they must be registered first.
        RegisterClasses({ TComponent::StaticClass(), TNode::StaticClass(), TTestForm::StaticClass() });
        form = Create<TTestForm>(nullptr);
    }
    void TearDown() override { Free(form); }
    TTestForm* form = nullptr;
};

TEST_F(FormStreamTest, ResourceRoundTripGivesTheSameTextBack)
{
    const std::string text
        = ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/platform/classes/forms/TTestForm.dfm");
    ReadComponentResText(form, text);

    auto* panel = static_cast<TNode*>(form->FindComponent("Panel1"));
    auto* button = static_cast<TNode*>(form->FindComponent("Button1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParentComponent(), panel);
    // The caption holds a line break and non-ASCII UTF-8 bytes, and both must survive reading.
    EXPECT_EQ(button->Caption(), "It's\r\nOK \xC3\xA9");
    EXPECT_EQ(button->Buddy(), panel);
    EXPECT_EQ(panel->Lines()->Count(), 2);
    EXPECT_EQ(panel->Columns()->Count(), 2);
    EXPECT_EQ(panel->Columns()->ItemAs<TColumnItem>(1)->Width(), 10);
    EXPECT_EQ(button->extra, 42);
    EXPECT_EQ(button->blob, (std::vector<uint8_t> { 0x00, 0x11, 0xAB }));
    ASSERT_TRUE(button->OnClick());
    button->OnClick()(button);
    // The form counts the click, since the method name was resolved on the root.
    EXPECT_EQ(form->clicks, 1) << "bound to the root's published method";

    // Writing back must reproduce the file byte for byte.
    EXPECT_EQ(WriteComponentResText(form), text);
}

TEST_F(FormStreamTest, PropertiesAreSetInFileOrderWhileLoadingThenLoadedReachesEveryComponent)
{
    ReadComponentResText(form, R"(object Form: TTestForm
  Color = 255
  Theme = thGreen
  object A: TNode
    Theme = thGreen
    Color = 255
  end
end
)");
    // The form's stored colour came before its theme, whose setter replaced it; A's came after.
    EXPECT_EQ(form->Color(), 0x00FF00);
    auto* a = static_cast<TNode*>(form->FindComponent("A"));
    EXPECT_EQ(a->Color(), 255);
    const std::vector<std::string> expected
        = { "Form.Color loading", "A.Color loading", "Form.Loaded loading", "A.Loaded loading" };
    // Both setters ran in file order while loading; Loaded then reached the form and A, each still
    // in the loading state.
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    // The loading and reading flags are cleared once the read ends.
    EXPECT_FALSE(a->ComponentState().Contains(csLoading) || a->ComponentState().Contains(csReading));
}

TEST_F(FormStreamTest, BadResourcesRaiseReadErrorsNamingTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        { "object Form: TTestForm\n  object X: TNothing\n  end\nend\n",
            "Class TNothing not found on line 2" },
        { "object Form: TTestForm\n\n  Colour = 1\nend\n",
            "Error reading Form.Colour: Property Colour does not exist on line 3" },
        { "object Form: TTestForm\n  Theme = thRed\nend\n",
            "Error reading Form.Theme: Invalid property value on line 2" },
        { "object Form: TTestForm\n  Caption = 'open\nend\n", "Unterminated string on line 2" },
        { "object Form: TTestForm\n  Color = 1\n", "'end' expected on line 3" },
        { "object Form: TTestForm\n  Buddy = Nobody\nend\n",
            "Error reading Buddy: component Nobody not found on line 2" },
        { "object Form: TTestForm\n  Blob = {0A0}\nend\n", "Invalid binary value on line 2" },
        { "object Form: TTestForm\n  Extra = 'text'\nend\n",
            "Error reading Form.Extra: Invalid property value on line 2" },
        { "object Form: TNodes\nend\n", "Resource of TNodes read into a TTestForm on line 1" },
    };
    for (const Case& c : cases) {
        // A fresh form for each case, since a failed read may leave the form partly loaded.
        TTestForm* f = Create<TTestForm>(nullptr);
        try {
            ReadComponentResText(f, c.text);
            ADD_FAILURE() << c.text;
        } catch (const rtl::EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A failed read must still clear csLoading.
        EXPECT_FALSE(f->ComponentState().Contains(csLoading));
        Free(f);
    }
}

// A character code that names half of a surrogate pair is no character: it must not put bytes that
// are not UTF-8 into the text.
TEST_F(FormStreamTest, ACharacterCodeOfASurrogateHalfReadsAsTheReplacementCharacter)
{
    ReadComponentResText(form, "object Form: TTestForm\n  object B: TNode\n    Caption = 'a'#55296'b'\n  end\nend\n");
    auto* b = static_cast<TNode*>(form->FindComponent("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), "a\xEF\xBF\xBD"
                            "b");
}

TEST_F(FormStreamTest, ResourcesAreFoundByClassName)
{
    // A text registered in memory under the class name is applied by InitInheritedComponent.
    RegisterFormResource("TTestForm", "object Form: TTestForm\n  Caption = 'registered'\nend\n");
    EXPECT_TRUE(InitInheritedComponent(form));
    EXPECT_EQ(form->Caption(), "registered");
    UnregisterFormResource("TTestForm");
    // Once unregistered, the class name is looked up in this directory, where the TTestForm file
    // holds a Button1.
    SetFormResourceDir(std::string(TAV_SOURCE_DIR) + "/tests/platform/classes/forms");
    TTestForm* other = Create<TTestForm>(nullptr);
    EXPECT_TRUE(InitInheritedComponent(other));
    EXPECT_NE(other->FindComponent("Button1"), nullptr);
    Free(other);
    // The text itself, for code that reads a copy of part of a form.
    const std::optional<std::string> text = FindFormResource("TTestForm");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("object ", 0), 0u);
    TNode* node = Create<TNode>(nullptr);
    // TNode has no resource, so both lookups fail without throwing.
    EXPECT_FALSE(InitInheritedComponent(node));
    EXPECT_FALSE(FindFormResource("TNode"));
    Free(node);
    // The directory is global state, so it is cleared for later tests.
    SetFormResourceDir("");
}

TEST_F(FormStreamTest, AStringListsOwnValuesFollowItsLinesBothWays)
{
    // Registered here, as the fixture does not register it.
    RegisterClasses({ TMarkedNode::StaticClass() });
    const std::string text = "object Form: TTestForm\n"
                             "  Color = 16711680\n"
                             "  object Node1: TMarkedNode\n"
                             "    Lines.Strings = (\n"
                             "      'one'\n"
                             "      'two')\n"
                             "    Lines.Marks = (\n"
                             "      3\n"
                             "      -1)\n"
                             "  end\n"
                             "end\n";
    // The marks come after the lines under the Lines prefix and are read by
    // TMarkedLines::DefineProperties.
    ReadComponentResText(form, text);
    auto* node = static_cast<TMarkedNode*>(form->FindComponent("Node1"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Lines()->Count(), 2);
    EXPECT_EQ(node->Marked()->marks, (std::vector<int> { 3, -1 }));
    // Writing puts Marks after Strings, reproducing the text exactly.
    EXPECT_EQ(WriteComponentResText(form), text);
    // Without values of its own only the lines are written.
    node->Marked()->marks.clear();
    EXPECT_EQ(WriteComponentResText(form).find("Marks"), std::string::npos);
}

} // namespace
