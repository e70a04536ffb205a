#pragma once

// A dock site: a child window along an edge of a form (or placed anywhere, TdxBarDockControl) that
// holds docked toolbar windows in rows, each row holding toolbars side by side (columns). The site
// decides in which row and at which place a dragged toolbar lands, lays its toolbars out (lengths,
// truncation with the more-buttons mark, whole rows, rest space), sizes itself to its rows and
// fills its background. Every bar manager owns four sites, one per form edge (TdxBars).
//
// User-interface thread only. Rows and columns are owned by the site; a column refers to its
// toolbar window, which removes itself from the site before it goes (TdxBarControl's destructor).

#include "bars/dxBarManager.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/CustomControl.h"

#include <memory>
#include <vector>

namespace bars {

class TdxBar;
class TdxBarControl;
class TdxBars;
class TdxDockControl;
class TdxDockRow;

class TdxDockCol {
public:
    TdxDockCol(TdxDockRow* row, TdxBarControl* barControl)
        : row_(row)
        , barControl_(barControl)
    {
    }
    TdxBarControl* BarControl() const { return barControl_; }
    TdxDockRow* Row() const { return row_; }
    void SetRow(TdxDockRow* row) { row_ = row; }
    // The toolbar's remembered place, client coordinates of the site.
    win::POINT Pos {};
    // Pos := the toolbar window's left and top.
    void AssignPosition();

private:
    TdxDockRow* row_;
    TdxBarControl* barControl_;
};

class TdxDockRow {
public:
    explicit TdxDockRow(TdxDockControl* dock)
        : dock_(dock)
    {
    }
    TdxDockControl* DockControl() const { return dock_; }
    int ColCount() const { return static_cast<int>(cols_.size()); }
    // Null for an index out of range.
    TdxDockCol* Cols(int index) const;
    TdxDockCol* InsertCol(int index, TdxBarControl* barControl);
    void DeleteCol(TdxDockCol* col);
    int IndexOf(const TdxDockCol* col) const;
    // The row holds a toolbar with WholeRow other than `except`.
    bool HasWholeRowBar(const TdxBarControl* except) const;

private:
    TdxDockControl* dock_;
    std::vector<std::unique_ptr<TdxDockCol>> cols_;
};

class TdxDockControl : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TdxDockControl, vcl::TCustomControl)

    explicit TdxDockControl(vcl::TComponent* owner);
    // One of the manager's four side sites: aligned to its edge, not shown at design time.
    TdxDockControl(vcl::TComponent* owner, TdxBarManager* manager, TdxBarDockingStyle style);
    ~TdxDockControl() override;

    bool AllowDocking() const { return allowDocking_; }
    void SetAllowDocking(bool v) { allowDocking_ = v; }
    vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }
    void SetBackgroundBitmap(vcl::TBitmap* v);
    vcl::TBitmap* BackgroundCache() const { return backgroundCache_.get(); }
    TdxBarManager* BarManager() const { return barManager_; }
    void SetBarManager(TdxBarManager* manager);
    // dsNone for a placed site, else the edge of a side site.
    TdxBarDockingStyle Main() const { return main_; }
    bool GetMain() const { return main_ != dsNone; }

    TdxBarDockingStyle GetDockingStyle() const;
    bool GetHorizontal() const;
    bool GetVertical() const;
    bool GetTopLeft() const;
    TdxBars* GetBars() const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Null for an index out of range.
    TdxDockRow* Rows(int index) const;
    int IndexOfRow(const TdxDockRow* row) const;
    bool GetIsDesigning() const;
    virtual bool GetIsLoading() const;

    // The row and column of a toolbar window, or null.
    TdxDockCol* FindCol(const TdxBarControl* barControl) const;

    // Model.
    void AddBarControl(TdxBarControl* barControl, win::POINT screen, bool update);
    void DeleteBarControl(TdxBarControl* barControl, TdxDockCol* col, bool update);
    void MoveBarControl(TdxBarControl* barControl, win::POINT screen);
    void AssignPositions();
    // Rows that loading made for stored row numbers but no toolbar took.
    void DropEmptyRows();
    int GetRowAtPos(win::POINT screen, bool& newRow) const;
    int GetColAtPos(int row, win::POINT screen) const;
    win::RECT GetRectForRow(int row) const;
    void GetPosForRow(int row, bool newRow, win::POINT& screen) const;
    win::RECT GetDockZoneBounds() const;
    void GetDockZoneMargins(int row, int zone, int& from, int& to) const;
    int RowThickness(const TdxDockRow* row) const;

    // Size and layout.
    virtual int GetClientSize() const;
    int GetSize() const;
    void SetSize();
    void UpdateDock();
    void PaintBarControls();
    void NCChanged();
    void RepaintBarControls();

    // Look.
    virtual void BarManagerChanged();
    virtual bool CanDocking(TdxBar* bar) const;
    virtual void ColorChanged();
    virtual bool GetSunkenBorder() const;
    virtual vcl::TCustomForm* GetMainForm() const;
    virtual void FillBackground(win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush,
        vcl::TColor color);
    virtual bool IsBackgroundBitmap() const;
    virtual bool IsTransparent() const;
    virtual void ResetBackground();
    virtual void UpdateDoubleBuffered();

    // Set while a toolbar window on the site is being destroyed: layout requests wait.
    bool Destroying() const { return destroying_ > 0; }
    void BeginDestroying() { ++destroying_; }
    void EndDestroying() { --destroying_; }

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void InitiateAction() override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void AlignControls(vcl::TControl* control, win::RECT& rect) override;
    void RequestAlign() override;
    void BitmapChanged();
    // The toolbar being dragged by the user, when it lies on this site.
    TdxBarControl* MovingBarOnSite() const;

private:
    void Init();
    void DeleteRow(TdxDockRow* row);

    bool allowDocking_ = true;
    vcl::TOwned<vcl::TBitmap> backgroundBitmap_;
    vcl::TOwned<vcl::TBitmap> backgroundCache_;
    TdxBarManager* barManager_ = nullptr;
    TdxBarDockingStyle main_ = dsNone;
    std::vector<std::unique_ptr<TdxDockRow>> rows_;
    int destroying_ = 0;
    bool painting_ = false;
};

} // namespace bars
