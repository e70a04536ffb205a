#include "platform/win/Sound.h"

#include <mutex>

namespace win {

namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
std::vector<SoundEvent>& Events()
{
    static std::vector<SoundEvent> events;
    return events;
}
void Record(SoundEvent e)
{
    std::lock_guard lock(Mutex());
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
    std::vector<SoundEvent> r;
    r.swap(Events());
    return r;
}

} // namespace win
