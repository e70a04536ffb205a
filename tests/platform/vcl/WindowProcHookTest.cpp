// Hooks on a control's WindowProc taken off in every order: each message reaches the live hooks
// (newest first) and then the control, never a hook that came off, and the control's own
// procedure is back once all are gone. Hooks live on the heap so that AddressSanitizer sees a
// removed one being called.

#include "platform/vcl/WindowProcHook.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Only this private message is written to the journals, so other messages that pass through the
// hooks and the panel during the test leave no trace.
constexpr win::UINT kHookProbe = win::WM_USER + 7;

// One hook that adds its name to a shared journal when the probe passes and then forwards the
// message. The journal is not owned, so it must outlive the probe.
struct HookProbe {
    HookProbe(std::string n, std::vector<std::string>* j)
        : name(std::move(n))
        , journal(j)
    {
    }
    std::string name;
    std::vector<std::string>* journal;
    TWindowProcHook hook;
    void Install(TControl* control)
    {
        // The handler captures this, so a probe must not move while its hook is installed. The
        // suite holds probes through unique_ptr so that their addresses stay fixed.
        hook.Install(control, [this](TMessage& m) {
            if (m.Msg == kHookProbe)
                journal->push_back(name);
            // This forwards to the procedure that was current when the hook went on. Without it
            // the message would stop here, and neither older hooks nor the control would see it.
            hook.CallSaved(m);
        });
    }
};

// The panel's own WndProc is the last stop in the chain, so "control" always closes a journal that
// went all the way through.
class THookedPanel : public TCustomPanel {
    VCL_DECLARE_CLASS(THookedPanel, TCustomPanel)
    using TCustomPanel::TCustomPanel;
    std::vector<std::string> journal;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == kHookProbe)
            journal.push_back("control");
        TCustomPanel::WndProc(m);
    }
};
VCL_IMPLEMENT_CLASS(THookedPanel)

std::vector<std::string> SendHookProbe(THookedPanel* panel)
{
    // The journal is cleared first, so the result holds only this one probe's path.
    panel->journal.clear();
    panel->Perform(kHookProbe);
    return panel->journal;
}

struct Order {
    const char* name;
    std::vector<int> removal; // indices into the three hooks installed as a, b, c
};

class WindowProcHookOrder : public ::testing::TestWithParam<Order> { };

TEST_P(WindowProcHookOrder, EveryRemovalLeavesTheOthersInPlace)
{
    auto panel = MakeOwned<THookedPanel>(nullptr);
    std::vector<std::unique_ptr<HookProbe>> probes;
    for (const char* n : { "a", "b", "c" }) {
        // Each probe writes into the panel's journal, so hooks and control share one vector and
        // their order can be compared.
        probes.push_back(std::make_unique<HookProbe>(n, &panel->journal));
        probes.back()->Install(panel.get());
    }
    // Each install wraps the WindowProc that is current, so the newest hook runs first: c, b, a,
    // then the control.
    EXPECT_EQ(SendHookProbe(panel.get()), (std::vector<std::string> { "c", "b", "a", "control" }));
    std::vector<std::string> live { "c", "b", "a" };
    for (int index : GetParam().removal) {
        // The name is copied before reset, because reset destroys the probe and its string;
        // destroying it also takes its hook off.
        const std::string gone = probes[static_cast<size_t>(index)]->name;
        probes[static_cast<size_t>(index)].reset();
        // live keeps newest-first order. Take MiddleFirst {1,0,2}: removing b leaves c, a,
        // control; then a leaves c, control; then c leaves control alone.
        std::erase(live, gone);
        std::vector<std::string> expected = live;
        expected.push_back("control");
        EXPECT_EQ(SendHookProbe(panel.get()), expected) << "after " << gone << " came off";
    }
}

// The last argument names each instance after Order::name, for example
// "Orders/WindowProcHookOrder.Run/MiddleFirst".
INSTANTIATE_TEST_SUITE_P(Orders, WindowProcHookOrder,
    ::testing::Values(Order { "NewestFirst", { 2, 1, 0 } }, Order { "OldestFirst", { 0, 1, 2 } },
        Order { "MiddleFirst", { 1, 0, 2 } }, Order { "MiddleThenNewest", { 1, 2, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

// The panel is destroyed while both hooks are still installed. Remove on a and b's destructor must
// then cope with a control that no longer exists.
TEST(WindowProcHook, TheControlMayGoFirst)
{
    auto panel = MakeOwned<THookedPanel>(nullptr);
    std::vector<std::string> journal;
    HookProbe a("a", &journal), b("b", &journal);
    a.Install(panel.get());
    b.Install(panel.get());
    panel.reset();
    a.hook.Remove();
    EXPECT_FALSE(a.hook.Installed());
    // b comes off in its destructor, with the control long gone.
}

// The test saves a's hook as beneath and puts a foreign procedure above it. a then cannot unlink
// itself, so after a is destroyed its slot must pass messages straight on. If a's handler still
// ran it would touch a freed probe, which AddressSanitizer reports.
TEST(WindowProcHook, AHookUnderAForeignProcedureOnlyForwardsOnceRemoved)
{
    auto panel = MakeOwned<THookedPanel>(nullptr);
    std::vector<std::string> journal;
    auto a = std::make_unique<HookProbe>("a", &journal);
    a->Install(panel.get());
    auto beneath = panel->WindowProc;
    panel->WindowProc = [&](TMessage& m) {
        if (m.Msg == kHookProbe)
            journal.push_back("foreign");
        beneath(m);
    };
    // After the reset, the journals must show only the foreign procedure and the control; "a" must
    // not appear.
    a.reset();
    panel->Perform(kHookProbe);
    EXPECT_EQ(journal, (std::vector<std::string> { "foreign" }));
    EXPECT_EQ(panel->journal, (std::vector<std::string> { "control" }));
}

TEST(WindowProcHook, AHandlerMayRemoveItsOwnHook)
{
    auto panel = MakeOwned<THookedPanel>(nullptr);
    TWindowProcHook hook;
    int calls = 0;
    // The handler forwards first, so the first probe still reaches the control, and only then
    // takes its own hook off.
    hook.Install(panel.get(), [&](TMessage& m) {
        ++calls;
        hook.CallSaved(m);
        hook.Remove();
    });
    panel->Perform(kHookProbe);
    // The second probe goes straight to the control, so calls stays at 1 while the panel's journal
    // gets a second "control".
    panel->Perform(kHookProbe);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel->journal, (std::vector<std::string> { "control", "control" }));
}

} // namespace
