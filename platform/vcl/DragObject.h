#pragma once

#include "platform/rtl/Object.h"
#include "platform/vcl/Control.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Types.h"

// Dragging controls onto other controls. A drag begins with TControl::BeginDrag (or a left press
// on a control whose DragMode is dmAutomatic) and runs while the program's message loop runs: a
// hidden window holds the mouse capture and follows the mouse. Once the mouse leaves the threshold
// around the press (at once for an immediate drag) the source's DoStartDrag may supply a drag
// object; the control under the cursor is asked with CM_DRAG whether it accepts (its OnDragOver),
// and the cursor shows crDrag or crNoDrop accordingly. Releasing the left button drops on an
// accepting target (its OnDragDrop); Escape, another button or a lost capture cancel. Either way
// the source hears OnEndDrag, with the target or nullptr. The drag object's images (the source
// control's GetDragImages for a plain control drag) follow the pointer while it is over a control
// that shows drag images (csDisplayDragImage).
namespace vcl {

// CM_DRAG: WParam is one of these, LParam points to a TDragRec. dmFindTarget answers the control
// at the point (a windowed control answers the graphic child there, or itself); the others answer
// whether the target accepts.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

struct TDragRec {
    win::POINT Pos; // screen coordinates
    TDragObject* Source = nullptr;
    TControl* Target = nullptr;
    bool Docking = false;
};

// What is being dragged. The framework owns it from the moment DoStartDrag hands it over and frees
// it after the source's OnEndDrag.
class TDragObject : public rtl::TObject {
public:
    // The cursor over a target that accepts (crDrag) or refuses (crNoDrop) the drop; x and y are
    // in the target's client coordinates.
    virtual TCursor GetDragCursor(bool accepted, int x, int y);
    // The drag is over: dropped on an accepting target, or cancelled (target nullptr).
    virtual void Finished(rtl::TObject* target, int x, int y, bool accepted);
    virtual void EndDrag(rtl::TObject* target, int x, int y);
    // The images that follow the pointer during the drag (shown over controls with
    // csDisplayDragImage), or nullptr.
    virtual TDragImageList* GetDragImages() { return nullptr; }

    win::POINT DragPos() const noexcept { return dragPos_; }
    TControl* DragTarget() const { return dragTarget_.Get(); }
    win::POINT DragTargetPos() const noexcept { return dragTargetPos_; }
    bool Cancelling() const noexcept { return cancelling_; }
    bool Dropped() const noexcept { return dropped_; }

private:
    friend class TDragSession;
    win::POINT dragPos_ {};
    TWeakLink<TControl> dragTarget_;
    win::POINT dragTargetPos_ {};
    bool cancelling_ = false;
    bool dropped_ = false;
};

// A drag object that stands for a control: its end reaches the control's DoEndDrag.
class TBaseDragControlObject : public TDragObject {
public:
    explicit TBaseDragControlObject(TControl* control)
        : control_(control)
    {
    }
    // Null once the control is gone.
    TControl* Control() const { return control_.Get(); }
    void Finished(rtl::TObject* target, int x, int y, bool accepted) override;
    void EndDrag(rtl::TObject* target, int x, int y) override;

private:
    TWeakLink<TControl> control_;
};

// The drag object made for a control whose DoStartDrag supplies none. Targets see the control
// itself as the source of such a drag; any other drag object is the source itself.
class TDragControlObject : public TBaseDragControlObject {
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    // The control's DragCursor where it is accepted.
    TCursor GetDragCursor(bool accepted, int x, int y) override;
    // The control's own drag images.
    TDragImageList* GetDragImages() override;
};

// Docking is not carried out; the type exists for the docking events controls publish.
class TDragDockObject : public TBaseDragControlObject {
public:
    using TBaseDragControlObject::TBaseDragControlObject;
};

// The drag object of the drag under way, nullptr when none runs (or it has not left its threshold).
TDragObject* DragObject();
// The control whose drag is under way (also while it waits for its threshold), or nullptr.
TControl* DragControl();
// Ends the drag under way as cancelled; nothing when none runs.
void CancelDrag();
// The control a drag at this screen point would reach, or nullptr.
TControl* FindDragTarget(win::POINT pos, bool allowDisabled = false);

} // namespace vcl
