#pragma once

#include "platform/vcl/CustomGrid.h"
#include "platform/data/DataSource.h"
#include "platform/vcl/Font.h"

#include <memory>
#include <vector>

// A grid of a data set's records: one column per field, a title row with the fields' labels, and
// an indicator column marking the current record (an arrow while browsing, a bar while editing,
// an asterisk while inserting). The grid's current row is the data set's current record: a click
// or the arrow and page keys move the record, and the vertical scroll bar stands for the record
// number. The record being edited shows the values as they are typed into its fields.
namespace vcl {

class TBasicAction;
class TInplaceEdit;

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect,
};
using TDBGridOptions = TSet<TDBGridOption>;

class TCustomDBGrid : public TCustomGrid {
    VCL_DECLARE_CLASS(TCustomDBGrid, TCustomGrid)

    explicit TCustomDBGrid(TComponent* owner);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const noexcept;
    void SetDataSource(TDataSource* source);
    TDataLink* DataLink() const noexcept;
    TDBGridOptions Options() const noexcept { return dbOptions_; }
    void SetOptions(TDBGridOptions options);
    TFont* TitleFont() const { return titleFont_.get(); }
    void SetTitleFont(const TFont* font) { titleFont_->Assign(font); }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value);

    // The fields shown, column by column, and the one of the current column.
    int FieldCount() const noexcept { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    TField* SelectedField() const;
    // The column of field `index` and the row of record `recNo` (from 1) in grid cells.
    int FieldColumn(int index) const noexcept { return IndicatorOffset() + index; }
    int RecordRow(int recNo) const noexcept { return TitleOffset() + recNo - 1; }

    // The text a data cell shows ("" outside the records).
    std::string CellText(int col, int row) const;

    // The cell editor: shown by typing, F2 or Enter over a field that can be modified; what is
    // typed goes into the field when the cell is left, the record posted or the grid left.
    bool EditorMode() const noexcept { return editorMode_; }
    void ShowEditor();
    void HideEditor();
    TInplaceEdit* InplaceEditor() const noexcept { return editor_; }

    bool ExecuteAction(TBasicAction* action) override;
    bool UpdateAction(TBasicAction* action) override;

    void Dispatch(TMessage& message) override;

protected:
    void DrawCell(int col, int row, win::RECT rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    // The current cell is highlighted whenever its selection shows.
    bool HighlightCell(int, int, TGridDrawState state) const override { return state.Contains(gdSelected); }
    void UpdateScrollBars() override;
    void VScroll(int code, int pos) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    // A click on the indicator column moves to that record too.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void TopLeftChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TInplaceEdit;
    void EditorChanged();
    void EditorKeyDown(uint16_t& key, TShiftState shift);
    bool EditorCanType();
    bool CanEditCell() const;
    void PlaceEditor();
    void UpdateData();
    class TGridDataLink;
    friend class TGridDataLink;
    int TitleOffset() const noexcept { return dbOptions_.Contains(dgTitles) ? 1 : 0; }
    int IndicatorOffset() const noexcept { return dbOptions_.Contains(dgIndicator) ? 1 : 0; }
    TDataSet* ActiveDataSet() const;
    // Rows, columns and sizes from the data set's fields and records.
    void SyncLayout();
    // The current row follows the current record.
    void SyncRow();
    void DrawIndicator(win::RECT rect);
    bool Inserting() const;

    std::unique_ptr<TGridDataLink> link_;
    TOwned<TFont> titleFont_;
    TDBGridOptions dbOptions_ { dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
        dgTabs, dgConfirmDelete, dgCancelOnExit };
    std::vector<TField*> fields_;
    bool readOnly_ = false;
    bool syncing_ = false;
    TInplaceEdit* editor_ = nullptr;
    bool editorMode_ = false;
    bool editorModified_ = false;
    bool loadingEditor_ = false;
};

class TDBGrid : public TCustomDBGrid {
    VCL_DECLARE_CLASS(TDBGrid, TCustomDBGrid)

    using TCustomDBGrid::TCustomDBGrid;
    static void Publish(TPublisher<TDBGrid>& p);
};

void RegisterDBGridClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TDBGridOption, "dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator",
    "dgColumnResize", "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection",
    "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect")
