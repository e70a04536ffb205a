#include "platform/win/Sound.h"

#include <deque>
#include <iterator>
#include <mutex>

namespace win {

namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
// Guarded by Mutex(). Nothing empties the record in the running program: only the last sounds
// are kept, so a program that beeps for hours holds no more than a test looks at.
std::deque<SoundEvent>& Events()
{
    static std::deque<SoundEvent> events;
    return events;
}
void Record(SoundEvent e)
{
    std::lock_guard lock(Mutex());
    if (Events().size() >= kKeptSoundEvents)
        Events().pop_front();
    Events().push_back(std::move(e));
}
} // namespace

BOOL MessageBeep(UINT type)
{
    Record({ SoundEvent::Kind::MessageBeep, type, {}, 0 });
    return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration)
{
    Record({ SoundEvent::Kind::Beep, frequency, {}, duration });
    return TRUE;
}

BOOL PlaySound(const char* name, HMODULE, DWORD flags)
{
    Record({ SoundEvent::Kind::PlaySound, 0, name ? name : "", flags });
    return TRUE;
}

std::vector<SoundEvent> TakeSoundEvents()
{
    std::lock_guard lock(Mutex());
    std::vector<SoundEvent> r(
        std::make_move_iterator(Events().begin()), std::make_move_iterator(Events().end()));
    Events().clear();
    return r;
}

} // namespace win
