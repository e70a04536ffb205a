#include "app/Main.h"

#include "app/About.h"
#include "app/AppPictures.h"
#include "app/Connect.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "devicelink/ModbusHandler.h"
#include "devicelink/RegisterDataStore.h"
#include "devicelink/SerialManager.h"
#include "devicelink/SerialThread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/vcl/FileDialog.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/classes/Thread.h"
#include "platform/vcl/Timer.h"
#include "platform/base/Clock.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Devices.h"
#include "settings/Group.h"
#include "settings/ProgramFolder.h"
#include "settings/RegisterStores.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "skin/SUIButton.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <utility>

namespace app {

namespace {

constexpr const char* kNotCommunicating
    = "\nTavrinox is not communicating, please check connection and re-connect.";
constexpr int kReopenAttempts = 10;

// Waits on the window system's clock, like every other interval of the window, until `end`; cut
// short when the port's worker is being stopped (false then). On a virtual clock nobody wakes the
// worker, so it looks at the clock in short slices.
bool PauseUntilOnWindowClock(uint64_t end)
{
    for (;;) {
        const uint64_t now = win::GetTickCount64();
        if (now >= end)
            return true;
        const auto slice
            = win::IsClockVirtual() ? std::chrono::milliseconds(2) : std::chrono::milliseconds(end - now);
        if (!devicelink::TSerialThread::Pause(slice))
            return false;
    }
}

template<class T> T* Bind(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The main window's form resource has no ") + name + ".");
    return control;
}

} // namespace

VCL_IMPLEMENT_CLASS(TfmMain)

TfmMain::TfmMain(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

TfmMain::~TfmMain()
{
    // Also reached without FormDestroy when FormCreate failed.
    FreeOwned();
}

void TfmMain::Publish(vcl::TPublisher<TfmMain>& p)
{
    p.Method("FormCreate", &TfmMain::FormCreate);
    p.Method("FormClose", &TfmMain::FormClose);
    p.Method("FormDestroy", &TfmMain::FormDestroy);
    p.Method("FormMouseWheel", &TfmMain::FormMouseWheel);
    p.Method("btExitClick", &TfmMain::btExitClick);
    p.Method("pbPaint", &TfmMain::pbPaint);
    p.Method("Image1Click", &TfmMain::Image1Click);
    p.Method("btConnectClick", &TfmMain::btConnectClick);
    p.Method("ReadCompleteTimerTimer", &TfmMain::ReadCompleteTimerTimer);
    p.Method("ReadAgainTimerTimer", &TfmMain::ReadAgainTimerTimer);
    p.Method("FailTimerTimer", &TfmMain::FailTimerTimer);
    p.Method("btClearCountersClick", &TfmMain::btClearCountersClick);
    p.Method("btRefreshMouseDown", &TfmMain::btRefreshMouseDown);
    p.Method("btFileClick", &TfmMain::btFileClick);
    p.Method("tbLoadSettingsClick", &TfmMain::tbLoadSettingsClick);
    p.Method("tbSaveSettingsClick", &TfmMain::tbSaveSettingsClick);
    p.Method("tbRestoreDefaultClick", &TfmMain::tbRestoreDefaultClick);
    p.Method("PopupMenuCloseUp", &TfmMain::PopupMenuCloseUp);
}

void TfmMain::BindControls()
{
    pnTitle = Bind<vcl::TPanel>(this, "pnTitle");
    pb = Bind<vcl::TPaintBox>(this, "pb");
    Label1 = Bind<vcl::TLabel>(this, "Label1");
    Image1 = Bind<vcl::TImage>(this, "Image1");
    pnGroups = Bind<vcl::TPanel>(this, "pnGroups");
    btConnect = Bind<skin::TsuiImageButton>(this, "btConnect");
    btFile = Bind<skin::TsuiImageButton>(this, "btFile");
    sbSettingsGroups = Bind<vcl::TScrollBox>(this, "sbSettingsGroups");
    lbConnectStatus = Bind<vcl::TLabel>(this, "lbConnectStatus");
    sbMainArea = Bind<vcl::TScrollBox>(this, "sbMainArea");
    pnToolbarBottom = Bind<vcl::TPanel>(this, "pnToolbarBottom");
    lbProgress = Bind<vcl::TLabel>(this, "lbProgress");
    ProgressBar1 = Bind<vcl::TProgressBar>(this, "ProgressBar1");
    sbGlobalArea = Bind<vcl::TScrollBox>(this, "sbGlobalArea");
    // The wheel scrolls the area under the pointer, whichever of them it reaches first (the
    // focused control's): the page's handler chooses.
    for (vcl::TScrollBox* area : { sbSettingsGroups, sbGlobalArea })
        area->OnMouseWheel = [this](rtl::TObject* sender, vcl::TShiftState shift, int delta, win::POINT at,
                                 bool& handled) { FormMouseWheel(sender, shift, delta, at, handled); };
    btExit = Bind<skin::TsuiButton>(this, "btExit");
    btClearCounters = Bind<skin::TsuiButton>(this, "btClearCounters");
    dxBarManager1 = Bind<bars::TdxBarManager>(this, "dxBarManager1");
    tbLoadSettings = Bind<bars::TdxBarButton>(this, "tbLoadSettings");
    tbSaveSettings = Bind<bars::TdxBarButton>(this, "tbSaveSettings");
    tbRestoreDefault = Bind<bars::TdxBarButton>(this, "tbRestoreDefault");
    PopupMenu = Bind<bars::TdxBarPopupMenu>(this, "PopupMenu");
    PopupMenu->OnCloseUp = [this](rtl::TObject* sender) { PopupMenuCloseUp(sender); };
    FailTimer = Bind<vcl::TTimer>(this, "FailTimer");
    ReadCompleteTimer = Bind<vcl::TTimer>(this, "ReadCompleteTimer");
    ReadAgainTimer = Bind<vcl::TTimer>(this, "ReadAgainTimer");
    OpenDialog = vcl::Create<vcl::TOpenDialog>(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetDefaultExt(".RUV");
    OpenDialog->SetFilter("RUV Settings File (*.RUV)|*.RUV|All Files (*.*)|*.*");
    OpenDialog->SetTitle("Load Settings...");
    OpenDialog->SetOptions({ vcl::ofHideReadOnly, vcl::ofPathMustExist, vcl::ofEnableSizing });
    SaveDialog = vcl::Create<vcl::TSaveDialog>(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->SetDefaultExt(".RUV");
    SaveDialog->SetFilter(
        "RUV Settings File (*.RUV)|*.RUV|Comma Separated Values (*.CSV)|*.CSV|All Files (*.*)|*.*");
    SaveDialog->SetTitle("Save Settings...");
    SaveDialog->SetOptions({ vcl::ofOverwritePrompt, vcl::ofHideReadOnly, vcl::ofEnableSizing });
}

namespace {
std::string& DefinitionPathOverride()
{
    static std::string path;
    return path;
}
} // namespace

std::string TfmMain::DefinitionPath()
{
    const std::string& path = DefinitionPathOverride();
    return path.empty() ? settings::ProgramFile("Devices.xml") : path;
}

void TfmMain::SetDefinitionPath(std::string path)
{
    DefinitionPathOverride() = std::move(path);
}

devicelink::TRegisterDataStore* TfmMain::Store(int portIndex) const
{
    if (portIndex < 0 || portIndex >= static_cast<int>(stores_.size()))
        return nullptr;
    return stores_[static_cast<size_t>(portIndex)].get();
}

void TfmMain::FormCreate(rtl::TObject*)
{
    BindControls();
    AssignMainPictures(*this);
    currentDevice_ = nullptr;
    devices_ = std::make_unique<settings::TDevices>();
    handler_ = std::make_unique<devicelink::TModbusHandler>();
    for (int port = 0; port < settings::kPortCount; ++port) {
        auto& store = stores_[static_cast<size_t>(port)];
        store = std::make_unique<devicelink::TRegisterDataStore>(*handler_);
        store->SetHost(this);
        settings::BindRegisterStore(port, store.get());
    }
    devicelink::TSerialLinks links;
    links.handler = handler_.get();
    for (int port = 0; port < settings::kPortCount; ++port)
        links.stores[port] = stores_[static_cast<size_t>(port)].get();
    links.host = this;
    serialManager_ = std::make_unique<devicelink::TSerialManager>(links);
    const std::string path = DefinitionPath();
    try {
        for (int port = 0; port < settings::kPortCount; ++port)
            devices_->LoadFromFile(path, port);
        if (devices_->GetCount() == 0)
            throw rtl::Exception("it defines no device.");
    } catch (const std::exception& e) {
        const std::string why = e.what();
        throw rtl::Exception(why.find(path) != std::string::npos
                ? why
                : "The device definitions in " + path + " cannot be read: " + why);
    }
    // The group selectors need their pictures once a unit is connected; a missing one is reported
    // now rather than in the middle of connecting.
    for (const char* picture : { "images\\group_normal.bmp", "images\\group_down.bmp" }) {
        const std::string file = settings::ProgramFile(picture);
        try {
            vcl::TOwned<vcl::TPicture> probe(vcl::Create<vcl::TPicture>());
            probe->LoadFromFile(file);
        } catch (const std::exception& e) {
            throw rtl::Exception("The picture " + file + " cannot be read: " + e.what());
        }
    }
}

void TfmMain::FormClose(rtl::TObject*, vcl::TCloseAction&)
{
    if (serialManager_)
        for (settings::TDevice*& device : unitDevices_) {
            if (device && device->IsConnected())
                serialManager_->RemoveDevice(*device);
            device = nullptr;
        }
    currentDevice_ = nullptr;
}

void TfmMain::FormDestroy(rtl::TObject*)
{
    FreeOwned();
}

void TfmMain::FreeOwned()
{
    closing_ = true;
    alive_->store(false);
    // The workers go first: their devices point into the definitions, and they use the stores.
    serialManager_.reset();
    currentDevice_ = nullptr;
    devices_.reset();
    for (int port = 0; port < settings::kPortCount; ++port) {
        settings::BindRegisterStore(port, nullptr);
        stores_[static_cast<size_t>(port)].reset();
    }
    handler_.reset();
}

void TfmMain::FormMouseWheel(
    rtl::TObject*, vcl::TShiftState, int wheelDelta, win::POINT mousePos, bool& handled)
{
    vcl::TScrollBox* area = WheelArea(mousePos);
    if (!area)
        return;
    vcl::TControlScrollBar* bar = area->VertScrollBar();
    bar->SetPosition(bar->Position() - wheelDelta);
    // Taken: the scroll box would otherwise scroll by its own lines as well.
    handled = true;
}

vcl::TScrollBox* TfmMain::WheelArea(win::POINT screenPoint) const
{
    const win::HWND under = win::WindowFromPoint(screenPoint);
    if (!under)
        return sbMainArea;
    for (vcl::TScrollBox* area : { sbSettingsGroups, sbGlobalArea }) {
        if (!area || !area->HandleAllocated() || !area->VertScrollBar()->IsScrollBarVisible())
            continue;
        const win::HWND handle = area->Handle();
        if (under == handle || win::IsChild(handle, under))
            return area;
    }
    return sbMainArea;
}

void TfmMain::btExitClick(rtl::TObject*)
{
    Close();
}

void TfmMain::pbPaint(rtl::TObject*)
{
    if (!banner_)
        banner_ = std::make_unique<TBannerPicture>();
    banner_->Paint(*pb->Canvas(), pb->ClientRect());
}

void TfmMain::Image1Click(rtl::TObject*)
{
    vcl::TOwned<TfmAbout> about(vcl::Create<TfmAbout>(this));
    about->ShowModal();
}

// ---- connecting and reading

void TfmMain::btConnectClick(rtl::TObject*)
{
    if (currentDevice_ && currentDevice_->IsConnected()) {
        // After a unit stopped communicating the window already says "Disconnected.": what is left
        // of the connection is taken off without asking.
        if (connected_
            && vcl::MessageDlg("Are you sure you wish to disconnect?", vcl::mtInformation, vcl::mbYesNo, 0)
                != vcl::mrYes)
            return;
        ConnectionChanged(this, false);
    }
    unitCount_ = 1;
    std::array<TDeviceInfo, 3> units;
    vcl::TModalResult result = vcl::mrNone;
    {
        vcl::TOwned<TfmConnect> dialog(vcl::Create<TfmConnect>(this, serialManager_.get()));
        result = dialog->ShowModal();
        unitCount_ = dialog->UnitCount();
        for (int i = 0; i < 3; ++i)
            units[static_cast<size_t>(i)] = dialog->DeviceInfo(i);
        if (result != vcl::mrOk)
            dialog->CloseOpenedPorts();
    }
    if (result != vcl::mrOk)
        return;
    // Each unit is bound to the definition of the type it answered with. A unit of an unknown
    // type is not connected, nor are the ones after it; the units before it are.
    std::array<settings::TDevice*, 3> devices {};
    int bound = 0;
    std::exception_ptr unbound;
    for (; bound < unitCount_; ++bound) {
        const TDeviceInfo& unit = units[static_cast<size_t>(bound)];
        try {
            devices[static_cast<size_t>(bound)] = &devices_->FindDevice(unit.deviceType, bound);
        } catch (const std::exception&) {
            unbound = std::current_exception();
            break;
        }
    }
    // Every line starts reading before the window builds any unit's selectors, so that the
    // lines run side by side; what the workers report is served once the window is done here.
    // A port that does not open ends the starting: that unit cannot be read, so, like a unit of
    // an unknown type, it is not shown, and it and the later units are let go.
    int started = 0;
    settings::TDevice* unstartedDevice = nullptr;
    std::exception_ptr unstarted;
    for (int i = 0; i < bound && !unstarted; ++i) {
        settings::TDevice& device = *devices[static_cast<size_t>(i)];
        device.SetPortIndex(i);
        device.SetSlaveAddress(units[0].searchArgument);
        device.SetConnected(true);
        settings::TSettings& deviceSettings = device.GetSettings();
        auto progress = [this](rtl::TObject* sender, const std::string& text, bool failed, int steps) {
            SettingProgressEvent(sender, text, failed, steps);
        };
        stores_[static_cast<size_t>(i)]->SetProgressHandler(progress);
        deviceSettings.SetStatusEvent(progress);
        deviceSettings.CancelAllPending();
        stores_[static_cast<size_t>(i)]->Reset();
        reading_ = true;
        firstGroupPending_ = true;
        connected_ = true;
        try {
            serialManager_->StartDevice(device);
            started = i + 1;
        } catch (const std::exception& e) {
            // Told as the connect dialog tells a port that does not open; the cause names the
            // port. The units before it are connected.
            const std::string text = "Tavrinox failed to connect, please check settings and try again";
            unstarted = std::make_exception_ptr(rtl::Exception(text + "\n\n" + e.what()));
            unstartedDevice = &device;
        }
    }
    for (int i = 0; i < started; ++i) {
        settings::TDevice& device = *devices[static_cast<size_t>(i)];
        settings::TSettings& deviceSettings = device.GetSettings();
        currentDevice_ = &device;
        unitDevices_[static_cast<size_t>(i)] = &device;
        deviceSettings.SetRowArea(sbMainArea);
        deviceSettings.SetDeviceWideArea(sbGlobalArea);
        // The selectors are made again once the port's name is known, with the names it prefixes.
        deviceSettings.SetSelectorArea(sbSettingsGroups);
        deviceSettings.CreateGroupSelectors(sbSettingsGroups);
        ConnectionChanged(this, true);
        serialManager_->NameDevice(device);
    }
    if (started < unitCount_)
        KeepUnitsBefore(started, unstartedDevice);
    if (unstarted)
        std::rethrow_exception(unstarted);
    if (unbound)
        std::rethrow_exception(unbound);
}

void TfmMain::KeepUnitsBefore(int first, settings::TDevice* listed)
{
    // The count goes first: stopping a worker serves the reports already posted, and the read
    // they end must wait for none of the units let go.
    const int asked = std::exchange(unitCount_, first);
    if (listed) {
        // Its port never opened: only the list still holds it.
        listed->SetConnected(false);
        serialManager_->RemoveDevice(*listed);
    }
    for (int rest = first; rest < asked; ++rest)
        if (serialManager_->HasThread(rest))
            serialManager_->DestroyThread(serialManager_->FindThread(rest), true);
    // With no unit left, nothing was connected. Otherwise the kept units' reads may already have
    // ended, their last reports served while the count still waited for the others (a port that
    // does not open frees its worker, serving what the other workers posted meanwhile).
    if (first == 0)
        ConnectionChanged(this, false);
    else
        EndProgressIfReadsEnded(AnyReadFailed());
}

void TfmMain::ConnectionChanged(rtl::TObject*, bool connected)
{
    if (connected) {
        lbConnectStatus->SetCaption(
            "Connected to " + (currentDevice_ ? currentDevice_->GetName() : std::string()) + ".");
        lbProgress->SetCaption("Reading settings please wait...");
        lbProgress->SetVisible(true);
        connected_ = true;
        return;
    }
    ShowDisconnected();
    DisconnectUnits();
}

void TfmMain::DisconnectUnits()
{
    currentDevice_ = nullptr;
    loadedDevice_ = nullptr;
    reading_ = false;
    firstGroupPending_ = false;
    readFailures_ = {};
    ReadCompleteTimer->SetEnabled(false);
    ReadAgainTimer->SetEnabled(false);
    for (settings::TDevice*& device : unitDevices_) {
        if (!device)
            continue;
        settings::TDevice* unit = std::exchange(device, nullptr);
        unit->GetSettings().DestroyGroupSelectors();
        // Nothing of a unit that is gone takes input, nor shows through the next connection's
        // first read.
        unit->GetSettings().ReleasePages();
        unit->SetConnected(false);
        serialManager_->RemoveDevice(*unit);
    }
    // A read cut short by the disconnect leaves no progress on show.
    progressShown_ = false;
    ProgressBar1->SetVisible(false);
    lbProgress->SetVisible(false);
}

void TfmMain::ShowDisconnected()
{
    lbConnectStatus->SetCaption("Disconnected.");
    connected_ = false;
    SetFileCommandsEnabled(false);
}

void TfmMain::SetFileCommandsEnabled(bool enabled)
{
    for (bars::TdxBarButton* item : { tbLoadSettings, tbSaveSettings, tbRestoreDefault })
        if (item)
            item->SetEnabled(enabled);
}

void TfmMain::InitProgress()
{
    progressMax_ = CountProgressItems();
    for (settings::TDevice* device : unitDevices_)
        if (device)
            device->GetSettings().CancelAllPending();
    ProgressBar1->SetPosition(0);
    ProgressBar1->SetMax(progressMax_);
}

int TfmMain::CountProgressItems() const
{
    int items = 0;
    for (int i = 0; i < unitCount_ && i < settings::kPortCount; ++i)
        items += stores_[static_cast<size_t>(i)]->ItemCount();
    return items;
}

void TfmMain::SettingProgressEvent(rtl::TObject*, const std::string& text, bool failed, int steps)
{
    ProgressBar1->SetVisible(true);
    lbProgress->SetVisible(true);
    lbProgress->SetCaption(text);
    SetFileCommandsEnabled(false);
    progressShown_ = true;
    // The later units' stores list their items only when their own reads start.
    progressMax_ = std::max(progressMax_, CountProgressItems());
    ProgressBar1->SetMax(progressMax_);
    ProgressBar1->SetPosition(ProgressBar1->Position() + steps);
    EndProgressIfReadsEnded(failed);
}

bool TfmMain::AnyReadFailed() const
{
    for (int i = 0; i < unitCount_ && i < settings::kPortCount; ++i)
        if (stores_[static_cast<size_t>(i)]->HasFailed())
            return true;
    return false;
}

void TfmMain::EndProgressIfReadsEnded(bool failed)
{
    if (!progressShown_)
        return;
    bool allDone = true;
    for (int i = 0; i < unitCount_ && i < settings::kPortCount; ++i)
        allDone = allDone && stores_[static_cast<size_t>(i)]->IsTransferComplete();
    // A full bar is not the end: one unit's steps may fill it while another is still reading.
    if (!allDone && !AnyReadFailed())
        return;
    progressShown_ = false;
    ProgressBar1->SetVisible(false);
    lbProgress->SetVisible(false);
    ShowReadFailures();
    for (settings::TDevice* device : unitDevices_)
        if (device)
            device->GetSettings().SetGroupsEnabled(true);
    // A status text that comes after the failure path has said "Disconnected." turns nothing on.
    SetFileCommandsEnabled(connected_);
    // Only the end of the read shows the first group; a status text after it leaves the page be.
    if (std::exchange(reading_, false) && !failed)
        ReadCompleteTimer->SetEnabled(true);
}

void TfmMain::ReadCompleteTimerTimer(rtl::TObject*)
{
    ReadCompleteTimer->SetEnabled(false);
    firstGroupPending_ = false;
    if (settings::TDevice* loaded = std::exchange(loadedDevice_, nullptr))
        loaded->GetSettings().SelectFirstGroup();
    else
        serialManager_->ShowFirstDevice();
}

void TfmMain::ReadAgainTimerTimer(rtl::TObject*)
{
    ReadAgainTimer->SetEnabled(false);
    if (settings::TGroup* group = settings::TGroup::CurrentGroup())
        group->Redisplay();
    for (int i = 0; i < unitCount_; ++i) {
        const devicelink::TRegisterDataStore& store = *stores_[static_cast<size_t>(i)];
        const devicelink::StoreState state = store.GetState();
        if (state == devicelink::StoreState::Collect || state == devicelink::StoreState::Read)
            return;
        // While a port's worker tries to reopen it, nothing is read: a read started now would
        // take the failing unit's store from its failure, and the worker would read the unit
        // again once its attempts end. The store arms the next re-read once they have ended with
        // the port reopened.
        if (store.IsInFailurePath())
            return;
    }
    // A worker that gave up on its unit says so before its read ends, and the window hears of it
    // later: a store seen at rest here may be that unit's, and nothing is read again then.
    if (!connected_)
        return;
    for (int i = 0; i < unitCount_; ++i)
        stores_[static_cast<size_t>(i)]->StartRead();
}

void TfmMain::FailTimerTimer(rtl::TObject*)
{
    FailTimer->SetEnabled(false);
    vcl::MessageDlg(failureText_, vcl::mtError, { vcl::mbOK }, 0);
}

void TfmMain::PostToWindow(std::function<void()> work)
{
    vcl::TThread::Queue(nullptr, [alive = alive_, work = std::move(work)] {
        if (alive->load())
            work();
    });
}

void TfmMain::AcknowledgeFailedRead(devicelink::TRegisterDataStore& store, const std::string& text)
{
    int port = 0;
    for (int i = 0; i < settings::kPortCount; ++i)
        if (stores_[static_cast<size_t>(i)].get() == &store)
            port = i;
    for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
        const uint64_t start = win::GetTickCount64();
        if (serialManager_ && serialManager_->Reopen(port)) {
            PostToWindow([this, port, text] { ShowRecoveredFailure(port, text); });
            return;
        }
        // A second after the attempt. The attempt's time on the line (its time-outs) is real
        // time, which a virtual clock does not count: there the second runs from its start.
        const uint64_t end = win::IsClockVirtual() ? start : win::GetTickCount64();
        if (!PauseUntilOnWindowClock(end + 1000))
            return;
    }
    // Seen by the store at once, so no re-read is armed; the windows hear of it on their thread.
    connected_ = false;
    PostToWindow([this, text] {
        ShowDisconnected();
        // No unit is read any more: their pages keep the values read last, for reading only,
        // until Connect takes the units off.
        for (settings::TDevice* device : unitDevices_)
            if (device)
                device->GetSettings().CloseInput();
        failureText_ = text + kNotCommunicating;
        FailTimer->SetEnabled(true);
        ReadAgainTimer->SetEnabled(false);
        // The failed read has ended, and nothing reads the units again.
        EndProgressIfReadsEnded(true);
    });
}

void TfmMain::PostReadAgainTimer(unsigned intervalMs)
{
    PostToWindow([this, intervalMs] {
        // Asked for by a read that ended just before the units were taken off: nothing is left
        // to read again.
        if (!connected_)
            return;
        ReadAgainTimer->SetInterval(intervalMs);
        ReadAgainTimer->SetEnabled(true);
        ForgetRecoveredFailures();
        // A status text that came while this read ran left the progress on show; no text need
        // follow the read's end.
        EndProgressIfReadsEnded(AnyReadFailed());
        ShowReadValues();
    });
}

void TfmMain::ShowRecoveredFailure(int portIndex, const std::string& text)
{
    if (portIndex < 0 || portIndex >= settings::kPortCount || !unitDevices_[static_cast<size_t>(portIndex)])
        return;
    readFailures_[static_cast<size_t>(portIndex)] = text;
    ShowReadFailures();
    // The page shows at once which values the read did not get; after a first read that failed
    // the first group is shown as after one that went through, for the values it did get.
    if (firstGroupPending_)
        ReadCompleteTimer->SetEnabled(true);
    else if (settings::TGroup* group = settings::TGroup::CurrentGroup())
        group->Redisplay();
}

void TfmMain::ForgetRecoveredFailures()
{
    bool forgotten = false;
    for (int port = 0; port < settings::kPortCount; ++port) {
        std::string& failure = readFailures_[static_cast<size_t>(port)];
        const devicelink::TRegisterDataStore& store = *stores_[static_cast<size_t>(port)];
        if (!failure.empty() && store.IsReadComplete() && !store.HasFailed()) {
            failure.clear();
            forgotten = true;
        }
    }
    if (forgotten)
        ShowReadFailures();
}

void TfmMain::ShowReadValues()
{
    // After a connect the first group shows them, once the read's progress has ended.
    if (firstGroupPending_)
        return;
    if (settings::TGroup* group = ConnectedShownGroup())
        group->Redisplay();
}

settings::TGroup* TfmMain::ConnectedShownGroup() const
{
    settings::TGroup* shown = settings::TGroup::CurrentGroup();
    if (!shown)
        return nullptr;
    // A page left from a unit that is no longer connected is not the unit's.
    const settings::TDevice* device = &shown->GetOwner().GetOwner();
    return std::find(unitDevices_.begin(), unitDevices_.end(), device) != unitDevices_.end() ? shown : nullptr;
}

void TfmMain::ShowReadFailures()
{
    for (const std::string& failure : readFailures_) {
        if (failure.empty())
            continue;
        ProgressBar1->SetVisible(false);
        lbProgress->SetCaption(failure);
        lbProgress->SetVisible(true);
        return;
    }
    if (!reading_)
        lbProgress->SetVisible(false);
}

void TfmMain::ReportWorkerFault(int portIndex, const std::string& text)
{
    vcl::MessageDlg("Tavrinox " + std::to_string(portIndex) + ": " + text, vcl::mtError, { vcl::mbOK }, 0);
}

// ---- commands

void TfmMain::btClearCountersClick(rtl::TObject*)
{
    for (int i = 0; i < unitCount_; ++i)
        stores_[static_cast<size_t>(i)]->RequestClearCounters();
}

void TfmMain::btRefreshMouseDown(rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int)
{
    // The file menu opens at a fixed point of the window, just below the button; the chosen
    // command runs before Popup returns.
    PopupMenu->Popup(Left() + 84, Top() + 124);
}

settings::TDevice* TfmMain::FileCommandDevice() const
{
    if (const settings::TGroup* shown = ConnectedShownGroup())
        return &shown->GetOwner().GetOwner();
    return currentDevice_;
}

// Enter clicks the focused button as it goes down, Space as it comes up. The mouse opens the menu
// on its press (btRefreshMouseDown); the menu's opening ends that press, so its release clicks
// nothing.
void TfmMain::btFileClick(rtl::TObject* sender)
{
    btRefreshMouseDown(sender, vcl::mbLeft, {}, 0, 0);
}

void TfmMain::tbLoadSettingsClick(rtl::TObject*)
{
    settings::TDevice* device = FileCommandDevice();
    if (!device || !OpenDialog->Execute())
        return;
    if (device->IsConnected()
        && vcl::MessageDlg(
               "Are you sure you wish to load the new settings?  This will overwrite any settings "
               "stored in the unit.",
               vcl::mtInformation, vcl::mbYesNo, 0)
            != vcl::mrYes)
        return;
    const std::vector<std::string> report
        = settings::LoadSettingsFile(device->GetSettings(), OpenDialog->FileName());
    if (!report.empty()) {
        std::string text;
        for (const std::string& line : report)
            text += (text.empty() ? "" : "\n") + line;
        vcl::MessageDlg(text, vcl::mtInformation, { vcl::mbOK }, 0);
    }
    // The loaded unit's first group shows what was loaded.
    loadedDevice_ = device;
    ReadCompleteTimer->SetEnabled(true);
}

void TfmMain::tbSaveSettingsClick(rtl::TObject*)
{
    settings::TDevice* device = FileCommandDevice();
    if (!device || !SaveDialog->Execute())
        return;
    settings::TSettings& deviceSettings = device->GetSettings();
    // Settings take their values from the register image when one of their pages is shown; with
    // no page on show the unit connected last may never have had one, and would be written as zeros.
    deviceSettings.ReloadFromStore();
    const std::string file = SaveDialog->FileName();
    const size_t dot = file.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".CSV")
        settings::ExportSettingsCsv(deviceSettings, file);
    else
        settings::SaveSettingsFile(deviceSettings, file);
}

void TfmMain::tbRestoreDefaultClick(rtl::TObject*)
{
    settings::TDevice* device = FileCommandDevice();
    if (!device)
        return;
    if (device->IsConnected()
        && vcl::MessageDlg(
               "Are you sure you wish to restore the factory defaults?", vcl::mtInformation, vcl::mbYesNo, 0)
            != vcl::mrYes)
        return;
    device->GetSettings().RestoreDefaults();
}
void TfmMain::PopupMenuCloseUp(rtl::TObject*) { }

} // namespace app
