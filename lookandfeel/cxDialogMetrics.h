#pragma once

// Remembers where the library's dialogs were and how large, per dialog class, for the program's
// run: a dialog shown again comes back where the user left it. User-interface thread only.

#include "platform/rtl/Interface.h"
#include "platform/classes/ClassInfo.h"
#include "platform/vcl/Form.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lookandfeel {

// Offered by a dialog that keeps more than its position (a splitter, a chosen page).
class IcxDialogMetricsInfoData : public virtual rtl::IInterface {
public:
    virtual const void* GetInfoData() = 0;
    virtual int GetInfoDataSize() = 0;
    virtual void SetInfoData(const void* data) = 0;
};

struct TcxDialogMetricsInfo {
    int ClientHeight = 0;
    int ClientWidth = 0;
    std::vector<uint8_t> Data; // the dialog's own data, empty without
    vcl::TClass DialogClass = nullptr;
    int Left = 0;
    int Top = 0;
    bool Maximized = false;

    void Store(vcl::TCustomForm& form);
    void Restore(vcl::TCustomForm& form) const;
};

class TcxDialogsMetricsStore {
public:
    // The first time a dialog class is seen its form takes DefaultPosition and its metrics are
    // stored; afterwards it takes the designed position and the stored metrics.
    void InitDialog(vcl::TCustomForm& form);
    // Updates the stored metrics of the form's class (only when some are stored).
    void StoreMetrics(vcl::TCustomForm& form);
    TcxDialogMetricsInfo* FindMetrics(vcl::TClass dialogClass);

    vcl::TPosition DefaultPosition = vcl::poMainFormCenter;

private:
    std::vector<std::unique_ptr<TcxDialogMetricsInfo>> metrics_;
};

// The process-wide store, created on first use.
TcxDialogsMetricsStore& cxDialogsMetricsStore();
// Frees it (the library's shut-down; tests).
void cxFreeDialogsMetricsStore();

} // namespace lookandfeel
