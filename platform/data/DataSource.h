#pragma once

#include "platform/classes/Component.h"
#include "platform/data/DataSet.h"

#include <functional>
#include <vector>

// The data source stands between one data set and the links of the controls that show it: it
// passes the data set's events on to every link, mirrors the data set's state (inactive while
// disabled or without a data set), and puts the data set into editing for a link that asks.
namespace vcl {

class TBasicAction;
class TDataLink;

using TDataChangeEvent = std::function<void(TObject* sender, TField* field)>;

class TDataSource : public TComponent {
    VCL_DECLARE_CLASS(TDataSource, TComponent)

    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;
    static void Publish(TPublisher<TDataSource>& p);
    void BeforeDestruction() override;

    TDataSet* DataSet() const noexcept { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // When set, a link's Edit puts a browsing data set into editing.
    bool AutoEdit() const noexcept { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) noexcept { autoEdit_ = autoEdit; }
    TDataSetState State() const noexcept { return state_; }

    void Edit();

    // OnDataChange: a field (or, with a null field, the record or the data set) changed;
    // OnStateChange: the state changed; OnUpdateData: the record is about to be posted.
    const TDataChangeEvent& OnDataChange() const { return onDataChange_; }
    void SetOnDataChange(TDataChangeEvent handler) { onDataChange_ = std::move(handler); }
    const TNotifyEvent& OnStateChange() const { return onStateChange_; }
    void SetOnStateChange(TNotifyEvent handler) { onStateChange_ = std::move(handler); }
    const TNotifyEvent& OnUpdateData() const { return onUpdateData_; }
    void SetOnUpdateData(TNotifyEvent handler) { onUpdateData_ = std::move(handler); }

    int DataLinkCount() const noexcept { return static_cast<int>(dataLinks_.size()); }

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, intptr_t info);
    void NotifyDataLinks(TDataEvent event, intptr_t info);
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);
    void DetachDataLinks();
    void UpdateState();
    void SetState(TDataSetState state);

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> dataLinks_;
    TDataSetState state_ = dsInactive;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataChangeEvent onDataChange_;
    TNotifyEvent onStateChange_;
    TNotifyEvent onUpdateData_;
};

// A control's (or any client's) connection to a data source. Subclasses override the
// notifications they care about; the base keeps Active (the data source is attached to an open
// data set) and Editing (that data set is being edited or inserted, and the link is not
// read-only) up to date and calls ActiveChanged and EditingChanged when they change.
class TDataLink : public TPersistent {
    VCL_DECLARE_CLASS(TDataLink, TPersistent)

    TDataLink();
    ~TDataLink() override;

    TDataSource* DataSource() const noexcept { return dataSource_; }
    // EDatabaseError "DataSource cannot be changed" while DataSourceFixed is set.
    void SetDataSource(TDataSource* dataSource);
    bool DataSourceFixed() const noexcept { return dataSourceFixed_; }
    void SetDataSourceFixed(bool fixed) noexcept { dataSourceFixed_ = fixed; }
    TDataSet* DataSet() const noexcept { return dataSource_ ? dataSource_->DataSet() : nullptr; }

    bool Active() const noexcept { return active_; }
    bool Editing() const noexcept { return editing_; }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Set by links that serve a visible control.
    bool VisualControl() const noexcept { return visualControl_; }
    void SetVisualControl(bool visual) noexcept { visualControl_ = visual; }

    // Asks the data source to edit (unless read-only); answers Editing.
    bool Edit();
    // Writes what the control holds into the record (UpdateData), without hearing of the
    // field changes it makes.
    void UpdateRecord();

    // Data-set actions aimed at the data source; true when the action handled it.
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);

protected:
    virtual void ActiveChanged() { }
    virtual void CheckBrowseMode() { }
    virtual void DataEvent(TDataEvent event, intptr_t info);
    // The record or the whole data set changed: by default RecordChanged(nullptr).
    virtual void DataSetChanged();
    virtual void DataSetScrolled(int distance);
    virtual void EditingChanged() { }
    // `field` is the field to focus; a link that takes the focus sets it to nullptr.
    virtual void FocusControl(TField*& field);
    virtual void LayoutChanged();
    virtual void RecordChanged(TField* field);
    virtual void UpdateData() { }

private:
    friend class TDataSource;
    void UpdateState();
    void SetActive(bool active);
    void SetEditing(bool editing);

    TDataSource* dataSource_ = nullptr;
    bool dataSourceFixed_ = false;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    bool visualControl_ = false;
};

// Lets form resources name TDataSource.
void RegisterDataSourceClasses();

} // namespace vcl
