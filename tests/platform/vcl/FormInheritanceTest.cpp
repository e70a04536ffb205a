/*
 * Tests that a form class reads its form resources along its class chain, the ancestor's first and
 * then each descendant's, so a component described by several resources is still created only
 * once. Global logs record clicks, Loaded calls and ReadState calls; SetUp clears them, registers
 * the button classes and installs the base and derived resources before any test creates a form.
 * TThirdForm has no resource of its own and is built from TDerivedForm's. TBrokenForm gets a
 * faulty resource in each of the last two tests, and both faults surface as EReadError.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Screen.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Each click handler appends one entry, starting with the name of the form that handled it.
std::vector<std::string> journal;
// Keyed by component name, not by instance, so two forms that each have a Button1 share one count;
// SetUp empties it.
std::map<std::string, int> loadedCount;
std::map<std::string, int> readCount;
// One entry per ReadState call, in call order, giving the caption before and after that read and
// whether csReading was set.
std::vector<std::string> reads;

// A button that counts how often it is read from a resource and told it was loaded.
class TCountingButton : public TButton {
    VCL_DECLARE_CLASS(TCountingButton, TButton)
    using TButton::TButton;
    void Loaded() override
    {
        TButton::Loaded();
        // Counted per name; the tests expect 1 even for a button described by two resources, so
        // Loaded runs once, after every resource has been read.
        ++loadedCount[Name()];
    }
    void ReadState(TFormReader& reader) override
    {
        // Counted before the base read, so a read that throws is still counted.
        ++readCount[Name()];
        // Captured before the base read so the entry shows what an earlier resource left behind:
        // the derived form's second read of Button1 starts from 'OK'.
        const std::string before = Caption();
        TButton::ReadState(reader);
        // An empty caption is written as '' so the entry stays readable; " reading" is added only
        // when csReading is set during this call, which the tests expect every time.
        reads.push_back(Name() + " read " + (before.empty() ? "''" : before) + " -> " + Caption()
            + (ComponentState().Contains(csReading) ? " reading" : ""));
    }
};

class TBaseForm : public TForm {
    VCL_DECLARE_CLASS(TBaseForm, TForm)
    using TForm::TForm;
    // Publishing OkClick by name lets "OnClick = OkClick" in a resource bind to it, on whichever
    // form of this class or a descendant reads that resource.
    static void Publish(TPublisher<TBaseForm>& p) { p.Method("OkClick", &TBaseForm::OkClick); }
    void OkClick(rtl::TObject* sender)
    {
        // The sender is cast to TComponent to name the clicked button.
        journal.push_back(Name() + " ok by " + static_cast<TComponent*>(sender)->Name());
    }
    // Returns null both when no component has that name and when the component found is not a
    // TButton.
    TButton* Button(const std::string& name) const { return dynamic_cast<TButton*>(FindComponent(name)); }
};

class TDerivedForm : public TBaseForm {
    VCL_DECLARE_CLASS(TDerivedForm, TBaseForm)
    using TBaseForm::TBaseForm;
    // Published only on the derived class, the only class whose resource names MoreClick.
    static void Publish(TPublisher<TDerivedForm>& p) { p.Method("MoreClick", &TDerivedForm::MoreClick); }
    void MoreClick(rtl::TObject*) { journal.push_back(Name() + " more"); }
};

// Two levels down, and without a resource of its own: it is made from its ancestors' alone.
class TThirdForm : public TDerivedForm {
    VCL_DECLARE_CLASS(TThirdForm, TDerivedForm)
    using TDerivedForm::TDerivedForm;
};

// A form class whose own resource names a component its ancestor never made.
class TBrokenForm : public TBaseForm {
    VCL_DECLARE_CLASS(TBrokenForm, TBaseForm)
    using TBaseForm::TBaseForm;
};

VCL_IMPLEMENT_CLASS(TCountingButton)
VCL_IMPLEMENT_CLASS(TBaseForm)
VCL_IMPLEMENT_CLASS(TDerivedForm)
VCL_IMPLEMENT_CLASS(TThirdForm)
VCL_IMPLEMENT_CLASS(TBrokenForm)

constexpr const char* kBase = R"(object BaseForm: TBaseForm
  Left = 10
  Top = 20
  Caption = 'Base'
  ClientHeight = 120
  ClientWidth = 200
  object Button1: TCountingButton
    Left = 8
    Top = 90
    Width = 75
    Height = 25
    Caption = 'OK'
    OnClick = OkClick
  end
end
)";

// "inherited" refers to a form and a Button1 already made by the ancestor's resource and changes
// only the properties listed here, while "object Button2" adds a new component.
constexpr const char* kDerived = R"(inherited DerivedForm: TDerivedForm
  Caption = 'Derived'
  ClientWidth = 300
  inherited Button1: TCountingButton
    Caption = 'Apply'
  end
  object Button2: TCountingButton
    Left = 90
    Top = 90
    Width = 75
    Height = 25
    Caption = 'More'
    OnClick = MoreClick
  end
end
)";

class FormInheritanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        journal.clear();
        loadedCount.clear();
        readCount.clear();
        reads.clear();
        // The button classes are registered before any resource naming them is read; TButton is
        // needed by the last test's resource.
        RegisterClasses({ TCountingButton::StaticClass(), TButton::StaticClass() });
        Application()->Initialize();
        // Resources are registered under the class name, which is the key Create looks up.
        RegisterFormResource("TBaseForm", kBase);
        RegisterFormResource("TDerivedForm", kDerived);
    }
    void TearDown() override
    {
        UnregisterFormResource("TBaseForm");
        UnregisterFormResource("TDerivedForm");
        // TBrokenForm is registered only by some tests but is unregistered after every one.
        UnregisterFormResource("TBrokenForm");
        // No test frees its forms: they are owned by Application and left to DoneApplication.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(FormInheritanceTest, TheBaseFormIsMadeFromItsOwnResource)
{
    auto* form = Create<TBaseForm>(Application());
    EXPECT_EQ(form->Name(), "BaseForm");
    EXPECT_EQ(form->Caption(), "Base");
    ASSERT_NE(form->Button("Button1"), nullptr);
    EXPECT_EQ(form->Button("Button1")->Caption(), "OK");
    EXPECT_EQ(form->FindComponent("Button2"), nullptr);
    form->Button("Button1")->Click();
    EXPECT_EQ(journal, std::vector<std::string> { "BaseForm ok by Button1" });
    EXPECT_EQ(loadedCount["Button1"], 1);
}

TEST_F(FormInheritanceTest, ADerivedFormReadsItsAncestorsResourceThenItsOwn)
{
    auto* form = Create<TDerivedForm>(Application());
    EXPECT_EQ(form->Name(), "DerivedForm");
    EXPECT_EQ(form->Caption(), "Derived");
    // What the derived resource leaves alone stays as the ancestor made it.
    EXPECT_EQ(form->Left(), 10);
    EXPECT_EQ(form->ClientHeight(), 120);
    // 300 from the derived resource replaces the base's 200, while ClientHeight 120 and Left 10
    // come only from the base.
    EXPECT_EQ(form->ClientWidth(), 300);

    TButton* inherited = form->Button("Button1");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->Caption(), "Apply");
    // Left 8 is set only in kBase, so the inherited button keeps the ancestor's layout.
    EXPECT_EQ(inherited->Left(), 8);
    EXPECT_EQ(inherited->Parent(), form);
    TButton* added = form->Button("Button2");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Caption(), "More");
    EXPECT_EQ(added->Parent(), form);
    EXPECT_EQ(form->ControlCount(), 2);
    // One component each, however many resources describe it; loaded once, and not loading now.
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(loadedCount["Button1"], 1);
    EXPECT_EQ(loadedCount["Button2"], 1);
    // Read once per resource that describes it, each reading going through ReadState.
    EXPECT_EQ(readCount["Button1"], 2);
    EXPECT_EQ(readCount["Button2"], 1);
    // The order shows the base resource read before the derived one, with Button1 read in both and
    // Button2 only in the second.
    EXPECT_EQ(reads,
        (std::vector<std::string> { "Button1 read '' -> OK reading", "Button1 read OK -> Apply reading",
            "Button2 read '' -> More reading" }));
    // Once Create returns, no component is still flagged as loading.
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_FALSE(form->Components(i)->ComponentState().Contains(csLoading)) << i;
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));

    // The ancestor's handler is bound to the derived form, the new one's too.
    inherited->Click();
    added->Click();
    EXPECT_EQ(journal, (std::vector<std::string> { "DerivedForm ok by Button1", "DerivedForm more" }));

    // Both form classes work side by side.
    auto* base = Create<TBaseForm>(Application());
    EXPECT_EQ(base->Caption(), "Base");
    EXPECT_EQ(base->Button("Button1")->Caption(), "OK");
    EXPECT_EQ(base->Button("Button2"), nullptr);
}

TEST_F(FormInheritanceTest, AClassWithoutAResourceOfItsOwnTakesItsAncestors)
{
    auto* form = Create<TThirdForm>(Application());
    // The name comes from the nearest resource up the chain, TDerivedForm's, and nothing renames
    // it.
    EXPECT_EQ(form->Name(), "DerivedForm");
    EXPECT_EQ(form->Caption(), "Derived");
    ASSERT_NE(form->Button("Button2"), nullptr);
    EXPECT_EQ(form->Button("Button1")->Caption(), "Apply");
}

TEST_F(FormInheritanceTest, AnInheritedComponentTheAncestorDidNotMakeIsAnError)
{
    // Button9 appears in no ancestor resource, so "inherited" has nothing to refer to.
    RegisterFormResource("TBrokenForm",
        "inherited BrokenForm: TBrokenForm\n"
        "  inherited Button9: TCountingButton\n"
        "    Caption = 'x'\n"
        "  end\n"
        "end\n");
    try {
        Create<TBrokenForm>(Application());
        // Reached only if Create returns without throwing.
        ADD_FAILURE() << "read";
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.Message(), "Inherited component Button9 not found on line 2");
    }
    // The form that failed is gone again; a form of the ancestor class is still fine.
    for (int i = 0; i < Screen()->FormCount(); ++i)
        EXPECT_NE(Screen()->Forms(i)->ClassName(), "TBrokenForm");
    auto* base = Create<TBaseForm>(Application());
    EXPECT_EQ(base->Caption(), "Base");
}

TEST_F(FormInheritanceTest, AnInheritedComponentOfAnotherClassIsAnError)
{
    // Button1 exists but was made as a TCountingButton; naming its base class TButton is rejected
    // as a mismatch.
    RegisterFormResource("TBrokenForm",
        "inherited BrokenForm: TBrokenForm\n"
        "  inherited Button1: TButton\n"
        "  end\n"
        "end\n");
    try {
        Create<TBrokenForm>(Application());
        ADD_FAILURE() << "read";
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.Message(), "Component Button1 is a TCountingButton, not a TButton on line 2");
    }
}

} // namespace
