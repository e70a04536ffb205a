/*
 * Implements the cursor, the state and the edit buffer shared by every data set, on top of the
 * Internal methods a concrete class supplies. cursor_ is a 0-based record index, -1 when there is
 * no current record; buffer_ and changed_ hold one entry per field for the current or new record.
 * Every state change goes through SetState, which clears modified_ and announces deUpdateState.
 * Every change reaches the attached data sources through DataEvent unless DisableControls has
 * muted them. Navigation and Refresh first call CheckBrowseMode, which posts or cancels a pending
 * edit.
 */
#include "platform/data/DataSet.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatabaseError.h"
#include "platform/classes/WeakLink.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDataSet)

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner)
{
}

TDataSet::~TDataSet()
{
    // A data set deleted without Free cannot reach its concrete class any more; the fields and
    // the data sources are still let go of.
    DetachDataSources();
}

void TDataSet::BeforeDestruction()
{
    // As in SetActive, the links hear dsInactive while the fields still exist.
    if (Active()) {
        SetState(dsInactive);
        CloseCursor();
    }
    DetachDataSources();
    TComponent::BeforeDestruction();
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (streamedActive_) {
        streamedActive_ = false;
        SetActive(true);
    }
}

void TDataSet::SetActive(bool active)
{
    // While loading, only the wanted state is kept; Loaded opens the data set if it was true.
    if (ComponentState().Contains(csLoading)) {
        streamedActive_ = active;
        return;
    }
    if (active == Active())
        return;
    if (active) {
        OpenCursor();
        SetState(dsBrowse);
    } else {
        // The links let go of the fields before the fields go.
        SetState(dsInactive);
        CloseCursor();
    }
}

void TDataSet::OpenCursor()
{
    try {
        InternalOpen();
    } catch (...) {
        fields_.clear();
        InternalClose();
        throw;
    }
    // The buffers can be sized only now that InternalOpen has defined the fields.
    buffer_.assign(fields_.size(), TFieldValue());
    changed_.assign(fields_.size(), false);
    const int count = InternalRecordCount();
    // With 3 records the cursor starts at 0, with Bof true and Eof false; with none it is -1 and
    // both flags are true.
    cursor_ = count > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count == 0;
    Resync();
}

void TDataSet::CloseCursor()
{
    InternalClose();
    fields_.clear();
    buffer_.clear();
    changed_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
}

void TDataSet::SetState(TDataSetState state)
{
    if (state == state_)
        return;
    state_ = state;
    // Each new state starts unmodified, so after Post or Cancel Modified answers false.
    modified_ = false;
    DataEvent(deUpdateState, 0);
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        rtl::ThrowListIndexError(index);
    return fields_[static_cast<size_t>(index)].get();
}

TField* TDataSet::FindField(std::string_view name) const
{
    for (const auto& field : fields_)
        if (rtl::SameText(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const
{
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError(rtl::Format(dbmsg::FieldNotFound, { std::string(name) }));
    return field;
}

TField* TDataSet::AddField(std::string name, TFieldType type, int size, bool readOnly)
{
    TOwned<TField> field(Create<TField>(nullptr));
    // The field's index is the count before it is added: the first field gets 0.
    field->Bind(this, FieldCount(), std::move(name), type, size);
    field->SetReadOnly(readOnly);
    fields_.push_back(std::move(field));
    return fields_.back().get();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(dbmsg::DataSetClosed);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        throw EDatabaseError(dbmsg::DataSetReadOnly);
}

int TDataSet::RecordCount() const
{
    return Active() ? InternalRecordCount() : 0;
}

std::vector<TFieldValue> TDataSet::RecordValues(int recNo) const
{
    std::vector<TFieldValue> values;
    if (!Active() || recNo < 1 || recNo > InternalRecordCount())
        return values;
    values.resize(fields_.size());
    // recNo counts from 1: record 1 is index 0.
    InternalLoadRecord(recNo - 1, values);
    return values;
}

int TDataSet::RecNo() const
{
    if (state_ == dsInsert || cursor_ < 0)
        return -1;
    return cursor_ + 1;
}

void TDataSet::Resync()
{
    std::fill(buffer_.begin(), buffer_.end(), TFieldValue());
    std::fill(changed_.begin(), changed_.end(), false);
    // The buffer was cleared first, so without a current record it holds default values.
    if (cursor_ >= 0 && cursor_ < InternalRecordCount())
        InternalLoadRecord(cursor_, buffer_);
}

void TDataSet::First()
{
    CheckBrowseMode();
    const int count = InternalRecordCount();
    cursor_ = count > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count == 0;
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    const int count = InternalRecordCount();
    // On an empty data set this leaves cursor -1 with both flags true.
    cursor_ = count - 1;
    eof_ = true;
    bof_ = count == 0;
    Resync();
    DataEvent(deDataSetChange, 0);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    const int count = InternalRecordCount();
    bof_ = eof_ = false;
    // Computed in 64 bits so that a cursor plus a distance near the int limits cannot overflow.
    const int64_t wanted = static_cast<int64_t>(cursor_) + distance;
    // With 5 records, cursor 3 and distance 4: wanted 7, target 4, Eof set, moved 1. Distance -10:
    // wanted -7, target 0, Bof set, moved -3.
    int target = static_cast<int>(std::clamp<int64_t>(wanted, 0, std::max(count - 1, 0)));
    if (wanted >= count)
        eof_ = true;
    if (wanted < 0)
        bof_ = true;
    if (count == 0)
        target = -1;
    const int moved = count == 0 ? 0 : target - cursor_;
    cursor_ = target;
    Resync();
    DataEvent(deDataSetScroll, moved);
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    const int count = InternalRecordCount();
    if (count == 0)
        return;
    // With 5 records, 0 goes to record 1 (index 0) and 9 to record 5 (index 4).
    const int target = std::clamp(recNo, 1, count) - 1;
    if (target == cursor_)
        return;
    cursor_ = target;
    bof_ = eof_ = false;
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Edit()
{
    if (Editing())
        return;
    CheckActive();
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    std::fill(changed_.begin(), changed_.end(), false);
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
}

void TDataSet::BeginInsertAppend(bool append)
{
    CheckBrowseMode();
    CheckCanModify();
    const int count = InternalRecordCount();
    // With 4 records and cursor 1, Insert places the new record at index 1 and Append at index 4.
    insertAt_ = append || cursor_ < 0 ? count : cursor_;
    // Cancel restores these flags when the insertion is given up.
    savedBof_ = bof_;
    savedEof_ = eof_;
    std::fill(buffer_.begin(), buffer_.end(), TFieldValue());
    std::fill(changed_.begin(), changed_.end(), false);
    bof_ = eof_ = false;
    SetState(dsInsert);
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::UpdateRecord()
{
    if (!Editing())
        throw EDatabaseError(dbmsg::NotEditing);
    // The links write their controls into the fields through SetFieldValue, which sets modified_.
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(deCheckBrowseMode, 0);
    const bool inserting = state_ == dsInsert;
    // A posted insertion becomes the current record at insertAt_.
    const int index = inserting ? insertAt_ : cursor_;
    // Raises with the state, the buffer and the cursor untouched: nothing typed is lost.
    InternalPost(inserting, index, buffer_, changed_);
    cursor_ = index;
    // Only after InternalPost has succeeded; SetState also clears modified_.
    SetState(dsBrowse);
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Cancel()
{
    if (!Editing())
        return;
    DataEvent(deCheckBrowseMode, 0);
    if (state_ == dsInsert) {
        bof_ = savedBof_;
        eof_ = savedEof_;
    }
    SetState(dsBrowse);
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Delete()
{
    CheckActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        throw EDatabaseError(dbmsg::DataSetEmpty);
    CheckCanModify();
    DataEvent(deCheckBrowseMode, 0);
    InternalDelete(cursor_);
    const int count = InternalRecordCount();
    // Deleting index 2 of 3 leaves 2 records and moves the cursor to 1; deleting the only record
    // leaves cursor -1.
    cursor_ = std::min(cursor_, count - 1);
    bof_ = eof_ = count == 0;
    SetState(dsBrowse);
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    const int index = InternalRefresh(cursor_);
    const int count = InternalRecordCount();
    // The index is clamped: with 4 records left, an answer of 6 puts the cursor at 3.
    cursor_ = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    // The records may have moved under the cursor: an end flag holds only while the cursor is
    // still at that end, else it would stop the next move away from a record that is no longer
    // the first or the last.
    bof_ = count == 0 || (bof_ && cursor_ == 0);
    eof_ = count == 0 || (eof_ && cursor_ == count - 1);
    Resync();
    DataEvent(deDataSetChange, 0);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (Editing()) {
        UpdateRecord();
        // The links have written their values; modified_ is set only by a field change since the
        // edit began.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

const TFieldValue& TDataSet::FieldValue(int index) const
{
    CheckActive();
    // at throws for an index outside the buffer.
    return buffer_.at(static_cast<size_t>(index));
}

void TDataSet::SetFieldValue(TField* field, TFieldValue value)
{
    if (!Editing())
        throw EDatabaseError(dbmsg::NotEditing);
    if (field->ReadOnly())
        throw EDatabaseError(rtl::Format(dbmsg::FieldReadOnly, { field->DisplayName() }));
    const auto index = static_cast<size_t>(field->Index());
    buffer_.at(index) = std::move(value);
    // changed_ has the same size as buffer_, so the at above has already checked the index.
    changed_[index] = true;
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

void TDataSet::DisableControls()
{
    // Only the outermost call records the state and the event to send when controls are enabled
    // again.
    if (disableCount_ == 0) {
        disableState_ = state_;
        enableEvent_ = deDataSetChange;
    }
    ++disableCount_;
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    // Links hear the state only if it differs from when they were muted.
    if (disableState_ != state_)
        DataEvent(deUpdateState, 0);
    if (disableState_ != dsInactive && state_ != dsInactive)
        DataEvent(enableEvent_, 0);
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info)
{
    // Modified is kept even while controls are disabled.
    if (event == deFieldChange)
        modified_ = true;
    if (ControlsDisabled()) {
        // A layout change while muted makes the outermost EnableControls send deLayoutChange
        // instead of deDataSetChange.
        if (event == deLayoutChange)
            enableEvent_ = deLayoutChange;
        return;
    }
    // A handler may free a data source or detach it; each one is reached only while it is
    // alive and still attached.
    std::vector<TWeakLink<TDataSource>> sources(dataSources_.begin(), dataSources_.end());
    for (const auto& link : sources) {
        TDataSource* source = link.Get();
        if (source && std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
            source->DataEvent(event, info);
    }
}

void TDataSet::AddDataSource(TDataSource* dataSource)
{
    dataSources_.push_back(dataSource);
    // Sets the back pointer before UpdateState, so the source sees its new data set.
    dataSource->dataSet_ = this;
    dataSource->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource* dataSource)
{
    dataSource->dataSet_ = nullptr;
    std::erase(dataSources_, dataSource);
    dataSource->UpdateState();
}

void TDataSet::DetachDataSources()
{
    // RemoveDataSource erases each source from the list, so the loop ends once all are removed.
    while (!dataSources_.empty())
        RemoveDataSource(dataSources_.back());
}

} // namespace vcl
