#include "lookandfeel/cxLookAndFeelPainterRegistry.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/dxOffice11.h"

#include "platform/classes/Create.h"
#include "platform/base/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace lookandfeel;
using vcl::MakeOwned;

namespace {

// Stand-ins for the style painters, so that the painter choice can be seen.
class TFlatPainter : public TcxCustomLookAndFeelPainter {
public:
    // The address of one static instance is the painter's identity, so every call gives the same
    // value and results compare with ==.
    static TcxCustomLookAndFeelPainterClass Instance()
    {
        static const TFlatPainter p;
        return &p;
    }
};
class TOffice11Painter : public TcxCustomLookAndFeelPainter {
public:
    static TcxCustomLookAndFeelPainterClass Instance()
    {
        static const TOffice11Painter p;
        return &p;
    }
};
class TSkinPainter : public TcxCustomLookAndFeelPainter {
public:
    static TcxCustomLookAndFeelPainterClass Instance()
    {
        static const TSkinPainter p;
        return &p;
    }
};

class LookAndFeel : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        cxLookAndFeelPaintersInitialize();
        cxLookAndFeelsInitialize();
        cxSetLookAndFeelKindPainter(lfFlat, TFlatPainter::Instance());
        cxSetLookAndFeelKindPainter(lfOffice11, TOffice11Painter::Instance());
    }
    void TearDown() override
    {
        cxSetLookAndFeelKindPainter(lfFlat, nullptr);
        cxSetLookAndFeelKindPainter(lfOffice11, nullptr);
        cxLookAndFeelsFinalize();
        cxLookAndFeelPaintersFinalize();
        win::ResetEnvironment();
    }
};

// Spells a value set as letters in a fixed order (K kind, N native style, S skin name), so kind
// and skin name give "KS" and an empty set gives "-".
std::string Values(TcxLookAndFeelValues v)
{
    std::string s;
    s += v.Contains(lfvKind) ? "K" : "";
    s += v.Contains(lfvNativeStyle) ? "N" : "";
    s += v.Contains(lfvSkinName) ? "S" : "";
    return s.empty() ? "-" : s;
}

TEST_F(LookAndFeel, FollowsTheRootUntilItsOwnKindIsAssigned)
{
    RootLookAndFeel()->SetKind(lfOffice11);
    auto lf = MakeOwned<TcxLookAndFeel>(nullptr);
    EXPECT_EQ(lf->GetKind(), lfOffice11);
    EXPECT_EQ(lf->GetPainter(), TOffice11Painter::Instance());
    EXPECT_TRUE(lf->AssignedValues().Empty());
    std::vector<std::string> changes;
    lf->OnChanged = [&](TcxLookAndFeel* sender, TcxLookAndFeelValues v) {
        EXPECT_EQ(sender, lf.get());
        changes.push_back(Values(v));
    };
    RootLookAndFeel()->SetKind(lfFlat);
    EXPECT_EQ(lf->GetKind(), lfFlat);
    EXPECT_EQ(lf->GetPainter(), TFlatPainter::Instance());
    lf->SetKind(lfStandard);
    RootLookAndFeel()->SetKind(lfUltraFlat); // assigned locally: not passed on
    RootLookAndFeel()->SetNativeStyle(true);
    EXPECT_EQ(lf->GetKind(), lfStandard);
    lf->SetKind(lfStandard); // equal: no report
    // The reports are the root's flat, passed on as K; the local SetKind, K; and the root's native
    // style, N, which nothing local shadows. The root's ultra-flat and the repeated lfStandard
    // report nothing.
    EXPECT_EQ(changes, (std::vector<std::string> { "K", "K", "N" }));
    lf->Reset();
    EXPECT_EQ(lf->GetKind(), lfUltraFlat);
    EXPECT_EQ(changes.back(), "K");
}

TEST_F(LookAndFeel, MasterChainsPassOnlyWhatIsNotAssigned)
{
    auto master = MakeOwned<TcxLookAndFeel>(nullptr);
    auto middle = MakeOwned<TcxLookAndFeel>(nullptr);
    auto leaf = MakeOwned<TcxLookAndFeel>(nullptr);
    middle->SetMasterLookAndFeel(master.get());
    leaf->SetMasterLookAndFeel(middle.get());
    middle->SetNativeStyle(true);
    std::vector<std::string> heard;
    leaf->OnChanged = [&](TcxLookAndFeel*, TcxLookAndFeelValues v) { heard.push_back(Values(v)); };
    // The master's native style stops at the middle, which assigned its own. Resetting the middle
    // lets the master's false through as N. Moving to the root changes the kind and skin name, KS,
    // while native style is false on both sides and goes unreported.
    struct Step {
        const char* what;
        std::function<void()> act;
        TcxLookAndFeelKind kind;
        bool native;
        const char* reported;
    } steps[] = {
        { "master kind", [&] { master->SetKind(lfFlat); }, lfFlat, true, "K" },
        { "master native (middle assigned it)", [&] { master->SetNativeStyle(false); }, lfFlat, true,
            nullptr },
        { "master skin name", [&] { master->SetSkinName("Blue"); }, lfFlat, true, "S" },
        { "middle reset", [&] { middle->Reset(); }, lfFlat, false, "N" },
        { "leaf reassigned to root", [&] { leaf->SetMasterLookAndFeel(nullptr); }, lfUltraFlat, false, "KS" },
    };
    for (const auto& s : steps) {
        heard.clear();
        s.act();
        EXPECT_EQ(leaf->GetKind(), s.kind) << s.what;
        EXPECT_EQ(leaf->GetNativeStyle(), s.native) << s.what;
        EXPECT_EQ(heard, s.reported ? std::vector<std::string> { s.reported } : std::vector<std::string> {})
            << s.what;
    }
    EXPECT_EQ(leaf->GetMasterLookAndFeel(), RootLookAndFeel());
    leaf->SetMasterLookAndFeel(leaf.get()); // itself: ignored
    EXPECT_EQ(leaf->GetMasterLookAndFeel(), RootLookAndFeel());
}

TEST_F(LookAndFeel, DestroyingAMasterFallsBackToTheRoot)
{
    auto master = MakeOwned<TcxLookAndFeel>(nullptr);
    master->SetKind(lfFlat);
    auto a = MakeOwned<TcxLookAndFeel>(nullptr);
    auto b = MakeOwned<TcxLookAndFeel>(nullptr);
    a->SetMasterLookAndFeel(master.get());
    b->SetMasterLookAndFeel(master.get());
    EXPECT_EQ(a->GetKind(), lfFlat);
    // Freeing the master moves both dependents to the root, so b now shows the root's ultra-flat.
    master.reset();
    EXPECT_EQ(a->GetMasterLookAndFeel(), RootLookAndFeel());
    EXPECT_EQ(b->GetKind(), lfUltraFlat);
}

// Removes itself from its master when told of a change; records the order it was told in.
class TSelfRemover : public TcxIUnknownObject, public IcxLookAndFeelNotificationListener {
public:
    TSelfRemover(std::vector<int>& log, int id, bool remove)
        : log_(log)
        , id_(id)
        , remove_(remove)
    {
    }
    rtl::TObject* GetObject() override { return this; }
    // Leaving during the notification is the case under test: the listener after this one must
    // still be told.
    void MasterLookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues) override
    {
        log_.push_back(id_);
        if (remove_)
            sender->RemoveChangeListener(this);
    }
    void MasterLookAndFeelDestroying(TcxLookAndFeel*) override { }

private:
    std::vector<int>& log_;
    int id_;
    bool remove_;
};

TEST_F(LookAndFeel, AListenerThatLeavesDoesNotMakeTheNextBeSkipped)
{
    auto lf = MakeOwned<TcxLookAndFeel>(nullptr);
    std::vector<int> log;
    TSelfRemover first(log, 1, true), second(log, 2, false);
    lf->AddChangeListener(&first);
    lf->AddChangeListener(&second);
    lf->AddChangeListener(&second); // once only
    lf->SetKind(lfFlat);
    // Each was told once, in the order added, and only second remains after first removed itself.
    EXPECT_EQ(log, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(lf->ChangeListenerCount(), 1);
    // second lives on the stack and is destroyed before lf, so it is removed here to leave lf no
    // pointer to it.
    lf->RemoveChangeListener(&second);
}

TEST_F(LookAndFeel, StylesPaintersAndControllers)
{
    auto lf = MakeOwned<TcxLookAndFeel>(nullptr);
    lf->SetKind(lfFlat);
    // Native style is set on its own and the kind stays flat; lfsOffice11 then both clears native
    // style and sets the Office 11 kind.
    lf->SetStyle(lfsNative); // only NativeStyle
    EXPECT_TRUE(lf->GetNativeStyle());
    EXPECT_EQ(lf->GetKind(), lfFlat);
    lf->SetStyle(lfsOffice11);
    EXPECT_FALSE(lf->GetNativeStyle());
    EXPECT_EQ(lf->GetKind(), lfOffice11);
    EXPECT_EQ(lf->GetActiveStyle(), lfsOffice11);
    // An explicit painter overrides GetPainter, while GetAvailablePainter still answers from kind
    // and style.
    lf->SetPainter(TSkinPainter::Instance()); // wins in GetPainter, leaves the choice alone
    EXPECT_EQ(lf->GetPainter(), TSkinPainter::Instance());
    EXPECT_EQ(lf->GetAvailablePainter(), TOffice11Painter::Instance());

    {
        auto owner = MakeOwned<vcl::TComponent>(nullptr);
        auto* controller = vcl::Create<TcxLookAndFeelController>(owner.get());
        controller->SetKind(lfFlat);
        EXPECT_EQ(RootLookAndFeel()->GetKind(), lfFlat);
        EXPECT_EQ(controller->Kind(), lfFlat);
    } // the last controller goes: the root is reset
    // The controller goes with its owner at the end of the block and, being the last, leaves the
    // root at ultra-flat with nothing assigned.
    EXPECT_EQ(RootLookAndFeel()->GetKind(), lfUltraFlat);
    EXPECT_TRUE(RootLookAndFeel()->AssignedValues().Empty());
    auto plain = MakeOwned<TcxLookAndFeel>(nullptr);
    auto* controllerObject = vcl::Create<TcxLookAndFeelController>(nullptr);
    // A controller can only listen to the root, so this add is refused; having no owner, the
    // controller is freed by hand.
    plain->AddChangeListener(controllerObject); // only the root takes controllers
    EXPECT_EQ(plain->ChangeListenerCount(), 0);
    vcl::Free(controllerObject);
}

TEST_F(LookAndFeel, SkinsComeFromTheRegistryAndFollowItsChanges)
{
    TcxExtendedStylePainters* registry = GetExtendedStylePainters();
    ASSERT_NE(registry, nullptr);
    auto lf = MakeOwned<TcxLookAndFeel>(nullptr);
    lf->SetSkinName("Caramel");
    // An unknown skin name falls back to the kind's painter, here the root's ultra-flat.
    EXPECT_EQ(lf->GetPainter(), cxLookAndFeelKindPainter(lfUltraFlat)); // no such skin yet
    std::vector<std::string> heard;
    lf->OnChanged = [&](TcxLookAndFeel*, TcxLookAndFeelValues v) { heard.push_back(Values(v)); };
    ASSERT_TRUE(registry->Register("Caramel", TSkinPainter::Instance()));
    lf->Refresh();
    EXPECT_EQ(lf->GetPainter(), TSkinPainter::Instance());
    heard.clear();
    ASSERT_TRUE(registry->Unregister("caramel")); // names compare without case
    // Removing the skin reaches lf as a painter listener and is reported as a change of all three
    // values.
    EXPECT_EQ(heard, (std::vector<std::string> { "KNS" })); // told as a painter listener
    EXPECT_EQ(lf->GetPainter(), cxLookAndFeelKindPainter(lfUltraFlat));
    // With skins off, a registered skin is ignored and the kind's painter is used; the flag and
    // the registry are restored so later tests start without skins.
    cxUseSkins = false;
    registry->Register("Caramel", TSkinPainter::Instance());
    lf->Refresh();
    EXPECT_EQ(lf->GetPainter(), cxLookAndFeelKindPainter(lfUltraFlat));
    cxUseSkins = true;
    registry->Unregister("Caramel");
}

// --- the registry -----------------------------------------------------------------------------

class TRecorder : public TcxIUnknownObject, public IcxLookAndFeelPainterListener {
public:
    TRecorder(std::vector<std::string>& log, std::string name)
        : log_(log)
        , name_(std::move(name))
    {
    }
    void PainterChanged(TcxCustomLookAndFeelPainterClass) override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Records when it is freed.
class TData : public rtl::TObject {
public:
    explicit TData(std::vector<std::string>& log)
        : log_(log)
    {
    }
    ~TData() override { log_.push_back("data freed"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(LookAndFeel, RegistryOrderNamesAndListeners)
{
    TcxExtendedStylePainters* registry = GetExtendedStylePainters();
    std::vector<std::string> log;
    TRecorder a(log, "a"), b(log, "b");
    registry->AddListener(&a);
    registry->AddListener(&b);
    // Adding a again is ignored, so each recorder hears the registration below once.
    registry->AddListener(&a);
    std::unique_ptr<rtl::TObject> data = std::make_unique<TData>(log);
    // On success Register takes the data and leaves the caller's pointer null; listeners are told
    // newest first, b before a.
    EXPECT_TRUE(registry->Register("beta", TSkinPainter::Instance(), data));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a" })); // the last added first
    EXPECT_TRUE(registry->Register("Alpha", TFlatPainter::Instance()));
    std::unique_ptr<rtl::TObject> refused = std::make_unique<TData>(log);
    // Names compare without case, so BETA is refused as a duplicate and the data stays with the
    // caller.
    EXPECT_FALSE(registry->Register("BETA", TFlatPainter::Instance(), refused));
    EXPECT_NE(refused, nullptr); // the caller keeps it
    ASSERT_EQ(registry->Count(), 2);
    // Alpha, registered second, sits at index 0, so the index does not follow registration order.
    EXPECT_EQ(registry->GetName(0), "Alpha");
    std::string name;
    EXPECT_TRUE(registry->GetNameByPainter(TSkinPainter::Instance(), name));
    EXPECT_EQ(name, "beta");
    rtl::TObject* found = nullptr;
    EXPECT_TRUE(registry->GetPainterData(TSkinPainter::Instance(), found));
    EXPECT_NE(found, nullptr);
    log.clear();
    // Listeners hear the removal before the registry frees the data it took.
    EXPECT_TRUE(registry->Unregister("beta"));
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a", "data freed" })); // told before the data goes
    EXPECT_FALSE(registry->Unregister("beta"));
    TcxCustomLookAndFeelPainterClass painter = nullptr;
    EXPECT_FALSE(registry->GetPainterByName("beta", painter));
    EXPECT_EQ(painter, nullptr);
    registry->RemoveListener(&a);
    registry->RemoveListener(&b);
    registry->Unregister("Alpha");
    // refused is freed here, while log still exists, since its destructor writes to log.
    refused.reset();
}

TEST_F(LookAndFeel, NewSystemColoursReachTheLookAndFeels)
{
    auto lf = MakeOwned<TcxLookAndFeel>(nullptr);
    std::vector<std::string> heard;
    lf->OnChanged = [&](TcxLookAndFeel*, TcxLookAndFeelValues v) { heard.push_back(Values(v)); };
    cxSystemPaletteChanged();
    // Its own notifier, and the root's change passed down the chain.
    EXPECT_EQ(heard, (std::vector<std::string> { "N", "N" }));
}

// The shut-down calls may come in either order, and a look-and-feel that outlives them (a control
// never freed) must not reach the colours or the listener's window when it goes at last.
TEST(LookAndFeelShutDown, EitherOrderLeavesNothingBehind)
{
    for (const bool coloursFirst : { true, false }) {
        SCOPED_TRACE(coloursFirst ? "colours first" : "look-and-feels first");
        win::ResetEnvironment();
        dxOffice11Initialize();
        cxLookAndFeelsInitialize();
        // Starting the look-and-feels alone takes one reference on the Office 11 colours, after
        // which the menu brush exists.
        ASSERT_EQ(Office11ColorsRefCount(), 1);
        ASSERT_NE(dxOffice11MenuBrush, win::HBRUSH {});
        // straggler outlives both shut-down calls, standing for a control that is never freed.
        auto straggler = MakeOwned<TcxLookAndFeel>(nullptr);

        if (coloursFirst) {
            // Finalizing Office 11 first frees the brush at once, although the look-and-feels
            // still hold their reference.
            dxOffice11Finalize();
            EXPECT_EQ(dxOffice11MenuBrush, win::HBRUSH {});
            cxLookAndFeelsFinalize();
        } else {
            cxLookAndFeelsFinalize();
            // The listener went with the shut-down although a look-and-feel still lives.
            EXPECT_EQ(Office11ColorsRefCount(), 0);
            EXPECT_EQ(dxOffice11MenuBrush, win::HBRUSH {});
            dxOffice11Finalize();
        }
        EXPECT_EQ(Office11ColorsRefCount(), 0);
        cxSystemPaletteChanged(); // nobody left to tell; must not touch the freed listener
        straggler.reset();
        EXPECT_EQ(Office11ColorsRefCount(), 0);

        // A later start builds everything afresh.
        cxLookAndFeelsInitialize();
        // cxLookAndFeelsInitialize alone takes the colour reference again and recreates the brush,
        // with no dxOffice11Initialize.
        EXPECT_EQ(Office11ColorsRefCount(), 1);
        EXPECT_NE(dxOffice11MenuBrush, win::HBRUSH {});
        cxLookAndFeelsFinalize();
        EXPECT_EQ(Office11ColorsRefCount(), 0);
    }
    win::ResetEnvironment();
}

// A process that ends through exit() without the shut-down calls (the window system went away)
// must not crash in static teardown.
TEST(LookAndFeelShutDownDeathTest, ExitWithoutShutDownIsClean)
{
    // The block runs in a child process and must end with code 0; the empty pattern accepts any
    // output. The static pointer keeps a look-and-feel alive through static teardown.
    EXPECT_EXIT(
        {
            win::ResetEnvironment();
            dxOffice11Initialize();
            cxLookAndFeelsInitialize();
            static TcxLookAndFeel* const straggler = vcl::Create<TcxLookAndFeel>(nullptr);
            (void)straggler;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

class TSkinnable : public rtl::TObject, public IdxSkinSupport {
public:
    // The fixed counts free nothing, so a stack instance can be used through the interface.
    int32_t _AddRef() override { return 1; }
    int32_t _Release() override { return 1; }
};

TEST_F(LookAndFeel, ClassSupportsSkinProcAnswersFromStartUpToShutDown)
{
    // The hook is set while the look-and-feels are started, and their finalize clears it.
    ASSERT_TRUE(ClassSupportsSkinProc);
    TSkinnable skinnable;
    rtl::TObject plain;
    EXPECT_TRUE(ClassSupportsSkinProc(&skinnable));
    EXPECT_FALSE(ClassSupportsSkinProc(&plain));
    EXPECT_FALSE(ClassSupportsSkinProc(nullptr));
    cxLookAndFeelsFinalize();
    EXPECT_FALSE(ClassSupportsSkinProc);
    // Started again so the fixture's TearDown finalizes a started unit.
    cxLookAndFeelsInitialize();
}

} // namespace
