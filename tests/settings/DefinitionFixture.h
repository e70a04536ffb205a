#pragma once

// Builds a device definition from a few lines of XML, with a register store bound to its port and
// every message box recorded instead of shown.

#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "platform/io/XmlDocument.h"
#include "platform/vcl/MessageDlg.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/RegisterStores.h"
#include "settings/Setting.h"
#include "settings/Settings.h"

#include <memory>
#include <string>
#include <vector>

namespace settingstest {

// A definition: one device "D" (id 1) whose settings element holds the given groups.
class TDefinition {
public:
    TDefinition(const std::string& groups, int portIndex)
        : document_(io::NewXMLDocument("1.0"))
        , device_(std::make_unique<settings::TDevice>())
    {
        document_->LoadFromXML("<ruv><device name=\"D\" device_id=\"1\" live_status_id=\"1\" settings_id=\"1\"/>"
                               "<settings settings_id=\"1\">"
            + groups + "</settings></ruv>");
        const io::IXMLNodeList children = document_->GetDocumentElement().GetChildNodes();
        device_->SetPortIndex(portIndex);
        device_->LoadFromXml(children.GetNode(0), children);
    }

    settings::TDevice& Device() const { return *device_; }
    settings::TSettings& Settings() const { return device_->GetSettings(); }
    settings::TGroup& Group(int index) const { return Settings().GetGroup(index); }
    settings::TSetting& Setting(int group, int index) const { return Group(group).GetSetting(index); }

private:
    io::IXMLDocument document_;
    std::unique_ptr<settings::TDevice> device_;
};

// The register store of a port, bound for the settings while the object lives.
class TBoundStore {
public:
    explicit TBoundStore(int portIndex)
        : port_(portIndex)
        , store_(handler_)
    {
        settings::BindRegisterStore(port_, &store_);
    }
    ~TBoundStore() { settings::BindRegisterStore(port_, nullptr); }

    devicelink::TRegisterDataStore& Store() { return store_; }

private:
    int port_;
    devicelink::TModbusHandler handler_;
    devicelink::TRegisterDataStore store_;
};

// Records every message dialog and answers OK.
class TRecordedMessages {
public:
    TRecordedMessages()
    {
        vcl::SetMessageDlgHandler([this](const std::string& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons) {
            texts.push_back(text);
            errorsWithOk = errorsWithOk && type == vcl::mtError && buttons == vcl::TMsgDlgButtons { vcl::mbOK };
            return 1; // mrOk
        });
    }
    ~TRecordedMessages() { vcl::SetMessageDlgHandler(nullptr); }

    std::vector<std::string> texts;
    bool errorsWithOk = true;
};

} // namespace settingstest
