// The program left connected to three units for a long time while they misbehave: the real main
// window, serial manager, workers and settings on the headless display with the virtual clock,
// against simulated units on pseudo-terminals, unpaced. Between reads the units' registers
// change; during reads faults are injected on random lines at random moments (a lost reply, a
// unit silent past the retries, a bad CRC, a reply from another slave, an exception, a reply cut
// short, a pulled cable, a unit that comes back as another type). After every read the values
// shown and the image behind them are checked against what the units held at that read.
//
// TAV_SOAK_CYCLES sets the number of read cycles (each one a re-read of every connected unit; 200
// by default, the short run of the tests), TAV_SOAK_SEED the random seed, TAV_SOAK_FAULTS the
// chance of a fault per unit and cycle (0.015 by default: the faults come in rounds of every kind
// in a random order, and the short run meets each kind);
// TAV_SOAK_TRACE=1 prints every fault, disconnect and cycle's timings on standard error.
// The report goes to standard output; the long run:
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
#include "devicelink/SerialManager.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"
#include "platform/classes/Thread.h"
#include "platform/vcl/Timer.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/vcl/WinControl.h"
#include "settings/Device.h"
#include "settings/Group.h"
#include "settings/SettingInt.h"
#include "settings/Settings.h"
#include "skin/SUIEdit.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <span>
#include <random>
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
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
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
    // Pulled once this many requests of the read have been logged (-1: no pull pending).
    long pullAfter = -1;
    uint64_t replugDelay = 0;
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
        for (Line& line : lines_)
            line.sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(linkDir_, ignored);
    }

    static RegisterMap LoadMap(const std::string& file)
    {
        return RegisterMap::LoadFile(TAV_SOURCE_DIR "/tests/support/data/" + file);
    }

    // A new simulator on a new pseudo-terminal, reached through the port's link.
    void PlugIn(int port)
    {
        Line& line = lines_[static_cast<size_t>(port)];
        line.sim.reset();
        line.sim = std::make_unique<UnitSimulator>(line.truth);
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
            for (const vcl::TTimer* timer : { main->ReadAgainTimer, main->ReadCompleteTimer, main->FailTimer })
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
            std::snprintf(
                text, sizeof text, "%s %.1f ms; ", handled[i].what.c_str(), ms(until - handled[i].at - tested));
            longestTurn_ += text;
        }
        std::snprintf(text, sizeof text, "queued calls %.1f ms", ms(end - synchronised - (testTime_ - testTimeInLoop)));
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
        if (!main->ReadAgainTimer->Enabled())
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

    // The text a row of the integer kind shows for a register image.
    static std::array<std::string, 2> Expected(const settings::TSettingInt& s, const RegisterMap& image)
    {
        const int first = s.GetRegister() - 1;
        uint32_t raw = 0;
        if (s.GetRegisterType() == settings::TRegisterType::Coil)
            raw = image.Coil(first) ? 1 : 0;
        else if (s.GetBitmask() != 0)
            raw = image.Register(first) & s.GetBitmask();
        else if (s.GetNumOfRegisters() >= 2)
            raw = image.Register(first) | (static_cast<uint32_t>(image.Register(first + 1)) << 16);
        else
            raw = image.Register(first);
        const int value = s.DecodeRaw(s.DecodeNumber(raw));
        if (value == s.GetDisabledValue())
            return { "-", "-" };
        return { std::to_string(value) + " " + s.GetValueText(), std::to_string(value) };
    }

    static bool Holds(const devicelink::TRegisterDataStore& store, const settings::TSetting& s)
    {
        const int span = s.RegisterSpan();
        return s.GetRegisterType() == settings::TRegisterType::Coil ? store.HoldsCoil(s.GetRegister())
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

    // What the user sees and the image behind it, against what the units held at the read.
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
            ForEachSetting(port, [&](settings::TSetting& s) {
                const int span = s.RegisterSpan();
                if (span <= 0 || !Holds(store, s))
                    return;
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
                        Wrong("register " + std::to_string(first + w) + " of port " + std::to_string(port) + " holds "
                            + std::to_string(words[static_cast<size_t>(w)]) + ", the unit "
                            + std::to_string(line.truth.Register(first + w)) + " (" + device->GetName()
                            + (store.HasFailed() ? ", failed" : "") + ")");
            });
            // The rows on show: the value of this read or of the one before (the page is
            // redisplayed from the image when the next read starts), or "-".
            const Remembered& last = previous_[static_cast<size_t>(port)];
            ForEachSetting(port, [&](settings::TSetting& s) {
                settings::TSettingInt* row = IntRow(s);
                if (!row || !row->GetEdit())
                    return;
                const std::string shown = row->GetEdit()->Text();
                ++shownValues_;
                const auto now = Expected(*row, line.truth);
                if (shown == "-" || shown == now[0] || shown == now[1])
                    return;
                if (last.device == device) {
                    const auto before = Expected(*row, last.truth);
                    if (shown == before[0] || shown == before[1])
                        return;
                }
                Wrong("port " + std::to_string(port) + " shows " + row->GetName() + " = \"" + shown + "\", the unit holds \""
                    + now[0] + "\"");
            });
        }
        Remember();
    }

    // Right after the re-read's redisplay from the image, before a value of the new read can reach
    // the page: each row on show holds the value the last read got, or "-" where it got none.
    void CheckRedisplayed()
    {
        if (Disconnected())
            return;
        for (int port = 0; port < main->UnitCount(); ++port) {
            // A unit that came back as another type was not remembered.
            const Remembered& last = previous_[static_cast<size_t>(port)];
            if (!last.device || last.device != main->UnitDevice(port))
                continue;
            size_t k = 0;
            ForEachSetting(port, [&](settings::TSetting& s) {
                settings::TSettingInt* row = IntRow(s);
                if (!row || k == last.held.size())
                    return;
                const bool held = last.held[k++];
                if (!row->GetEdit())
                    return;
                const std::string shown = row->GetEdit()->Text();
                const auto text = Expected(*row, last.truth);
                ++redisplayedValues_;
                if (!held && shown != "-")
                    Wrong("port " + std::to_string(port) + " shows " + row->GetName() + " = \"" + shown
                        + "\" as read, but the read did not get it");
                else if (held && shown != text[0] && shown != text[1])
                    Wrong("port " + std::to_string(port) + " shows " + row->GetName() + " = \"" + shown
                        + "\" after a redisplay, the unit held \"" + text[0] + "\"");
                else if (held && shown == "-" && text[0] != "-")
                    ++unreadButHeld_;
            });
        }
    }

    // The rows the checks of what is shown look at: integers of holding registers.
    static settings::TSettingInt* IntRow(settings::TSetting& s)
    {
        auto* row = dynamic_cast<settings::TSettingInt*>(&s);
        return row && row->GetRegisterType() == settings::TRegisterType::HoldingRegister ? row : nullptr;
    }

    // What the units held at this read, and for each row whether the read got its value: the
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
            const devicelink::TRegisterDataStore& store = *main->Store(port);
            ForEachSetting(port, [&](settings::TSetting& s) {
                if (settings::TSettingInt* row = IntRow(s))
                    last.held.push_back(Holds(store, *row));
            });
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
                    else if (s.GetRegister() - 1 > kDeviceTypeAddress || s.GetRegister() - 1 + span <= kDeviceTypeAddress)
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
                std::fprintf(stderr, "cycle %ld port %d: %s\n", cycles_, port, kMisbehaviourNames[static_cast<size_t>(kind)]);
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
                line.sim->InjectFaultAt(
                    at, Fault(Fault::Kind::ShortReply, 1 + static_cast<int>(rng_() % 6)), 1 + static_cast<int>(rng_() % 2));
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
        PressConnect(3);
        ASSERT_TRUE(PumpUntil([this] { return main->ReadCompleteTimer->Enabled() || Disconnected(); }, 60s));
        Advance(100);
        longestConnect_ = std::max(longestConnect_, Clock::now() - start);
        // The first read's values are the ones the next read starts by showing.
        Remember();
    }

    void Sample()
    {
        const long kb = ResidentKb();
        const long window = std::min<long>(1000, std::max<long>(total_ / 10, 1));
        if (cycles_ <= window)
            firstPeak_ = std::max(firstPeak_, kb);
        if (cycles_ > total_ - window)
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
        std::vector<bool> held; // per IntRow, in the order of ForEachSetting
    };
    std::array<Remembered, 3> previous_;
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
    long firstPeak_ = 0;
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

    PressConnect(3);
    ASSERT_TRUE(ReadEnds());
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
            std::fprintf(stderr, "soak: %ld cycles, %ld wrong, %ld kB\n", cycles_, wrongValues_, ResidentKb());
    }
    --cycles_;
    // The cables back and one read without faults, so the end compares like with like.
    for (Line& line : lines_)
        line.sim->ClearFaults();
    ReRead();
    WaitForCycle();
    if (Disconnected())
        Reconnect();
    PumpUntil([] { return false; }, 100ms);
    const size_t fdsAtEnd = CountEntries("/proc/self/fd");
    const size_t threadsAtEnd = CountEntries("/proc/self/task");
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

    std::printf("soak report\n");
    std::printf("  read cycles (every unit read once)   %ld (%ld unit reads), %.0f s\n", cycles_, cycles_ * 3, seconds);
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
    std::printf("  read values shown as \"-\"             %ld\n", unreadButHeld_);
    std::printf("  peak RSS                             %ld kB\n", PeakResidentKb());
    std::printf("  RSS peak, first / last window        %ld / %ld kB (growth %ld kB)\n", firstPeak_, lastPeak_,
        lastPeak_ - firstPeak_);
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
