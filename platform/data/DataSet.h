#pragma once

#include "platform/classes/Component.h"
#include "platform/data/Field.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A data set: a cursor over records with one current record, edited in a buffer of its own. The
// base class keeps the cursor, the state, Bof/Eof and the edit buffer, and tells its data sources
// (and through them every data link) what happened; a concrete data set says where records come
// from and where posted ones go.
//
// Bof is true after First, or after a move that stopped at the first record; Eof after Last, or
// after a move that stopped at the last. Navigating while editing posts a modified record (or
// cancels an unmodified one) first. A Post that fails leaves the data set in its editing state
// with everything typed still in the buffer.
namespace vcl {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a data set tells its data sources and links. `info` carries the TField* of
// deFieldChange/deRecordChange (null for the whole record), the distance of deDataSetScroll, and a
// TField** for deFocusControl (cleared by the link that took the focus).
enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl,
};

class TDataSet : public TComponent {
    VCL_DECLARE_CLASS(TDataSet, TComponent)

    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    void BeforeDestruction() override;
    void Loaded() override;

    bool Active() const noexcept { return state_ != dsInactive; }
    // While a form resource is read, opening waits for Loaded.
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const noexcept { return state_; }

    int FieldCount() const noexcept { return static_cast<int>(fields_.size()); }
    // EListError out of range.
    TField* Fields(int index) const;
    // Names compare without regard to case. FindField answers nullptr, FieldByName raises
    // EDatabaseError "Field 'X' not found".
    TField* FindField(std::string_view name) const;
    TField* FieldByName(std::string_view name) const;

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to `distance` records; answers how far it moved.
    int MoveBy(int distance);
    bool Bof() const noexcept { return bof_; }
    bool Eof() const noexcept { return eof_; }
    bool IsEmpty() const { return RecordCount() == 0; }
    // The records as posted (a record being inserted is not counted yet).
    int RecordCount() const;
    // The current record's number from 1; -1 when there is none (empty, or inserting).
    int RecNo() const;
    // The stored values of record `recNo` (from 1), one per field, without moving to it: what a
    // control showing many records at once reads. Empty when there is no such record.
    std::vector<TFieldValue> RecordValues(int recNo) const;
    // Makes record `recNo` current; numbers beyond either end go to that end.
    void SetRecNo(int recNo);

    // Edit on an empty data set inserts. Insert makes a new empty record before the current one,
    // Append after the last; it joins the records when posted.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    // Deletes the current record (while inserting: cancels the insertion).
    void Delete();
    // Reads the records again, staying on the current one when it still exists.
    void Refresh();
    // Posts or cancels an edit in progress (posts only when something was modified).
    void CheckBrowseMode();
    // Asks the links to write what their controls hold into the fields.
    void UpdateRecord();
    bool Modified() const noexcept { return modified_; }
    virtual bool CanModify() const { return Active(); }

    // Links hear nothing while disabled; the outermost EnableControls tells them of the state
    // and of the data set as a whole when anything may have changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const noexcept { return disableCount_ > 0; }

    // Field access for TField: the current record's value, and a write while editing.
    const TFieldValue& FieldValue(int index) const;
    void SetFieldValue(TField* field, TFieldValue value);

    // Tells the data sources (unless controls are disabled).
    void DataEvent(TDataEvent event, intptr_t info);

protected:
    // Defines the fields (AddField) and makes the records available. A failure leaves the data
    // set closed.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual int InternalRecordCount() const = 0;
    // The values of record `index` (0-based), one per field.
    virtual void InternalLoadRecord(int index, std::vector<TFieldValue>& values) const = 0;
    // Stores the buffer: over record `index`, or (inserting) as a new record at `index`. Raises on
    // failure, leaving the records as they were. `changed` marks the fields written since Edit or
    // Insert.
    virtual void InternalPost(
        bool inserting, int index, const std::vector<TFieldValue>& values, const std::vector<bool>& changed)
        = 0;
    virtual void InternalDelete(int index) = 0;
    // Reads the records again; answers the new index of record `index` (or where it would be).
    virtual int InternalRefresh(int index) = 0;

    TField* AddField(std::string name, TFieldType type, int size, bool readOnly);
    void CheckActive() const;
    void CheckCanModify() const;

private:
    friend class TDataSource;
    void AddDataSource(TDataSource* dataSource);
    void RemoveDataSource(TDataSource* dataSource);
    void DetachDataSources();
    void SetState(TDataSetState state);
    void OpenCursor();
    void CloseCursor();
    void BeginInsertAppend(bool append);
    // Loads the current record into the buffer.
    void Resync();
    bool Editing() const noexcept { return state_ == dsEdit || state_ == dsInsert; }

    TDataSetState state_ = dsInactive;
    std::vector<TOwned<TField>> fields_;
    std::vector<TDataSource*> dataSources_;
    std::vector<TFieldValue> buffer_;
    std::vector<bool> changed_;
    int cursor_ = -1;
    int insertAt_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool savedBof_ = true;
    bool savedEof_ = true;
    bool modified_ = false;
    bool streamedActive_ = false;
    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    TDataEvent enableEvent_ = deDataSetChange;
};

} // namespace vcl
