#include "platform/vcl/PaintControl.h"

#include "platform/vcl/WinControl.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

namespace vcl {

TPaintControl::TPaintControl(TWinControl* owner, std::string className)
    : owner_(owner)
    , className_(std::move(className))
{
}

TPaintControl::~TPaintControl()
{
    DestroyHandle();
}

win::HWND TPaintControl::Handle()
{
    if (handle_ && !win::IsWindow(handle_))
        handle_ = win::HWND(); // gone with the owner's window
    TWinControl* owner = owner_.Get();
    if (!handle_ && owner && owner->HandleAllocated())
        handle_ = win::CreateWindowEx(ctl3DButton_ ? win::WS_EX_CLIENTEDGE : 0, className_.c_str(), "",
            win::WS_CHILD, 0, 0, owner->Width(), owner->Height(), owner->Handle(), win::HMENU(),
            win::HINSTANCE(), nullptr);
    return handle_;
}

void TPaintControl::DestroyHandle()
{
    if (handle_ && win::IsWindow(handle_))
        win::DestroyWindow(handle_);
    handle_ = win::HWND();
}

void TPaintControl::SetCtl3DButton(bool value)
{
    if (value == ctl3DButton_)
        return;
    ctl3DButton_ = value;
    DestroyHandle();
}

} // namespace vcl
