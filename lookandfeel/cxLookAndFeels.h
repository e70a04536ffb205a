#pragma once

// Look-and-feel objects: how a control of the library is drawn. Each holds a kind, whether the
// visual styles are to be used (NativeStyle) and a skin name; each of the three is either assigned
// on the object or taken from its master, in the end from the one RootLookAndFeel. From the
// effective values the object chooses its painter. Changes run down the master chain: a
// dependent hears of them through IcxLookAndFeelNotificationListener and passes on what it does
// not assign itself; OnChanged tells the owner which values changed.
//
// Best created with vcl::Create / vcl::MakeOwned, so that overrides of the Internal* operations
// count from the start.
// cxLookAndFeelsInitialize makes the root and cxLookAndFeelsFinalize frees it; both counted.
// User-interface thread only; nothing raises.

#include "lookandfeel/cxClasses.h"
#include "lookandfeel/cxLookAndFeelPainters.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropInfo.h"
#include "platform/classes/Set.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TWinControl;
}

namespace lookandfeel {

enum TcxLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };
enum TcxLookAndFeelValue { lfvKind, lfvNativeStyle, lfvSkinName };
using TcxLookAndFeelValues = vcl::TSet<TcxLookAndFeelValue>;
inline const TcxLookAndFeelValues cxAllLookAndFeelValues { lfvKind, lfvNativeStyle, lfvSkinName };

struct TcxLookAndFeelData {
    TcxLookAndFeelKind Kind = lfUltraFlat;
    bool NativeStyle = false;
    std::string SkinName;
};

class TcxLookAndFeel;

class IcxLookAndFeelNotificationListener : public virtual rtl::IInterface {
public:
    virtual rtl::TObject* GetObject() = 0;
    virtual void MasterLookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues) = 0;
    virtual void MasterLookAndFeelDestroying(TcxLookAndFeel* sender) = 0;
};

// Offered by controls that have a look-and-feel.
class IcxLookAndFeelContainer : public virtual rtl::IInterface {
public:
    virtual TcxLookAndFeel* GetLookAndFeel() = 0;
};

// Marks controls that can be skinned.
class IdxSkinSupport : public virtual rtl::IInterface { };

// Hears of new system colours. Primary notifiers are told first (the painters' shared images
// refresh before the look-and-feel objects tell their listeners).
class TcxSystemPaletteChangedNotifier : public rtl::TObject {
public:
    explicit TcxSystemPaletteChangedNotifier(bool isPrimary = false);
    ~TcxSystemPaletteChangedNotifier() override;
    bool IsPrimary() const noexcept { return isPrimary_; }
    virtual void DoChanged();

    std::function<void()> OnSystemPaletteChanged;

private:
    bool isPrimary_;
};

// What happens on new system colours: the Office 11 colours are computed again and every notifier
// is told (primary ones first, each group the last made first). The hidden window of the
// notifiers calls it on WM_SYSCOLORCHANGE.
void cxSystemPaletteChanged();

using TcxLookAndFeelChangedEvent
    = std::function<void(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues)>;

class TcxLookAndFeel : public TcxInterfacedPersistent,
                       public IcxLookAndFeelNotificationListener,
                       public IcxLookAndFeelPainterListener {
    VCL_DECLARE_CLASS(TcxLookAndFeel, TcxInterfacedPersistent)

    explicit TcxLookAndFeel(vcl::TPersistent* owner = nullptr);
    ~TcxLookAndFeel() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TcxLookAndFeel>& p);

    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // Copies the assigned values and the master of another look-and-feel.
    void Assign(const rtl::TPersistent* source) override;

    TcxLookAndFeelKind GetKind() const noexcept { return currentState_.Kind; }
    bool GetNativeStyle() const noexcept { return currentState_.NativeStyle; }
    const std::string& GetSkinName() const noexcept { return currentState_.SkinName; }
    TcxLookAndFeelKind Kind() const noexcept { return GetKind(); }
    bool NativeStyle() const noexcept { return GetNativeStyle(); }
    const std::string& SkinName() const noexcept { return GetSkinName(); }
    void SetKind(TcxLookAndFeelKind value);
    void SetNativeStyle(bool value);
    void SetSkinName(const std::string& value);
    void SetStyle(TcxLookAndFeelStyle value);
    TcxLookAndFeelValues AssignedValues() const noexcept { return assignedValues_; }
    void SetAssignedValues(TcxLookAndFeelValues value);
    // Forgets every assigned value.
    void Reset() { SetAssignedValues({}); }
    // Reports all three values as changed.
    void Refresh() { Changed(cxAllLookAndFeelValues); }

    // The explicit painter when one is set, else the painter chosen from the effective values.
    TcxCustomLookAndFeelPainterClass GetPainter() const { return painter_ ? painter_ : currentPainter_; }
    void SetPainter(TcxCustomLookAndFeelPainterClass value);
    TcxCustomLookAndFeelPainterClass GetAvailablePainter(
        TdxThemedObjectTypes neededThemedObjectTypes = {}) const;
    TcxCustomLookAndFeelPainterClass GetAvailablePainter(TdxThemedObjectType neededThemedObjectType) const;
    TcxLookAndFeelStyle GetActiveStyle() const;

    // nullptr for the root; else the master, or the root without one.
    TcxLookAndFeel* GetMasterLookAndFeel() const;
    void SetMasterLookAndFeel(TcxLookAndFeel* value);

    void AddChangeListener(IcxLookAndFeelNotificationListener* listener);
    void RemoveChangeListener(IcxLookAndFeelNotificationListener* listener);
    int ChangeListenerCount() const noexcept { return static_cast<int>(listeners_.size()); }
    // Tells the look-and-feels listening to this one to tell theirs, then OnChanged (no values).
    void NotifyChanged();

    bool IsRoot() const noexcept { return isRoot_; }
    void MakeRoot() { isRoot_ = true; }

    TcxLookAndFeelChangedEvent OnChanged;

    // IcxLookAndFeelNotificationListener, IcxLookAndFeelPainterListener.
    rtl::TObject* GetObject() override { return this; }
    void MasterLookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues) override;
    void MasterLookAndFeelDestroying(TcxLookAndFeel* sender) override;
    void PainterChanged(TcxCustomLookAndFeelPainterClass painter) override;

protected:
    virtual TcxLookAndFeelKind InternalGetKind() const;
    virtual bool InternalGetNativeStyle() const;
    virtual std::string InternalGetSkinName() const;
    virtual TcxCustomLookAndFeelPainterClass InternalGetSkinPainter() const;
    virtual bool IsVisualSkinAvailable(
        const std::string& name, TcxCustomLookAndFeelPainterClass& painter) const;
    virtual void SystemPaletteChanged();
    void Changed(TcxLookAndFeelValues changedValues);

private:
    void ComputeState();
    void SaveState();
    void CheckStateChanges();

    TcxLookAndFeelValues assignedValues_;
    std::vector<IcxLookAndFeelNotificationListener*> listeners_;
    TcxLookAndFeelData currentState_;
    TcxCustomLookAndFeelPainterClass currentPainter_ = nullptr;
    TcxLookAndFeelData data_;
    bool destroying_ = false;
    bool isRoot_ = false;
    TcxLookAndFeel* master_ = nullptr;
    TcxCustomLookAndFeelPainterClass painter_ = nullptr;
    TcxCustomLookAndFeelPainterClass skinPainter_ = nullptr;
    TcxLookAndFeelData savedState_;
    std::unique_ptr<TcxSystemPaletteChangedNotifier> notifier_;
    bool listeningToRegistry_ = false;
};

// Sets the root's values from a form: while one exists the root follows it; when the last one
// goes the root is reset.
class TcxLookAndFeelController : public vcl::TComponent, public IcxLookAndFeelNotificationListener {
    VCL_DECLARE_CLASS(TcxLookAndFeelController, vcl::TComponent)

    explicit TcxLookAndFeelController(vcl::TComponent* owner);
    ~TcxLookAndFeelController() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TcxLookAndFeelController>& p);

    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TcxLookAndFeelKind Kind() const;
    void SetKind(TcxLookAndFeelKind value);
    bool NativeStyle() const;
    void SetNativeStyle(bool value);
    std::string SkinName() const;
    void SetSkinName(const std::string& value);

    rtl::TObject* GetObject() override { return this; }
    void MasterLookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) override { }
    void MasterLookAndFeelDestroying(TcxLookAndFeel*) override { }
};

// The root look-and-feel; nullptr before start-up and after shut-down.
TcxLookAndFeel* RootLookAndFeel();
void cxLookAndFeelsInitialize();
void cxLookAndFeelsFinalize();
// Skins are used unless this is cleared.
extern bool cxUseSkins;
// Whether an object can be skinned (supports IdxSkinSupport); set at start-up, empty before it and
// after shut-down. A skin library may put its own test here.
extern std::function<bool(rtl::TObject* object)> ClassSupportsSkinProc;

// The painter a kind stands for, and the painter of the visual styles; the base painter until the
// style painters are set here at start-up.
void cxSetLookAndFeelKindPainter(TcxLookAndFeelKind kind, TcxCustomLookAndFeelPainterClass painter);
void cxSetNativeLookAndFeelPainter(TcxCustomLookAndFeelPainterClass painter);
TcxCustomLookAndFeelPainterClass cxLookAndFeelKindPainter(TcxLookAndFeelKind kind);

// The look-and-feels of the control and of every control inside it, depth first: their master
// becomes `master`, or their Kind and NativeStyle are set.
void SetControlLookAndFeel(vcl::TWinControl* control, TcxLookAndFeel* master);
void SetControlLookAndFeel(vcl::TWinControl* control, TcxLookAndFeelKind kind, bool nativeStyle);

} // namespace lookandfeel

VCL_ENUM_NAMES(lookandfeel::TcxLookAndFeelKind, "lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11")
VCL_ENUM_NAMES(lookandfeel::TcxLookAndFeelValue, "lfvKind", "lfvNativeStyle", "lfvSkinName")
