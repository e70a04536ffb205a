/*
 * Tests the property information built from each class's Publish function. It covers the order
 * properties are listed in, reading and setting them by name, the default and stored rules that
 * decide what is written, and binding events to published methods. TWidget publishes one property
 * of each kind. TWideWidget republishes Width with another default and adds an unstored Flag, so
 * both inheritance and overriding can be checked.
 */
#include "platform/classes/PropInfo.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

enum TStyleKind { skFlat, skRaised, skSunken };
enum TEdge { eLeft, eTop, eRight, eBottom };
using TEdges = TSet<TEdge>;

} // namespace

VCL_ENUM_NAMES(TStyleKind, "skFlat", "skRaised", "skSunken")
VCL_ENUM_NAMES(TEdge, "eLeft", "eTop", "eRight", "eBottom")

namespace {

class TWidget : public TComponent {
    VCL_DECLARE_CLASS(TWidget, TComponent)
    using TComponent::TComponent;

    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    TStyleKind Kind() const { return kind_; }
    void SetKind(TStyleKind k) { kind_ = k; }
    TEdges Edges() const { return edges_; }
    void SetEdges(TEdges e) { edges_ = e; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    TComponent* Buddy() const { return buddy_; }
    void SetBuddy(TComponent* b) { buddy_ = b; }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    void Clicked(rtl::TObject*) { ++clicks; }
    // A persistent object that is not a component, used to show that Buddy refuses it.
    rtl::TPersistent* Font() { return &font_; }

    static void Publish(TPublisher<TWidget>& p)
    {
        // Each default given here equals the field's initial value, so a fresh TWidget has these
        // properties at their defaults.
        p.Property("Width", &TWidget::Width, &TWidget::SetWidth).Default(64);
        p.Property("Kind", &TWidget::Kind, &TWidget::SetKind).Default(skFlat);
        p.Property("Edges", &TWidget::Edges, &TWidget::SetEdges).Default(TEdges { eLeft, eTop });
        p.Property("Caption", &TWidget::Caption, &TWidget::SetCaption);
        p.Property("Buddy", &TWidget::Buddy, &TWidget::SetBuddy);
        p.Event("OnClick", &TWidget::OnClick, &TWidget::SetOnClick);
        p.Method("Clicked", &TWidget::Clicked);
    }

    int clicks = 0;

private:
    int width_ = 64;
    TStyleKind kind_ = skFlat;
    TEdges edges_ { eLeft, eTop };
    std::string caption_;
    TComponent* buddy_ = nullptr;
    TNotifyEvent onClick_;
    TPersistent font_;
};

// Publishes Width again and adds one of its own: streamed after everything the ancestors publish.
class TWideWidget : public TWidget {
    VCL_DECLARE_CLASS(TWideWidget, TWidget)
    using TWidget::TWidget;
    bool Flag() const { return flag_; }
    void SetFlag(bool f) { flag_ = f; }
    static void Publish(TPublisher<TWideWidget>& p)
    {
        // Republished with default 200 while width_ still starts at 64, so a fresh TWideWidget is
        // not at its default.
        p.Property("Width", &TWidget::Width, &TWidget::SetWidth).Default(200);
        // Stored(false) makes the property count as default whatever its value.
        p.Property("Flag", &TWideWidget::Flag, &TWideWidget::SetFlag).Stored(false);
    }

private:
    bool flag_ = false;
};

VCL_IMPLEMENT_CLASS(TWidget)
VCL_IMPLEMENT_CLASS(TWideWidget)

std::vector<std::string> NamesOf(TClass c)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : c->Properties())
        names.push_back(p->Name());
    return names;
}

TEST(PropInfoTest, PropertiesAreListedInPublishedOrderAncestorsFirst)
{
    const std::vector<std::string> widget
        = { "Name", "Tag", "Width", "Kind", "Edges", "Caption", "Buddy", "OnClick" };
    EXPECT_EQ(NamesOf(TWidget::StaticClass()), widget);
    std::vector<std::string> wide = widget;
    // The republished Width keeps its ancestor's place; only Flag is added at the end.
    wide.push_back("Flag");
    EXPECT_EQ(NamesOf(TWideWidget::StaticClass()), wide);
    // Lookup ignores case and returns the derived default.
    EXPECT_EQ(TWideWidget::StaticClass()->FindProperty("width")->Default(), 200);
}

TEST(PropInfoTest, PropertiesAreReadAndSetByName)
{
    TOwned<TWideWidget> w = MakeOwned<TWideWidget>(nullptr);
    TOwned<TWidget> buddy = MakeOwned<TWidget>(nullptr);
    // Property names match regardless of case.
    EXPECT_TRUE(IsPublishedProp(w.get(), "CAPTION"));
    EXPECT_FALSE(IsPublishedProp(w.get(), "Colour"));

    SetOrdProp(w.get(), "Width", 12);
    SetOrdProp(w.get(), "Kind", skSunken);
    SetStrProp(w.get(), "Caption", "OK");
    SetObjectProp(w.get(), "Buddy", buddy.get());
    // SetPropValue takes the value as std::any, here a std::string for Name.
    SetPropValue(w.get(), "Name", std::string("Wide1"));
    EXPECT_EQ(w->Width(), 12);
    EXPECT_EQ(w->Kind(), skSunken);
    EXPECT_EQ(GetStrProp(w.get(), "caption"), "OK");
    EXPECT_EQ(w->Buddy(), buddy.get());
    EXPECT_EQ(w->Name(), "Wide1");

    const TPropInfo& kind = GetPropInfo(w.get(), "Kind");
    // Converts between ordinal values and enum names, ignoring case; an unknown name gives
    // nullopt.
    EXPECT_EQ(kind.NameOfOrdinal(GetOrdProp(w.get(), "Kind")), "skSunken");
    EXPECT_EQ(kind.OrdinalOfName("SKRAISED"), skRaised);
    EXPECT_EQ(kind.OrdinalOfName("skNone"), std::nullopt);

    EXPECT_THROW(GetPropInfo(w.get(), "Colour"), EPropertyError);
    // Text that is not a number cannot set an integer property.
    EXPECT_THROW(SetStrProp(w.get(), "Width", "wide"), EPropertyConvertError);
    // Null clears an object property, but an object that is not a component does not fit Buddy.
    SetObjectProp(w.get(), "Buddy", nullptr);
    EXPECT_EQ(w->Buddy(), nullptr);
    EXPECT_THROW(SetObjectProp(w.get(), "Buddy", w->Font()), EPropertyConvertError);
}

TEST(PropInfoTest, DefaultsAndStoredDecideWhatIsWritten)
{
    TOwned<TWideWidget> w = MakeOwned<TWideWidget>(nullptr);
    const TClass c = w->ClassType();
    EXPECT_FALSE(c->FindProperty("Width")->IsDefaultValue(*w)) << "the derived default is 200";
    w->SetWidth(200);
    EXPECT_TRUE(c->FindProperty("Width")->IsDefaultValue(*w));
    // Edges starts as {eLeft, eTop}, which matches its default, and stops matching once it is
    // changed.
    EXPECT_TRUE(c->FindProperty("Edges")->IsDefaultValue(*w));
    w->SetEdges({ eRight });
    EXPECT_FALSE(c->FindProperty("Edges")->IsDefaultValue(*w));
    // An empty caption counts as default, though none is declared for Caption.
    EXPECT_TRUE(c->FindProperty("Caption")->IsDefaultValue(*w));
    w->SetFlag(true);
    EXPECT_TRUE(c->FindProperty("Flag")->IsDefaultValue(*w)) << "never stored";
}

TEST(PropInfoTest, EventsBindToPublishedMethodsByName)
{
    TOwned<TWidget> w = MakeOwned<TWidget>(nullptr);
    const TMethodInfo* m = w->ClassType()->FindMethod("clicked");
    ASSERT_NE(m, nullptr);
    // bind ties the method to this widget, giving a value that SetPropValue can store in OnClick.
    SetPropValue(w.get(), "OnClick", m->bind(*w));
    ASSERT_TRUE(w->OnClick());
    w->OnClick()(w.get());
    EXPECT_EQ(w->clicks, 1);
    // A method of another signature does not fit the event.
    EXPECT_THROW(SetPropValue(w.get(), "OnClick", std::any(std::function<void()>())), EPropertyConvertError);
    // std::monostate clears the event.
    SetPropValue(w.get(), "OnClick", std::monostate {});
    EXPECT_FALSE(w->OnClick());
}

} // namespace
