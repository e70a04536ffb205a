#include "platform/vcl/PaintControl.h"

#include "platform/rtl/Utf8.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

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
    if (handle_ || !owner || !owner->HandleAllocated())
        return handle_;
    RegisterStdClasses();
    // A button paints as a three-state check box, so that any check state the owner gives it by
    // BM_SETCHECK shows, grayed included.
    win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    if (rtl::SameText(className_, "BUTTON"))
        style |= win::BS_3STATE;
    // Hidden: it only ever paints into a device context it is given.
    handle_ = win::CreateWindowEx(ctl3DButton_ ? win::WS_EX_CLIENTEDGE : 0, className_.c_str(), "", style, 0, 0,
        owner->Width(), owner->Height(), owner->Handle(), win::HMENU(), win::HINSTANCE(), nullptr);
    if (handle_)
        win::SendMessage(handle_, win::WM_SETFONT, win::ToWParam(owner->Font()->Handle()), 0);
    return handle_;
}

void TPaintControl::DestroyHandle()
{
    const win::HWND doomed = handle_;
    handle_ = win::HWND();
    if (doomed && win::IsWindow(doomed))
        win::DestroyWindow(doomed);
}

void TPaintControl::SetCtl3DButton(bool value)
{
    if (value == ctl3DButton_)
        return;
    ctl3DButton_ = value;
    DestroyHandle();
}

} // namespace vcl
