/*
 * Tests actions, action links and action lists. Whether an action runs is decided after OnUpdate
 * has had its say on Enabled, and AutoCheck and the hint handler are checked along the way. A link
 * hears of each property change while the action still holds the old value, and copies only what
 * it reports as linked. Links and actions unhook from each other when either is freed, including
 * from inside the action's own handler. An action list sees each execution before its action does,
 * keeps its actions in order, and passes on changes from its image list.
 */
#include "platform/vcl/Action.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/ImageList.h"
#include "platform/classes/PropInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vcl;

// A client that follows caption, enabled and image index, but not the hint.
struct Client {
    std::string caption;
    bool enabled = true;
    int imageIndex = -1;
    std::string hint;
};

// Copies each pushed property into a Client; with IsHintLinked false the test expects the client's
// hint to stay empty.
class TClientLink : public TActionLink {
public:
    // The base gets nullptr; the action is attached later through SetAction.
    explicit TClientLink(Client& client)
        : TActionLink(nullptr)
        , client_(client)
    {
    }
    bool IsHintLinked() override { return false; }
    void SetCaption(const std::string& v) override { client_.caption = v; }
    void SetEnabled(bool v) override { client_.enabled = v; }
    void SetImageIndex(int v) override { client_.imageIndex = v; }
    void SetHint(const std::string& v) override { client_.hint = v; }

private:
    // A reference, so the Client must outlive the link.
    Client& client_;
};

TEST(Action, ExecuteRunsOnlyWhenEnabledAfterUpdate)
{
    auto action = MakeOwned<TAction>(nullptr);
    EXPECT_FALSE(action->Execute()); // no handler
    int runs = 0;
    bool allow = true;
    action->SetOnExecute([&](TObject* sender) {
        EXPECT_EQ(sender, action.get());
        ++runs;
    });
    // OnUpdate runs before each Execute, so the value of allow at call time decides the outcome:
    // runs reaches 1 at the first call and stays 1 while allow is false.
    action->SetOnUpdate([&](TObject*) { action->SetEnabled(allow); });
    EXPECT_TRUE(action->Execute());
    allow = false;
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(runs, 1);
    allow = true;
    // With AutoCheck each run that goes ahead flips Checked, and the two calls bring runs to 3.
    action->SetAutoCheck(true);
    action->Execute();
    EXPECT_TRUE(action->Checked());
    action->Execute();
    EXPECT_FALSE(action->Checked());
    EXPECT_EQ(runs, 3);

    std::string hint = "Open";
    // With no OnHint handler DoHint leaves the text alone and returns true.
    EXPECT_TRUE(action->DoHint(hint));
    action->SetOnHint([](std::string& text, bool& canShow) {
        text += " file";
        canShow = false;
    });
    // The handler edits the text in place and sets canShow to false, and DoHint returns that
    // value.
    EXPECT_FALSE(action->DoHint(hint));
    EXPECT_EQ(hint, "Open file");
}

TEST(Action, LinksCopyTheLinkedPropertiesAndFollowLifetimes)
{
    auto action = MakeOwned<TAction>(nullptr);
    Client client;
    auto link = std::make_unique<TClientLink>(client);
    int changes = 0;
    // Fires once for each property that really changes, with the action as sender.
    link->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, action.get());
        ++changes;
    };
    link->SetAction(action.get());
    action->SetCaption("&Open");
    SetStrProp(action.get(), "Caption", "&Save"); // by name, as form resources do
    action->SetEnabled(false);
    action->SetImageIndex(3);
    action->SetHint("not linked");
    action->SetImageIndex(3); // no change, no notice
    EXPECT_EQ(client.caption, "&Save");
    EXPECT_FALSE(client.enabled);
    EXPECT_EQ(client.imageIndex, 3);
    EXPECT_EQ(client.hint, "");
    // Five notices: two captions, enabled, image index and the hint, which changes the action even
    // though it is not passed to the client; the repeated image index adds none.
    EXPECT_EQ(changes, 5);

    action->SetEnabled(true);
    int runs = 0;
    action->SetOnExecute([&](TObject*) { ++runs; });
    // Execute on a link runs its action, here enabled again.
    EXPECT_TRUE(link->Execute());
    EXPECT_EQ(runs, 1);

    link.reset(); // a freed link leaves the action
    // The freed link must no longer be reached by this change.
    action->SetCaption("after");
    auto second = std::make_unique<TClientLink>(client);
    second->SetAction(action.get());
    action.reset(); // a freed action leaves its links empty
    EXPECT_EQ(second->Action(), nullptr);
    EXPECT_FALSE(second->Execute());
}

// A link that follows the caption only while its client still shows the action's caption.
class TFollowWhileEqualLink : public TActionLink {
public:
    explicit TFollowWhileEqualLink(std::string& caption)
        : TActionLink(nullptr)
        , caption_(caption)
    {
    }
    // Compared at notice time against the action's current caption, so it matches only while the
    // action still holds the value it had before the change.
    bool IsCaptionLinked() override { return CustomAction() && caption_ == CustomAction()->Caption(); }
    void SetCaption(const std::string& v) override { caption_ = v; }

private:
    // A reference into the test's strings, which must outlive the link.
    std::string& caption_;
};

TEST(Action, LinksAreToldWhileTheActionStillHoldsTheOldValue)
{
    auto action = MakeOwned<TAction>(nullptr);
    action->SetCaption("Open");
    std::string following = "Open", ownText = "Mine";
    // Declared after the action, so these are destroyed first and leave the action before it goes.
    TFollowWhileEqualLink a(following), b(ownText);
    a.SetAction(action.get());
    b.SetAction(action.get());
    // a shows "Open", the old caption, so it follows to "Load"; b shows "Mine", so its SetCaption
    // is never called.
    action->SetCaption("Load");
    EXPECT_EQ(following, "Load");
    EXPECT_EQ(ownText, "Mine");
    EXPECT_EQ(action->Caption(), "Load");
}

TEST(Action, FreedInsideItsOwnHandler)
{
    // A plain pointer, because the handler itself frees the action.
    TAction* action = Create<TAction>(nullptr);
    Client client;
    TClientLink link(client);
    link.SetAction(action);
    // Free(sender) destroys the action while Execute is still running.
    action->SetOnExecute([](TObject* sender) { Free(sender); });
    // Execute still returns true, and the link is left with no action.
    EXPECT_TRUE(link.Execute());
    EXPECT_EQ(link.Action(), nullptr);
}

TEST(ActionList, HandlesActionsFirstAndFollowsItsParts)
{
    auto owner = MakeOwned<TComponent>(nullptr);
    auto* list = Create<TActionList>(owner.get());
    auto* a = Create<TAction>(owner.get());
    auto* b = Create<TAction>(owner.get());
    // Two ways into the list: SetActionList, and SetParentComponent as a reader would set it; both
    // append, giving indices 0 and 1.
    a->SetActionList(list);
    b->SetParentComponent(list); // as the reader sets it
    ASSERT_EQ(list->ActionCount(), 2);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(b->GetParentComponent(), list);

    int own = 0;
    a->SetOnExecute([&](TObject*) { ++own; });
    bool handle = true;
    TBasicAction* seen = nullptr;
    // The list sees each execution first; setting handled to true keeps the action's own OnExecute
    // from running, so own stays 0.
    list->OnExecute = [&](TBasicAction* action, bool& handled) {
        seen = action;
        handled = handle;
    };
    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(seen, a);
    EXPECT_EQ(own, 0);
    handle = false;
    // Not handled: the action's own handler runs, and Execute still returns true.
    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(own, 1);

    std::vector<TComponent*> children;
    // Reports the actions in their list order.
    list->GetChildren([&](TComponent* c) { children.push_back(c); }, owner.get());
    EXPECT_EQ(children, (std::vector<TComponent*> { a, b }));

    // Freeing an action takes it out of its list, so b moves to index 0.
    Free(a);
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), b);
    // An index past the last action throws EListError.
    EXPECT_THROW(list->Actions(1), rtl::EListError);

    auto* images = Create<TImageList>(owner.get());
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    list->SetImages(images);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    // Adding a picture changes the image list, and the action list passes that on as a second
    // change.
    images->Add(&glyph, nullptr);
    EXPECT_EQ(changes, 2); // set, then the images changed
    // Freeing the image list clears the action list's reference to it.
    Free(images);
    EXPECT_EQ(list->Images(), nullptr);
    // The handlers see this test's locals, which die before the owner frees the list.
    list->OnChange = nullptr;
    list->OnExecute = nullptr;
}

} // namespace
