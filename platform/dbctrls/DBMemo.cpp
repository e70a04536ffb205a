#include "platform/dbctrls/DBMemo.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBMemo)

TDBMemo::TDBMemo(TComponent* owner)
    : TCustomMemo(owner)
    , link_(std::make_unique<TFieldDataLink>())
{
    TCustomMemo::SetReadOnly(true);
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnEditingChange = [this](rtl::TObject*) { TCustomMemo::SetReadOnly(!link_->Editing()); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

void TDBMemo::Publish(TPublisher<TDBMemo>& p)
{
    p.Property("DataField", &TDBMemo::DataField, &TDBMemo::SetDataField);
    p.Property("DataSource", &TDBMemo::DataSource, &TDBMemo::SetDataSource);
    p.Property("ReadOnly", &TDBMemo::ReadOnly, &TDBMemo::SetReadOnly).Default(false);
}

void RegisterDBMemoClasses()
{
    RegisterClasses({ TDBMemo::StaticClass() });
}

void TDBMemo::SetDataSource(TDataSource* source)
{
    SetDBControlDataSource(this, *link_, source);
}

bool TDBMemo::UseRightToLeftAlignment() const
{
    return DBUseRightToLeftAlignment(this, Field());
}

void TDBMemo::DataChange()
{
    SetText(link_->Field() ? link_->Field()->AsString() : std::string());
    SetModified(false);
}

void TDBMemo::UpdateData()
{
    link_->Field()->SetAsString(Text());
}

void TDBMemo::Change()
{
    link_->Modified();
    TCustomMemo::Change();
}

void TDBMemo::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomMemo::KeyDown(key, shift);
    if (key == win::VK_DELETE || (key == win::VK_INSERT && shift.Contains(ssShift)))
        link_->Edit();
}

void TDBMemo::KeyPress(char& key)
{
    TCustomMemo::KeyPress(key);
    const auto c = static_cast<unsigned char>(key);
    if (c == 27) {
        link_->Reset();
        key = 0;
    } else if (c == 8 || c == 13 || c == 22 || c == 24 || c >= 32) {
        if (!link_->Edit())
            key = 0;
    }
}

void TDBMemo::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_EXIT:
        if (UpdateRecordOnExit(this, *link_))
            TCustomMemo::Dispatch(m);
        return;
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
        if (!link_->Edit())
            return;
        TCustomMemo::Dispatch(m);
        return;
    case CM_GETDATALINK:
        m.Result = DataLinkResult(*link_);
        return;
    default:
        TCustomMemo::Dispatch(m);
    }
}

} // namespace vcl
