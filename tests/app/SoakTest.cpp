// The program left connected to three units for a long time while they misbehave: the real main
// window, serial manager, workers and settings on the headless display with the virtual clock,
// against simulated units on pseudo-terminals, unpaced. Between reads the units' registers
// change; during reads faults are injected on random lines at random moments (a lost reply, a
// unit silent past the retries, a bad CRC, a reply from another slave, an exception, a reply cut
// short, a pulled cable, a unit that comes back as another type). After every read the image is
// checked against what the units held at that read, and every row on show, of every kind, as the
// window's handling of the read's end left it, against the image of the read that last covered it:
// the text that image gives the row's kind, or the kind's not-read text where no read got the value
// (and never a value where none was read). The next re-read starts by showing the page again from
// the image, which is checked the same way. After
// a failed read, and now and then besides, a settings file and an export are tried: refused with
// nothing written while a value is unread, written otherwise.
//
// TAV_SOAK_CYCLES sets the number of read cycles (each one a re-read of every connected unit; 200
// by default, the short run of the tests), TAV_SOAK_SEED the random seed, TAV_SOAK_FAULTS the
// chance of a fault per unit and cycle (0.015 by default: the faults come in rounds of every kind
// in a random order, and the short run meets each kind);
// TAV_SOAK_TRACE=1 prints every fault, disconnect and cycle's timings on standard error.
// The report goes to standard output; the long run, and what it gave last, are in README.md:
//
//     TAV_SOAK_CYCLES=10000 TAV_SOAK_FAULTS=0.02 build/release/tests/app/test_app_soak
//
// Where a cycle's time goes: the read itself (each exchange waits for a character gap of quiet
// line first, some 50 ms a cycle), the page shown again from the image, and the checks. A fault
// that leaves the program waiting for a reply costs it the full reply time-out of one second,
// which no setting of the program shortens; the fault rate, not the cycle count, sets how long
// a run with faults takes.

#include "tests/app/AppFixture.h"

#include "devicelink/RegisterDataStore.h"
#include "devicelink/RegisterStoreHost.h"
#include "devicelink/SerialManager.h"
#include "platform/base/Clock.h"
#include "platform/classes/Thread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/Setting4PartID.h"
#include "settings/SettingBit.h"
#include "settings/SettingCheckBox.h"
#include "settings/SettingDate.h"
#include "settings/SettingDropDownLabel.h"
#include "settings/SettingInt.h"
#include "settings/SettingLabel.h"
#include "settings/SettingPassword.h"
#include "settings/SettingTime.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "tests/app/ShownValue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

using namespace std::chrono_literals;
using testsupport::Fault;
using testsupport::RegisterMap;
using testsupport::UnitSimulator;
using Clock = std::chrono::steady_clock;

constexpr int kDeviceTypeAddress = 27;
// Cycles after which the resident size is taken as the base of its growth, and over whose last
// ones its peak is taken.
constexpr long kRssWindow = 100;
// A settings file and an export are tried after every failed read and every this many cycles.
constexpr long kSaveEvery = 50;

enum class Misbehaviour {
    LostReply, // silence for one reply: the retry gets it
    Silent, // silence past the retry: the read fails, the reopen works
    BadCrc,
    WrongSlave,
    Exception,
    Truncated,
    CablePulled, // the line goes; a new one comes after a random while
    OtherType, // the line goes; the unit comes back as another device type
    Count
};

constexpr const char* kMisbehaviourNames[] = { "silence for one reply", "silence past the retries", "bad CRC",
    "wrong slave", "exception reply", "truncated reply", "cable pulled", "back as another type" };

long Env(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

double EnvReal(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtod(text, nullptr) : fallback;
}

size_t CountEntries(const char* dir)
{
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

long ResidentKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The calling thread's processor time: a turn's wall time on a busy machine includes the time
// the thread waited for a core.
Clock::duration ThreadCpuTime()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// How long the calling thread has waited, ready to run, for a core (the scheduler's account).
Clock::duration WaitedForCore()
{
    FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    unsigned long long running = 0, waiting = 0;
    if (f) {
        if (std::fscanf(f, "%llu %llu", &running, &waiting) != 2)
            waiting = 0;
        std::fclose(f);
    }
    return std::chrono::nanoseconds(waiting);
}

long PeakResidentKb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    long kb = 0;
    if (!f)
        return 0;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// A unit of one port: its simulator, the register image it serves (kept here as well, so that a
// unit plugged in again serves what it held), and the stable path the program opens it by.
struct Line {
    std::unique_ptr<UnitSimulator> sim;
    RegisterMap truth;
    std::string link;
    std::string mapFile;
    std::string otherMapFile;
    // The unit holds another type than the one the program connected to.
    bool typeChanged = false;
    // Pulled: plugged in again at this tick of the window clock (0: not pulled).
    uint64_t replugAt = 0;
    bool replugAsOther = false;
    // A new simulator since the cycle began: the requests of the read are not all in its log.
    bool replugged = false;
    // Pulled once this many requests of the read have been logged (-1: no pull pending).
    long pullAfter = -1;
    uint64_t replugDelay = 0;
};

// Stands between a port's register store and the main window: passes everything on, and counts the
// ends of reads the store reports and, once the window has handled one (its posted work, which
// shows the read on the page, runs before the count's), the ends handled. Counted on the threads
// the calls come on; read on the user-interface thread.
class CountedReadEnds : public devicelink::IRegisterStoreHost {
public:
    explicit CountedReadEnds(app::TfmMain& window)
        : window_(window)
    {
    }

    void AcknowledgeFailedRead(devicelink::TRegisterDataStore& store, const std::string& text) override
    {
        window_.AcknowledgeFailedRead(store, text);
    }
    void PostReadAgainTimer(unsigned intervalMs) override
    {
        window_.PostReadAgainTimer(intervalMs);
        ++*reported_;
        vcl::TThread::Queue(nullptr, [handled = handled_] { ++*handled; });
    }
    bool IsConnected() const override { return window_.IsConnected(); }

    long Reported() const { return reported_->load(); }
    long Handled() const { return *handled_; }

private:
    app::TfmMain& window_;
    // Shared with the work queued for the user-interface thread, which may outlive the test.
    std::shared_ptr<std::atomic<long>> reported_ = std::make_shared<std::atomic<long>>(0);
    std::shared_ptr<long> handled_ = std::make_shared<long>(0);
};

class SoakTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        char dir[] = "/tmp/tav-soak-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        linkDir_ = dir;
        const char* maps[] = { "AV400.map", "AV400Plus.map", "ZC80.map" };
        for (int i = 0; i < 3; ++i) {
            Line& line = lines_[static_cast<size_t>(i)];
            line.mapFile = maps[i];
            line.otherMapFile = maps[(i + 1) % 3];
            line.truth = LoadMap(line.mapFile);
            line.link = linkDir_ + "/unit" + std::to_string(i);
            PlugIn(i);
            registry->MapCom(i, line.link);
        }
        CreateMain();
        for (int i = 0; i < 3; ++i) {
            readEnds_[static_cast<size_t>(i)] = std::make_unique<CountedReadEnds>(*main);
            main->Store(i)->SetHost(readEnds_[static_cast<size_t>(i)].get());
        }
        answer = vcl::mrYes;
        programReRead_ = main->ReadAgainTimer->OnTimer();
        main->ReadAgainTimer->SetOnTimer([this](rtl::TObject* sender) {
            programReRead_(sender);
            if (!checkRedisplay_)
                return;
            const auto start = Clock::now();
            const auto cpuStart = ThreadCpuTime();
            CheckRedisplayed();
            testTime_ += Clock::now() - start;
            testCpu_ += ThreadCpuTime() - cpuStart;
        });
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        for (auto& ends : readEnds_)
            ends.reset();
        for (Line& line : lines_)
            line.sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(linkDir_, ignored);
    }

    // A new simulator on a new pseudo-terminal, reached through the port's link.
    void PlugIn(int port)
    {
        Line& line = lines_[static_cast<size_t>(port)];
        line.sim.reset();
        line.sim = std::make_unique<UnitSimulator>(line.truth);
        line.replugged = true;
        const std::string temp = line.link + ".new";
        ::unlink(temp.c_str());
        ASSERT_EQ(::symlink(line.sim->DevicePath().c_str(), temp.c_str()), 0);
        ASSERT_EQ(::rename(temp.c_str(), line.link.c_str()), 0);
    }

    // What a message of the turn was for: the main window's timers by name, else the window's
    // class and control name.
    std::string Describe(const win::MSG& msg) const
    {
        if (msg.message == win::WM_TIMER) {
            for (const vcl::TTimer* timer :
                { main->ReadAgainTimer, main->ReadCompleteTimer, main->FailTimer })
                if (timer->Handle() == msg.hwnd)
                    return timer->Name();
        }
        std::string what = win::GetClassNameOf(msg.hwnd);
        if (vcl::TWinControl* control = vcl::TWinControl::FindControl(msg.hwnd))
            what += " " + control->Name();
        char number[16];
        std::snprintf(number, sizeof number, " %04x", msg.message);
        return what + number;
    }

    // One turn of the user-interface thread, timed, with the longest turn's messages kept.
    void Turn()
    {
        struct Handled {
            Clock::time_point at;
            Clock::duration testTime;
            std::string what;
        };
        std::vector<Handled> handled;
        vcl::Application()->OnMessage = [&handled, this](win::MSG& msg, bool&) {
            handled.push_back({ Clock::now(), testTime_, Describe(msg) });
        };
        testTime_ = {};
        testCpu_ = {};
        const auto cpuStart = ThreadCpuTime();
        const auto waitStart = WaitedForCore();
        const auto start = Clock::now();
        vcl::Application()->ProcessMessages();
        const auto synchronised = Clock::now();
        const auto testTimeInLoop = testTime_;
        vcl::CheckSynchronize();
        const auto end = Clock::now();
        vcl::Application()->OnMessage = nullptr;
        const auto cpu = ThreadCpuTime() - cpuStart - testCpu_;
        longestCpu_ = std::max(longestCpu_, cpu);
        if (end - start - testTime_ <= longestBlock_)
            return;
        longestBlock_ = end - start - testTime_;
        longestBlockCpu_ = cpu;
        longestBlockWait_ = WaitedForCore() - waitStart;
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        char text[160];
        // Calls a worker sends (and waits for) are served while the loop looks for a message.
        std::snprintf(text, sizeof text, "sent calls %.1f ms; ",
            ms((handled.empty() ? synchronised : handled.front().at) - start));
        longestTurn_ = text;
        for (size_t i = 0; i < handled.size(); ++i) {
            const bool last = i + 1 == handled.size();
            const auto until = last ? synchronised : handled[i + 1].at;
            const auto tested = (last ? testTimeInLoop : handled[i + 1].testTime) - handled[i].testTime;
            std::snprintf(text, sizeof text, "%s %.1f ms; ", handled[i].what.c_str(),
                ms(until - handled[i].at - tested));
            longestTurn_ += text;
        }
        std::snprintf(
            text, sizeof text, "queued calls %.1f ms", ms(end - synchronised - (testTime_ - testTimeInLoop)));
        longestTurn_ += text;
    }

    void TimedAdvance(unsigned ms)
    {
        win::AdvanceClock(ms);
        Turn();
        Turn();
    }

    // The re-read timer falls due: the page is redisplayed from the image and checked, then every
    // unit is read.
    void ReRead()
    {
        MarkReads();
        checkRedisplay_ = true;
        TimedAdvance(main->ReadAgainTimer->Interval());
        checkRedisplay_ = false;
    }

    void Idle()
    {
        if (win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, 0, win::QS_ALLINPUT) == win::WAIT_TIMEOUT)
            std::this_thread::sleep_for(1ms);
        Turn();
    }

    bool Disconnected() const { return main->lbConnectStatus->Caption() == "Disconnected."; }

    // Each reopen attempt asks the unit for its type alone.
    static bool Probed(const UnitSimulator& sim)
    {
        for (const auto& r : sim.Requests())
            if (r.function == 3 && r.address == kDeviceTypeAddress && r.quantity == 1)
                return true;
        return false;
    }

    // The read of every unit is over: each store idle with its read ended, a failed one reopened
    // (or given up), the re-read armed.
    bool CycleOver()
    {
        if (Disconnected()) {
            // The other units' reads run on to their ends.
            for (int i = 0; i < main->UnitCount(); ++i)
                if (main->Store(i)->GetState() != devicelink::StoreState::Idle)
                    return false;
            return true;
        }
        if (!main->ReadAgainTimer->Enabled() || !EndsHandled())
            return false;
        for (int i = 0; i < main->UnitCount(); ++i) {
            devicelink::TRegisterDataStore& store = *main->Store(i);
            if (store.GetState() != devicelink::StoreState::Idle || !store.IsReadComplete())
                return false;
            if (store.HasFailed()) {
                const Line& line = lines_[static_cast<size_t>(i)];
                if (line.replugAt || !line.sim || !Probed(*line.sim))
                    return false;
                auto* manager = main->SerialManager();
                if (!manager->HasThread(i) || !manager->FindThread(i)->IsLinked())
                    return false;
            }
        }
        return true;
    }

    // Every connected unit's read since MarkReads has ended, and the window has handled each end
    // reported: it has shown the read on the page.
    bool EndsHandled() const
    {
        for (int i = 0; i < main->UnitCount(); ++i) {
            const CountedReadEnds& ends = *readEnds_[static_cast<size_t>(i)];
            if (ends.Reported() == endsBefore_[static_cast<size_t>(i)] || ends.Handled() != ends.Reported())
                return false;
        }
        return true;
    }

    // Reads start now (a connect, a re-read): EndsHandled waits for their ends.
    void MarkReads()
    {
        for (int i = 0; i < 3; ++i)
            endsBefore_[static_cast<size_t>(i)] = readEnds_[static_cast<size_t>(i)]->Reported();
    }

    // Pulls and plugs in cables when their moment has come; true when it did something.
    bool MoveCables()
    {
        bool moved = false;
        for (int i = 0; i < 3; ++i) {
            Line& line = lines_[static_cast<size_t>(i)];
            if (line.pullAfter >= 0 && line.sim
                && line.sim->RequestCount() >= static_cast<size_t>(line.pullAfter)) {
                line.sim->Hangup();
                line.pullAfter = -1;
                line.replugAt = win::GetTickCount64() + line.replugDelay;
                moved = true;
            }
            if (line.replugAt && win::GetTickCount64() >= line.replugAt) {
                line.replugAt = 0;
                if (line.replugAsOther) {
                    std::swap(line.mapFile, line.otherMapFile);
                    line.truth = LoadMap(line.mapFile);
                    line.typeChanged = !line.typeChanged;
                }
                PlugIn(i);
                moved = true;
            }
        }
        return moved;
    }

    // Runs the read cycle to its end; the window clock moves on only while a port waits between
    // reopen attempts or a cable is out.
    bool WaitForCycle()
    {
        const auto guard = Clock::now() + 120s;
        while (!CycleOver()) {
            if (Clock::now() > guard)
                return false;
            MoveCables();
            bool waiting = false;
            for (int i = 0; i < 3; ++i)
                waiting = waiting || lines_[static_cast<size_t>(i)].replugAt != 0;
            for (int i = 0; i < main->UnitCount() && !waiting; ++i) {
                auto* manager = main->SerialManager();
                waiting = manager->HasThread(i) && !manager->FindThread(i)->IsLinked();
            }
            if (waiting)
                TimedAdvance(100);
            Idle();
        }
        return true;
    }

    // The raw word of the base decode (one or two registers, a masked register, or a coil) in an
    // image.
    static uint32_t RawWord(const settings::TSetting& s, const RegisterMap& image)
    {
        const int first = s.GetRegister() - 1;
        if (s.GetRegisterType() == settings::TRegisterType::Coil)
            return image.Coil(first) ? 1 : 0;
        if (s.GetBitmask() != 0)
            return image.Register(first) & s.GetBitmask();
        if (s.GetNumOfRegisters() >= 2)
            return image.Register(first) | (static_cast<uint32_t>(image.Register(first + 1)) << 16);
        return image.Register(first);
    }

    static int BaseValue(const settings::TSetting& s, const RegisterMap& image)
    {
        return s.DecodeRaw(s.DecodeNumber(RawWord(s, image)));
    }

    static std::string Picture(const settings::TSettingDropDown& s, int value)
    {
        return s.ImagePathOfValue(value).empty() ? "-" : "(picture)";
    }

    // What a row of each kind shows (as ShownValue reads it) for the value a register image gives
    // it; more than one text where the row may show a short form. False for a row whose text is no
    // function of the image (a name; a units row, checked by its value and its own form instead).
    static bool Expected(settings::TSetting& s, const RegisterMap& image, std::vector<std::string>& texts)
    {
        using namespace settings;
        static constexpr const char* kMonths[] = { "January", "February", "March", "April", "May", "June",
            "July", "August", "September", "October", "November", "December" };
        static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        texts.clear();
        const int first = s.GetRegister() - 1;
        if (auto* row = dynamic_cast<TSettingInt*>(&s)) {
            const int value = BaseValue(s, image);
            if (value == row->GetDisabledValue())
                texts = { "-" };
            else
                texts = { std::to_string(value) + " " + row->GetValueText(), std::to_string(value) };
        } else if (auto* row = dynamic_cast<TSettingLabel*>(&s)) {
            texts = { std::to_string(BaseValue(s, image)) + " " + row->GetValueText() };
        } else if (auto* row = dynamic_cast<TSettingBit*>(&s)) {
            texts = { row->FormatBitTexts(BaseValue(s, image)) };
        } else if (auto* row = dynamic_cast<TSettingDropDownLabel*>(&s)) {
            const int value = BaseValue(s, image);
            texts = { row->UsesImages() ? Picture(*row, value) : row->TextOfValue(value) };
        } else if (auto* row = dynamic_cast<TSettingDropDown*>(&s)) {
            const int value = BaseValue(s, image);
            if (row->UsesImages())
                texts = { Picture(*row, value) };
            else if (!row->GetItems().empty())
                texts = { row->GetItems()[static_cast<size_t>(row->IndexOfValue(value))].text };
        } else if (auto* row = dynamic_cast<TSettingCheckBox*>(&s)) {
            bool on;
            if (row->UsesValues() && s.GetRegisterType() == TRegisterType::HoldingRegister)
                on = static_cast<uint16_t>(image.Register(first) - s.GetValueOffset())
                    == static_cast<uint16_t>(row->GetCheckedValue());
            else
                on = BaseValue(s, image) != 0;
            texts = { on ? "[x]" : "[ ]" };
        } else if (dynamic_cast<TSettingPassword*>(&s)) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d", BaseValue(s, image));
            texts = { text };
        } else if (dynamic_cast<TSetting4PartID*>(&s)) {
            const uint32_t packed
                = image.Register(first) | (static_cast<uint32_t>(image.Register(first + 1)) << 16);
            texts = { std::to_string(packed >> 24) + "." + std::to_string((packed >> 16) & 255) + "."
                + std::to_string((packed >> 8) & 255) + "." + std::to_string(packed & 255) };
        } else if (auto* row = dynamic_cast<TSettingTime*>(&s)) {
            const int hours = static_cast<int16_t>(image.Register(first));
            const int minutes = static_cast<int16_t>(image.Register(first + 1));
            const bool hoursValid = hours >= 0 && hours <= 23;
            const bool minutesValid = minutes >= 0 && minutes <= 59;
            std::string text = (hoursValid ? std::to_string(hours) : "-") + ":"
                + (minutesValid ? std::to_string(minutes) : "-");
            if (row->GetEnableBox())
                text += hoursValid && minutesValid ? " [x]" : " [ ]";
            texts = { text };
        } else if (dynamic_cast<TSettingDate*>(&s)) {
            const int words[2] = { image.Register(first), image.Register(first + 1) };
            int month = words[0] > 0 ? words[0] - 1 : 0;
            int day = words[1] > 0 ? words[1] - 1 : 0;
            if (month >= 12 || day >= 31)
                month = day = 0;
            day = std::min(day, kDays[month] - 1);
            texts = { std::string(kMonths[month]) + " " + std::to_string(day + 1) };
        }
        return !texts.empty();
    }

    static bool Holds(const devicelink::TRegisterDataStore& store, const settings::TSetting& s)
    {
        const int span = s.RegisterSpan();
        return s.GetRegisterType() == settings::TRegisterType::Coil
            ? store.HoldsCoil(s.GetRegister())
            : store.HoldsRegisters(s.GetRegister(), span);
    }

    template<class F> void ForEachSetting(int port, F f)
    {
        settings::TDevice* device = main->UnitDevice(port);
        if (!device)
            return;
        settings::TSettings& all = device->GetSettings();
        for (int g = 0; g < all.GetGroupCount(); ++g) {
            settings::TGroup& group = all.GetGroup(g);
            for (int k = 0; k < group.GetSettingCount(); ++k)
                f(group.GetSetting(k));
        }
    }

    void Wrong(const std::string& what)
    {
        ++wrongValues_;
        if (wrongValues_ <= 20)
            std::fprintf(stderr, "soak: cycle %ld: %s\n", cycles_, what.c_str());
    }

    // Whether the requests logged by the unit since the cycle began asked for the setting's coil
    // and every one of its registers (a value may span two runs).
    static bool Asked(const std::vector<testsupport::LoggedRequest>& requests, const settings::TSetting& s)
    {
        const bool coil = s.GetRegisterType() == settings::TRegisterType::Coil;
        const int first = s.GetRegister() - 1;
        for (int a = first; a < first + s.RegisterSpan(); ++a) {
            bool asked = false;
            for (const auto& r : requests)
                asked = asked
                    || (r.crcOk && r.function == (coil ? 1 : 3) && r.address <= a
                        && a < r.address + r.quantity);
            if (!asked)
                return false;
        }
        return true;
    }

    // Each row on show against the image of the read that last covered it: the text that image
    // gives the row's kind, or the kind's not-read text where no read since the connect (or since
    // the last failed read) got the value. held: per setting of the port, in ForEachSetting's order.
    void CheckRows(int port, const RegisterMap& image, const std::vector<bool>& held, const char* when)
    {
        size_t k = 0;
        std::vector<std::string> texts;
        ForEachSetting(port, [&](settings::TSetting& s) {
            if (k == held.size())
                return;
            const bool got = held[k++];
            std::string shown;
            if (s.RegisterSpan() <= 0 || !ShownValue(s, shown))
                return;
            ++shownValues_;
            const std::string notRead = NotReadText(s);
            const std::string where
                = "port " + std::to_string(port) + " shows " + s.GetName() + " = \"" + shown + "\" " + when;
            if (!got) {
                if (shown != notRead)
                    Wrong(where + ", though no read got it");
                return;
            }
            if (auto* units = dynamic_cast<settings::TSettingUnits*>(&s)) {
                if (units->GetValue() != BaseValue(s, image) || shown != units->FormatUnitsValue(true))
                    Wrong(where + ", the unit held " + std::to_string(BaseValue(s, image)));
                return;
            }
            if (!Expected(s, image, texts)) {
                if (shown == notRead && shown != "-") // a name of "-" is a name
                    Wrong(where + " as not read, though a read got it");
                return;
            }
            if (std::find(texts.begin(), texts.end(), shown) == texts.end())
                Wrong(where + ", the unit held \"" + texts[0] + "\"");
            else if (shown == notRead && texts[0] != notRead)
                ++unreadButHeld_;
        });
    }

    std::vector<bool> HeldNow(int port)
    {
        std::vector<bool> held;
        const devicelink::TRegisterDataStore& store = *main->Store(port);
        ForEachSetting(
            port, [&](settings::TSetting& s) { held.push_back(s.RegisterSpan() <= 0 || Holds(store, s)); });
        return held;
    }

    // A read that failed leaves values unread, and while any is, neither a settings file nor an
    // export is written; after a read that went through both are.
    void CheckSaving(int port, bool failed)
    {
        settings::TSettings& all = main->UnitDevice(port)->GetSettings();
        for (const char* name : { "/saved.RUV", "/saved.csv" }) {
            const std::string path = linkDir_ + name;
            ::unlink(path.c_str());
            bool refused = false;
            try {
                if (std::string(name).ends_with(".csv"))
                    all.ExportCsv(path);
                else
                    all.SaveToFile(path);
            } catch (const rtl::Exception& e) {
                refused = e.Message().find("not read from the unit") != std::string::npos;
                if (!refused)
                    Wrong(std::string("saving ") + name + " of port " + std::to_string(port) + ": "
                        + e.Message());
            }
            ++saves_;
            const bool written = std::filesystem::exists(path);
            if (refused != failed || written == refused)
                Wrong(std::string(name) + " of port " + std::to_string(port)
                    + (written ? " written" : " not written") + " after a read that "
                    + (failed ? "failed" : "went through"));
        }
    }

    // What the user sees and the image behind it, against what the units held at the read. The
    // page is as the window left it: each unit's read ended and the window showed it, nothing was
    // shown again for the check.
    void Check()
    {
        for (int port = 0; port < main->UnitCount(); ++port) {
            const Line& line = lines_[static_cast<size_t>(port)];
            devicelink::TRegisterDataStore& store = *main->Store(port);
            settings::TDevice* device = main->UnitDevice(port);
            if (!device)
                continue;
            if (line.typeChanged && !Disconnected()) {
                Wrong("port " + std::to_string(port) + " reads a unit of type "
                    + std::to_string(line.truth.Register(kDeviceTypeAddress)) + " as " + device->GetName());
                continue;
            }
            if (line.typeChanged)
                continue; // the image is the old unit's, which is gone
            // Only what this read asked the unit for can be held (a read that went through asks for
            // everything; a unit plugged in again during the read logged only its own requests).
            const auto requests = line.sim && !line.replugged ? line.sim->Requests()
                                                              : std::vector<testsupport::LoggedRequest> {};
            const bool failed = store.HasFailed();
            ForEachSetting(port, [&](settings::TSetting& s) {
                const int span = s.RegisterSpan();
                if (span <= 0)
                    return;
                const bool held = Holds(store, s);
                if (!failed && !held && !Disconnected())
                    Wrong("port " + std::to_string(port) + ": " + s.GetName()
                        + " counts as not read after a read that went through");
                if (!held)
                    return;
                if (line.sim && !line.replugged && !Asked(requests, s))
                    Wrong("port " + std::to_string(port) + ": " + s.GetName()
                        + " counts as read, though this read did not ask for it");
                ++checkedValues_;
                const int first = s.GetRegister() - 1;
                if (s.GetRegisterType() == settings::TRegisterType::Coil) {
                    int coil = 0;
                    store.GetCoil(s.GetRegister(), coil);
                    if ((coil != 0) != line.truth.Coil(first))
                        Wrong("coil " + std::to_string(first) + " of port " + std::to_string(port));
                    return;
                }
                if (words_.size() < static_cast<size_t>(span))
                    words_.resize(static_cast<size_t>(span));
                std::span<uint16_t> words(words_.data(), static_cast<size_t>(span));
                store.GetHoldingRegisters(s.GetRegister(), words);
                for (int w = 0; w < span; ++w)
                    if (words[static_cast<size_t>(w)] != line.truth.Register(first + w))
                        Wrong("register " + std::to_string(first + w) + " of port " + std::to_string(port)
                            + " holds " + std::to_string(words[static_cast<size_t>(w)]) + ", the unit "
                            + std::to_string(line.truth.Register(first + w)) + " (" + device->GetName()
                            + (failed ? ", failed" : "") + ")");
            });
            if (Disconnected())
                continue;
            CheckRows(port, line.truth, HeldNow(port), "after the read");
            if (failed || cycles_ % kSaveEvery == 0)
                CheckSaving(port, failed);
        }
        Remember();
    }

    // Right after the re-read's redisplay from the image, before a value of the new read can reach
    // the page: each row on show holds the value the last read got, or its not-read text where it
    // got none.
    void CheckRedisplayed()
    {
        if (Disconnected())
            return;
        for (int port = 0; port < main->UnitCount(); ++port) {
            // A unit that came back as another type was not remembered.
            const Remembered& last = previous_[static_cast<size_t>(port)];
            if (!last.device || last.device != main->UnitDevice(port))
                continue;
            const size_t before = shownValues_;
            CheckRows(port, last.truth, last.held, "after a redisplay");
            redisplayedValues_ += static_cast<long>(shownValues_ - before);
        }
    }

    // What the units held at this read, and for each setting whether the read got its value: the
    // next read starts by showing that again.
    void Remember()
    {
        for (int port = 0; port < 3; ++port) {
            const Line& line = lines_[static_cast<size_t>(port)];
            Remembered& last = previous_[static_cast<size_t>(port)];
            last.device = port < main->UnitCount() && !line.typeChanged ? main->UnitDevice(port) : nullptr;
            last.held.clear();
            if (!last.device)
                continue;
            last.truth = line.truth;
            last.held = HeldNow(port);
        }
    }

    // Between reads: the units' values change.
    void ChangeValues()
    {
        std::uniform_int_distribution<int> value(0, 1999);
        for (int port = 0; port < main->UnitCount(); ++port) {
            Line& line = lines_[static_cast<size_t>(port)];
            if (line.typeChanged || !line.sim)
                continue;
            Writable& writable = writable_[static_cast<size_t>(port)];
            if (writable.device != main->UnitDevice(port)) {
                writable = { main->UnitDevice(port), {}, {} };
                ForEachSetting(port, [&](settings::TSetting& s) {
                    const int span = s.RegisterSpan();
                    if (span <= 0)
                        return;
                    if (s.GetRegisterType() == settings::TRegisterType::Coil)
                        writable.coils.push_back(s.GetRegister() - 1);
                    else if (s.GetRegister() - 1 > kDeviceTypeAddress
                        || s.GetRegister() - 1 + span <= kDeviceTypeAddress)
                        writable.registers.emplace_back(s.GetRegister() - 1, span);
                });
            }
            const auto& registers = writable.registers;
            const auto& coils = writable.coils;
            for (int n = 0; n < 12 && !registers.empty(); ++n) {
                const auto [first, span] = registers[rng_() % registers.size()];
                for (int w = 0; w < span; ++w) {
                    const auto v = static_cast<uint16_t>(value(rng_));
                    line.truth.SetRegister(first + w, v);
                    line.sim->SetRegister(first + w, v);
                }
            }
            for (int n = 0; n < 2 && !coils.empty(); ++n) {
                const int c = coils[rng_() % coils.size()];
                line.truth.SetCoil(c, !line.truth.Coil(c));
                line.sim->SetCoil(c, line.truth.Coil(c));
            }
        }
    }

    // Faults for the next read, on random lines at random moments.
    void InjectFaults()
    {
        std::uniform_real_distribution<double> chance(0, 1);
        for (int port = 0; port < main->UnitCount(); ++port) {
            Line& line = lines_[static_cast<size_t>(port)];
            if (chance(rng_) >= faultRate_ || !line.sim)
                continue;
            const auto kind = static_cast<Misbehaviour>(order_[nextFault_++ % order_.size()]);
            if (nextFault_ % order_.size() == 0)
                std::shuffle(order_.begin(), order_.end(), rng_);
            ++injected_[static_cast<size_t>(kind)];
            if (std::getenv("TAV_SOAK_TRACE"))
                std::fprintf(stderr, "cycle %ld port %d: %s\n", cycles_, port,
                    kMisbehaviourNames[static_cast<size_t>(kind)]);
            const size_t reads = std::max<size_t>(readLength_[static_cast<size_t>(port)], 1);
            const size_t at = rng_() % reads;
            switch (kind) {
            case Misbehaviour::LostReply:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::Silence));
                break;
            case Misbehaviour::Silent:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::Silence), 2 + static_cast<int>(rng_() % 2));
                break;
            case Misbehaviour::BadCrc:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::BadCrc), 1 + static_cast<int>(rng_() % 2));
                break;
            case Misbehaviour::WrongSlave:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::WrongSlave), 1 + static_cast<int>(rng_() % 2));
                break;
            case Misbehaviour::Exception:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::Exception, rng_() % 2 ? 4 : 2));
                break;
            case Misbehaviour::Truncated:
                line.sim->InjectFaultAt(at, Fault(Fault::Kind::ShortReply, 1 + static_cast<int>(rng_() % 6)),
                    1 + static_cast<int>(rng_() % 2));
                break;
            case Misbehaviour::CablePulled:
            case Misbehaviour::OtherType:
                line.pullAfter = static_cast<long>(at);
                // Mostly back within the ten reopen attempts, now and then too late.
                line.replugDelay = rng_() % 13000;
                line.replugAsOther = kind == Misbehaviour::OtherType;
                break;
            case Misbehaviour::Count:
                break;
            }
        }
    }

    // After "Disconnected.": the user hears of it, puts every cable back and connects again.
    void Reconnect()
    {
        ++disconnects_;
        if (std::getenv("TAV_SOAK_TRACE"))
            std::fprintf(stderr, "cycle %ld: disconnected\n", cycles_);
        TimedAdvance(200);
        messages.clear();
        for (int i = 0; i < 3; ++i) {
            Line& line = lines_[static_cast<size_t>(i)];
            line.pullAfter = -1;
            if (line.replugAt || !line.sim) {
                line.replugAt = 1; // at once
                MoveCables();
            }
            line.sim->ClearFaults();
            line.typeChanged = false;
        }
        const auto start = Clock::now();
        MarkReads();
        PressConnect(3);
        ASSERT_TRUE(PumpUntil(
            [this] { return (main->ReadCompleteTimer->Enabled() && EndsHandled()) || Disconnected(); }, 60s));
        Advance(100);
        longestConnect_ = std::max(longestConnect_, Clock::now() - start);
        // The first read's values are the ones the next read starts by showing.
        Remember();
    }

    // The resident size once the first kRssWindow cycles have warmed every cache and pool, and
    // the peak of the last kRssWindow cycles: what grows between them grows with the run.
    void Sample()
    {
        const long kb = ResidentKb();
        if (cycles_ == std::min<long>(kRssWindow, total_))
            warmedKb_ = kb;
        if (cycles_ > total_ - kRssWindow)
            lastPeak_ = std::max(lastPeak_, kb);
    }

    std::string linkDir_;
    std::array<Line, 3> lines_;
    std::mt19937 rng_;
    double faultRate_ = 0.015;
    std::vector<int> order_;
    size_t nextFault_ = 0;
    std::array<size_t, 3> readLength_ {};
    struct Remembered {
        settings::TDevice* device = nullptr; // nothing remembered for the port
        RegisterMap truth;
        std::vector<bool> held; // per setting, in the order of ForEachSetting
    };
    std::array<Remembered, 3> previous_;
    std::array<std::unique_ptr<CountedReadEnds>, 3> readEnds_;
    // Each port's ends of reads reported when the reads under way started.
    std::array<long, 3> endsBefore_ {};
    // What a port's unit has that the soak changes between reads: registers (first address,
    // span) and coils, without the device type's register.
    struct Writable {
        settings::TDevice* device = nullptr;
        std::vector<std::pair<int, int>> registers;
        std::vector<int> coils;
    };
    std::array<Writable, 3> writable_;
    std::vector<uint16_t> words_;
    // The window's own handler of the re-read timer, which the test's wraps.
    vcl::TNotifyEvent programReRead_;
    bool checkRedisplay_ = false;
    // The test's own time inside the window's turn, which is not the window's.
    Clock::duration testTime_ {};
    Clock::duration testCpu_ {};

    long total_ = 0;
    long cycles_ = 0;
    std::array<long, static_cast<size_t>(Misbehaviour::Count)> injected_ {};
    long recoveries_ = 0;
    long disconnects_ = 0;
    long wrongValues_ = 0;
    long checkedValues_ = 0;
    long shownValues_ = 0;
    long redisplayedValues_ = 0;
    long unreadButHeld_ = 0;
    long saves_ = 0;
    long warmedKb_ = 0;
    long lastPeak_ = 0;
    Clock::duration longestBlock_ {};
    Clock::duration longestCpu_ {};
    // The longest turn's time on a core and waiting for one.
    Clock::duration longestBlockCpu_ {};
    Clock::duration longestBlockWait_ {};
    std::string longestTurn_;
    Clock::duration longestConnect_ {};
};

TEST_F(SoakTest, ThreeMisbehavingUnitsReadOverAndOverShowOnlyWhatTheyHeld)
{
    total_ = Env("TAV_SOAK_CYCLES", 200);
    rng_.seed(static_cast<unsigned>(Env("TAV_SOAK_SEED", 48)));
    faultRate_ = EnvReal("TAV_SOAK_FAULTS", 0.015);
    for (int k = 0; k < static_cast<int>(Misbehaviour::Count); ++k)
        order_.push_back(k);
    std::shuffle(order_.begin(), order_.end(), rng_);
    const auto began = Clock::now();

    MarkReads();
    PressConnect(3);
    ASSERT_TRUE(ReadEnds());
    ASSERT_TRUE(PumpUntil([this] { return EndsHandled(); }));
    Advance(100);
    ASSERT_EQ(main->UnitCount(), 3);
    const size_t fdsAtStart = CountEntries("/proc/self/fd");
    const size_t threadsAtStart = CountEntries("/proc/self/task");
    longestBlock_ = {};
    longestCpu_ = {};

    for (cycles_ = 1; cycles_ <= total_; ++cycles_) {
        for (Line& line : lines_) {
            line.sim->ClearFaults();
            line.sim->ClearRequests();
            line.replugged = false;
        }
        InjectFaults();
        // The re-read: the page is redisplayed from the image, then every unit is read.
        const auto t0 = Clock::now();
        ReRead();
        const auto t1 = Clock::now();
        if (!WaitForCycle()) {
            ADD_FAILURE() << "cycle " << cycles_ << " did not end: " << main->lbProgress->Caption();
            break;
        }
        for (int i = 0; i < 3; ++i) {
            Line& line = lines_[static_cast<size_t>(i)];
            if (!line.sim)
                continue;
            if (main->Store(i)->HasFailed() && !Disconnected())
                ++recoveries_;
            else if (!main->Store(i)->HasFailed() && line.replugAt == 0 && line.pullAfter < 0)
                readLength_[static_cast<size_t>(i)] = line.sim->RequestCount();
        }
        const auto t2 = Clock::now();
        Check();
        if (std::getenv("TAV_SOAK_TRACE"))
            std::fprintf(stderr, "advance %.0f ms, read %.0f ms, check %.0f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count(),
                std::chrono::duration<double, std::milli>(Clock::now() - t2).count());
        if (Disconnected()) {
            Reconnect();
            if (::testing::Test::HasFatalFailure())
                break;
        }
        // A cable still out, or pulled too late in the read to be missed, comes back before the
        // values change: the unit keeps its values while it is away.
        for (Line& line : lines_) {
            line.pullAfter = -1;
            if (line.replugAt)
                line.replugAt = 1;
        }
        MoveCables();
        ChangeValues();
        Sample();
        if (cycles_ % 1000 == 0)
            std::fprintf(
                stderr, "soak: %ld cycles, %ld wrong, %ld kB\n", cycles_, wrongValues_, ResidentKb());
    }
    --cycles_;
    // The cables back and one read without faults, so the end compares like with like.
    for (Line& line : lines_)
        line.sim->ClearFaults();
    ReRead();
    WaitForCycle();
    if (Disconnected())
        Reconnect();
    // A worker may still be closing or reopening its port as the last read's end is handled: the
    // counts are taken once the descriptors and threads are back to what they were; a leak stays.
    PumpUntil(
        [&] {
            return CountEntries("/proc/self/fd") == fdsAtStart
                && CountEntries("/proc/self/task") == threadsAtStart;
        },
        10s);
    const size_t fdsAtEnd = CountEntries("/proc/self/fd");
    const size_t threadsAtEnd = CountEntries("/proc/self/task");
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

    std::printf("soak report\n");
    std::printf("  read cycles (every unit read once)   %ld (%ld unit reads), %.0f s\n", cycles_, cycles_ * 3,
        seconds);
    long faults = 0;
    for (size_t k = 0; k < injected_.size(); ++k) {
        std::printf("  fault: %-28s  %ld\n", kMisbehaviourNames[k], injected_[k]);
        faults += injected_[k];
    }
    std::printf("  faults injected                      %ld\n", faults);
    std::printf("  failed reads recovered by a reopen   %ld\n", recoveries_);
    std::printf("  \"Disconnected.\" reports              %ld\n", disconnects_);
    std::printf("  wrong values shown                   %ld (of %ld shown, %ld shown again from the image,\n"
                "                                       %ld image values checked)\n",
        wrongValues_, shownValues_, redisplayedValues_, checkedValues_);
    std::printf("  read values shown as not read        %ld\n", unreadButHeld_);
    std::printf("  saves and exports tried              %ld\n", saves_);
    std::printf("  peak RSS                             %ld kB\n", PeakResidentKb());
    std::printf("  RSS at cycle %ld / last %ld cycles' peak %ld / %ld kB (growth %ld kB)\n",
        std::min<long>(kRssWindow, total_), std::min<long>(kRssWindow, total_), warmedKb_, lastPeak_,
        lastPeak_ - warmedKb_);
    std::printf("  file descriptors, start / end        %zu / %zu\n", fdsAtStart, fdsAtEnd);
    std::printf("  threads, start / end                 %zu / %zu\n", threadsAtStart, threadsAtEnd);
    std::printf("  longest user-interface turn          %.1f ms (connecting again: %.1f ms)\n",
        std::chrono::duration<double, std::milli>(longestBlock_).count(),
        std::chrono::duration<double, std::milli>(longestConnect_).count());
    std::printf("  its messages                         %s\n", longestTurn_.c_str());
    std::printf("  of it on a core / waiting for one    %.1f / %.1f ms\n",
        std::chrono::duration<double, std::milli>(longestBlockCpu_).count(),
        std::chrono::duration<double, std::milli>(longestBlockWait_).count());
    std::printf("  most processor time in one turn      %.1f ms\n",
        std::chrono::duration<double, std::milli>(longestCpu_).count());
    std::fflush(stdout);

    EXPECT_EQ(wrongValues_, 0);
    EXPECT_EQ(fdsAtEnd, fdsAtStart);
    EXPECT_EQ(threadsAtEnd, threadsAtStart);
    EXPECT_GT(checkedValues_, 0);
    EXPECT_GT(redisplayedValues_, 0);
    // The short run is meant to meet every kind of fault.
    if (total_ >= 200 && faultRate_ >= 0.015) {
        for (size_t k = 0; k < injected_.size(); ++k) {
            EXPECT_GT(injected_[k], 0) << kMisbehaviourNames[k];
        }
    }
}

} // namespace
} // namespace apptest
