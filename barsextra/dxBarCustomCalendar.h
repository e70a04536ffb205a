#pragma once

// The calendar window the date navigator builds on: a first date the display starts from and a
// selection between two dates. A left press selects the day under the pointer, a drag extends the
// selection, and a drag out of the window puts back the selection the press found. The second
// press of a double click does not restart the selection. A cancelled mode (a lost capture, a
// cancel-mode message) ends any mouse operation through a release at (-1, -1).
//
// Descendants give the grid: the last date, where a point falls and which first date shows the
// selection. User-interface thread only.

#include "barsextra/dxBarDateRoutines.h"
#include "platform/vcl/CustomControl.h"
#include "platform/classes/Events.h"

namespace barsextra {

enum TdxBarCalendarStyle { cs3D, csFlat, csUltraFlat };

class TdxBarCustomCalendar : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TdxBarCustomCalendar, vcl::TCustomControl)
    explicit TdxBarCustomCalendar(vcl::TComponent* owner);

    virtual TdxBarCalendarStyle GetStyle() const { return style_; }
    bool GetFlat() const { return GetStyle() != cs3D; }
    bool GetUltraFlat() const { return GetStyle() == csUltraFlat; }
    // On a change the window is made again.
    void SetStyle(TdxBarCalendarStyle style);

    TDateTime FirstDate() const { return firstDate_; }
    virtual TDateTime GetRealFirstDate() const { return firstDate_; }
    virtual TDateTime GetRealLastDate() const { return GetLastDate(); }
    virtual TDateTime GetLastDate() const = 0;
    // The smaller and the larger end; with no selection both are NullDate.
    virtual TDateTime GetSelStart() const;
    virtual TDateTime GetSelFinish() const;
    virtual void SetFirstDate(TDateTime date);
    // Both ends become the date.
    virtual void SetSelStart(TDateTime date);
    virtual void SetSelFinish(TDateTime date);

    virtual void CancelAll();
    virtual void DoDateTimeChanged();
    // Moves the selection's finish to the date (nothing for NullDate or the current finish).
    void DoInternalSelectPeriod(TDateTime date);

    vcl::TNotifyEvent OnDateTimeChanged;

    void Dispatch(vcl::TMessage& message) override;

protected:
    virtual void CheckFirstDate() = 0;
    virtual TDateTime PosToDateTime(win::POINT p) const = 0;

    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;

    TDateTime AnchorDate() const { return anchorDate_; }
    TDateTime SelStartField() const { return selStart_; }
    TDateTime SelFinishField() const { return selFinish_; }
    void StoreSelStart(TDateTime date) { selStart_ = date; }

private:
    TDateTime anchorDate_ = NullDate;
    TDateTime firstDate_;
    TDateTime selStart_;
    TDateTime selFinish_;
    TdxBarCalendarStyle style_ = csFlat;
};

} // namespace barsextra
