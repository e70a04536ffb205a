/*
 * The editor's state lives in three flags. editorMode_ means the editor is open, editorModified_
 * means typing has not yet reached the field, and loadingEditor_ keeps refills made in code from
 * counting as typing. Typing first tries to put the data set into edit state through the data
 * source. UpdateData writes the editor's text into the field only when something was typed.
 */
#include "platform/dbctrls/DBGrid.h"

#include "platform/dbctrls/InplaceEdit.h"
#include "platform/base/VirtualKeys.h"

// The data grid's cell editor: when it opens, what it writes into the field, and the keys it
// hands back to the grid.
namespace vcl {

bool TCustomDBGrid::CanEditCell() const
{
    const TDataSet* ds = ActiveDataSet();
    const TField* field = SelectedField();
    // Blob fields never get the cell editor; every other condition comes from the options, the
    // read-only flag, the data set and the field.
    return dbOptions_.Contains(dgEditing) && !readOnly_ && ds && ds->CanModify() && field
        && field->CanModify() && field->DataType() != ftBlob;
}

void TCustomDBGrid::PlaceEditor()
{
    const win::RECT r = CellRect(Col(), Row());
    // A cell with no visible width hides the editor without leaving editor mode.
    if (r.right <= r.left) {
        editor_->SetVisible(false);
        return;
    }
    editor_->Font()->Assign(Font());
    // The editor is inset one pixel on each side; for example, a 60 by 18 cell gives a 58 by 16
    // editor.
    editor_->SetBounds(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
    editor_->SetVisible(true);
}

void TCustomDBGrid::ShowEditor()
{
    if (editorMode_ || !CanEditCell())
        return;
    if (!editor_) {
        // The editor is created on first use and then reused; Notification clears the pointer if
        // the editor is removed.
        editor_ = Create<TInplaceEdit>(this, *this);
        editor_->SetParent(this);
    }
    loadingEditor_ = true;
    editor_->SetText(SelectedField()->Text());
    loadingEditor_ = false;
    editorModified_ = false;
    editorMode_ = true;
    PlaceEditor();
    // The focus moves to the editor only when the grid itself has it.
    if (Focused() && editor_->CanFocus()) {
        editor_->SetFocus();
        editor_->SelectAll();
    }
}

void TCustomDBGrid::Notification(TComponent* component, TOperation operation)
{
    TCustomGrid::Notification(component, operation);
    if (operation == opRemove && component == editor_) {
        editor_ = nullptr;
        editorMode_ = false;
    }
}

void TCustomDBGrid::HideEditor()
{
    if (!editorMode_ || !editor_)
        return;
    editorMode_ = false;
    editorModified_ = false;
    // The focus returns to the grid only if the editor held it.
    const bool hadFocus = editor_->Focused();
    editor_->SetVisible(false);
    if (hadFocus && CanFocus())
        SetFocus();
}

void TCustomDBGrid::TopLeftChanged()
{
    TCustomGrid::TopLeftChanged();
    if (editorMode_)
        PlaceEditor();
}

void TCustomDBGrid::UpdateData()
{
    if (!editorMode_ || !editorModified_)
        return;
    // Pending text goes into the current column's field, and the flag clears even when there is no
    // field.
    if (TField* field = SelectedField())
        field->SetText(editor_->Text());
    editorModified_ = false;
}

bool TCustomDBGrid::EditorCanType()
{
    TDataSet* ds = ActiveDataSet();
    if (!ds || !CanEditCell())
        return false;
    // A browsing data set is put into edit through the data source; typing is allowed only if the
    // data set then is in edit or insert state.
    if (ds->State() == dsBrowse && DataSource())
        DataSource()->Edit();
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

void TCustomDBGrid::EditorChanged()
{
    if (!loadingEditor_)
        editorModified_ = true;
}

void TCustomDBGrid::EditorKeyDown(uint16_t& key, TShiftState shift)
{
    TDataSet* ds = ActiveDataSet();
    switch (key) {
    case win::VK_ESCAPE:
        // First the typing goes, then the edit of the record.
        if (editorModified_ && SelectedField()) {
            loadingEditor_ = true;
            editor_->SetText(SelectedField()->Text());
            loadingEditor_ = false;
            editor_->SelectAll();
            editorModified_ = false;
        } else {
            HideEditor();
            if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
                ds->Cancel();
        }
        return;
    case win::VK_RETURN:
        // Enter writes the record and closes the editor without moving. Any other key writes and
        // closes, then is handled as a grid key.
        DataLink()->UpdateRecord();
        HideEditor();
        return;
    default:
        DataLink()->UpdateRecord();
        HideEditor();
        KeyDown(key, shift);
    }
}

void TCustomDBGrid::KeyPress(char& key)
{
    TCustomGrid::KeyPress(key);
    const auto c = static_cast<unsigned char>(key);
    // Typed at the grid itself, an editor left open starts over with this key.
    if (editorMode_ && editor_ && !editor_->Focused() && (c >= 32 || c == 8) && !editorModified_)
        HideEditor();
    if (editorMode_ || !(c >= 32 || c == 8) || !CanEditCell())
        return;
    // If the data set cannot enter editing, the key is swallowed.
    if (!EditorCanType()) {
        key = 0;
        return;
    }
    // The first character typed opens the editor and replaces the value.
    ShowEditor();
    if (!editorMode_)
        return;
    // Backspace (8) starts from empty text. The caret goes to the end of the text, and the key is
    // cleared so that nothing else handles it.
    editor_->SetText(c == 8 ? std::string() : std::string(1, key));
    editor_->SetSelStart(static_cast<int>(editor_->Text().size()));
    editorModified_ = true;
    key = 0;
}

} // namespace vcl
