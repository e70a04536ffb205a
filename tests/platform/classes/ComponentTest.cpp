/*
 * Tests ownership, notification and creation of components using TProbe, which appends to the
 * shared journal on creation, destruction and every Notification. Each test can then compare the
 * exact order of those calls. Named creates a probe under an owner and names it. The fixture
 * clears the journal and the failure flag before each test, since both are shared across tests.
 * The tests cover freeing by owners, free notifications across owners, two-phase creation and its
 * failure, naming rules, weak links and the class registry.
 */
#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/WeakLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

// Global so that destructors, which run after the test body has dropped its pointers, can still
// record into it.
std::vector<std::string> journal;

// Records every notification it hears and the virtual calls of both creation phases.
class TProbe : public TComponent {
    VCL_DECLARE_CLASS(TProbe, TComponent)

    explicit TProbe(TComponent* owner)
        : TComponent(owner)
    {
    }
    // Logged from the derived destructor, so it comes before whatever the TComponent destructor
    // does afterwards, such as notifying the owner.
    ~TProbe() override { journal.push_back("~" + Name()); }

    void AfterConstruction() override
    {
        // The base call runs first, so anything it announces is logged before the after entry, and
        // the throw below comes only after that base work.
        TComponent::AfterConstruction();
        journal.push_back("after " + ClassName());
        if (failAfterConstruction)
            throw rtl::Exception("refused");
    }
    void BeforeDestruction() override
    {
        // Records whether csDestroying is already set, which tells a component freed by its owner
        // apart from one freed directly.
        journal.push_back(
            "before " + Name() + (ComponentState().Contains(csDestroying) ? " destroying" : ""));
        TComponent::BeforeDestruction();
    }
    void Notification(TComponent* c, TOperation op) override
    {
        // Entries read receiver, + or -, then the subject's name; an unnamed subject leaves just
        // the sign, as in the creation test.
        journal.push_back(Name() + (op == opInsert ? " +" : " -") + (c ? c->Name() : std::string("?")));
        // Drops the partner pointer when that component goes, so it does not dangle after a free
        // notification.
        if (op == opRemove && c == partner)
            partner = nullptr;
        TComponent::Notification(c, op);
    }

    TComponent* partner = nullptr;
    // Static so that a test can make the next creation fail; reset in SetUp.
    static inline bool failAfterConstruction = false;
};

class TDerivedProbe : public TProbe {
    VCL_DECLARE_CLASS(TDerivedProbe, TProbe)
    using TProbe::TProbe;
};

VCL_IMPLEMENT_CLASS(TProbe)
VCL_IMPLEMENT_CLASS(TDerivedProbe)

TProbe* Named(TComponent* owner, const char* name)
{
    TProbe* p = Create<TProbe>(owner);
    p->SetName(name);
    return p;
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        TProbe::failAfterConstruction = false;
    }
};

TEST_F(ComponentTest, OwnerFreesItsComponentsLastFirstAndHearsOfEach)
{
    TProbe* owner = Named(nullptr, "Owner");
    TProbe* a = Named(owner, "A");
    Named(owner, "B");
    ASSERT_EQ(owner->ComponentCount(), 2);
    // Lookup by name ignores case.
    EXPECT_EQ(owner->FindComponent("b")->Name(), "B");
    EXPECT_EQ(a->ComponentIndex(), 0);
    journal.clear();

    // The owner's own hooks run first without csDestroying. Owned components then go last-first,
    // each flagged as destroying, and no removal notifications appear among them.
    Free(owner);
    const std::vector<std::string> expected
        = { "before Owner", "~Owner", "before B destroying", "~B", "before A destroying", "~A" };
    EXPECT_EQ(journal, expected);
}

TEST_F(ComponentTest, FreeingAComponentTellsItsOwnerAndSiblings)
{
    TProbe* owner = Named(nullptr, "Owner");
    TProbe* a = Named(owner, "A");
    Named(owner, "B");
    journal.clear();

    // Both notifications follow ~A, since they are sent once the derived part of A is gone.
    Free(a);
    // The owner hears first and passes it on to what it still owns.
    const std::vector<std::string> expected = { "before A", "~A", "Owner -A", "B -A" };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(owner->ComponentCount(), 1);
    Free(owner);
}

TEST_F(ComponentTest, FreeNotificationAcrossOwnersIsMutualAndUndone)
{
    TProbe* formA = Named(nullptr, "FormA");
    TProbe* formB = Named(nullptr, "FormB");
    TProbe* user = Named(formA, "User");
    TProbe* used = Named(formB, "Used");
    user->partner = used;
    // used belongs to another owner, so user hears of its removal only through this request, which
    // sets csFreeNotification on used.
    used->FreeNotification(user);
    EXPECT_TRUE(used->ComponentState().Contains(csFreeNotification));
    journal.clear();

    // Freeing formB frees used, and user hears of it and clears partner.
    Free(formB);
    EXPECT_EQ(user->partner, nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "User -Used"), journal.end());

    // Once undone, nobody is told.
    TProbe* other = Named(formA, "Other");
    TProbe* third = Named(nullptr, "Third");
    third->FreeNotification(other);
    // Cancels the request just made, so freeing third tells other nothing.
    third->RemoveFreeNotification(other);
    journal.clear();
    Free(third);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Other -Third"), 0);
    Free(formA);
}

TEST_F(ComponentTest, CreationAnnouncesTheWholeComponentToItsOwner)
{
    TProbe* owner = Named(nullptr, "Owner");
    journal.clear();
    // Created through the class object, so the component is built as TDerivedProbe.
    TComponent* c = TDerivedProbe::StaticClass()->CreateComponent(owner);
    ASSERT_NE(c, nullptr);
    // The owner hears of the new component once it is whole and passes it on to what it owns:
    // the newcomer's own override answers, so it was reached as the derived class.
    const std::vector<std::string> expected = { "Owner +", " +", "after TDerivedProbe" };
    EXPECT_EQ(journal, expected);
    // InheritsFrom works on classes and on class names, and a base class is not taken to inherit
    // from its descendant.
    EXPECT_TRUE(c->InheritsFrom(TProbe::StaticClass()));
    EXPECT_FALSE(TProbe::StaticClass()->InheritsFrom(TDerivedProbe::StaticClass()));
    EXPECT_TRUE(c->ClassType()->InheritsFrom("TComponent"));
    EXPECT_EQ(c->ClassName(), "TDerivedProbe");
    Free(owner);
}

TEST_F(ComponentTest, FailedCreationFreesTheHalfBuiltComponent)
{
    TProbe* owner = Named(nullptr, "Owner");
    TProbe::failAfterConstruction = true;
    // AfterConstruction throws after the owner has been told of the component; creation must undo
    // that and leave the owner empty.
    EXPECT_THROW(Create<TProbe>(owner), rtl::Exception);
    EXPECT_EQ(owner->ComponentCount(), 0);
    TProbe::failAfterConstruction = false;
    Free(owner);
}

TEST_F(ComponentTest, NamesMustBeIdentifiersAndUniqueInTheOwner)
{
    TProbe* owner = Named(nullptr, "Owner");
    TProbe* a = Named(owner, "Button1");
    TProbe* b = Create<TProbe>(owner);
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        { "1Button", "'1Button' is not a valid component name" },
        { "my button", "'my button' is not a valid component name" },
        { "BUTTON1", "A component named BUTTON1 already exists" },
    };
    for (const Case& c : cases) {
        try {
            b->SetName(c.name);
            ADD_FAILURE() << c.name;
        } catch (const rtl::EComponentError& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
    }
    // A leading underscore is a valid start for an identifier.
    b->SetName("_Button2");
    a->SetName("button1"); // a change of case only is its own name
    EXPECT_EQ(a->Name(), "button1");
    // The empty name is allowed and is never found by FindComponent.
    b->SetName("");
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    Free(owner);
}

TEST_F(ComponentTest, WeakLinkReadsNullOnceTheComponentIsFreed)
{
    TProbe* owner = Named(nullptr, "Owner");
    TProbe* a = Named(owner, "A");
    TWeakLink<TProbe> link(a);
    TWeakLink<TProbe> ownerLink(owner);
    EXPECT_EQ(link.Get(), a);
    Free(owner); // frees A through its owner
    EXPECT_FALSE(link);
    // ownerLink goes null too: both the owner and what it owned are freed.
    EXPECT_FALSE(ownerLink);
    EXPECT_FALSE(TWeakLink<TProbe>());
}

TEST_F(ComponentTest, RegisteredClassesAreFoundByName)
{
    RegisterClasses({ TProbe::StaticClass(), TDerivedProbe::StaticClass() });
    // Registering a class a second time is accepted.
    RegisterClass(TProbe::StaticClass());
    EXPECT_EQ(FindClass("tderivedprobe"), TDerivedProbe::StaticClass());
    // For an unknown name GetClass answers null, while FindClass throws EClassNotFound.
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    try {
        FindClass("TNothing");
        ADD_FAILURE();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNothing not found");
    }
    // After unregistering, the name is no longer found.
    UnRegisterClass(TDerivedProbe::StaticClass());
    EXPECT_EQ(GetClass("TDerivedProbe"), nullptr);
}

} // namespace
