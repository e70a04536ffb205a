#include "platform/vcl/PaintControl.h"

#include "platform/rtl/Utf8.h"
#include "platform/vcl/StdClasses.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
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

void TPaintControl::SetCtl3DButton(bool value)
{
    if (ctl3DButton_ == value)
        return;
    ctl3DButton_ = value;
    DestroyHandle();
}

win::HWND TPaintControl::Handle()
{
    if (handle_)
        return handle_;
    TWinControl* parent = owner_->Parent();
    if (!parent)
        return {};
    RegisterStdClasses();
    // A button class paints as a three-state check box, so that any check state given to it
    // by BM_SETCHECK shows.
    win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    if (rtl::SameText(className_, "BUTTON"))
        style |= win::BS_3STATE;
    // Hidden: it is only ever asked to paint into a device context it is given.
    handle_ = win::CreateWindowEx(0, className_.c_str(), "", style, owner_->Left(), owner_->Top(),
        owner_->Width(), owner_->Height(), parent->Handle(), {}, {}, nullptr);
    if (handle_)
        win::SendMessage(handle_, win::WM_SETFONT, win::ToWParam(owner_->Font()->Handle()), 0);
    return handle_;
}

void TPaintControl::DestroyHandle()
{
    if (!handle_)
        return;
    const win::HWND doomed = handle_;
    handle_ = {};
    if (win::IsWindow(doomed))
        win::DestroyWindow(doomed);
}

} // namespace vcl
