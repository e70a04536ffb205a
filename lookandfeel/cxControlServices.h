#pragma once

// The remaining shared services of the library's controls: the notifier that tells registered
// controls of changed non-client metrics, the design controller (a design environment does not
// exist here, so it only keeps its lock count), the drag object of the running drag-and-drop
// operation, and scaling a dialog to a font. User-interface thread only.

#include "platform/vcl/DragObject.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"

namespace lookandfeel {

// The message a registered control receives when the non-client metrics change.
inline constexpr win::UINT DXM_NCSIZECHANGED = 0x8065;

// Controls register while they have scroll bars; the hidden window exists while one is registered.
void cxSettingsControllerAddControl(vcl::TWinControl* control);
void cxSettingsControllerRemoveControl(vcl::TWinControl* control);
bool cxSettingsControllerHasWindow();

enum TcxDesignStateItem { dsDesignerModifying };

class TcxDesignController {
public:
    void LockDesignerModified() { ++lockCount_; }
    void UnLockDesignerModified()
    {
        if (lockCount_ > 0)
            --lockCount_;
    }
    bool IsDesignerModifiedLocked() const { return lockCount_ > 0; }
    // No designer exists to be told.
    void DesignerModified(vcl::TCustomForm* /*form*/) { }

private:
    int lockCount_ = 0;
};

TcxDesignController* DesignController();

// The drag-and-drop operation's object (set by the custom-drawn control base).
vcl::TDragObject* GetDragObject();
void SetDragObject(vcl::TDragObject* dragObject);

// The form takes the font and is scaled by the new over the old height of "Qq".
void DialogApplyFont(vcl::TCustomForm* form, vcl::TFont* font);

// Shut-down of the services above.
void cxControlServicesFinalize();

} // namespace lookandfeel
