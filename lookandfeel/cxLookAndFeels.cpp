/*
 * Keeps a tree of look-and-feel objects whose kind, native-style flag and skin name each come from
 * the object's own assigned value or else from its master, the process-wide root by default. Each
 * object caches the effective values and its chosen painter; setters compare the effective value
 * before and after and call Changed, which recomputes, tracks the skin registry and tells
 * listeners, which pass on only values they do not assign. The root lives between counted calls of
 * cxLookAndFeelsInitialize and cxLookAndFeelsFinalize; controllers registered on it reset it when
 * the last leaves. A shared hidden window forwards system colour changes to per-object notifiers.
 */
#include "lookandfeel/cxLookAndFeels.h"

#include "lookandfeel/cxLookAndFeelPainterRegistry.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/rtl/ProcessStatic.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/UtilWindow.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Messages.h"

#include <algorithm>
#include <array>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxLookAndFeel)
VCL_IMPLEMENT_CLASS(TcxLookAndFeelController)

bool cxUseSkins = true;
std::function<bool(rtl::TObject* object)> ClassSupportsSkinProc;

namespace {

// Tables indexed by enum order: kStyleByKind turns a kind into its style for GetActiveStyle, and
// kKindByStyle turns a style into the kind SetStyle assigns.
constexpr TcxLookAndFeelStyle kStyleByKind[] = { lfsFlat, lfsStandard, lfsUltraFlat, lfsOffice11 };
constexpr TcxLookAndFeelKind kKindByStyle[] = { lfFlat, lfStandard, lfUltraFlat, lfStandard, lfOffice11 };

// A null slot means the kind uses the base painter; a null nativePainter makes native style fall
// back to the kind's painter.
std::array<TcxCustomLookAndFeelPainterClass, 4> kindPainters {};
TcxCustomLookAndFeelPainterClass nativePainter = nullptr;

TcxLookAndFeel* root = nullptr;
// rootStartCount counts initialisation calls not yet matched by finalisation; controllerCount
// counts controllers listening to the root.
int rootStartCount = 0;
int controllerCount = 0;

// The notifiers and the hidden window that hears of new system colours.
struct TcxSystemPaletteChangedListener {
    // Indexed by IsPrimary, so group 1 holds the primary notifiers.
    std::vector<TcxSystemPaletteChangedNotifier*> notifiers[2]; // 0 other, 1 primary
    win::HWND window;

    TcxSystemPaletteChangedListener()
    {
        // The Office 11 colours live as long as the listener: made here, released in the
        // destructor.
        CreateOffice11Colors();
        try {
            // Every message still goes on to DefWindowProc; a colour change additionally triggers
            // the broadcast.
            window = vcl::AllocateHWnd([this](vcl::TMessage& message) {
                if (message.Msg == win::WM_SYSCOLORCHANGE)
                    cxSystemPaletteChanged();
                message.Result = win::DefWindowProc(window, message.Msg, message.WParam, message.LParam);
            });
        } catch (const rtl::Exception&) {
            // Without a window system nothing is broadcast; cxSystemPaletteChanged still works.
        }
    }
    ~TcxSystemPaletteChangedListener()
    {
        if (window)
            vcl::DeallocateHWnd(window);
        ReleaseOffice11Colors();
    }
};

// Only cxLookAndFeelsFinalize and the last notifier end the listener: at exit it is left alone, as
// its window and the Office 11 colours may belong to a window system that has gone already.
std::unique_ptr<TcxSystemPaletteChangedListener>& PaletteListener()
{
    static rtl::ProcessStatic<std::unique_ptr<TcxSystemPaletteChangedListener>> listener;
    return listener.get();
}

bool IsController(IcxLookAndFeelNotificationListener* listener)
{
    // Controllers are told apart by the dynamic type of the object behind the interface.
    return dynamic_cast<TcxLookAndFeelController*>(listener->GetObject()) != nullptr;
}

} // namespace

// --- system palette ---------------------------------------------------------------------------

TcxSystemPaletteChangedNotifier::TcxSystemPaletteChangedNotifier(bool isPrimary)
    : isPrimary_(isPrimary)
{
    // The first notifier creates the shared listener and its window.
    if (!PaletteListener())
        PaletteListener() = std::make_unique<TcxSystemPaletteChangedListener>();
    PaletteListener()->notifiers[isPrimary ? 1 : 0].push_back(this);
}

TcxSystemPaletteChangedNotifier::~TcxSystemPaletteChangedNotifier()
{
    // After cxLookAndFeelsFinalize the listener may already be gone, and the notifier then has
    // nothing to leave.
    if (!PaletteListener())
        return;
    std::erase(PaletteListener()->notifiers[isPrimary_ ? 1 : 0], this);
    // The last notifier to go destroys the listener, its window and the Office 11 colours.
    if (PaletteListener()->notifiers[0].empty() && PaletteListener()->notifiers[1].empty())
        PaletteListener().reset();
}

void TcxSystemPaletteChangedNotifier::DoChanged()
{
    if (OnSystemPaletteChanged)
        OnSystemPaletteChanged();
}

void cxSystemPaletteChanged()
{
    // The colours are refreshed even when no notifier exists.
    RefreshOffice11Colors();
    if (!PaletteListener())
        return;
    // Primary notifiers (group 1) go first, each group from the last added to the first. A
    // callback may add or destroy notifiers, so a copy is walked and each entry is called only
    // while still in the live list; if a callback ends the listener, the broadcast stops.
    for (int group = 1; group >= 0; --group) {
        const std::vector<TcxSystemPaletteChangedNotifier*> snapshot = PaletteListener()->notifiers[group];
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (!PaletteListener())
                return;
            auto& live = PaletteListener()->notifiers[group];
            if (std::find(live.begin(), live.end(), *it) != live.end())
                (*it)->DoChanged();
        }
    }
}

// --- painter choice ---------------------------------------------------------------------------

void cxSetLookAndFeelKindPainter(TcxLookAndFeelKind kind, TcxCustomLookAndFeelPainterClass painter)
{
    // A nullptr painter makes the kind fall back to the base painter.
    kindPainters[kind] = painter;
}

void cxSetNativeLookAndFeelPainter(TcxCustomLookAndFeelPainterClass painter)
{
    nativePainter = painter;
}

TcxCustomLookAndFeelPainterClass cxLookAndFeelKindPainter(TcxLookAndFeelKind kind)
{
    return kindPainters[kind] ? kindPainters[kind] : TcxCustomLookAndFeelPainter::Instance();
}

// --- the look-and-feel ------------------------------------------------------------------------

TcxLookAndFeel::TcxLookAndFeel(vcl::TPersistent* owner)
    : TcxInterfacedPersistent(owner)
    , notifier_(std::make_unique<TcxSystemPaletteChangedNotifier>(false))
{
    // A colour change is reported as a change of NativeStyle, which recomputes the state and the
    // painter.
    notifier_->OnSystemPaletteChanged = [this] { SystemPaletteChanged(); };
    // Joins the root here already, so that an object made without vcl::Create works too;
    // AfterConstruction computes the state again with the most derived overrides.
    if (root) {
        root->AddChangeListener(this);
        ComputeState();
    }
    currentPainter_ = GetAvailablePainter();
}

void TcxLookAndFeel::AfterConstruction()
{
    inherited::AfterConstruction();
    // root != this keeps the root from listening to itself; joining again after the constructor
    // did is harmless, as AddChangeListener ignores duplicates.
    if (root && root != this) {
        root->AddChangeListener(this);
        ComputeState();
    }
    currentPainter_ = GetAvailablePainter();
}

TcxLookAndFeel::~TcxLookAndFeel()
{
    // Teardown order matters: the registry and palette links go first so no callback reaches a
    // half-destroyed object, and destroying_ makes Changed, NotifyChanged and RemoveChangeListener
    // leave listeners_ untouched while each dependent detaches through MasterLookAndFeelDestroying
    // over a copy of the list.
    if (listeningToRegistry_)
        if (TcxExtendedStylePainters* registry = GetExtendedStylePainters())
            registry->RemoveListener(this);
    notifier_.reset();
    destroying_ = true;
    const std::vector<IcxLookAndFeelNotificationListener*> snapshot = listeners_;
    for (IcxLookAndFeelNotificationListener* l : snapshot)
        l->MasterLookAndFeelDestroying(this);
    destroying_ = false;
    listeners_.clear();
    // Only after its dependents are told does the object leave its own master; a root then clears
    // the global pointer.
    if (TcxLookAndFeel* master = GetMasterLookAndFeel())
        master->RemoveChangeListener(this);
    if (isRoot_ && root == this) {
        root = nullptr;
        isRoot_ = false;
    }
}

void TcxLookAndFeel::Publish(vcl::TPublisher<TcxLookAndFeel>& p)
{
    // AssignedValues is not streamed itself; each value is written only when assigned on this
    // object, so inherited values are never stored.
    p.Property("AssignedValues", &TcxLookAndFeel::AssignedValues, &TcxLookAndFeel::SetAssignedValues)
        .Stored(false);
    p.Property("Kind", &TcxLookAndFeel::Kind, &TcxLookAndFeel::SetKind).Stored([](const TcxLookAndFeel& l) {
        return l.assignedValues_.Contains(lfvKind);
    });
    p.Property("NativeStyle", &TcxLookAndFeel::NativeStyle, &TcxLookAndFeel::SetNativeStyle)
        .Stored([](const TcxLookAndFeel& l) { return l.assignedValues_.Contains(lfvNativeStyle); });
    p.Property(
         "SkinName", [](const TcxLookAndFeel& l) { return l.SkinName(); },
         [](TcxLookAndFeel& l, std::string v) { l.SetSkinName(v); })
        .Stored([](const TcxLookAndFeel& l) { return l.assignedValues_.Contains(lfvSkinName); });
}

TcxLookAndFeel* TcxLookAndFeel::GetMasterLookAndFeel() const
{
    // The root has no master; any other object without an explicit one follows the root, or
    // nothing before start-up.
    if (isRoot_)
        return nullptr;
    return master_ ? master_ : (root != this ? root : nullptr);
}

TcxLookAndFeelKind TcxLookAndFeel::InternalGetKind() const
{
    // The same rule holds for all three values: the assigned value, else the master's cached
    // effective value, else the default (lfUltraFlat, false, empty) when there is no master.
    if (assignedValues_.Contains(lfvKind))
        return data_.Kind;
    const TcxLookAndFeel* m = GetMasterLookAndFeel();
    return m ? m->GetKind() : lfUltraFlat;
}

bool TcxLookAndFeel::InternalGetNativeStyle() const
{
    if (assignedValues_.Contains(lfvNativeStyle))
        return data_.NativeStyle;
    const TcxLookAndFeel* m = GetMasterLookAndFeel();
    return m ? m->GetNativeStyle() : false;
}

std::string TcxLookAndFeel::InternalGetSkinName() const
{
    if (assignedValues_.Contains(lfvSkinName))
        return data_.SkinName;
    const TcxLookAndFeel* m = GetMasterLookAndFeel();
    return m ? m->GetSkinName() : std::string();
}

TcxCustomLookAndFeelPainterClass TcxLookAndFeel::InternalGetSkinPainter() const
{
    TcxCustomLookAndFeelPainterClass painter = nullptr;
    // A locally assigned skin name that the registry does not know gives no skin at all; the
    // master's skin is not tried then. Otherwise the master's own, possibly overridden,
    // availability test decides.
    if (assignedValues_.Contains(lfvSkinName)) {
        IsVisualSkinAvailable(data_.SkinName, painter);
        return painter;
    }
    const TcxLookAndFeel* m = GetMasterLookAndFeel();
    if (m && m->IsVisualSkinAvailable(m->GetSkinName(), painter))
        return painter;
    return nullptr;
}

bool TcxLookAndFeel::IsVisualSkinAvailable(
    const std::string& name, TcxCustomLookAndFeelPainterClass& painter) const
{
    painter = nullptr;
    TcxExtendedStylePainters* registry = GetExtendedStylePainters();
    // Fails on an empty name, no registry, cxUseSkins cleared or an unknown name; on failure
    // painter is always nullptr.
    if (name.empty() || !registry || !cxUseSkins || !registry->GetPainterByName(name, painter)) {
        painter = nullptr;
        return false;
    }
    return true;
}

void TcxLookAndFeel::ComputeState()
{
    currentState_.Kind = InternalGetKind();
    currentState_.NativeStyle = InternalGetNativeStyle();
    currentState_.SkinName = InternalGetSkinName();
    // Native style rules out skins, so no skin painter is kept while it is on.
    skinPainter_ = currentState_.NativeStyle ? nullptr : InternalGetSkinPainter();
}

TcxCustomLookAndFeelPainterClass TcxLookAndFeel::GetAvailablePainter(TdxThemedObjectTypes types) const
{
    // Order of choice: the native painter when native style is on and themes for the requested
    // types are available, then the skin painter, then the kind's painter. The explicit painter
    // from SetPainter is not considered here; GetPainter puts it first.
    if (GetNativeStyle() && AreVisualStylesAvailable(types))
        return nativePainter ? nativePainter : cxLookAndFeelKindPainter(GetKind());
    if (skinPainter_)
        return skinPainter_;
    return cxLookAndFeelKindPainter(GetKind());
}

TcxCustomLookAndFeelPainterClass TcxLookAndFeel::GetAvailablePainter(TdxThemedObjectType type) const
{
    return GetAvailablePainter(TdxThemedObjectTypes { type });
}

TcxLookAndFeelStyle TcxLookAndFeel::GetActiveStyle() const
{
    // Native style without available themes falls back to the kind's style, e.g. lfOffice11 gives
    // lfsOffice11.
    if (GetNativeStyle() && AreVisualStylesAvailable(TdxThemedObjectTypes {}))
        return lfsNative;
    return kStyleByKind[GetKind()];
}

void TcxLookAndFeel::SetKind(TcxLookAndFeelKind value)
{
    // The old effective value comes from the cache, so only a real change is reported; assigning
    // the value already inherited still marks it assigned, which stops later master changes of it
    // from reaching this object.
    const TcxLookAndFeelKind old = currentState_.Kind;
    assignedValues_.Include(lfvKind);
    data_.Kind = value;
    if (old != InternalGetKind())
        Changed({ lfvKind });
}

void TcxLookAndFeel::SetNativeStyle(bool value)
{
    const bool old = currentState_.NativeStyle;
    assignedValues_.Include(lfvNativeStyle);
    data_.NativeStyle = value;
    if (old != InternalGetNativeStyle())
        Changed({ lfvNativeStyle });
}

void TcxLookAndFeel::SetSkinName(const std::string& value)
{
    const std::string old = currentState_.SkinName;
    assignedValues_.Include(lfvSkinName);
    data_.SkinName = value;
    if (old != InternalGetSkinName())
        Changed({ lfvSkinName });
}

void TcxLookAndFeel::SetStyle(TcxLookAndFeelStyle value)
{
    // Native style is set first; when it ends up on, the kind is left as it was.
    SetNativeStyle(value == lfsNative);
    if (!GetNativeStyle())
        SetKind(kKindByStyle[value]);
}

void TcxLookAndFeel::SetPainter(TcxCustomLookAndFeelPainterClass value)
{
    // Reported as a kind and native-style change so listeners repaint; setting nullptr goes back
    // to the computed painter.
    if (value == GetPainter())
        return;
    painter_ = value;
    Changed({ lfvKind, lfvNativeStyle });
}

void TcxLookAndFeel::SaveState()
{
    // SaveState and CheckStateChanges bracket a change that may move several values at once, and
    // report only those whose effective value differs from the snapshot.
    savedState_ = currentState_;
}

void TcxLookAndFeel::CheckStateChanges()
{
    TcxLookAndFeelValues changed;
    if (InternalGetKind() != savedState_.Kind)
        changed.Include(lfvKind);
    if (InternalGetNativeStyle() != savedState_.NativeStyle)
        changed.Include(lfvNativeStyle);
    if (InternalGetSkinName() != savedState_.SkinName)
        changed.Include(lfvSkinName);
    Changed(changed);
}

void TcxLookAndFeel::SetAssignedValues(TcxLookAndFeelValues value)
{
    if (value == assignedValues_)
        return;
    SaveState();
    assignedValues_ = value;
    CheckStateChanges();
}

void TcxLookAndFeel::SetMasterLookAndFeel(TcxLookAndFeel* value)
{
    // The root takes no master, and a request equal to the current master, including the root for
    // an object that already follows it by default, changes nothing.
    if (isRoot_ || value == this || value == GetMasterLookAndFeel())
        return;
    SaveState();
    if (TcxLookAndFeel* old = GetMasterLookAndFeel())
        old->RemoveChangeListener(this);
    master_ = value;
    if (TcxLookAndFeel* now = GetMasterLookAndFeel())
        now->AddChangeListener(this);
    CheckStateChanges();
}

void TcxLookAndFeel::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TcxLookAndFeel*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    SaveState();
    // Data and flags are copied first so that the master change and the final check see the new
    // assignments.
    data_ = other->data_;
    assignedValues_ = other->assignedValues_;
    SetMasterLookAndFeel(other->GetMasterLookAndFeel());
    CheckStateChanges();
}

void TcxLookAndFeel::Changed(TcxLookAndFeelValues changedValues)
{
    // An empty set ends propagation, which is how a dependent that assigns every changed value
    // stops the chain.
    if (changedValues.Empty() || destroying_)
        return;
    ComputeState();
    currentPainter_ = GetAvailablePainter();
    // The registry is listened to only while a skin painter is in use, so PainterChanged reaches
    // just skinned objects.
    if (TcxExtendedStylePainters* registry = GetExtendedStylePainters()) {
        if (skinPainter_)
            registry->AddListener(this);
        else
            registry->RemoveListener(this);
        listeningToRegistry_ = skinPainter_ != nullptr;
    }
    // A listener may remove itself while it is told: the index moves on only when the list kept
    // its length.
    for (size_t i = 0; i < listeners_.size();) {
        // With listeners A, B and C, if A removes itself the list shrinks from 3 to 2 and index 0
        // now holds B, so B is told next.
        const size_t count = listeners_.size();
        listeners_[i]->MasterLookAndFeelChanged(this, changedValues);
        if (listeners_.size() == count)
            ++i;
    }
    // OnChanged comes after all dependents have been told.
    if (OnChanged)
        OnChanged(this, changedValues);
}

void TcxLookAndFeel::NotifyChanged()
{
    if (destroying_)
        return;
    // Only look-and-feel listeners pass the call on, over a copy of the list; controllers are
    // skipped. No state is recomputed.
    for (IcxLookAndFeelNotificationListener* l : std::vector(listeners_))
        if (auto* child = dynamic_cast<TcxLookAndFeel*>(l->GetObject()))
            child->NotifyChanged();
    if (OnChanged)
        OnChanged(this, {});
}

void TcxLookAndFeel::AddChangeListener(IcxLookAndFeelNotificationListener* listener)
{
    if (!listener)
        return;
    const bool controller = IsController(listener);
    // Only the root accepts controllers, and each one it accepts is counted.
    if (controller && !isRoot_)
        return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    listeners_.push_back(listener);
    if (controller)
        ++controllerCount;
}

void TcxLookAndFeel::RemoveChangeListener(IcxLookAndFeelNotificationListener* listener)
{
    if (!listener)
        return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return;
    // During destruction the list is left whole, as the destructor walks a copy and clears it
    // afterwards.
    if (!destroying_)
        listeners_.erase(it);
    // When the last controller leaves the root, the root forgets its assigned values and returns
    // to the defaults.
    if (isRoot_ && IsController(listener) && --controllerCount == 0)
        Reset();
}

void TcxLookAndFeel::MasterLookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues changedValues)
{
    // Values this object assigns itself are masked out: if the master reports Kind and NativeStyle
    // and Kind is assigned here, only NativeStyle goes on; an empty result stops the chain.
    Changed(changedValues - assignedValues_);
}

void TcxLookAndFeel::MasterLookAndFeelDestroying(TcxLookAndFeel*)
{
    // Drops the explicit master, so the object follows the root by default again.
    SetMasterLookAndFeel(nullptr);
}

void TcxLookAndFeel::PainterChanged(TcxCustomLookAndFeelPainterClass)
{
    // A registry painter change may affect the chosen painter whatever the values, so all three
    // are reported.
    Changed(cxAllLookAndFeelValues);
}

void TcxLookAndFeel::SystemPaletteChanged()
{
    Changed({ lfvNativeStyle });
}

// --- controller -------------------------------------------------------------------------------

TcxLookAndFeelController::TcxLookAndFeelController(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
}

void TcxLookAndFeelController::AfterConstruction()
{
    inherited::AfterConstruction();
    // Joining the root counts this controller; without a root nothing happens.
    if (root)
        root->AddChangeListener(this);
}

TcxLookAndFeelController::~TcxLookAndFeelController()
{
    // Leaving the root may reset it when this was its last controller.
    if (root)
        root->RemoveChangeListener(this);
}

void TcxLookAndFeelController::Publish(vcl::TPublisher<TcxLookAndFeelController>& p)
{
    // These defaults equal the root's values when nothing is assigned; SkinName is stored only
    // when not empty.
    p.Property("Kind", &TcxLookAndFeelController::Kind, &TcxLookAndFeelController::SetKind)
        .Default(lfUltraFlat);
    p.Property(
         "NativeStyle", &TcxLookAndFeelController::NativeStyle, &TcxLookAndFeelController::SetNativeStyle)
        .Default(false);
    p.Property(
         "SkinName", [](const TcxLookAndFeelController& c) { return c.SkinName(); },
         [](TcxLookAndFeelController& c, std::string v) { c.SetSkinName(v); })
        .Stored([](const TcxLookAndFeelController& c) { return !c.SkinName().empty(); });
}

TcxLookAndFeelKind TcxLookAndFeelController::Kind() const
{
    // Getters report the defaults and setters do nothing while there is no root.
    return root ? root->GetKind() : lfUltraFlat;
}

void TcxLookAndFeelController::SetKind(TcxLookAndFeelKind value)
{
    if (root)
        root->SetKind(value);
}

bool TcxLookAndFeelController::NativeStyle() const
{
    return root ? root->GetNativeStyle() : false;
}

void TcxLookAndFeelController::SetNativeStyle(bool value)
{
    if (root)
        root->SetNativeStyle(value);
}

std::string TcxLookAndFeelController::SkinName() const
{
    return root ? root->GetSkinName() : std::string();
}

void TcxLookAndFeelController::SetSkinName(const std::string& value)
{
    if (root)
        root->SetSkinName(value);
}

// --- unit -------------------------------------------------------------------------------------

TcxLookAndFeel* RootLookAndFeel()
{
    return root;
}

void cxLookAndFeelsInitialize()
{
    // Counted: only the first call creates the root; later calls just raise the count.
    if (rootStartCount++ > 0)
        return;
    // root is still null while the object is constructed, so it joins no master; it is marked as
    // root and published only after that.
    TcxLookAndFeel* created = vcl::Create<TcxLookAndFeel>(nullptr);
    created->MakeRoot();
    root = created;
    ClassSupportsSkinProc
        = [](rtl::TObject* object) { return dynamic_cast<IdxSkinSupport*>(object) != nullptr; };
}

void cxLookAndFeelsFinalize()
{
    // Unmatched calls are ignored; only the call that balances the first initialisation frees the
    // root.
    if (rootStartCount == 0 || --rootStartCount > 0)
        return;
    TcxLookAndFeel* doomed = root;
    vcl::Free(doomed);
    root = nullptr;
    // Controllers still alive would leave the count behind, so it is cleared here with the root.
    controllerCount = 0;
    ClassSupportsSkinProc = nullptr;
    // Notifiers that outlive the shut-down (controls never freed) just stop hearing of changes.
    PaletteListener().reset();
}

// --- controls ---------------------------------------------------------------------------------

namespace {

void ForEachContainer(vcl::TWinControl* control, const std::function<void(TcxLookAndFeel*)>& action)
{
    if (!control)
        return;
    // Depth first: a control's own look-and-feel is handled before those of its children; children
    // that are not windowed controls are not searched.
    if (auto* container = dynamic_cast<IcxLookAndFeelContainer*>(control))
        if (TcxLookAndFeel* lf = container->GetLookAndFeel())
            action(lf);
    for (int i = 0; i < control->ControlCount(); ++i)
        if (auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i)))
            ForEachContainer(child, action);
}

} // namespace

void SetControlLookAndFeel(vcl::TWinControl* control, TcxLookAndFeel* master)
{
    // A null master makes each object follow the root again.
    ForEachContainer(control, [master](TcxLookAndFeel* lf) { lf->SetMasterLookAndFeel(master); });
}

void SetControlLookAndFeel(vcl::TWinControl* control, TcxLookAndFeelKind kind, bool nativeStyle)
{
    ForEachContainer(control, [&](TcxLookAndFeel* lf) {
        // Both become assigned values on every object found; skin names are left as they are.
        lf->SetKind(kind);
        lf->SetNativeStyle(nativeStyle);
    });
}

} // namespace lookandfeel
