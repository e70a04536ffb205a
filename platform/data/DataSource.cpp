/*
 * Connects a data set to the data links of its controls. TDataSource keeps its own copy of the
 * data set's state, which is forced to dsInactive while the source is disabled or has no data set.
 * It passes each data event on to its links, newest first, and then runs its own OnStateChange,
 * OnDataChange or OnUpdateData handler. A TDataLink attaches through SetDataSource. It rebuilds
 * its Active and Editing flags from the source's state on every deUpdateState, and its virtual
 * hooks receive the other events. Either side may be freed during a notification, so weak links
 * are re-checked after each callout.
 */
#include "platform/data/DataSource.h"

#include "platform/classes/BasicAction.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/WeakLink.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDataSource)
VCL_IMPLEMENT_CLASS(TDataLink)

// --- TDataSource -----------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* owner)
    : TComponent(owner)
{
}

TDataSource::~TDataSource()
{
    // Handlers are cleared first, so any state or data change raised while the source detaches
    // reaches no user handler.
    onStateChange_ = nullptr;
    onDataChange_ = nullptr;
    SetDataSet(nullptr);
    DetachDataLinks();
}

void TDataSource::BeforeDestruction()
{
    onStateChange_ = nullptr;
    onDataChange_ = nullptr;
    SetDataSet(nullptr);
    DetachDataLinks();
    TComponent::BeforeDestruction();
}

void TDataSource::Publish(TPublisher<TDataSource>& p)
{
    p.Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
    p.Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    p.Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
    p.Event("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange);
    p.Event("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange);
    p.Event("OnUpdateData", &TDataSource::OnUpdateData, &TDataSource::SetOnUpdateData);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    // SetDataSet never writes dataSet_ itself. It only asks the old data set to drop this source
    // and the new one to add it.
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->RemoveDataSource(this);
    if (dataSet)
        dataSet->AddDataSource(this);
}

void TDataSource::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    UpdateState();
}

void TDataSource::Edit()
{
    // Only a browsing state is moved into editing. An inactive, editing or inserting source is
    // left as it is.
    if (autoEdit_ && state_ == dsBrowse)
        dataSet_->Edit();
}

void TDataSource::UpdateState()
{
    // A disabled source, or one with no data set, reports dsInactive. For example,
    // SetEnabled(false) on a browsing source moves it to dsInactive, and each link hears
    // deUpdateState and becomes inactive.
    SetState(enabled_ && dataSet_ ? dataSet_->State() : dsInactive);
}

void TDataSource::SetState(TDataSetState state)
{
    if (state == state_)
        return;
    const TDataSetState prior = state_;
    state_ = state;
    TWeakLink<TDataSource> self(this);
    // Links hear of the change before any handler runs. The weak self catches a source that one of
    // them freed.
    NotifyDataLinks(deUpdateState, 0);
    if (!self || ComponentState().Contains(csDestroying))
        return;
    if (TNotifyEvent handler = onStateChange_)
        handler(this);
    if (!self)
        return;
    // Leaving dsInactive means every value is new, so OnDataChange follows with a null field. For
    // example, dsInactive to dsBrowse gives OnStateChange and then OnDataChange(nullptr), while
    // dsBrowse to dsEdit gives only OnStateChange.
    if (prior == dsInactive)
        if (TDataChangeEvent handler = onDataChange_)
            handler(this, nullptr);
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info)
{
    // A state event is not forwarded as it stands. UpdateState recomputes the state, and SetState
    // notifies the links only if the state really changed.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // An inactive source swallows every other event, so its links never hear them.
    if (state_ == dsInactive)
        return;
    TWeakLink<TDataSource> self(this);
    NotifyDataLinks(event, info);
    if (!self)
        return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (TDataChangeEvent handler = onDataChange_)
            handler(this, event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
        break;
    case deUpdateRecord:
        if (TNotifyEvent handler = onUpdateData_)
            handler(this);
        break;
    default:
        break;
    }
}

void TDataSource::NotifyDataLinks(TDataEvent event, intptr_t info)
{
    // A link's notification may free its control and the link with it, or detach other links.
    std::vector<TWeakLink<TDataLink>> links(dataLinks_.rbegin(), dataLinks_.rend());
    for (const auto& weak : links) {
        TDataLink* link = weak.Get();
        if (link && std::find(dataLinks_.begin(), dataLinks_.end(), link) != dataLinks_.end())
            link->DataEvent(event, info);
    }
}

void TDataSource::AddDataLink(TDataLink* link)
{
    dataLinks_.push_back(link);
    // The back pointer is set before UpdateState, so the link reads this source's state.
    link->dataSource_ = this;
    link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    // The pointer is cleared first, so the link's UpdateState sees dsInactive and turns Active and
    // Editing off.
    link->dataSource_ = nullptr;
    std::erase(dataLinks_, link);
    link->UpdateState();
}

void TDataSource::DetachDataLinks()
{
    // Each removal shrinks the vector from the back, so the loop ends once every link is detached.
    while (!dataLinks_.empty())
        RemoveDataLink(dataLinks_.back());
}

// --- TDataLink -------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    // No notification reaches a link that is going away.
    active_ = false;
    editing_ = false;
    dataSourceFixed_ = false;
    // The link is erased directly instead of through RemoveDataLink. RemoveDataLink would call
    // UpdateState and the ActiveChanged and EditingChanged hooks on an object being destroyed.
    if (dataSource_) {
        TDataSource* source = dataSource_;
        dataSource_ = nullptr;
        std::erase(source->dataLinks_, this);
    }
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    // Setting the same source is a no-op, even while DataSourceFixed is set.
    if (dataSource == dataSource_)
        return;
    if (dataSourceFixed_)
        throw EDatabaseError(dbmsg::DataSourceChange);
    if (dataSource_)
        dataSource_->RemoveDataLink(this);
    if (dataSource)
        dataSource->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    UpdateState();
}

void TDataLink::UpdateState()
{
    const TDataSetState state = dataSource_ ? dataSource_->State() : dsInactive;
    TWeakLink<TDataLink> self(this);
    // ActiveChanged may free this link, so Editing is only updated if it survived. For example, a
    // read-only link on a dsEdit source ends with Active true and Editing false.
    SetActive(state != dsInactive);
    if (self)
        SetEditing((state == dsEdit || state == dsInsert) && !readOnly_);
}

void TDataLink::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    ActiveChanged();
}

void TDataLink::SetEditing(bool editing)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    EditingChanged();
}

bool TDataLink::Edit()
{
    if (!readOnly_ && dataSource_)
        dataSource_->Edit();
    // Answers Editing as it stands after the request, which may have changed the state through the
    // source.
    return editing_;
}

void TDataLink::UpdateRecord()
{
    updating_ = true;
    // The flag is cleared even if UpdateData throws. While it is set, DataEvent ignores the field
    // and record changes that UpdateData causes.
    rtl::ScopeExit clearUpdating([&] { updating_ = false; });
    UpdateData();
}

bool TDataLink::ExecuteAction(TBasicAction* action)
{
    // The call fails when there is no source or the action does not handle it.
    if (!dataSource_ || !action->HandlesTarget(dataSource_))
        return false;
    action->ExecuteTarget(dataSource_);
    return true;
}

bool TDataLink::UpdateAction(TBasicAction* action)
{
    if (!dataSource_ || !action->HandlesTarget(dataSource_))
        return false;
    action->UpdateTarget(dataSource_);
    return true;
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info)
{
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // An inactive link ignores every event except deUpdateState.
    if (!active_)
        return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!updating_)
            RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(static_cast<int>(info));
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        // info holds the address of the caller's TField*, so an overriding FocusControl can set it
        // to nullptr to show that the focus was taken.
        FocusControl(*reinterpret_cast<TField**>(info));
        break;
    default:
        break;
    }
}

void TDataLink::DataSetChanged()
{
    RecordChanged(nullptr);
}

void TDataLink::DataSetScrolled(int)
{
    // By default a scroll, like a layout change, is treated as a whole data set change, which ends
    // in RecordChanged(nullptr).
    DataSetChanged();
}

void TDataLink::FocusControl(TField*&) { }

void TDataLink::LayoutChanged()
{
    DataSetChanged();
}

void TDataLink::RecordChanged(TField*) { }

void RegisterDataSourceClasses()
{
    RegisterClasses({ TDataSource::StaticClass() });
}

} // namespace vcl
